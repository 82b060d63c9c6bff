// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pp {

/// Severity of an engine log line.
enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error": the names the trace and the tools use.
std::string_view logLevelName(LogLevel level);

/// The engine log: information, warning and error lines, to every listener, and to stderr the
/// warnings and errors (information lines too once asked for).
class EngineLog {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  /// Writes an information line.
  void info(std::string_view text) { write(LogLevel::Info, text); }
  /// Writes a warning line.
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  /// Writes an error line.
  void error(std::string_view text) { write(LogLevel::Error, text); }
  /// Writes a line of the given level to every listener, in the order added, and to stderr
  /// unless muted (an information line only when echoed, see setEchoInfo).
  void write(LogLevel level, std::string_view text);

  /// Adds a listener that sees every later line; returns its id for removeListener.
  int addListener(Listener listener);
  /// Removes a listener added before; unknown ids are ignored.
  void removeListener(int id);
  /// Stops (or restarts) copying lines to stderr; listeners still get them. Tests use it to keep
  /// output quiet.
  void setEchoToStderr(bool echo) { echo_ = echo; }
  /// Copies information lines to stderr too (off: a healthy start says nothing on the terminal;
  /// the trace and the listeners get every line either way).
  void setEchoInfo(bool echo) { echoInfo_ = echo; }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
  bool echo_ = true;
  bool echoInfo_ = false;
};

/// Keeps every line written while it lives; the tests' way to assert what was logged.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit LogCapture(EngineLog& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Every line seen so far, oldest first.
  const std::vector<Line>& lines() const { return lines_; }
  /// Number of lines of that level whose text contains the given fragment.
  int count(LogLevel level, std::string_view fragment = {}) const;
  /// Forgets the lines seen so far.
  void clear() { lines_.clear(); }

 private:
  EngineLog& log_;
  int id_;
  std::vector<Line> lines_;
};

}  // namespace pp
