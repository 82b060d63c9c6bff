// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "backend/core/backend.h"
#include "drivers/autoplay.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace pp::drivers {

/// What a touch landed on, read from the path of the object the trace's "hit" line names.
enum class Landing { Nothing, Thing, Piece, Other };
/// The kind of object at that path: a tappable thing of a tap-action half ("…/Interaction/…"),
/// a piece waiting in the puzzle's panel ("…/ItemLocationN"), anything else, or nothing.
Landing landingOf(std::string_view path);
/// The tappable thing a path lies in: the path down to the object right below "Interaction"
/// (a house touched through its roof is the house); the path itself for anything else.
std::string thingOf(std::string_view path);

/// How free play went in one level, game-clock seconds.
struct FreePlayLevel {
  int level = 0;
  double puzzleBegan = -1, tapBegan = -1, won = -1;
  /// Touches the game took (a first finger going down), those that landed on a thing or a
  /// piece, and those of them that had a sound in the frame they landed.
  int touches = 0, onThings = 0, answered = 0;
  /// Touches on a thing or piece that stayed silent because it had answered just before.
  int quietRepeats = 0;
};

/// The free-play player: a small child let loose on the levels. It taps and drags like one, at
/// 0.2 to 0.7 s between touches: random things and random places, the same thing again, quick
/// double taps, taps during waits and transitions, sloppy drags that drop half-way or on the
/// wrong place, quick flicks, and now and then a resting palm. Pieces are brought home more
/// often the longer a puzzle lasts, so every level ends. It never touches outside the screen
/// and leaves the level's own buttons alone; menus, the level selection, adverts and overlays
/// are crossed as the automatic player crosses them. Every choice comes from its own seed, so a
/// seed repeats a run. Call `next` before every frame.
class FreePlayer : public Driver {
 public:
  /// Seconds of game clock a level may take before the run counts as stuck.
  static constexpr double kStuckAfter = 600;

  /// Free play of the levels in order (empty: every level from 1 on, the game's own way on),
  /// from seed, at fps frames per second of game clock.
  FreePlayer(Engine& engine, std::uint64_t seed, std::vector<int> levels, int fps = 60);
  ~FreePlayer() override;
  FreePlayer(const FreePlayer&) = delete;
  FreePlayer& operator=(const FreePlayer&) = delete;

  /// Fills this frame's input. Returns 0 once the last level asked for is won (and a few seconds
  /// of its win screen were tapped), 1 when stuck (`message()` says where).
  std::optional<int> next();
  std::optional<int> beforeFrame() override { return next(); }
  /// Prints the summary; a run that ended before every level asked for was won fails.
  int finish(int code) override;
  /// Why the run ended.
  std::string message() const override { return message_; }
  /// Also writes the run's end to the engine's log (a window's watcher reads it there).
  void logVerdict() { logVerdict_ = true; }
  /// Whether every level asked for was won.
  bool succeeded() const { return succeeded_; }
  /// The levels played so far, in order.
  const std::vector<FreePlayLevel>& levels() const { return played_; }
  /// One line a level: its times, touches and the share answered.
  std::string summary() const;

 private:
  struct Step {
    bool finger = false;  // finger 0 is on the screen this frame
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 at{0.0f};
  };
  struct Palm {
    bool down = false, began = false, ending = false;
    int framesLeft = 0;
    glm::vec2 at{0.0f};
    bool first = false;  // it went down before the tapping finger
  };

  std::optional<int> fail(const std::string& what);
  void track(const std::string& screen, int level);
  void plan(const std::string& screen);
  void planTapAction();
  void planPuzzle();
  void emit();
  void onTrace(std::string_view kind, std::string_view fields);
  void settleLandings();

  // Gestures, queued frame by frame for finger 0.
  void tap(glm::vec2 p);
  void tapAnywhere();
  void drag(glm::vec2 from, glm::vec2 to, int frames, float wobble);
  void restPalm();
  // Where to touch.
  std::optional<glm::vec2> pointIn(SceneObject& hitArea);
  std::optional<glm::vec2> onScreen(const glm::vec3& world, int layer);
  glm::vec2 randomPixel();
  glm::vec2 clampToScreen(glm::vec2 p) const;
  bool allowed(glm::vec2 p);
  std::vector<std::vector<SceneObject*>> thingsInPlay();
  float seconds(float lo, float hi) { return rnd_.range(lo, hi); }
  int frames(float secs) const;

  Engine& engine_;
  Random rnd_;
  std::vector<int> wanted_;
  bool everyLevel_ = false;
  std::size_t nextWanted_ = 0;
  int fps_;
  int listener_ = 0;
  std::optional<AutoPlayer> navigator_;
  std::deque<Step> steps_;
  Palm palm_;
  double nextEventAt_ = 0;
  ObjectRef lastThingRef_;
  std::vector<FreePlayLevel> played_;
  int currentIndex_ = -1;  // the level of played_ under way or last won
  double lastWinAt_ = -1;
  // The touch landings of the current frame and whether a sound started in it.
  struct Landed {
    std::string thing;
    std::uint64_t frame = 0;
    double time = 0;
  };
  std::vector<Landed> landedThisFrame_;
  std::uint64_t soundFrame_ = ~0ull;
  std::map<std::string, double> lastLandingOn_;
  bool succeeded_ = false;
  bool logVerdict_ = false;
  std::string message_;
};

}  // namespace pp::drivers
