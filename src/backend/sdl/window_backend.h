// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <functional>

#include "backend/core/backend.h"
#include "backend/sdl/audio_device.h"
#include "backend/sdl/window.h"

namespace pp::sdl {

/// The backend of a window on a desktop or a page: the window with its renderer, the sound
/// device as the engine's mixer, the system's address opener, and the frame loop paced to the
/// display (on a page, the browser's own loop calls each frame). The first frame's arrival is
/// logged with how long after the process started it came.
class WindowBackend : public Backend {
 public:
  /// Exit code of a run that found no display to open a window on: how the machine is, like a
  /// bad option, not a fault of the game.
  static constexpr int kNoDisplayExitCode = 2;

  /// A window for engine; onFirstFrame (if set) is called once the first frame is shown.
  WindowBackend(Engine& engine, WindowSettings settings, std::function<void()> onFirstFrame = {});
  ~WindowBackend() override;

  bool open() override;
  int openFailureCode() const override { return window_.noDisplay() ? kNoDisplayExitCode : 1; }
  int run(Driver* driver) override;

  std::optional<int> beginFrame() override;
  /// None while the window asks to be turned: the game holds still.
  int stepsThisFrame() const override { return window_.turnAsked() ? 0 : settings_.stepsPerFrame; }
  double stepTime() const override { return settings_.stepsPerFrame > 1 ? fixedStep_ : dt_; }
  std::optional<int> deliverInput() override;
  std::optional<int> afterStep(Driver* driver) override;
  void present() override;
  void pace() override;

  /// The window, for tests.
  Window& window() { return window_; }
  const Window& window() const { return window_; }

 private:
  using Clock = std::chrono::steady_clock;
  void afterFirstFrame();

  WindowSettings settings_;
  std::function<void()> onFirstFrame_;
  Window window_;
  AudioDevice audio_;
  double fixedStep_;
  double budget_ = 1.0 / 60.0;
  double dt_ = 0;
  bool first_ = true;
  Clock::time_point begin_{}, last_{};
};

/// Opens a window and runs the game in it, with no driver, until the player closes it or the
/// game quits; the exit code as `WindowBackend::run` gives it, or its open failure's.
int runWindow(Engine& engine, const WindowSettings& settings,
              std::function<void()> onFirstFrame = {});

}  // namespace pp::sdl
