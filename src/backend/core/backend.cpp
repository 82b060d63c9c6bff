// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/core/backend.h"

namespace pp {

// Any exit code returns at once, so the frame it came from is not presented. The driver runs after
// deliverInput, so that its touches are not overwritten by the backend's.
std::optional<int> frameStep(Engine& engine, Backend& backend, Driver* driver) {
  if (std::optional<int> code = backend.beginFrame()) return code;
  const int steps = backend.stepsThisFrame();
  // A quit during fast-forward skips the remaining steps; the frame is still presented, and
  // runFrames then ends with 0.
  for (int i = 0; i < steps && !engine.quitRequested(); ++i) {
    if (std::optional<int> code = backend.deliverInput()) return code;
    if (driver) {
      if (std::optional<int> code = driver->beforeFrame()) return code;
    }
    engine.frame(backend.stepTime());
    if (std::optional<int> code = backend.afterStep(driver)) return code;
    if (driver && !driver->afterFrame()) return 0;
  }
  backend.present();
  return std::nullopt;
}

int runFrames(Engine& engine, Backend& backend, Driver* driver) {
  while (!engine.quitRequested()) {
    if (std::optional<int> code = frameStep(engine, backend, driver)) return *code;
    backend.pace();
  }
  return 0;
}

int Backend::run(Driver* driver) {
  return runFrames(engine_, *this, driver);
}

}  // namespace pp
