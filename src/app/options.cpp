#include "app/options.h"

#include <charconv>
#include <cmath>

namespace pp::app {

namespace {

template <class T>
bool parseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    try {
      std::size_t used = 0;
      double v = std::stod(s, &used);
      if (used != s.size() || !std::isfinite(v)) return false;
      out = static_cast<T>(v);
      return true;
    } catch (...) {
      return false;
    }
  } else {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
  }
}

}  // namespace

std::string usage() {
  return "Piece & Play - a touch puzzle game for small children\n"
         "\n"
         "Usage: pieceplay [options]\n"
         "\n"
         "  --help             print this text and exit\n"
         "  --headless         run without a window or sound, at a fixed frame step\n"
         "  --frames N         headless: stop after N frames\n"
         "  --seconds S        headless: stop after S seconds of game clock\n"
         "  --fps N            headless: frames per second of game clock (default 60)\n"
         "  --seed N           seed every random source (repeatable runs)\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        r.error = a + ": missing " + what;
        return nullptr;
      }
      return &args[++i];
    };
    auto bad = [&](const std::string& v, const char* what) {
      r.error = a + ": '" + v + "' is not " + what;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      const std::string* v = value("a frame count");
      if (!v) return r;
      if (!parseNumber(*v, o.frames) || o.frames < 0) return bad(*v, "a frame count"), r;
    } else if (a == "--seconds") {
      const std::string* v = value("a number of seconds");
      if (!v) return r;
      if (!parseNumber(*v, o.seconds) || o.seconds < 0) return bad(*v, "a number of seconds"), r;
    } else if (a == "--fps") {
      const std::string* v = value("a frame rate");
      if (!v) return r;
      if (!parseNumber(*v, o.fps) || o.fps <= 0 || o.fps > 1000)
        return bad(*v, "a frame rate from 1 to 1000"), r;
    } else if (a == "--seed") {
      const std::string* v = value("a seed");
      if (!v) return r;
      if (!parseNumber(*v, o.seed)) return bad(*v, "a seed (a whole number)"), r;
      o.seeded = true;
    } else {
      r.error = "unknown option: " + a + " (see --help)";
      return r;
    }
  }
  return r;
}

}  // namespace pp::app
