#pragma once
#include "platform/fields.h"

/// Registers every component class of the game (shell, input, levels, puzzle, props, utilities)
/// so that data files can name them.
void registerGameClasses(pp::ComponentRegistry& registry);
