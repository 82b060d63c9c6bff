// SPDX-License-Identifier: GPL-3.0-or-later
#include "debug/debug_console.h"

// Keeps a short queue of diagnostic lines: write settles each colour name before storing it, and
// colourOf later turns that name into a drawable colour.
void DebugConsole::write(std::string_view text, std::string_view colour) {
  std::string c(colour);
  if (c != "warning" && c != "error") c = "normal";
  // Added before trimming, so a thirteenth line pushes out the first.
  lines_.push_back({std::string(text), std::move(c)});
  while (lines_.size() > kMaxLines) lines_.pop_front();
}

pp::Color DebugConsole::colourOf(std::string_view name) {
  if (name == "error") return {1.0f, 0.35f, 0.3f, 1.0f};
  if (name == "warning") return {1.0f, 0.8f, 0.2f, 1.0f};
  return {0.95f, 0.95f, 0.95f, 1.0f};
}
