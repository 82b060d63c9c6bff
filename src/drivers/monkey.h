// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"

namespace pp::drivers {

/// Number of objects in the scene tree, inactive ones included.
std::size_t countSceneObjects(const Scene& scene);

/// The screen the player faces now: "Advert" while an advert covers everything, else the class
/// name of the game's current state, or "(none)" when there is no game.
std::string currentScreen(Engine& engine);

/// The random-touch soak: a restless child with one finger. It plays a number of random events
/// (taps, drags, holds of up to about four seconds, quick multi-taps, now and then the back key)
/// at random pixels of the whole screen, through the engine's input only, drawing every choice
/// from the engine's random numbers so that a seed repeats a run exactly. Some events aim at the
/// hit areas in play (the scene is read only to know where to touch); a screen that has not
/// changed for a minute of game clock is steered away from. The X is pressed like anything
/// else; the game's wishes to leave are counted instead of ending the run, and one that came at a
/// touch shorter than the parents' hold while hold to leave is on fails it. After every
/// `kCheckEvery` events and after the last one it checks the scene's object count against a bound
/// and that no error line was logged. Call `next` before every frame until `finished()`.
class Monkey {
 public:
  /// Events between two checks of the scene.
  static constexpr long long kCheckEvery = 1000;
  /// Seconds of game clock on one screen after which the soak steers (back key or a hit area).
  static constexpr double kSteerAfter = 60;
  /// The object bound is this many times the object count of the scene before the first frame.
  static constexpr std::size_t kBoundFactor = 3;

  /// A soak of `events` events at `fps` frames per second of game clock; starts listening to the
  /// engine log at once.
  Monkey(Engine& engine, long long events, int fps = 60);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  /// Fills this frame's input. Returns 1 once a check failed (`message()` says after which event,
  /// on which screen, and what); nothing while the soak goes on or once it has finished.
  std::optional<int> next();
  /// Whether every event was played and the last check passed; the finger is up.
  bool finished() const { return finished_; }
  /// Why the soak failed: "monkey: after event E (screen STATE): what".
  const std::string& message() const { return message_; }
  /// One line: events, frames, game seconds, peak object count and bound, steers, events per
  /// screen, and the screen the soak stopped on.
  std::string summary() const;

  /// Events played so far.
  long long eventsPlayed() const { return played_; }
  /// Frames the soak has filled so far.
  long long framesPlayed() const { return frames_; }
  /// Events begun on each screen (see `currentScreen`).
  const std::map<std::string, long long>& eventsPerScreen() const { return perScreen_; }
  /// Highest object count seen at the end of an event.
  std::size_t peakObjects() const { return peak_; }
  /// The object count the scene must stay under (0 before the first frame).
  std::size_t objectBound() const { return bound_; }

 private:
  struct Frame {
    bool touch = false;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};  // pixels, origin bottom-left
    bool back = false;
  };
  struct Aim {
    glm::vec2 pixel{0.0f};
    SceneObject* object = nullptr;  // the hit area aimed at, or null for a random pixel
  };

  void beginEvent();
  void steer();
  std::optional<int> endEvent();
  std::optional<int> check();
  std::optional<int> fail(const std::string& what);

  Aim aim(float chanceOfHitArea);
  std::optional<Aim> hitArea();
  glm::vec2 randomPixel();
  glm::vec2 clampToScreen(glm::vec2 p) const;
  std::optional<glm::vec2> dropPlaceFor(const Aim& start);
  bool pressesQuit(glm::vec2 pixel);
  void judgeLeave();

  void tap(glm::vec2 p, int heldFrames);
  void drag(glm::vec2 from, glm::vec2 to, int moves);
  void hold(glm::vec2 p, int frames);
  void back();

  Engine& engine_;
  long long total_;
  int fps_;
  int listener_ = 0;
  std::vector<Frame> eventFrames_;
  std::size_t at_ = 0;
  bool inEvent_ = false;
  bool started_ = false;
  bool finished_ = false;
  bool failed_ = false;
  long long played_ = 0;
  long long frames_ = 0;
  long long steers_ = 0;
  long long quitPresses_ = 0;  // touches that went down on the X
  long long leaves_ = 0;       // quits the game asked for
  long long downFrame_ = 0;    // the frame the current touch went down
  bool downOnQuit_ = false;    // whether it went down on the X
  std::optional<std::string> leaveFailure_;
  double startTime_ = 0;
  std::size_t base_ = 0;
  std::size_t bound_ = 0;
  std::size_t peak_ = 0;
  std::string screen_;
  double screenSince_ = 0;
  std::map<std::string, long long> perScreen_;
  std::optional<std::string> firstError_;
  long long firstErrorEvent_ = 0;
  std::string message_;
};

}  // namespace pp::drivers
