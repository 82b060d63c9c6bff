// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/fields.h"

/// Registers InputManager and InputReceiver so that data files can name them.
void registerInputComponents(pp::ComponentRegistry& registry);
