// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pp::app {

/// The command line of the game binary.
struct Options {
  bool help = false;
  bool version = false;  // print the version and exit
  bool headless = false;
  bool verbose = false;   // information lines on the terminal too, not only in the trace
  long long frames = -1;  // headless: stop after this many frames
  double seconds = -1;    // headless: stop after this much game clock
  int fps = 60;           // headless: frames per second of clock
  unsigned long long seed = 0;
  bool seeded = false;
  std::string script;      // headless: play this script of touches
  std::string trace;       // write the trace (JSON lines) here
  std::string screenshot;  // headless: write the last frame as PNG here
  std::string dataDir;     // preferences and statistics here instead of the user's folder
  std::string assets;      // the game's data folder instead of the build's assets/
  std::string scene = "scenes/game.yaml";  // the scene file, under the data folder
  bool validate = false;                   // load everything, check the content, exit
  bool listComponents = false;             // print every component class with its fields, exit
  std::string edition;                     // "full" or "free": overrides the scene's edition
  bool skipPuzzle = false;
  bool alwaysAds = false;
  bool debugConsole = false;
  bool overlays = false;  // draw the editor overlays (paths, level boxes)
  int width = 1280, height = 720;
  bool sizeAsked = false;  // --size was given: a window opens at it, not at what fits the screen
  bool fullscreen = false;
  std::string renderer = "auto";  // auto, gpu or software
  bool mute = false;
  std::string lang;  // the texts' language instead of the system's (empty: the system's)
  bool quitAfterFirstFrame = false;
  bool autoplay = false;    // headless: play the whole game through touches
  std::string shots;        // headless, with an automatic player: pictures of its moments here
  int autoplayLevel = 0;    // headless: play only this level through touches (0: not asked)
  long long monkey = -1;    // headless: random touches for this many events (-1: not asked)
  long long freePlay = -1;  // play as a small child would, from this seed (-1: not asked)
  std::vector<int> freePlayLevels;  // with freePlay: these levels in order (empty: every level)
  bool frameBudget = false;         // headless: time every frame's logic and software drawing
  int fastForward = 1;    // in a window: fixed frames of game clock per frame shown (1: real time)
  std::string levelFile;  // development: play this level file instead of the game's
  int startLevel = 0;     // development: begin in this level, past the logo and menus (0: no)
  bool kiosk =
      false;          // a shared screen: full screen, the keyboard kept, leaving only for grown-ups
  std::string store;  // testing: the store to play as if built for (empty: the build's)
};

/// Parsed options, or an error message naming the bad argument.
struct ParseResult {
  Options options;
  std::string error;  // empty when the line was good
};

/// Reads the command line (without the program name).
ParseResult parseOptions(const std::vector<std::string>& args);
/// Whether the option (with its dashes) takes a value; none when there is no such option.
std::optional<bool> optionTakesValue(std::string_view name);
/// The --help text.
std::string usage();

}  // namespace pp::app
