// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace pp::app {

/// The file a school's settings are in, under each configuration folder.
inline constexpr const char* kSettingsFile = "pieceplay/settings";

/// The settings files to read, the least important first: pieceplay/settings under each folder
/// of configDirs (colon-separated; null or empty: /etc/xdg), the last listed first, then under
/// configHome (null or empty: home/.config; neither: none). Relative folders are skipped, as
/// the XDG rules ask.
std::vector<std::filesystem::path> settingsFiles(const char* configDirs, const char* configHome,
                                                 const char* home);

/// The command line that the settings files make, to be read before the real one: one
/// `key = value` or `key` (a switch) a line, `#` to the line's end a comment, the keys those of
/// the command line without their dashes. A later file's key wins over an earlier one's
/// (`key = false` turns a switch off again). A bad line, or an option only a command line may
/// give, adds one warning ("FILE:LINE: why") and is skipped; a missing file is no warning.
std::vector<std::string> settingsArguments(const std::vector<std::filesystem::path>& files,
                                           std::vector<std::string>& warnings);

}  // namespace pp::app
