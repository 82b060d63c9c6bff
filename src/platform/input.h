#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace pp {

/// Phase of a touch in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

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
  /// Screen size in pixels.
  int screenWidth = 1280;
  int screenHeight = 720;
};

}  // namespace pp
