// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/data/number_text.h"

namespace pp::app {

namespace {

// The longest run the command line asks for, as scripts are capped: a day of game clock.
constexpr double kMaxRunSeconds = 86400;

// Accepts s only when the whole of it is one decimal number. from_chars stops at the first
// character it can't use and skips no leading space or plus sign, so "12x" leaves p short of the
// end and "+5" fails at once. A number too large for long long comes back as an error code and not
// as a wrapped value. On false, out may still have been written ("12x" stores 12), so callers must
// not use it then.
bool parseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Like parseInt, demands that the number fill the whole text. Infinity and NaN are refused here
// because a NaN compares false with everything and would slip past a caller's range checks such as
// o.seconds < 0.
bool parseDouble(const std::string& s, double& out) {
  auto [p, ec] = pp::readNumber(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// "4,7" or "4-11" or both ("1,3-5"): levels from 1 to 999 in the order given.
std::string parseLevelList(const std::string& v, std::vector<int>& out) {
  // A list given twice replaces the earlier one instead of adding to it.
  out.clear();
  const std::string bad = "'" + v + "' is not a list of levels (\"4,7\" or \"4-11\")";
  std::size_t at = 0;
  // The bound is <= and not <, so that the empty item after a trailing comma is still looked at:
  // in "4," the comma sets at to 2, the size, and the item "" is refused by parseInt. An empty v
  // is refused the same way on the first pass.
  while (at <= v.size()) {
    std::size_t comma = v.find(',', at);
    if (comma == std::string::npos) comma = v.size();
    const std::string item = v.substr(at, comma - at);
    // Splits at the first dash. "-3" therefore has an empty lower end and fails to parse, while
    // "4--5" reads as 4 to -5 and fails the order check below.
    const std::size_t dash = item.find('-');
    long long lo, hi;
    if (dash == std::string::npos) {
      if (!parseInt(item, lo)) return bad;
      hi = lo;
    } else if (!parseInt(item.substr(0, dash), lo) || !parseInt(item.substr(dash + 1), hi)) {
      return bad;
    }
    // Checking the outer ends is enough: with lo at least 1, hi at most 999 and hi not below lo,
    // every level between is in range. It has to come before the loop, which would otherwise fill
    // memory for something like "1-999999999", and it makes the cast to int lossless.
    if (lo < 1 || hi > 999 || hi < lo) return bad;
    // Both ends are included and repeats are kept: "4,3-5" gives 4, 3, 4, 5.
    for (long long k = lo; k <= hi; ++k) out.push_back(static_cast<int>(k));
    // Steps over the comma. After the last item comma is v.size(), so at becomes one more than the
    // size and the loop ends.
    at = comma + 1;
  }
  return std::string();
}

// Takes an option's argument; returns what is wrong with it, or an empty string.
using Take = std::string (*)(Options&, const std::string&);

// One row of the command line: parseOptions looks it up by name and runs take, and usage prints
// the rest. take is a plain function pointer, so the lambdas in the table must capture nothing and
// can reach the options only through their parameter.
struct Option {
  const char* name;
  const char* arg;  // null: a switch
  const char* help;
  Take take;
};

// A switch that turns its option on.
template <bool Options::*Flag>
std::string turnOn(Options& o, const std::string&) {
  o.*Flag = true;
  return std::string();
}

// An argument kept as it is given.
template <std::string Options::*Text>
std::string keep(Options& o, const std::string& v) {
  // An empty text is accepted, as in "--script=", and then counts as not given wherever the code
  // tests the field with empty().
  o.*Text = v;
  return std::string();
}

// A level by its number, from 1.
template <int Options::*Level>
std::string levelNumber(Options& o, const std::string& v) {
  long long n;
  // Numbers start at 1 because the checks in parseOptions take a level above 0 to mean that the
  // option was given.
  if (!parseInt(v, n) || n < 1 || n > 999) return "'" + v + "' is not a level number";
  o.*Level = static_cast<int>(n);
  return std::string();
}

// Every option in the order the usage lists them.
constexpr Option kOptions[] = {
    {"--help", nullptr, "print this text and exit", turnOn<&Options::help>},
    {"--version", nullptr, "print the game's version and exit", turnOn<&Options::version>},
    {"--headless", nullptr, "run without a window or sound, at a fixed frame step",
     turnOn<&Options::headless>},
    {"--verbose", nullptr, "print the information lines too (the trace keeps them either way)",
     turnOn<&Options::verbose>},
    {"--frames", "N", "headless: stop after N frames (at most a day of game clock)",
     [](Options& o, const std::string& v) {
       // Only the lower bound is checked here. The upper one depends on --fps, which may come
       // later, so parseOptions applies it once all arguments are read.
       return parseInt(v, o.frames) && o.frames >= 0 ? std::string()
                                                     : "'" + v + "' is not a frame count";
     }},
    {"--seconds", "S", "headless: stop after S seconds of game clock (at most 86400)",
     [](Options& o, const std::string& v) {
       if (!parseDouble(v, o.seconds) || o.seconds < 0)
         return "'" + v + "' is not a number of seconds";
       if (o.seconds > kMaxRunSeconds)
         return "'" + v + "' is more than a day of game clock (at most 86400 seconds)";
       return std::string();
     }},
    {"--fps", "N", "headless: frames per second of game clock (default 60)",
     [](Options& o, const std::string& v) {
       long long n;
       if (!parseInt(v, n) || n < 1 || n > 1000)
         return "'" + v + "' is not a frame rate from 1 to 1000";
       o.fps = static_cast<int>(n);
       return std::string();
     }},
    {"--seed", "N", "seed every random source (repeatable runs)",
     [](Options& o, const std::string& v) {
       auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
       // Records that a seed was asked for, apart from its value, so that 0 is a seed like any
       // other; Installation::install seeds the engine only when this is set.
       o.seeded = true;
       return !v.empty() && ec == std::errc() && p == v.data() + v.size()
                  ? std::string()
                  : "'" + v + "' is not a seed (a whole number)";
     }},
    {"--script", "FILE", "headless: play the touches of a script (see README)",
     keep<&Options::script>},
    {"--trace", "FILE", "write what happens as JSON lines", keep<&Options::trace>},
    {"--screenshot", "FILE", "headless: write the last frame as PNG", keep<&Options::screenshot>},
    {"--data-dir", "DIR", "keep preferences and statistics in DIR",
     [](Options& o, const std::string& v) {
       // An empty name would quietly mean the default folder, the one it was given to avoid.
       if (v.empty()) return std::string("needs a folder (an empty name is none)");
       o.dataDir = v;
       return std::string();
     }},
    {"--assets", "DIR", "load the game's data from DIR", keep<&Options::assets>},
    {"--scene", "FILE",
     "the scene file under the data folder (default scenes/game.yaml; none: an empty scene)",
     keep<&Options::scene>},
    {"--validate", nullptr,
     "load the whole game, check its content and exit (1 if anything is wrong)",
     turnOn<&Options::validate>},
    {"--list-components", nullptr,
     "print every component class the data can name, with its fields, and exit",
     turnOn<&Options::listComponents>},
    {"--edition", "full|free", "the edition to play (overrides the scene's)",
     [](Options& o, const std::string& v) {
       if (v != "full" && v != "free") return "'" + v + "' is not an edition (full or free)";
       o.edition = v;
       return std::string();
     }},
    {"--skip-puzzle", nullptr, "development: levels start with their tap-action half",
     turnOn<&Options::skipPuzzle>},
    {"--start-level", "N",
     "development: begin in level N past the logo and the menus (with --skip-puzzle, in its "
     "tap-action half)",
     levelNumber<&Options::startLevel>},
    {"--always-ads", nullptr, "development: try an advert at every chance",
     turnOn<&Options::alwaysAds>},
    {"--debug-console", nullptr, "development: keep the debug console on screen",
     turnOn<&Options::debugConsole>},
    {"--overlays", nullptr,
     "development: draw the editor overlays (paths of moving props, level boxes)",
     turnOn<&Options::overlays>},
    {"--size", "WxH",
     "window or screen size in pixels (default: 1280x720, smaller where the screen is)",
     [](Options& o, const std::string& v) {
       // Splits at the first x, so "1280x720x2" leaves "720x2" for the height, which parseInt
       // refuses. Width and height are stored only after both have passed, so a bad size never
       // changes just one of them.
       auto x = v.find('x');
       long long w, h;
       if (x == std::string::npos || !parseInt(v.substr(0, x), w) ||
           !parseInt(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
         return "'" + v + "' is not a size like 1280x720";
       o.width = static_cast<int>(w);
       o.height = static_cast<int>(h);
       o.sizeAsked = true;
       return std::string();
     }},
    {"--fullscreen", nullptr, "fill the screen", turnOn<&Options::fullscreen>},
    {"--renderer", "auto|gpu|software", "how the window draws (default auto)",
     [](Options& o, const std::string& v) {
       if (v != "auto" && v != "gpu" && v != "software")
         return "'" + v + "' is not a renderer (auto, gpu or software)";
       o.renderer = v;
       return std::string();
     }},
    {"--mute", nullptr, "play no sound", turnOn<&Options::mute>},
    {"--lang", "LANG",
     "show the game's texts in this language (de, pt_BR, ...) instead of the system's",
     [](Options& o, const std::string& v) {
       bool name = !v.empty() && v.size() <= 16;
       // Letters, digits, '_' and '-' alone pass, so the name can't hold a dot or a path separator
       // when the locale folder is searched with it; "pt_BR.UTF-8" is refused for its dot. The
       // cast is needed because isalnum is undefined for negative char values.
       for (char c : v)
         name = name && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
       if (!name) return "'" + v + "' is not a language (de, pt_BR, ...)";
       o.lang = v;
       return std::string();
     }},
    {"--quit-after-first-frame", nullptr,
     "measuring start-up: quit once the first frame is on screen",
     turnOn<&Options::quitAfterFirstFrame>},
    {"--autoplay", nullptr, "headless: play every level through touches, as a child would",
     turnOn<&Options::autoplay>},
    {"--autoplay-level", "K",
     "headless: pick card K in the level selection, win that level through touches, and exit "
     "once the game moves on",
     levelNumber<&Options::autoplayLevel>},
    {"--shots", "DIR",
     "with --autoplay or --autoplay-level: pictures of every level's moments into DIR (puzzle "
     "start, a fly-back, mid-way, finished; the tap-action half's start, each stage, the win)",
     [](Options& o, const std::string& v) {
       if (v.empty()) return std::string("--shots needs a folder");
       o.shots = v;
       return std::string();
     }},
    {"--monkey", "N",
     "random touches all over the screen for N events, checking the scene as they go, then "
     "the automatic player wins one level (implies --headless; --seed repeats a run)",
     [](Options& o, const std::string& v) {
       // 0 is a valid count and still makes this a monkey run: parseOptions takes any value from 0
       // up as asked for.
       if (!parseInt(v, o.monkey) || o.monkey < 0) return "'" + v + "' is not a number of events";
       // Every event takes at least one frame: more than a day's frames would never end.
       if (o.monkey > kMaxRunSeconds * 60)
         return "'" + v + "' is more events than a day of game clock holds (at most " +
                std::to_string(static_cast<long long>(kMaxRunSeconds) * 60) + ")";
       // Set here and not left to the user, so --monkey works without --headless wherever it
       // stands among the arguments.
       o.headless = true;
       return std::string();
     }},
    {"--free-play", "SEED",
     "play as a small child would (random taps, re-taps, sloppy drags, a resting palm), from "
     "SEED, until every level asked for is won; headless or in a window",
     [](Options& o, const std::string& v) {
       // Seed 0 is allowed, since a negative freePlay is what stands for no free play in
       // parseOptions.
       if (!parseInt(v, o.freePlay) || o.freePlay < 0) return "'" + v + "' is not a seed";
       return std::string();
     }},
    {"--free-play-levels", "LIST",
     "with --free-play: the levels to play, in order (\"4,7\", \"4-11\"; default every level)",
     [](Options& o, const std::string& v) { return parseLevelList(v, o.freePlayLevels); }},
    {"--frame-budget", nullptr,
     "headless: time each frame's logic and drawing, report median, 99th percentile, maximum",
     turnOn<&Options::frameBudget>},
    {"--fast-forward", "N",
     "in a window: N fixed frames (1/fps s each) of game clock for every frame shown",
     [](Options& o, const std::string& v) {
       long long n;
       if (!parseInt(v, n) || n < 1 || n > 100)
         return "'" + v + "' is not a number of frames from 1 to 100";
       o.fastForward = static_cast<int>(n);
       return std::string();
     }},
    {"--level-file", "FILE", "development: play the level in FILE", keep<&Options::levelFile>},
    // A school's and a shop's options, and the store a build is for.
    {"--kiosk", nullptr,
     "for schools and shared screens: full screen, the keyboard kept in the game, no X; a "
     "grown-up leaves from the parents' area",
     turnOn<&Options::kiosk>},
    {"--store", "NAME",
     "testing: play as if built for the store NAME (none, google-play, f-droid; this build's, "
     "set by PIECEPLAY_STORE: " PIECEPLAY_STORE ")",
     keep<&Options::store>},
};

}  // namespace

// Gives three answers: true for an option with an argument, false for a switch, and nullopt for a
// name not in the table. The name must include its dashes, and the short "-h" is unknown here
// because only parseOptions maps it to --help.
std::optional<bool> optionTakesValue(std::string_view name) {
  for (const Option& o : kOptions)
    if (name == o.name) return o.arg != nullptr;
  return std::nullopt;
}

std::string usage() {
  std::string s =
      "Piece & Play - a touch puzzle game for small children\n"
      "\n"
      "Usage: pieceplay [options]\n"
      "\n";
  for (const Option& o : kOptions) {
    std::string left = std::string("  ") + o.name + (o.arg ? std::string(" ") + o.arg : "");
    // Help texts start in column 28. "  --frames N" is 12 characters and gets 16 spaces; "
    // --renderer auto|gpu|software" is 30, already past the column, so it gets two spaces to keep
    // it apart from its help.
    if (left.size() < 28)
      left.resize(28, ' ');
    else
      left += "  ";
    s += left + o.help + "\n";
  }
  s += "\n"
       "Settings for every computer of a school: pieceplay/settings in $XDG_CONFIG_DIRS (default\n"
       "/etc/xdg; the first folder listed wins) and then in $XDG_CONFIG_HOME (default ~/.config),\n"
       "which wins over them; the command line wins over every file. One 'key = value' or 'key'\n"
       "a line, '#' starts a comment; the keys are fullscreen, kiosk, lang, mute, size, renderer,\n"
       "data-dir, assets and verbose (a switch may say 'kiosk = false'). A bad line is skipped\n"
       "with a warning that names its file and line.\n";
  return s;
}

// Works in two passes: first each argument is handed to its row's take, in order, so a later value
// replaces an earlier one; then the rules between options are checked, which must wait because
// options may come in any order. The first problem ends the parse, and the options are then only
// partly filled in.
ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--lang=de" is "--lang de", as most programs take it; a switch takes no value.
    const std::size_t eq = args[i].rfind("--", 0) == 0 ? args[i].find('=') : std::string::npos;
    // With no '=' eq is npos and substr keeps the whole argument. Only the first '=' splits, so
    // "--data-dir=a=b" gives the value "a=b".
    const std::string a = args[i].substr(0, eq);
    const Option* found = nullptr;
    for (const Option& o : kOptions) {
      if (a == o.name || (a == "-h" && std::string(o.name) == "--help")) found = &o;
    }
    if (!found) {
      r.error = "unknown option: " + a + " (see --help)";
      return r;
    }
    std::string value;
    if (eq != std::string::npos) {
      // Tests for the sign itself and not for a value, so "--mute=" is refused as well.
      if (!found->arg) {
        r.error = a + ": takes no value";
        return r;
      }
      value = args[i].substr(eq + 1);
    } else if (found->arg) {
      if (i + 1 >= args.size()) {
        r.error = a + ": missing " + found->arg;
        return r;
      }
      // Takes the next argument whatever it looks like, so "--script --mute" names a file called
      // --mute. Moving i on keeps the value from being read as an option itself.
      value = args[++i];
    }
    if (std::string problem = found->take(r.options, value); !problem.empty()) {
      r.error = a + ": " + problem;
      return r;
    }
  }
  // Each of these drives the touches alone.
  const Options& o = r.options;
  // The frame rate may come after the frames, so their day is only known here.
  const long long maxFrames = static_cast<long long>(kMaxRunSeconds) * o.fps;
  // At 60 frames per second the limit is 86400 * 60 = 5184000 frames, at 30 it is 2592000.
  if (o.frames > maxFrames) {
    r.error = "--frames: " + std::to_string(o.frames) +
              " frames are more than a day of game clock (at most " + std::to_string(maxFrames) +
              " at " + std::to_string(o.fps) + " frames per second)";
    return r;
  }
  if (!o.freePlayLevels.empty() && o.freePlay < 0) {
    r.error = "--free-play-levels goes with --free-play";
    return r;
  }
  if (!o.shots.empty() && !o.autoplay && o.autoplayLevel <= 0) {
    r.error = "--shots goes with --autoplay or --autoplay-level";
    return r;
  }
  if (o.startLevel > 0 && (o.autoplay || o.autoplayLevel > 0 || o.monkey >= 0 || o.freePlay >= 0)) {
    // Those begin at the logo and find their way through the menus themselves.
    r.error = "--start-level goes without --autoplay, --autoplay-level, --monkey and --free-play";
    return r;
  }
  // Counts the ways of driving that were asked for, each comparison adding 0 or 1. --autoplay and
  // --autoplay-level share one term, so giving both still counts as one, while --monkey 100 with
  // --script makes two and is refused.
  const int drivers =
      (o.monkey >= 0) + (o.autoplay || o.autoplayLevel > 0) + !o.script.empty() + (o.freePlay >= 0);
  if (drivers > 1)
    r.error =
        "--monkey, --autoplay (or --autoplay-level), --free-play and --script each play the "
        "touches alone: give one of them";
  // Reached with or without an error from the check above, which has no return of its own; a check
  // added between the two would need one there, or it could replace that message.
  return r;
}

}  // namespace pp::app
