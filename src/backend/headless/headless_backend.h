// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/core/backend.h"
#include "backend/headless/script.h"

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
};

/// Exit code of a run whose own output (a screenshot, the trace) could not be written: a fault
/// of how the run was set up, like a bad option, not of the game.
inline constexpr int kOutputFailedExitCode = 2;

/// The backend without a window: frames of a fixed step until a limit is reached, the script
/// ends or the game asks to quit, no sound device (a mixer that only counts) and no display.
/// With a script, its touches and keys are the input of each frame, and its screenshots (and
/// the driver's) are written after the frames that asked for them.
class HeadlessBackend : public Backend {
 public:
  /// A run of engine; script, if given, must outlive it.
  HeadlessBackend(Engine& engine, const RunSettings& settings, const Script* script = nullptr,
                  RunHooks hooks = {});

  bool open() override;
  /// The frames, then the driver's report; a run that ended well and asked for a last
  /// picture (`finalShot`) writes it.
  int run(Driver* driver) override;
  /// Frames run so far.
  std::int64_t frames() const { return frames_; }
  /// A picture of the last frame to write once the run has ended well.
  void setFinalShot(std::string file) { finalShot_ = std::move(file); }

  std::optional<int> beginFrame() override;
  double stepTime() const override { return step_; }
  std::optional<int> deliverInput() override;
  std::optional<int> afterStep(Driver* driver) override;
  void present() override {}

 private:
  std::optional<int> shoot(const std::string& file);

  RunSettings settings_;
  double step_;
  std::optional<ScriptPlayer> player_;
  RunHooks hooks_;
  std::vector<std::string> shots_;  // the script's, for after the coming frame
  std::int64_t frames_ = 0;
  std::string finalShot_;
};

}  // namespace pp::headless
