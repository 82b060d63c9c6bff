#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine.h"

namespace pp::headless {

/// How a headless run goes: a fixed step of game and real clock, as fast as the machine allows.
struct RunSettings {
  int fps = 60;              // frames per second of clock
  std::int64_t frames = -1;  // stop after this many frames (-1: no limit)
  double seconds = -1;       // stop after this much game clock (-1: no limit)
};

/// Runs frames of a fixed step until a limit is reached or the game asks to quit. beforeFrame
/// (if set) fills the input of each frame; afterFrame (if set) sees each finished frame and may
/// return false to stop. Returns the number of frames run.
std::int64_t run(Engine& engine, const RunSettings& settings,
                 const std::function<void(Engine&)>& beforeFrame = {},
                 const std::function<bool(Engine&)>& afterFrame = {});

}  // namespace pp::headless
