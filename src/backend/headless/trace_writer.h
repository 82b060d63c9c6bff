// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/engine.h"

namespace pp::headless {

/// Writes the trace of a run: one JSON object per line with "t" (game clock, seconds), "frame",
/// "kind" and the record's own fields; log lines come as kind "log". Tools read these lines, so
/// the kinds and fields only ever grow.
class TraceWriter {
 public:
  /// Starts writing to file; check ok() (the error says why not).
  TraceWriter(Engine& engine, const std::filesystem::path& file);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  /// True when the file opened and every line so far went out.
  bool ok() const { return file_ != nullptr && error_.empty(); }
  /// Why the trace could not be opened or written ("file: what"); empty while all is well.
  const std::string& error() const { return error_; }
  /// Flushes the file and returns error(): a trace is only whole once its last line is out, and
  /// a full disk often tells only then. Call at the end of the run; later lines are still kept.
  const std::string& finish();

 private:
  void write(std::string_view kind, std::string_view fields);
  void noteFailure();
  Engine& engine_;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
  int logListener_ = 0;
  int traceListener_ = 0;
};

}  // namespace pp::headless
