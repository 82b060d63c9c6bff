// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>

namespace e2e {

/// One run of the real game binary, headless, and what it left behind.
struct GameRun {
  int exitCode = -1;
  std::string output;              // stdout and stderr together
  std::vector<std::string> trace;  // the trace's lines
  /// Lines of the trace that contain every fragment.
  std::vector<std::string> lines(std::initializer_list<std::string> fragments) const {
    std::vector<std::string> out;
    for (const std::string& l : trace) {
      bool all = true;
      for (const std::string& f : fragments) all = all && l.find(f) != std::string::npos;
      if (all) out.push_back(l);
    }
    return out;
  }
  /// The "t" of a trace line, seconds of game clock.
  static double timeOf(const std::string& line) {
    auto at = line.find("\"t\":");
    return at == std::string::npos ? -1 : std::stod(line.substr(at + 4));
  }
};

/// A folder of its own for one test: data, scripts, traces, screenshots.
inline std::filesystem::path workFolder(const std::string& name) {
  // One folder for the whole test process, made by mkdtemp: a process id alone comes round
  // again, and it is not unique at all across the PID namespaces of containers sharing /tmp,
  // where another run's clean-up would empty this one's folder under it.
  static const std::filesystem::path base = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "pp-e2e-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / "pp-e2e";
    return std::filesystem::path(pattern);
  }();
  auto dir = base / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

/// A copy of the game's content for one run: every folder made anew and every file a link to the
/// game's own, but `changed` (relative to the content folder) holds `text`.
inline void mirrorContent(const std::filesystem::path& to, const std::filesystem::path& changed,
                          const std::string& text) {
  namespace fs = std::filesystem;
  const fs::path assets = PIECEPLAY_ASSETS;
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& e : fs::recursive_directory_iterator(assets)) {
    const fs::path rel = fs::relative(e.path(), assets);
    if (e.is_directory())
      fs::create_directories(to / rel);
    else if (rel != changed)
      fs::create_symlink(e.path(), to / rel);
  }
  std::ofstream(to / changed, std::ios::binary) << text;
}

/// Runs build/pieceplay --headless with the arguments and, when given, a script; the trace is
/// written into the work folder and read back.
inline GameRun play(const std::filesystem::path& dir, const std::string& args,
                    const std::string& script = {}, const std::string& tag = "run") {
  GameRun r;
  std::string cmd = std::string(PIECEPLAY_BINARY) + " --headless --trace " +
                    (dir / (tag + ".jsonl")).string() + " " + args;
  if (!script.empty()) {
    std::ofstream(dir / (tag + ".pps")) << script;
    cmd += " --script " + (dir / (tag + ".pps")).string();
  }
  cmd += " 2>&1";
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream in(dir / (tag + ".jsonl"));
  for (std::string line; std::getline(in, line);) r.trace.push_back(line);
  return r;
}

}  // namespace e2e
