// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pp {

namespace {

// Opens and reads files only when they are regular ones, and turns a refusal or failure into a
// status with words for it. readRegularFile checks the path, opens it, checks the descriptor again
// and then copies the bytes up to the limit. openFileInFolder works relative to a folder
// descriptor, such as the one OpenFolder holds, and leaves the descriptor it returns for the
// caller to close. Both use kindOf to name an entry that is not a regular file.
std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "not a regular file (a pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
  if (S_ISSOCK(mode)) return "not a regular file (a socket)";
  if (S_ISLNK(mode)) return "not a regular file (a link)";
  return "not a regular file";
}

// Picks the largest unit that divides evenly, so nothing is rounded: 1048576 gives "1 MiB", 262144
// gives "256 KiB", 1500 gives "1500 bytes".
std::string bytesText(std::size_t bytes) {
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                         std::string& out) {
  out.clear();
  const auto fail = [](FileRead::Status status, std::string what, int err = 0) {
    return FileRead{status, std::move(what), err};
  };
  // Looked at before it is opened: opening a device can do something by itself, and a pipe
  // with no writer would hold a plain open for good.
  struct stat info {};
  // An empty path skips stat and counts as ENOENT, since errno would hold nothing of ours. stat
  // follows links, so a link to a regular file passes.
  if (file.empty() || ::stat(file.c_str(), &info) != 0) {
    const int err = file.empty() ? ENOENT : errno;
    // ENOTDIR means a file stands where the path needs a folder, so nothing can exist there:
    // missing as well.
    if (err == ENOENT || err == ENOTDIR)
      return fail(FileRead::Status::Missing, std::strerror(err), err);
    return fail(FileRead::Status::Unreadable, std::strerror(err), err);
  }
  if (!S_ISREG(info.st_mode)) return fail(FileRead::Status::NotRegular, kindOf(info.st_mode));
  const auto tooLarge = [&](std::size_t size) {
    return fail(FileRead::Status::TooLarge, "larger than the " + bytesText(maxBytes) +
                                                " such a file may have (" + std::to_string(size) +
                                                " bytes)");
  };
  if (static_cast<std::size_t>(info.st_size) > maxBytes)
    return tooLarge(static_cast<std::size_t>(info.st_size));
  // Swapped for a pipe between the look and the open, it still cannot block.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fail(FileRead::Status::Unreadable, std::strerror(errno), errno);
  // The name may lead elsewhere by now; the descriptor cannot change, so this check settles what
  // is read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(FileRead::Status::NotRegular, kindOf(info.st_mode));
  }
  // Only a hint that saves regrowing; the loop below finds the real length.
  out.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 14];
  FileRead result;
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal cut the read short before any byte came: try again.
      if (errno == EINTR) continue;
      result = fail(FileRead::Status::Unreadable, std::strerror(errno), errno);
      break;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read is cut off at the limit, not followed.
    if (out.size() > maxBytes) {
      result = tooLarge(out.size());
      break;
    }
  }
  ::close(fd);
  // Callers get the whole file or an empty string, never a part.
  if (!result.ok()) out.clear();
  return result;
}

OpenFolder::OpenFolder(const std::filesystem::path& folder) {
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) error_ = errno;
}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) ::close(fd_);
}

int openFileInFolder(int folderFd, const std::string& name, int flags, mode_t mode, FileRead& why) {
  why = {};
  const int fd = ::openat(folderFd, name.c_str(),
                          flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  if (fd < 0) {
    // Kept before fstatat, which may overwrite errno.
    const int err = errno;
    struct stat info {};
    // Looks at the entry itself, not a link's target, to explain the failure. A regular file
    // already there under O_CREAT | O_EXCL falls through to Unreadable with EEXIST.
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(info.st_mode))
      why = {FileRead::Status::NotRegular, kindOf(info.st_mode), err};
    else if (err == ENOENT)
      why = {FileRead::Status::Missing, std::strerror(err), err};
    else
      why = {FileRead::Status::Unreadable, std::strerror(err), err};
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = {FileRead::Status::NotRegular, kindOf(info.st_mode), 0};
    ::close(fd);
    return -1;
  }
  // A regular file's reads and writes finish whole; blocking again keeps them so.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace pp
