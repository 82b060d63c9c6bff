#include "backend/headless/headless_runner.h"

namespace pp::headless {

std::int64_t run(Engine& engine, const RunSettings& settings,
                 const std::function<void(Engine&)>& beforeFrame,
                 const std::function<bool(Engine&)>& afterFrame) {
  const double step = 1.0 / (settings.fps > 0 ? settings.fps : 60);
  std::int64_t n = 0;
  while (!engine.quitRequested()) {
    if (settings.frames >= 0 && n >= settings.frames) break;
    // Stop once the clock has covered the asked time; the half step absorbs rounding.
    if (settings.seconds >= 0 && engine.clock().gameTime() + step * 0.5 >= settings.seconds) break;
    if (beforeFrame) beforeFrame(engine);
    engine.frame(step);
    ++n;
    if (afterFrame && !afterFrame(engine)) break;
  }
  return n;
}

}  // namespace pp::headless
