#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pp::app {

/// The command line of the game binary.
struct Options {
  bool help = false;
  bool headless = false;
  long long frames = -1;  // headless: stop after this many frames
  double seconds = -1;    // headless: stop after this much game clock
  int fps = 60;           // headless: frames per second of clock
  unsigned long long seed = 0;
  bool seeded = false;
};

/// Parsed options, or an error message naming the bad argument.
struct ParseResult {
  Options options;
  std::string error;  // empty when the line was good
};

/// Reads the command line (without the program name).
ParseResult parseOptions(const std::vector<std::string>& args);
/// The --help text.
std::string usage();

}  // namespace pp::app
