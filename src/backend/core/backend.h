// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace pp {

/// What drives a run besides a child's finger: the automatic player, the free-play player, the
/// random-touch soak, a development start. It fills each frame's input before the frame and may
/// end the run with an exit code.
class Driver {
 public:
  virtual ~Driver() = default;
  /// Before every engine frame, once the backend has put its own input in: fills or changes the
  /// frame's touches and keys. An exit code ends the run (0: the driver's goal was reached).
  virtual std::optional<int> beforeFrame() = 0;
  /// After every engine frame; false ends the run with the code so far.
  virtual bool afterFrame() { return true; }
  /// Files the driver wants pictures in of the frame just run; each is handed out once.
  virtual std::vector<std::string> shotsDue() { return {}; }
  /// Once the run is over, with its exit code: reports what it has to say and gives the run's
  /// code, which may be a failure for a run that ended before the driver's goal.
  virtual int finish(int code) { return code; }
  /// Why the driver failed the run; empty when it did not.
  virtual std::string message() const { return {}; }
};

/// Where a run's frames come from and go to: a window with its sound device, or a headless clock
/// at a fixed step. A backend opens what it needs (window, renderer, audio device, address
/// opener), delivers each frame's touches and keys, runs the engine's frames on its clock and
/// presents them. `runFrames` is the loop every backend shares; `frameStep` is one turn of it,
/// which a page calls from the browser's own loop.
class Backend {
 public:
  explicit Backend(Engine& engine) : engine_(engine) {}
  virtual ~Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  /// Opens the backend: window, renderer, sound device, the address opener. False, with
  /// `failure()` set, when it cannot.
  virtual bool open() = 0;
  /// Runs frames until the game quits, the player stops it, a limit or the driver ends the run;
  /// returns the exit code (see `failure()` for why a run failed).
  virtual int run(Driver* driver);
  /// Why the backend could not open, or why the run failed.
  const std::string& failure() const { return failure_; }
  /// The exit code of a failed `open`.
  virtual int openFailureCode() const { return 1; }

  /// The start of a displayed frame: events read, the clock read. An exit code when the run must
  /// end now (the window closed, a frame or time limit reached).
  virtual std::optional<int> beginFrame() = 0;
  /// Engine frames in this displayed frame (more than one when fast-forwarding).
  virtual int stepsThisFrame() const { return 1; }
  /// The length of each engine frame of this displayed frame, seconds.
  virtual double stepTime() const = 0;
  /// Puts this engine frame's touches and keys into the engine's input; an exit code ends the run
  /// (a script that failed or came to its end).
  virtual std::optional<int> deliverInput() = 0;
  /// After each engine frame: pictures the frame was asked for (by a script or the driver); an
  /// exit code when they cannot be written.
  virtual std::optional<int> afterStep(Driver* driver) {
    (void)driver;
    return std::nullopt;
  }
  /// Draws and shows the displayed frame.
  virtual void present() = 0;
  /// Waits out what is left of the frame's time where nothing else paces the loop.
  virtual void pace() {}

 protected:
  Engine& engine_;
  std::string failure_;
};

/// One displayed frame of any backend: its input, the driver, the engine's frames, the present.
/// An exit code once the run must end.
std::optional<int> frameStep(Engine& engine, Backend& backend, Driver* driver);
/// Frames until `frameStep` gives an exit code or the game asks to quit (0).
int runFrames(Engine& engine, Backend& backend, Driver* driver);

}  // namespace pp
