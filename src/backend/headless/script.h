// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The headless run's input script: a text file of timed touches, parsed up front so a bad line
// stops the run before the first frame, then played back one fixed frame step at a time.
namespace pp::headless {

/// Every command of the script language; the names in the file are commandName() of each.
enum class CommandKind {
  Wait,
  Down,
  Move,
  Up,
  Cancel,
  Tap,
  Hold,
  Drag,
  TapObject,
  HoldObject,
  Back,
  Screenshot,
  ExpectState,
  Quit,
};

/// The word that starts a line of this command ("wait", "tap-object", ...).
std::string_view commandName(CommandKind kind);
/// A piece of a script's text as a message shows it: in single quotes, control bytes escaped
/// (\xNN, \t, \r; quote and backslash with a backslash), cut after 60 bytes with the whole
/// length added.
std::string quoted(std::string_view text);

/// One parsed line. Positions are pixels with the origin at the TOP-LEFT of the screen, exactly as
/// read off a screenshot; the player flips them. Unused fields stay zero or empty.
struct Command {
  CommandKind kind = CommandKind::Wait;
  int line = 0;          ///< 1-based line of the script file the command came from.
  float x = 0, y = 0;    ///< Position of down/move/tap/hold, start of a drag (pixels, top-left).
  float x2 = 0, y2 = 0;  ///< End of a drag (pixels, top-left).
  double seconds = 0;    ///< Length of wait/hold/hold-object/drag (seconds of game clock).
  std::string text;      ///< Object name or A/B/C path, state name, or screenshot file.
};

/// A parsed script: the commands in file order, or the first error.
struct Script {
  std::string fileName;           ///< Name given to parseScript; prefixes every message.
  std::vector<Command> commands;  ///< Empty when error is set.
  std::string error;              ///< Empty on success, otherwise "file:line: what is wrong".
  /// True when the script parsed.
  bool ok() const { return error.empty(); }
};

/// Parses a whole script; never throws. fileName is only used in messages.
Script parseScript(std::string_view text, std::string_view fileName);

/// Phase of a touch on one frame, as the engine's input sees it.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// A touch on one frame, in pixels with the origin at the BOTTOM-LEFT of the screen.
struct Touch {
  int id = 0;
  float x = 0, y = 0;
  TouchPhase phase = TouchPhase::Began;
};

/// A point in pixels with the origin at the BOTTOM-LEFT of the screen (the engine's frame).
struct Point {
  float x = 0, y = 0;
};

/// Finds the on-screen centre (bottom-left pixels) of the first active object with that name or
/// A/B/C path that has a hit area, through the camera that draws it; nullopt when there is none.
using ObjectResolver = std::function<std::optional<Point>(std::string_view namePath)>;

/// Returns the name of the screen state the game is in now.
using StateQuery = std::function<std::string()>;

/// Exit code the run ends with when the script fails while playing (expectation or object lookup).
inline constexpr int kScriptFailedExitCode = 3;

/// Why playing the script failed; the run ends with exitCode and prints message.
struct RunError {
  int exitCode = kScriptFailedExitCode;
  std::string message;  ///< "file:line: what went wrong".
};

/// What the runner needs to hand the player each frame. Callbacks are only called when the
/// command that needs them is reached; a missing one is an error only then.
struct FrameContext {
  int screenHeight = 0;          ///< Pixels; used to flip script positions to bottom-left.
  ObjectResolver resolveObject;  ///< Used by tap-object and hold-object.
  StateQuery currentState;       ///< Used by expect-state.
};

/// Input for one frame of the game, and what to do around it.
struct FrameInput {
  std::vector<Touch> touches;            ///< Zero or one touch (id 0), bottom-left pixels.
  bool backDown = false;                 ///< The back key went down on this frame.
  std::vector<std::string> screenshots;  ///< Files to write after this frame has been drawn.
  bool quit = false;              ///< The script said quit; do not run this frame, end the run.
  bool finished = false;          ///< Nothing left to play; do not run this frame.
  std::optional<RunError> error;  ///< The script failed; do not run this frame, end the run.
};

/// Plays a parsed script at a fixed frame step, independent of the engine.
///
/// The runner calls next() once per frame, runs the frame with the returned input unless it is
/// finished, quit or failed, then writes the screenshots. Touch commands take one frame each,
/// `wait S` takes round(S / step) frames, and screenshot / expect-state attach to the frame the
/// command before them ended on, so they see the game after that frame.
class ScriptPlayer {
 public:
  /// Takes the parsed script and the step in seconds (> 0, else 1/60). A script that did not
  /// parse makes every next() return its error with exit code 2.
  ScriptPlayer(Script script, double stepSeconds);

  /// Produces the next frame's input. Checks the expectations left by the previous frame first.
  /// After finished, quit or an error, every later call returns the same again.
  FrameInput next(const FrameContext& context);

  /// Number of frames a wait of that many seconds lasts: round(seconds / step), halves up.
  int framesFor(double seconds) const;

  /// 1-based line of the command being played, or 0 once finished.
  int currentLine() const;

 private:
  struct Pending {
    std::string state;
    int line;
  };

  bool isInstant(const Command& c) const;
  int frameCountOf(const Command& c) const;
  void advancePastInstant(FrameInput& out);
  std::string where(int line) const;
  FrameInput fail(std::string message);

  // The steps of next(), in the order it takes them. Those returning a string return the
  // message of a failed run, or an empty one.
  static bool presses(CommandKind kind);                       // puts touch 0 down
  std::string checkExpectations(const FrameContext& context);  // left by the last frame
  bool reachEnd();  // past zero-length waits: true once finished or quit
  std::string playFrameOf(const Command& c, const FrameContext& context, FrameInput& out,
                          std::optional<TouchPhase>& phase);  // this frame of c
  std::string pressAndLift(const Command& c, const FrameContext& context,
                           std::optional<TouchPhase>& phase);  // tap, hold, their -object forms
  TouchPhase dragStep(const Command& c, const FrameContext& context);
  static Point toEngine(const FrameContext& context, float x, float yTop);  // flips y
  void addTouch(FrameInput& out, std::optional<TouchPhase> phase);          // touch 0 on this frame
  void moveOn(const Command& c, FrameInput& out);  // to the next command once c is played

  bool liftedLastFrame_ = false;  // the last frame ended a touch
  Script script_;
  double step_;
  size_t index_ = 0;        // command being played
  int progress_ = 0;        // frames of it already produced
  bool touchDown_ = false;  // touch 0 is down (Began and not yet Ended/Cancelled)
  Point touch_;             // last touch position, bottom-left
  bool done_ = false;
  bool quit_ = false;
  std::optional<RunError> error_;
  std::vector<Pending> pending_;  // expectations to check before the next frame
};

}  // namespace pp::headless
