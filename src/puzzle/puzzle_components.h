// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/fields.h"

/// Registers the puzzle level with its piece and slot components so that data files can name
/// them.
void registerPuzzleComponents(pp::ComponentRegistry& registry);
