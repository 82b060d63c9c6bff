// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/component.h"

/// How a piece's place shows in the picture: the piece's own silhouette as a filled shadow, the
/// same shadow lighter with its rim drawn, or only the rim, dashed, the picture showing inside.
enum class PlaceLook { filled = 0, outline = 1, dashed = 2 };

template <>
struct pp::EnumNames<PlaceLook> {
  static constexpr pp::EnumEntry entries[] = {{"filled", 0}, {"outline", 1}, {"dashed", 2}};
};

/// The rules of one level's puzzle, on its `Puzzle` object; a level without one plays with
/// these defaults, which are how the first pictures play.
class PuzzleSettings : public pp::Component {
  PP_COMPONENT(PuzzleSettings)
 public:
  /// Most a piece may come into the panel turned, degrees either way: more and a small child
  /// no longer sees which place it fits.
  static constexpr float kMaxTurn = 20.0f;

  /// World units between a dropped piece and its place within which it snaps home (and within
  /// which easy mode's magnet pulls it).
  float snapDistance = 1.1f;
  /// How the places of the pieces are drawn.
  PlaceLook placeLook = PlaceLook::filled;
  /// Seconds without a drag before the hint hand shows a piece.
  float hintDelay = 8.0f;

  static void describe(pp::FieldTable& f);
  void dataProblems(std::vector<DataProblem>& out) const override;
};
