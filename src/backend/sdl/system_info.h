// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <string>
#include <vector>

// What the system says about where the game was installed and whom it plays for, asked through
// SDL so that the same calls serve the desktop, Android and the browser.

namespace pp::sdl {

/// The folder the game's binary stands in, or an empty path when the system cannot tell.
std::filesystem::path executableFolder();
/// The catalogue names to try for the user's languages, most wanted first: the browser's
/// languages in the web build, the locale's environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)
/// elsewhere. Empty for the C locale.
std::vector<std::string> preferredLanguages();

}  // namespace pp::sdl
