#pragma once
#include "platform/fields.h"

/// Registers the puzzle level with its piece and slot components so that data files can name
/// them.
void registerPuzzleComponents(pp::ComponentRegistry& registry);
