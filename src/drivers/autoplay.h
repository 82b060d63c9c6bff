// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"

class BaseState;
class LogicState;
class PuzzleState;
class ItemLocation;

namespace pp::drivers {

/// A puzzle slot's drag as a finger makes it: the slot's pixel and its piece's place, in input
/// pixels (origin bottom-left), each through the camera that draws it.
struct SlotDrag {
  /// Whether the slot's piece exists in the level, and its name.
  bool hasPiece = false;
  std::string piece;
  /// Whether the piece waits in the panel turned or mirrored.
  bool turned = false;
  /// Where the slot and its piece's place are on screen; unset when a camera draws neither.
  std::optional<glm::vec2> slot, place;
};

/// The drag that puts the piece of slot in its place in the puzzle's level.
SlotDrag slotDrag(Engine& engine, const PuzzleState& puzzle, const ItemLocation& slot);

/// What the automatic player plays for.
struct AutoPlayGoal {
  enum class Kind {
    EveryLevel,  // card 1, then the game's own way on through every level, until the level
                 // selection is back
    OneLevel,    // from whatever screen the game is on, win one level (any) and stop at its win
    Level,       // pick card `level` in the level selection, win that level, stop once the game
                 // has moved on (the next level's puzzle or the level selection)
  };
  /// What to play for.
  Kind kind = Kind::EveryLevel;
  /// Kind::Level: the level to play, numbered from 1.
  int level = 1;
};

/// The automatic player: it plays the game as a child would, through touches at pixels only
/// (the same input a finger gives) and the back key, reading the scene just to know where to
/// touch. It picks up from any screen (the logo, the menus, the parents' area, the pause overlay,
/// a level half in any of its moments, a transition, an advert), drags each piece from its slot
/// to its place, taps the controllers still in play until the level is won, and closes adverts as
/// a grown-up would. Call `next` before every frame.
class AutoPlayer {
 public:
  explicit AutoPlayer(Engine& engine, AutoPlayGoal goal = {}) : engine_(engine), goal_(goal) {}
  /// Fills this frame's input. Returns the exit code once the goal is reached (0) or the player
  /// is stuck (1, with `message()` naming the level, the half and what failed).
  std::optional<int> next();
  /// Why the player stopped: what failed, or for the level goals which level was won.
  const std::string& message() const { return message_; }
  /// Whether the goal was reached.
  bool succeeded() const { return succeeded_; }
  /// Takes pictures of every moment of each level into folder (a fly-back played on purpose
  /// among them): the puzzle at its start, after the fly-back, mid-way and finished, the
  /// tap-action half at its start, in each stage and won. Call before the first frame.
  void takeShots(const std::string& folder) { shotFolder_ = folder; }
  /// The files of the pictures due after the coming frame; each is handed out once.
  std::vector<std::string> shotsDue();

 private:
  struct Gesture {
    glm::vec2 from, to;  // bottom-left pixels
    int frames = 0;      // frames of movement between the press and the release
  };
  // via: a bend on the way, reached half-way through the frames.
  void start(const Gesture& g, std::optional<glm::vec2> via = std::nullopt);
  bool playGesture();
  // The pixel a finger touches for a world point on a culling layer: none, and the run fails
  // naming `what`, when no camera draws it or it lies outside the screen.
  std::optional<glm::vec2> onScreen(const glm::vec3& world, int layer, const std::string& what);
  std::optional<glm::vec2> onScreen(std::optional<glm::vec2> pixel, const std::string& what);
  bool tapObject(SceneObject* o);
  std::optional<int> pickCard(SceneObject* menu, int number);
  // What to do about the screen on show; each screen has its own way on.
  std::optional<int> decide();
  std::optional<int> followWins(LogicState* logic, const std::string& screen);
  std::optional<int> closeAdvert();
  std::optional<int> playMenu(BaseState& menu);
  std::optional<int> playLevels(BaseState& levels);
  std::optional<int> playParents(BaseState& parents);
  std::optional<int> playPause(BaseState& pause);
  std::optional<int> playPuzzle(BaseState& puzzle);
  std::optional<int> playTapAction(BaseState& logic);
  std::optional<int> done(const std::string& what);
  std::optional<int> fail(const std::string& what);

  Engine& engine_;
  AutoPlayGoal goal_;
  std::optional<Gesture> gesture_;
  std::optional<glm::vec2> via_;  // the bend of the gesture under way, if it has one
  int step_ = 0;
  int cooldown_ = 0;  // frames to leave the game alone after a gesture
  bool pressBack_ = false;
  std::string lastState_;
  double stateSince_ = 0;
  bool seenLevel_ = false;
  bool looked_ = false;  // decide has run once
  bool wasWin_ = false;  // the tap-action half showed its win at the last look
  int wonLevel_ = 0;     // the level whose win this player brought about (0: none yet)
  bool succeeded_ = false;
  std::string message_;
  // The pictures of the moments, when asked for.
  struct LevelShots {
    int level = 0;
    bool puzzleStart = false, flyBack = false, mid = false, done = false, tapStart = false,
         won = false;
    int pieces = 0;
    std::set<int> stages;
  };
  void shoot(const std::string& what, int afterFrames = 0);
  LevelShots& shotsOf(int level);
  std::optional<int> dragPiece(PuzzleState& puzzle, LevelShots& shots);
  // A drag that ends on a wrong place without passing near the piece's own one.
  struct FlyBack {
    Gesture drag;
    std::optional<glm::vec2> via;
  };
  std::optional<FlyBack> planFlyBack(const PuzzleState& puzzle, std::string& whyNot);
  void noteShot(const std::string& what, const std::string& text);
  std::string shotFolder_;
  LevelShots shots_;
  int shotCount_ = 0;
  std::vector<std::pair<int, std::string>> pendingShots_;  // frames to go, file
  std::vector<std::string> dueShots_;
  std::string where_;      // the screen of the last decision, for the messages
  std::string offScreen_;  // a target that no finger could reach: the run fails on it
};

}  // namespace pp::drivers
