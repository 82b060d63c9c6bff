// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the script parser, then plays whatever parsed for a bounded number of
// frames, so neither a hostile file nor the player's frame arithmetic can crash a run.
#include "backend/headless/script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pp::headless::Script script = pp::headless::parseScript(text, "fuzz.pps");
  if (!script.ok()) return 0;

  pp::headless::ScriptPlayer player(std::move(script), 1.0 / 60.0);
  pp::headless::FrameContext context;
  context.screenHeight = 480;
  // Alternate between found and missing objects, and between two states, to walk both paths.
  int frame = 0;
  context.resolveObject = [&frame](std::string_view name) -> std::optional<pp::headless::Point> {
    if ((name.size() + static_cast<std::size_t>(frame)) % 2 == 0) return std::nullopt;
    return pp::headless::Point{12.5f, 34.5f};
  };
  context.currentState = [&frame] { return frame % 3 == 0 ? "A" : "B"; };
  for (; frame < 4096; ++frame) {
    const pp::headless::FrameInput in = player.next(context);
    if (in.touches.size() > 1) __builtin_trap();
    if (in.finished || in.quit || in.error) break;
  }
  return 0;
}
