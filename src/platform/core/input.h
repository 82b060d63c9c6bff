// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace pp {

/// Phase of a touch in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// The phase's name in the trace and in messages: "began", "moved", "stationary", "ended",
/// "cancelled".
constexpr const char* touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

/// One finger on the screen; position in pixels, origin at the bottom-left corner.
struct Touch {
  int id = 0;
  glm::vec2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

/// What the player did this frame, filled in by the backend before the frame runs.
/// A touch that ended shows once with phase Ended and leaves the list on the next frame.
struct Input {
  /// Touches on the screen this frame, the first finger first.
  std::vector<Touch> touches;
  /// The back key (Escape, Android back) went down this frame.
  bool backKeyDown = false;
  /// Whether the touch at that index is on the screen and not cancelled (its ended frame counts).
  bool touchDown(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < touches.size() &&
           touches[static_cast<std::size_t>(index)].phase != TouchPhase::Cancelled;
  }
  /// The position in pixels of the touch at that index, or (0, 0) when there is none.
  glm::vec2 touchPosition(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size()) return {0.0f, 0.0f};
    return touches[static_cast<std::size_t>(index)].position;
  }
  /// Screen size in pixels.
  int screenWidth = 1280;
  int screenHeight = 720;
  /// Pixels along the screen's left, bottom, right and top edges that the device covers (a
  /// notch, rounded corners), as the browser or system says: edge-anchored controls keep clear.
  glm::vec4 safeInsets{0.0f};
  /// Whether a pixel (origin bottom-left) lies on the screen, where a finger can touch it.
  bool onScreen(glm::vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(screenWidth) &&
           p.y < static_cast<float>(screenHeight);
  }
};

}  // namespace pp
