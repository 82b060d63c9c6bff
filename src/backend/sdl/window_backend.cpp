// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/window_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "backend/sdl/sdl_address_opener.h"
#include "backend/sdl/start_time.h"
#include "platform/playback/sound_clip.h"
#include "platform/services/services.h"

namespace pp::sdl {

WindowBackend::WindowBackend(Engine& engine, WindowSettings settings,
                             std::function<void()> onFirstFrame)
    : Backend(engine),
      settings_(std::move(settings)),
      onFirstFrame_(std::move(onFirstFrame)),
      window_(engine),
      audio_(engine),
      fixedStep_(settings_.fixedStep > 0 ? settings_.fixedStep : 1.0 / 60.0) {
  settings_.stepsPerFrame = std::max(settings_.stepsPerFrame, 1);
}

WindowBackend::~WindowBackend() {
  if (auto* services = engine_.findSystem<Services>()) {
    services->setFullScreenControl({});
    services->setScreenSaverControl({});
  }
  audio_.close();
  window_.close();
}

bool WindowBackend::open() {
  processStartTime();  // fixed before anything slow happens here
  if (std::string problem = window_.open(settings_); !problem.empty()) {
    failure_ = "window: " + problem;
    engine_.log().error(failure_);
    return false;
  }
  Services& services = engine_.system<Services>();
  services.setAddressOpener(
      std::make_unique<SdlAddressOpener>(engine_.log(), services.addresses().policy()));
  // Known before the control is set, so only remembered: the window opened as asked.
  services.setFullScreen(settings_.fullscreen);
  services.setFullScreenControl([this](bool on) { window_.setFullScreen(on); });
  // SDL holds the screen saver off from the window's opening; the game says when to let it go.
  window_.allowScreenSaver(services.screenSaverAllowed());
  services.setScreenSaverControl([this](bool allowed) { window_.allowScreenSaver(allowed); });
#ifdef __EMSCRIPTEN__
  services.setFullScreenOffered(false);
  // A phone's screen dims sooner than a desktop's screen saver starts: a menu left alone for a
  // minute lets the page's wake lock go.
  services.setScreenRestAfterSeconds(60);
  // A page is left by its browser: the game offers no way out, and a quit asked all the same
  // must not stop the loop, or the page would stand frozen until reloaded.
  services.setLeavingOffered(false);
  services.setQuitHandler(
      [this] { engine_.log().info("window: a page is left by its browser; playing on"); });
#endif
  budget_ = window_.frameBudget();
  return true;
}

std::optional<int> WindowBackend::beginFrame() {
  begin_ = Clock::now();
  dt_ = first_ ? budget_
               : std::clamp(std::chrono::duration<double>(begin_ - last_).count(), 0.0,
                            kMaxFrameDelta);
  last_ = begin_;
  // Closed by the player: the run ends, and nothing more is drawn.
  if (!window_.pollEvents()) return 0;
  // The game is silent while it holds still under the turn picture.
  audio_.pause(window_.turnAsked());
  return std::nullopt;
}

std::optional<int> WindowBackend::deliverInput() {
  window_.deliverInput();
  return std::nullopt;
}

std::optional<int> WindowBackend::afterStep(Driver*) {
  window_.noteStep();
  return std::nullopt;
}

void WindowBackend::present() {
  // A game held still under the turn picture: the picture turns in real time all the same.
  const int steps = window_.turnAsked() ? 1 : settings_.stepsPerFrame;
  window_.draw(steps > 1 ? steps * fixedStep_ : dt_, steps > 1);
  window_.present();
  if (first_) {
    first_ = false;
    afterFirstFrame();
  }
}

void WindowBackend::pace() {
  // A renderer that waits for the display paces itself; one that does not (software, or a
  // hidden window) would spin, so the rest of the frame's time is slept away.
  const double spent = std::chrono::duration<double>(Clock::now() - begin_).count();
  if (spent < budget_ - 0.0005 && !window_.quitRequested())
    std::this_thread::sleep_for(std::chrono::duration<double>(budget_ - spent));
}

// Logs the first frame's time and starts making the sounds, once the first frame is up.
void WindowBackend::afterFirstFrame() {
  char line[160];
  std::snprintf(line, sizeof line,
                "window: first frame presented after %.0f ms (%s renderer, peak memory %ld "
                "MiB)",
                millisecondsSinceStart(), rendererName(window_.renderer()).c_str(),
                peakResidentKiB() / 1024);
  engine_.log().info(line);
  // After the first frame, which does not wait for the drawing.
#ifndef __EMSCRIPTEN__
  window_.showIcon();
#endif
  // Opened only now: finding the device costs as much as drawing the first frame, and nothing
  // sounds before it anyway (the real clock stands still until then, so the logo's tune is
  // still at its start).
  if (!settings_.mute) {
    audio_.open();
  }
  // Measuring start-up asked for the figure: it is the run's output, not information.
  if (settings_.quitAfterFirstFrame) {
    std::printf("%s\n", line + std::strlen("window: "));
    std::fflush(stdout);
  }
  // The sounds of each screen are made on a worker ahead of it, from once the first frame is
  // up, so they never delay it; the logo's tune needs no making, it is played as it is
  // rendered. A page has no worker thread: each sound is made when first played.
#ifndef __EMSCRIPTEN__
  if (audio_.isOpen())
    if (auto* library = engine_.findSystem<SoundLibrary>()) library->setMakeAhead(true);
#endif
  if (settings_.quitAfterFirstFrame) engine_.requestQuit();
  if (onFirstFrame_) onFirstFrame_();
}

int WindowBackend::run(Driver* driver) {
#ifdef __EMSCRIPTEN__
  // A page must hand the thread back to the browser after every frame: the browser calls the
  // frame at its display's pace, the same frame step a desktop's loop takes. The loop's state
  // lives as long as the page.
  struct PageLoop {
    Engine& engine;
    WindowBackend& backend;
    Driver* driver;
  };
  auto* loop = new PageLoop{engine_, *this, driver};
  emscripten_set_main_loop_arg(
      [](void* arg) {
        auto& l = *static_cast<PageLoop*>(arg);
        // Only a driver's end stops the loop; the game's quits go to the handler set in open.
        if (frameStep(l.engine, l.backend, l.driver)) emscripten_cancel_main_loop();
      },
      loop, 0, 1);
  return 0;  // not reached: the page's loop goes on in the browser
#else
  const int code = runFrames(engine_, *this, driver);
  // As a headless run's end: the trace then says how far the game's clock went.
  engine_.log().info("window run finished after " + std::to_string(engine_.clock().frame()) +
                     " frames");
  const int finished = driver ? driver->finish(code) : code;
  if (driver && finished != 0) failure_ = driver->message();
  audio_.close();
  window_.close();
  return finished;
#endif
}

int runWindow(Engine& engine, const WindowSettings& settings, std::function<void()> onFirstFrame) {
  WindowBackend backend(engine, settings, std::move(onFirstFrame));
  if (!backend.open()) return backend.openFailureCode();
  return backend.run(nullptr);
}

}  // namespace pp::sdl
