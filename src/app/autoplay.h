#pragma once
#include <optional>
#include <string>

#include "platform/engine.h"

namespace pp::app {

/// The automatic player: it plays the whole game as a child would, through touches at pixels
/// only (the same input a finger gives), reading the scene just to know where to touch. It goes
/// through the menus, plays every level that has a card, drags each piece from its slot to its
/// place, taps the controllers still in play until the level is won, and closes adverts as a
/// grown-up would. Call `next` before every frame.
class AutoPlayer {
 public:
  explicit AutoPlayer(Engine& engine) : engine_(engine) {}
  /// Fills this frame's input. Returns the exit code once the game is played through (0) or
  /// the player is stuck (1, with `message()` naming the level, the half and what failed).
  std::optional<int> next();
  const std::string& message() const { return message_; }

 private:
  struct Gesture {
    glm::vec2 from, to;  // bottom-left pixels
    int frames = 0;      // frames of movement between the press and the release
  };
  void start(const Gesture& g);
  bool playGesture();
  std::optional<glm::vec2> onScreen(const glm::vec3& world, int layer);
  std::optional<int> decide();
  std::optional<int> fail(const std::string& what);

  Engine& engine_;
  std::optional<Gesture> gesture_;
  int step_ = 0;
  int cooldown_ = 0;  // frames to leave the game alone after a gesture
  std::string lastState_;
  double stateSince_ = 0;
  bool seenLevel_ = false;
  std::string message_;
};

}  // namespace pp::app
