// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <string>

// Start-up is measured from the moment the process began, not from main(): loading the shared
// libraries and the scene is part of what a player waits through.

namespace pp::sdl {

/// When this process started, on the steady clock; the same value on every call.
std::chrono::steady_clock::time_point processStartTime();
/// Milliseconds from process start until now.
double millisecondsSinceStart();
/// The process's peak resident memory so far in KiB (VmHWM), or -1 where it cannot be read.
long peakResidentKiB();

}  // namespace pp::sdl
