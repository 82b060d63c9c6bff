#include "app/app.h"

#include <cstdio>

#include "app/options.h"
#include "backend/headless/headless_runner.h"
#include "platform/engine.h"

namespace pp::app {

int runApp(const std::vector<std::string>& args) {
  ParseResult parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pieceplay: %s\n", parsed.error.c_str());
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  Engine engine;
  if (o.seeded) engine.random().seed(o.seed);
  if (!o.headless) {
    // The window backend joins with the SDL layer; until then only headless runs exist.
    std::fprintf(stderr, "pieceplay: the window backend is not built yet; use --headless\n");
    return 2;
  }
  headless::RunSettings rs;
  rs.fps = o.fps;
  rs.frames = o.frames;
  rs.seconds = o.seconds;
  if (rs.frames < 0 && rs.seconds < 0) rs.frames = 600;  // a bounded default: ten seconds
  std::int64_t n = headless::run(engine, rs);
  engine.shutdown();
  engine.log().info("headless run finished after " + std::to_string(n) + " frames");
  return 0;
}

}  // namespace pp::app
