#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/headless/script.h"
#include "platform/core/engine.h"

namespace pp::headless {

/// How a headless run goes: a fixed step of game and real clock, as fast as the machine allows.
struct RunSettings {
  int fps = 60;              // frames per second of clock
  std::int64_t frames = -1;  // stop after this many frames (-1: no limit)
  double seconds = -1;       // stop after this much game clock (-1: no limit)
};

/// What a scripted run asks of the game beyond the engine: where a named object is on screen,
/// which screen state is current, and how to write a screenshot (an empty string when it worked).
struct RunHooks {
  ObjectResolver resolveObject;
  StateQuery currentState;
  std::function<std::string(const std::string& file)> screenshot;
  /// Plays instead of a script: fills each frame's input; an exit code ends the run.
  std::function<std::optional<int>()> driver;
  /// Why the driver ended the run, when it failed.
  std::function<std::string()> driverMessage;
  /// Files the driver wants screenshots in after the frame just run.
  std::function<std::vector<std::string>()> driverShots;
};

/// Exit code of a run whose own output (a screenshot, the trace) could not be written: a fault
/// of how the run was set up, like a bad option, not of the game.
inline constexpr int kOutputFailedExitCode = 2;

/// How a run ended.
struct RunOutcome {
  std::int64_t frames = 0;
  int exitCode = 0;
  std::string message;  // why a script failed
};

/// Runs frames of a fixed step until a limit is reached, the script ends or the game asks to
/// quit. With a script, its touches and keys are the input of each frame. afterFrame (if set)
/// sees each finished frame and may return false to stop.
RunOutcome run(Engine& engine, const RunSettings& settings, const Script* script = nullptr,
               const RunHooks& hooks = {}, const std::function<bool(Engine&)>& afterFrame = {});

}  // namespace pp::headless
