// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "debug/debug_console.h"
#include "platform/ui/ui_text_overlay.h"

// The console's lines drawn by the UI toolkit's text overlay: the game side of the binding, so
// that the platform never knows the console.

namespace pp {

/// Name of the debug console's overlay object.
inline constexpr std::string_view kDebugConsoleOverlayName = "DebugConsoleOverlay";

/// Draws the lines of the engine's `DebugConsole` (if it has one), each in the colour named with
/// it, in the top-left corner over everything while the console is visible. Call once at start-up.
inline void installDebugConsoleOverlay(Engine& engine) {
  installTextOverlay(engine, kDebugConsoleOverlayName, [&engine](std::vector<UiTextLine>& out) {
    DebugConsole* console = engine.findSystem<DebugConsole>();
    if (!console || !console->visible()) return false;
    for (const DebugConsole::Line& l : console->lines()) {
      out.push_back({l.text, DebugConsole::colourOf(l.colour)});
    }
    return true;
  });
}

}  // namespace pp
