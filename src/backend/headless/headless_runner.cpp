/*
 * Steps the engine in a loop until a limit, the input source, a failure, afterFrame or the game
 * itself ends it. Each pass lets the driver and then the script set the input, runs one frame, and
 * only then takes the screenshots both asked for, so they show that frame's result.
 */
#include "backend/headless/headless_runner.h"

namespace pp::headless {

namespace {

// Maps by name, so the two enums need not share an order or values.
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

RunOutcome run(Engine& engine, const RunSettings& settings, const Script* script,
               const RunHooks& hooks, const std::function<bool(Engine&)>& afterFrame) {
  // An fps of zero or less falls back to 60, which also avoids dividing by zero.
  const double step = 1.0 / (settings.fps > 0 ? settings.fps : 60);
  std::optional<ScriptPlayer> player;
  if (script) player.emplace(*script, step);
  RunOutcome out;
  while (!engine.quitRequested()) {
    if (settings.frames >= 0 && out.frames >= settings.frames) break;
    // Stop once the clock has covered the asked time; the half step absorbs rounding.
    if (settings.seconds >= 0 && engine.clock().gameTime() + step * 0.5 >= settings.seconds) break;
    std::vector<std::string> shots;
    if (hooks.driver) {
      // Any code, even 0, ends the run before this pass's frame is stepped or counted.
      if (std::optional<int> code = hooks.driver()) {
        out.exitCode = *code;
        if (*code != 0 && hooks.driverMessage) out.message = hooks.driverMessage();
        return out;
      }
    }
    if (player) {
      FrameContext ctx;
      ctx.screenHeight = engine.input().screenHeight;
      ctx.resolveObject = hooks.resolveObject;
      ctx.currentState = hooks.currentState;
      FrameInput in = player->next(ctx);
      if (in.error) {
        out.exitCode = in.error->exitCode;
        out.message = in.error->message;
        return out;
      }
      // next checks pending expectations before it reports the end, so an expect-state on the
      // script's last line still counts.
      if (in.quit || in.finished) break;
      Input& input = engine.input();
      // next returns the frame's whole touch set, so last frame's touches must go first or they
      // would pile up.
      input.touches.clear();
      for (const Touch& t : in.touches)
        input.touches.push_back({t.id, {t.x, t.y}, toEngine(t.phase)});
      input.backKeyDown = in.backDown;
      shots = std::move(in.screenshots);
    }
    engine.frame(step);
    ++out.frames;
    if (hooks.driverShots) {
      for (std::string& file : hooks.driverShots()) shots.push_back(std::move(file));
    }
    for (const std::string& file : shots) {
      std::string problem =
          hooks.screenshot ? hooks.screenshot(file) : file + ": this run cannot take screenshots";
      if (!problem.empty()) {
        // A picture that cannot be written is the run's own output failing, as a trace would.
        out.exitCode = kOutputFailedExitCode;
        out.message = problem;
        return out;
      }
    }
    // A frame that afterFrame stops on is already counted and its screenshots are written.
    if (afterFrame && !afterFrame(engine)) break;
  }
  return out;
}

}  // namespace pp::headless
