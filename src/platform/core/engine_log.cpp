// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/engine_log.h"

#include <algorithm>
#include <cstdio>

namespace pp {

// Sends each log line to stderr and then to the registered listeners. LogCapture is one such
// listener: it registers in its constructor and removes itself by id in its destructor, so the log
// must outlive it.
std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void EngineLog::write(LogLevel level, std::string_view text) {
  if (echo_ && (echoInfo_ || level != LogLevel::Info)) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(logLevelName(level).size()),
                 logLevelName(level).data(), static_cast<int>(text.size()), text.data());
  }
  // A listener may add or remove listeners; walk a copy so that never invalidates the loop.
  auto snapshot = listeners_;
  // A listener removed during this loop still gets the current line, and one added during it first
  // hears the next.
  for (auto& e : snapshot) e.fn(level, text);
}

int EngineLog::addListener(Listener listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void EngineLog::removeListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

LogCapture::LogCapture(EngineLog& log)
    : log_(log), id_(log.addListener([this](LogLevel l, std::string_view t) {
        // The view is copied into a string because the caller's text need not outlast the call.
        lines_.push_back({l, std::string(t)});
      })) {}

LogCapture::~LogCapture() {
  log_.removeListener(id_);
}

int LogCapture::count(LogLevel level, std::string_view fragment) const {
  // The default empty fragment is found in any text, so it counts every line of that level.
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace pp
