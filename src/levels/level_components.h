// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/fields.h"

/// Registers the tap-action level, its actions and the interactive props so that data files can
/// name them.
void registerLevelComponents(pp::ComponentRegistry& registry);
