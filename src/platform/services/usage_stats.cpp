// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/usage_stats.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/regular_file.h"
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
  if (path_.empty()) return;
  fileName_ = path_.filename().string();
  openFile();
}

UsageStats::~UsageStats() {
  if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path UsageStats::rotatedFileIn(const std::filesystem::path& dataFolder) {
  return dataFolder / kRotatedFileName;
}

bool UsageStats::openFile() {
  if (refused_) return false;
  // Opened anew each time, so a folder that is made again is found.
  const OpenFolder folder(path_.parent_path());
  if (folder.fd() < 0) {
    reportProblem("cannot open the usage statistics file (" +
                  std::string(std::strerror(folder.error())) + ")");
    return false;
  }
  FileRead why;
  fd_ = openFileInFolder(folder.fd(), fileName_, O_RDWR | O_CREAT | O_APPEND, 0644, why);
  if (fd_ < 0) {
    if (why.status == FileRead::Status::NotRegular) {
      refused_ = true;  // for the whole run: it will not turn into a file by itself
      reportProblem(why.notRegular() + ", so it is left alone");
    } else {
      reportProblem("cannot open the usage statistics file (" + why.what + ")");
    }
    return false;
  }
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

bool UsageStats::makeRoomFor(std::size_t bytes) {
  struct stat open {
  }, named{};
  if (::fstat(fd_, &open) != 0) return true;  // the write will say what is wrong
  const OpenFolder folder(path_.parent_path());
  if (folder.fd() < 0) return true;
  // Another copy of the game on the same folder may have moved the file on already: then the
  // events go on in the file that carries the name now, and only one copy moves each file.
  if (::fstatat(folder.fd(), fileName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      named.st_ino != open.st_ino || named.st_dev != open.st_dev) {
    ::close(fd_);
    fd_ = -1;
    if (!openFile()) return false;
    if (::fstat(fd_, &open) != 0) return true;
  }
  if (static_cast<std::size_t>(open.st_size) + bytes <= kMaxFileBytes) return true;
  // The older half goes to the second file, replacing the one before it (rename replaces a
  // link or file of that name itself, never what it points at): the disk keeps at most two
  // files' worth, and the line to be written is never the one lost.
  const std::string aside(kRotatedFileName);
  if (::renameat(folder.fd(), fileName_.c_str(), folder.fd(), aside.c_str()) != 0) {
    refused_ = true;  // rather than grow without end
    reportProblem("cannot move the full file aside to " + aside + " (" + std::strerror(errno) +
                  ")");
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  ::close(fd_);
  fd_ = -1;
  return openFile();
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
  const std::string line = formatLine(t, name, data);
  if (!path_.empty() && (fd_ >= 0 || openFile()) && makeRoomFor(line.size())) {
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
