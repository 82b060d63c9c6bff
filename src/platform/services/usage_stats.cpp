#include "platform/services/usage_stats.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/services/json.h"

namespace pp {

void UsageValue::appendJson(std::string& out) const {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::string>) {
          appendJsonString(out, v);
        } else {
          appendJsonNumber(out, v);
        }
      },
      value_);
}

UsageStats::UsageStats(std::filesystem::path file, Clock clock, EngineLog& log)
    : path_(std::move(file)), clock_(std::move(clock)), log_(log) {
  if (!path_.empty()) openFile();
}

UsageStats::~UsageStats() {
  if (fd_ >= 0) ::close(fd_);
}

bool UsageStats::openFile() {
  if (refused_) return false;
  // Non-blocking until the kind of file is known: a pipe in its place must not hold the game.
  fd_ =
      ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd_ < 0) {
    reportProblem("cannot open the usage statistics file (" + std::string(std::strerror(errno)) +
                  ")");
    return false;
  }
  struct stat kind {};
  if (::fstat(fd_, &kind) != 0 || !S_ISREG(kind.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    refused_ = true;  // for the whole run: it will not turn into a file by itself
    reportProblem("not a regular file, so it is left alone");
    return false;
  }
  ::fcntl(fd_, F_SETFL, O_APPEND);  // blocking again: a regular file's writes finish whole
  // A run killed in the middle of a line leaves it without its newline; start on a fresh line so
  // that only the torn line is lost, not the next one as well.
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && info.st_size > 0) {
    char last = '\n';
    if (::pread(fd_, &last, 1, info.st_size - 1) == 1 && last != '\n') {
      if (::write(fd_, "\n", 1) != 1) {
        reportProblem("cannot write the usage statistics file (" +
                      std::string(std::strerror(errno)) + ")");
      }
    }
  }
  return true;
}

void UsageStats::reportProblem(const std::string& what) {
  if (warned_) return;
  warned_ = true;
  log_.warning(path_.string() + ": " + what + "; events are not kept");
}

std::string UsageStats::formatData(const UsageData& data) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : data) {
    if (!first) out += ',';
    first = false;
    appendJsonString(out, key);
    out += ':';
    value.appendJson(out);
  }
  out += '}';
  return out;
}

std::string UsageStats::formatLine(double t, std::string_view name, const UsageData& data) {
  std::string line = "{\"t\":";
  appendJsonNumber(line, t);
  line += ",\"name\":";
  appendJsonString(line, name);
  line += ",\"data\":";
  line += formatData(data);
  line += "}\n";
  return line;
}

void UsageStats::event(std::string_view name, const UsageData& data) {
  const double t = clock_ ? clock_() : 0.0;
  if (!path_.empty() && (fd_ >= 0 || openFile())) {
    const std::string line = formatLine(t, name, data);
    // One write per line: with O_APPEND the line lands whole at the end of the file.
    const ssize_t n = ::write(fd_, line.data(), line.size());
    if (n == static_cast<ssize_t>(line.size())) {
      warned_ = false;
    } else {
      reportProblem(n < 0 ? "cannot write the usage statistics file (" +
                                std::string(std::strerror(errno)) + ")"
                          : std::string("the disk took only part of a line"));
    }
  }
  if (listener_) listener_(name, formatData(data));
}

}  // namespace pp
