// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "platform/core/engine_log.h"
#include "platform/data/asset_catalog.h"
#include "platform/render/draw_list.h"

namespace pp::sdl {

/// Whether a window of width x height pixels is too narrow for the game: below 4:3, where the
/// wide picture would leave sky below the ground (an upright phone, a tall window).
inline bool asksToTurn(int width, int height) {
  return width > 0 && height > 0 && width * 3 < height * 4;
}

/// The picture over the paused game while the window is too narrow: the game veiled in its sunny
/// yellow, and a device turning on its side along an arrow, again and again. No words, for a
/// child who cannot read. Its drawings are the game's own (art/ui/turn_*.svg), made at the size
/// the window shows them.
class TurnPicture {
 public:
  /// Seconds of one turn, from upright to on its side; then it starts again.
  static constexpr double kTurnSeconds = 2.4;
  /// The veil's colour, straight alpha.
  static constexpr Color kVeil{1.0f, 216 / 255.0f, 102 / 255.0f, 0.94f};

  /// Reads its drawings from assets; a drawing that cannot be read is warned of once in log,
  /// and the veil is shown without it.
  TurnPicture(const AssetCatalog& assets, EngineLog& log) : assets_(assets), log_(log) {}

  /// Adds a pass over list's own: the veil over the whole of it and the device, turned as it
  /// stands `seconds` after the picture first showed.
  void drawOver(DrawList& list, double seconds);
  /// The device's turn at that moment, degrees (0 upright, 90 on its side: a quarter turn with
  /// the clock, the way the arrow over it points).
  static double angleAt(double seconds);

 private:
  void make(int side);

  const AssetCatalog& assets_;
  EngineLog& log_;
  int side_ = 0;
  std::shared_ptr<const Texture> arrow_, phone_;
  bool warned_ = false;
};

}  // namespace pp::sdl
