// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace pp::app {

/// Runs the game binary with a command line (without the program name); returns the exit code.
int runApp(const std::vector<std::string>& args);

}  // namespace pp::app
