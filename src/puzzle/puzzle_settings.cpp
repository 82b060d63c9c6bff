// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/puzzle_settings.h"

#include <cmath>

void PuzzleSettings::describe(pp::FieldTable& f) {
  f.add("snapDistance", &PuzzleSettings::snapDistance);
  f.add("placeLook", &PuzzleSettings::placeLook);
  f.add("hintDelay", &PuzzleSettings::hintDelay);
}

void PuzzleSettings::dataProblems(std::vector<DataProblem>& out) const {
  // At 0 or below no drop ever lands, and the puzzle cannot be won.
  if (!(snapDistance > 0) || !std::isfinite(snapDistance))
    out.push_back({"snapDistance", "must be above 0 world units"});
  if (!(hintDelay > 0) || !std::isfinite(hintDelay))
    out.push_back({"hintDelay", "must be above 0 seconds"});
}
