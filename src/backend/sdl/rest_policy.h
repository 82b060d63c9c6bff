// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace pp::sdl {

/// When a window may leave a frame unpainted. Left untouched, a level only sways and bobs by
/// itself, which a child sees as smoothly at half the display's rate: after kRestAfterSeconds
/// without a touch, a click or a key the window paints every second frame, and a phone spends
/// half as much on it. The game still runs every frame, and the first touch is painted in the
/// frame it comes.
class RestPolicy {
 public:
  static constexpr double kRestAfterSeconds = 3.0;

  /// Notes a displayed frame of seconds, with or without input (a fast-forwarded frame never
  /// rests: it is a test's, not a child's); returns whether this frame is left unpainted.
  bool rest(bool input, double seconds, bool fastForward) {
    sinceInput_ = input ? 0.0 : sinceInput_ + seconds;
    rested_ = !fastForward && sinceInput_ >= kRestAfterSeconds && (++frames_ % 2 == 1);
    return rested_;
  }
  /// Whether the last frame was left unpainted.
  bool rested() const { return rested_; }
  /// The unpainted frame has been painted after all (a picture was read from it).
  void painted() { rested_ = false; }

 private:
  double sinceInput_ = 0;
  std::uint64_t frames_ = 0;
  bool rested_ = false;
};

}  // namespace pp::sdl
