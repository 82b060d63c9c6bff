// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace pp {

// Chooses the folder for the game's data and creates it. The choice falls through from the command
// line to $XDG_DATA_HOME to $HOME, and an empty path stands for no choice, which makeFolders turns
// into an error.
std::filesystem::path dataFolder(std::string_view commandLineFolder, const char* xdgDataHome,
                                 const char* home) {
  // Taken as given, without kDataFolderName appended: "/tmp/x" stays "/tmp/x".
  if (!commandLineFolder.empty()) return std::filesystem::path(commandLineFolder);
  // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    return std::filesystem::path(xdgDataHome) / kDataFolderName;
  }
  if (home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / kDataFolderName;
  }
  return {};
}

std::filesystem::path dataFolderFromEnvironment(std::string_view commandLineFolder) {
  return dataFolder(commandLineFolder, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool makeFolders(const std::filesystem::path& folder, std::string& error) {
  if (folder.empty()) {
    error = "no data folder is known (neither $XDG_DATA_HOME nor $HOME is set)";
    return false;
  }
  std::error_code ec;
  // With ec passed in, a failure such as a denied permission comes back as a code instead of an
  // exception.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = folder.string() + ": cannot create the folder (" + ec.message() + ")";
    return false;
  }
  if (!std::filesystem::is_directory(folder, ec)) {
    error = folder.string() + ": exists but is not a folder";
    return false;
  }
  return true;
}

}  // namespace pp
