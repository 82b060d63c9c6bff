#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine.h"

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

  bool ok() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  void write(std::string_view kind, std::string_view fields);
  Engine& engine_;
  std::FILE* file_ = nullptr;
  std::string error_;
  int logListener_ = 0;
  int traceListener_ = 0;
};

}  // namespace pp::headless
