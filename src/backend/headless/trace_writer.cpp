// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/headless/trace_writer.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/trace.h"
#include "platform/services/json.h"

namespace pp::headless {

TraceWriter::TraceWriter(Engine& engine, const std::filesystem::path& file)
    : engine_(engine), path_(file.string()) {
  file_ = std::fopen(path_.c_str(), "w");
  if (!file_) {
    error_ = file.string() + ": cannot write the trace (" + std::strerror(errno) + ")";
    return;
  }
  traceListener_ = engine_.system<Trace>().addListener(
      [this](std::string_view kind, std::string_view fields) { write(kind, fields); });
  logListener_ = engine_.log().addListener([this](LogLevel level, std::string_view text) {
    write("log", "\"level\":" + jsonString(logLevelName(level)) + ",\"text\":" + jsonString(text));
  });
}

TraceWriter::~TraceWriter() {
  // Ids are still 0 if the open failed. The listeners capture this, so they must go before the
  // object does, and the engine must outlive it.
  if (logListener_) engine_.log().removeListener(logListener_);
  if (traceListener_) engine_.system<Trace>().removeListener(traceListener_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

// fields is pasted in unescaped, so callers pass ready JSON members without the braces.
void TraceWriter::write(std::string_view kind, std::string_view fields) {
  if (!file_) return;
  std::string line = "{\"t\":";
  // Microseconds are plenty, and spare the reader the float noise of a sum of frame steps.
  appendJsonNumber(line, std::round(engine_.clock().gameTime() * 1e6) / 1e6);
  line += ",\"frame\":" + std::to_string(engine_.clock().frame()) + ",\"kind\":" + jsonString(kind);
  if (!fields.empty()) {
    line += ',';
    line += fields;
  }
  line += "}\n";
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) noteFailure();
}

void TraceWriter::noteFailure() {
  // The first cause is the one worth telling; the run goes on, its exit code tells the rest.
  if (error_.empty())
    error_ = path_ + ": cannot write the trace (" + std::strerror(errno ? errno : EIO) + ")";
}

const std::string& TraceWriter::finish() {
  if (file_) {
    // Drops a stale errno, so trouble known only from ferror is reported as EIO, not as an
    // unrelated cause.
    errno = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_)) noteFailure();
  }
  return error_;
}

}  // namespace pp::headless
