// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace pp {

/// The most bytes each kind of file the game reads may have: far above what the game's own
/// content needs (assets/README.md lists them with that room), low enough that a mistaken or
/// hostile file is turned away before it is read. The data files are scenes, levels, templates,
/// animations and particle settings.
inline constexpr std::size_t kMaxDataFileBytes = 1u << 20;
/// Pictures, SVG and PNG.
inline constexpr std::size_t kMaxPictureFileBytes = 4u << 20;
/// A translation catalogue.
inline constexpr std::size_t kMaxCatalogueBytes = 256u << 10;
/// A touch script of the command line: a long recorded session, with room.
inline constexpr std::size_t kMaxScriptBytes = 64u << 20;

/// What reading a file gave.
struct FileRead {
  enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
  Status status = Status::Ok;
  /// What is wrong, without the file's name ("not a regular file (a pipe)", "a folder", the
  /// system's words when it is missing or unreadable); empty when Ok.
  std::string what;
  /// The system's error number when an open or read failed (EEXIST for a name taken); else 0.
  int error = 0;
  bool ok() const { return status == Status::Ok; }
  /// For NotRegular: "not a regular file (a folder)" and the like, the folder too.
  std::string notRegular() const {
    return what.starts_with("not a regular file") ? what : "not a regular file (" + what + ")";
  }
};

/// Reads a whole file into `out`, following links, when it is a regular file of at most
/// maxBytes: anything else (a pipe, a device, a folder, a file that grows past the limit while
/// it is read) is refused before a byte of it is taken, and never blocks.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out);

/// A folder opened for the files inside it, for as long as this lives: files are opened
/// relative to it, so no link on the way to the folder can bend where they land.
class OpenFolder {
 public:
  /// Opens the folder (an empty path: the current one); fd() is -1 and error() set on failure.
  explicit OpenFolder(const std::filesystem::path& folder);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  int fd() const { return fd_; }
  /// The system's error number when the folder could not be opened.
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

/// Opens `name` inside the folder `folderFd` without following a link, and only if it is a
/// regular file there (O_CREAT and O_EXCL in `flags` as the caller needs; O_NOFOLLOW, O_CLOEXEC
/// and O_NOCTTY are always added, and the open itself never blocks on a pipe). Returns the file
/// descriptor, blocking again; or -1 with `why` saying what stood in the way: Missing,
/// NotRegular ("not a regular file (a link)", "(a pipe)"...) or Unreadable (the system's words).
int openFileInFolder(int folderFd, const std::string& name, int flags, mode_t mode, FileRead& why);

}  // namespace pp
