// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/puzzle_components.h"

#include "puzzle/puzzle_state.h"

// Run this before loading a level whose data names one of these components.
void registerPuzzleComponents(pp::ComponentRegistry& r) {
  r.add<PuzzleItem>();
  r.add<ItemLocation>();
  r.add<PuzzleState>();
  r.add<PuzzleSettings>();
}
