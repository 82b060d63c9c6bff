// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/start_time.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <time.h>
#include <unistd.h>

namespace pp::sdl {

namespace {

using Clock = std::chrono::steady_clock;

// The earliest moment our own code can see: static initialisation, after the dynamic loader.
const Clock::time_point kStaticInitTime = Clock::now();

#if defined(__linux__)
// Seconds from a process's start to its static initialisation past which the process was
// something else before it was the game.
constexpr double kLongestLoad = 1.0;

// The kernel keeps the start of a process in clock ticks since boot (field 22 of
// /proc/self/stat); -1 when it cannot be read.
double procStartSecondsSinceBoot() {
  std::ifstream in("/proc/self/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name (field 2) is in parentheses and may hold spaces: count after its end.
  std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return -1;
  }
  long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (ticksPerSecond <= 0) return -1;
  return std::stod(field) / static_cast<double>(ticksPerSecond);
}
#endif

Clock::time_point computeStart() {
#if defined(__linux__)
  double started = procStartSecondsSinceBoot();
  timespec boot{};
  if (started >= 0 && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
    const Clock::time_point steadyNow = Clock::now();
    double sinceStart = static_cast<double>(boot.tv_sec) + boot.tv_nsec * 1e-9 - started;
    // The tick count is rounded down, so the true start lies within one tick after it, and
    // before static initialisation: take the middle of what is left of that window.
    const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double sinceStatic = std::chrono::duration<double>(steadyNow - kStaticInitTime).count();
    const double window = std::clamp(sinceStart - sinceStatic, 0.0, tick);
    sinceStart -= window * 0.5;
    // A process that began long before our code ran was a script first, which then handed its
    // process to the game (scripts/play.sh builds the game and execs it): the game's start is
    // then its own, from static initialisation on. Loading the libraries takes milliseconds.
    if (sinceStart - sinceStatic > kLongestLoad) return kStaticInitTime;
    if (sinceStart >= sinceStatic)
      return steadyNow -
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sinceStart));
  }
#endif
  return kStaticInitTime;
}

}  // namespace

Clock::time_point processStartTime() {
  static const Clock::time_point start = computeStart();
  return start;
}

double millisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(Clock::now() - processStartTime()).count();
}

long peakResidentKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace pp::sdl
