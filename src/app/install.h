// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "backend/headless/trace_writer.h"
#include "platform/core/engine.h"

namespace pp::app {

/// What the command line sets up around the game before it starts: the seed and screen size,
/// where the data is read from, the trace, the texts' language and where the preferences live.
class Installation {
 public:
  /// Sets engine up as options ask; an exit code when something asked for by name cannot be.
  std::optional<int> install(Engine& engine, const Options& options);
  /// The run's exit code, given its own: a trace with lines missing fails a run that went well.
  int finish(int code);

 private:
  std::unique_ptr<headless::TraceWriter> trace_;
};

/// Writes "pieceplay: message" to stderr and returns code.
int fail(const std::string& message, int code);

}  // namespace pp::app
