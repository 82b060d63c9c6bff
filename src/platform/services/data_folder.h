// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace pp {

/// Name of the game's folder under the XDG data home.
inline constexpr std::string_view kDataFolderName = "pieceplay";

/// The user's data folder on a desktop: `commandLineFolder` when not empty, else
/// $XDG_DATA_HOME/pieceplay when that is an absolute path, else $HOME/.local/share/pieceplay;
/// empty when none of them is known. The environment values come in as arguments (null or empty
/// when unset) so this has no hidden inputs. Pure.
std::filesystem::path dataFolder(std::string_view commandLineFolder, const char* xdgDataHome,
                                 const char* home);

/// dataFolder with $XDG_DATA_HOME and $HOME read from this process's environment.
std::filesystem::path dataFolderFromEnvironment(std::string_view commandLineFolder);

/// Creates `folder` and any missing parents (mkdir -p). True when it exists as a folder
/// afterwards; otherwise false, and `error` says "<folder>: <what is wrong>".
bool makeFolders(const std::filesystem::path& folder, std::string& error);

}  // namespace pp
