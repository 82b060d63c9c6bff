// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/headless/headless_backend.h"

#include <memory>

#include "backend/headless/headless_mixer.h"
#include "platform/playback/sound_system.h"

namespace pp::headless {

namespace {

// Translates case by case, so the two enums need not share their order or values.
pp::TouchPhase toEngine(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return pp::TouchPhase::Began;
    case TouchPhase::Moved:
      return pp::TouchPhase::Moved;
    case TouchPhase::Stationary:
      return pp::TouchPhase::Stationary;
    case TouchPhase::Ended:
      return pp::TouchPhase::Ended;
    case TouchPhase::Cancelled:
      return pp::TouchPhase::Cancelled;
  }
  return pp::TouchPhase::Began;
}

}  // namespace

// An fps of zero or less counts as 60, which also keeps the division sound; 50 gives a step of
// 0.02 seconds. The player is made in the body, once `step_` is set.
HeadlessBackend::HeadlessBackend(Engine& engine, const RunSettings& settings, const Script* script,
                                 RunHooks hooks)
    : Backend(engine),
      settings_(settings),
      step_(1.0 / (settings.fps > 0 ? settings.fps : 60)),
      hooks_(std::move(hooks)) {
  if (script) player_.emplace(*script, step_);
}

bool HeadlessBackend::open() {
  // No device: a mixer that keeps the books, so that what plays can be told as a device would.
  engine_.system<SoundSystem>().setMixer(std::make_unique<HeadlessMixer>(engine_.clock()));
  return true;
}

// The order matters: the driver's `finish` may turn a good code into a failure, and the last
// picture is written only if the code is still 0 after that.
int HeadlessBackend::run(Driver* driver) {
  int code = runFrames(engine_, *this, driver);
  // A reason the backend already recorded, such as a script's error, is kept over the driver's.
  if (code != 0 && failure_.empty() && driver) failure_ = driver->message();
  if (driver) {
    const int finished = driver->finish(code);
    if (finished != code) failure_ = driver->message();
    code = finished;
  }
  if (code == 0 && !finalShot_.empty()) {
    if (std::optional<int> failed = shoot(finalShot_)) code = *failed;
  }
  engine_.log().info("headless run finished after " + std::to_string(frames_) + " frames");
  return code;
}

// Either limit ends the run with code 0, whichever comes first. `frames_` grows in afterStep, so a
// limit of 0 stops before any frame has run.
std::optional<int> HeadlessBackend::beginFrame() {
  if (settings_.frames >= 0 && frames_ >= settings_.frames) return 0;
  // Stop once the clock has covered the asked time; the half step absorbs rounding.
  if (settings_.seconds >= 0 && engine_.clock().gameTime() + step_ * 0.5 >= settings_.seconds)
    return 0;
  return std::nullopt;
}

std::optional<int> HeadlessBackend::deliverInput() {
  // Without a script the engine's input is left as it is, for a driver to fill.
  if (!player_) return std::nullopt;
  FrameContext ctx;
  ctx.screenHeight = engine_.input().screenHeight;
  ctx.resolveObject = hooks_.resolveObject;
  ctx.currentState = hooks_.currentState;
  FrameInput in = player_->next(ctx);
  if (in.error) {
    failure_ = in.error->message;
    return in.error->exitCode;
  }
  // Returns before the input and `shots_` are set, so touches or pictures that come with the
  // script's end are not used.
  if (in.quit || in.finished) return 0;
  Input& input = engine_.input();
  // The script gives the full set of touches each frame; without the clear, last frame's would
  // pile up.
  input.touches.clear();
  for (const Touch& t : in.touches) input.touches.push_back({t.id, {t.x, t.y}, toEngine(t.phase)});
  input.backKeyDown = in.backDown;
  // Held until afterStep, because the frame these pictures should show has not run yet.
  shots_ = std::move(in.screenshots);
  return std::nullopt;
}

// A missing screenshot hook counts as a failed write, so a run that asks for pictures cannot pass
// without them.
std::optional<int> HeadlessBackend::shoot(const std::string& file) {
  std::string problem =
      hooks_.screenshot ? hooks_.screenshot(file) : file + ": this run cannot take screenshots";
  if (problem.empty()) return std::nullopt;
  // A picture that cannot be written is the run's own output failing, as a trace would.
  failure_ = problem;
  return kOutputFailedExitCode;
}

std::optional<int> HeadlessBackend::afterStep(Driver* driver) {
  ++frames_;
  std::vector<std::string> shots = std::move(shots_);
  // A moved-from vector has no promised content; clearing it keeps a picture from being taken
  // again after the next frame.
  shots_.clear();
  if (driver) {
    for (std::string& file : driver->shotsDue()) shots.push_back(std::move(file));
  }
  // The script's pictures come before the driver's, and the first failure leaves the rest
  // unwritten.
  for (const std::string& file : shots) {
    if (std::optional<int> failed = shoot(file)) return failed;
  }
  return std::nullopt;
}

}  // namespace pp::headless
