// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

/// The on-screen list of recent diagnostic lines, each in the colour named with it ("normal",
/// "warning" or "error"). Only the advert logic writes to it; grown-ups switch it on with
/// --debug-console. It keeps the most recent kMaxLines lines.
class DebugConsole : public pp::EngineSystem {
 public:
  struct Line {
    std::string text;
    std::string colour;  // "normal", "warning" or "error"
  };
  static constexpr std::size_t kMaxLines = 12;

  explicit DebugConsole(pp::Engine& engine) : pp::EngineSystem(engine) {}

  /// Adds a line in a named colour; unknown names draw as "normal". The oldest line goes when full.
  void write(std::string_view text, std::string_view colour = "normal");
  /// Forgets every line.
  void clear() { lines_.clear(); }
  /// Shows or hides the console.
  void setVisible(bool visible) { visible_ = visible; }
  bool visible() const { return visible_; }
  /// The lines kept, oldest first.
  const std::deque<Line>& lines() const { return lines_; }
  /// The colour a colour name stands for.
  static pp::Color colourOf(std::string_view name);

 private:
  std::deque<Line> lines_;
  bool visible_ = true;
};
