// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace pp {

/// The one clock of the game. The backend feeds it one real frame duration per frame; frame
/// time and game clock are scaled by the time scale, the real clock is not. Seconds throughout.
class Clock {
 public:
  /// Starts a new frame that lasted realDelta seconds of real time.
  void advance(double realDelta) {
    ++frame_;
    realDelta_ = realDelta;
    realTime_ += realDelta;
    delta_ = realDelta * timeScale_;
    gameTime_ += delta_;
  }
  /// Scaled seconds the current frame stands for (0 while the time scale is 0).
  float deltaTime() const { return static_cast<float>(delta_); }
  /// Unscaled seconds of the current frame.
  float realDeltaTime() const { return static_cast<float>(realDelta_); }
  /// Seconds of game clock since start-up (scaled).
  double gameTime() const { return gameTime_; }
  /// Seconds of real clock since start-up (unscaled).
  double realTime() const { return realTime_; }
  /// Frames begun so far; the first frame is 1.
  std::uint64_t frame() const { return frame_; }
  /// Factor from real to game time; 0 stops the game clock.
  double timeScale() const { return timeScale_; }
  void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }

 private:
  std::uint64_t frame_ = 0;
  double realDelta_ = 0, realTime_ = 0, delta_ = 0, gameTime_ = 0;
  double timeScale_ = 1;
};

}  // namespace pp
