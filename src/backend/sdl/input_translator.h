// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/core/input.h"

namespace pp::sdl {

/// Turns SDL events into the engine's per-frame input, with no window of its own. The mouse is a
/// finger while its left button is down; touch-screen fingers are fingers too. Each touch takes
/// the lowest id no other touch holds, so the first finger (or the mouse) is touch 0. A touch
/// that lifts shows once as Ended and is gone the frame after; losing the window's focus cancels
/// every touch (Cancelled once, then gone). Positions are pixels with the origin at the
/// bottom-left: row y from the top becomes height - 1 - y, as in the headless scripts. A touch
/// is Began at the point it went down, however many moves or a release the same frame holds:
/// they wait for the frames after (in the order they came), so a slow frame neither moves a
/// press off what it went down on nor hides the Began frame behind the Ended one.
class InputTranslator {
 public:
  /// The window's size in window coordinates (what mouse events use) and in pixels (what is
  /// drawn); they differ on high-density screens. Call when the window opens and each frame.
  void setGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  /// Takes one event; anything input does not care about is ignored.
  void handle(const SDL_Event& event);
  /// Writes the next frame's input from the events taken since the last call: touches, the back
  /// key and the screen size. Call once per frame, before `Engine::frame`.
  void apply(Input& input);

  /// The player closed the window or the system asked the app to end.
  bool quitRequested() const { return quit_; }
  /// Screen size in pixels.
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

 private:
  // Which device a touch comes from: the mouse, or one finger of one touch device.
  struct Source {
    bool mouse = false;
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    bool operator==(const Source&) const = default;
  };
  enum class Kind { Down, Move, Up, CancelAll, Back };
  struct Pending {
    Kind kind;
    Source source;
    glm::vec2 position{0.0f};
  };
  struct Active {
    Source source;
    Touch touch;
  };

  glm::vec2 fromWindow(int x, int y) const;
  glm::vec2 fromNormalised(float x, float y) const;
  Active* find(const Source& s);
  int freeId() const;
  // False when the event must wait for the next frame.
  bool take(const Pending& p, bool& back);
  // Moves a live touch, or false when it began this frame and the move must wait.
  bool moveTo(Active& a, glm::vec2 position);

  std::deque<Pending> pending_;
  std::vector<Active> active_;
  int windowWidth_ = 0, windowHeight_ = 0;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool quit_ = false;
};

}  // namespace pp::sdl
