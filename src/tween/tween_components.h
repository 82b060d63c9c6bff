// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/fields.h"

/// Registers the tween engine's component classes (TweenObject) for the scene loader.
void registerTweenComponents(pp::ComponentRegistry& registry);
