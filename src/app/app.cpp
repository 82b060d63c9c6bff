// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/driver_choice.h"
#include "app/game_setup.h"
#include "app/install.h"
#include "app/settings_file.h"
#include "backend/headless/headless_backend.h"
#include "backend/sdl/window.h"
#include "backend/sdl/window_backend.h"
#include "common/user_pref.h"
#include "platform/core/component_listing.h"
#include "platform/core/regular_file.h"
#include "platform/platform_setup.h"
#include "platform/services/services.h"

namespace pp::app {

namespace {

// The script is read whole before anything runs, so a bad line stops the run at once.
std::optional<int> readScript(const std::string& file, std::optional<headless::Script>& script) {
  if (file.empty()) return std::nullopt;
  std::string text;
  const FileRead read = readRegularFile(file, kMaxScriptBytes, text);
  if (read.status == FileRead::Status::NotRegular && read.what == "a folder")
    return fail(file + ": is a folder, not a script", 2);
  if (!read.ok()) return fail(file + ": cannot read the script (" + read.what + ")", 2);
  script = headless::parseScript(text, file);
  if (!script->ok()) return fail(script->error, 2);
  return std::nullopt;
}

std::unique_ptr<Backend> windowBackend(Engine& engine, const Options& o) {
  sdl::WindowSettings ws;
  ws.width = o.width;
  ws.height = o.height;
  ws.fitScreen = !o.sizeAsked;
  // The parents' choice, saved; the command line can only add to it for this run.
  ws.fullscreen = o.fullscreen || o.kiosk || engine.system<Services>().fullScreen();
  ws.kiosk = o.kiosk;
  ws.renderer = o.renderer;
  ws.mute = o.mute;
  ws.stepsPerFrame = o.fastForward;
  ws.fixedStep = 1.0 / o.fps;
  ws.quitAfterFirstFrame = o.quitAfterFirstFrame;
  return std::make_unique<sdl::WindowBackend>(engine, ws);
}

std::unique_ptr<Backend> headlessBackend(Engine& engine, const Options& o,
                                         const headless::Script* script) {
  headless::RunSettings rs;
  rs.fps = o.fps;
  rs.frames = o.frames;
  rs.seconds = o.seconds;
  const bool driven = o.autoplay || o.autoplayLevel > 0 || o.monkey >= 0 || o.freePlay >= 0;
  if (rs.frames < 0 && rs.seconds < 0 && !script && !driven) rs.frames = 600;  // ten seconds
  // A player that plays for a goal gets an hour of game clock: stuck enough. The soak ends by
  // itself, and the automatic player after it by its own rule (a minute on one screen).
  if (rs.frames < 0 && rs.seconds < 0 && driven && o.monkey < 0) rs.seconds = 3600;
  auto backend =
      std::make_unique<headless::HeadlessBackend>(engine, rs, script, gameRunHooks(engine));
  if (!o.screenshot.empty()) backend->setFinalShot(o.screenshot);
  return backend;
}

#ifdef __EMSCRIPTEN__
// The page's game outlives runApp: its loop goes on in the browser after main() returns.
Engine* pageEngine = nullptr;
#endif

}  // namespace

int runApp(const std::vector<std::string>& commandLine) {
  // A school's settings come first, so that the command line wins over every one of them.
  std::vector<std::string> warnings;
  std::vector<std::string> args =
      settingsArguments(settingsFiles(std::getenv("XDG_CONFIG_DIRS"),
                                      std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
                        warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "[warning] %s\n", w.c_str());
  args.insert(args.end(), commandLine.begin(), commandLine.end());
  ParseResult parsed = parseOptions(args);
  if (!parsed.error.empty()) return fail(parsed.error, 2);
  const Options& o = parsed.options;
  if (o.help || o.version) {
    std::fputs(o.help ? usage().c_str() : "pieceplay " PIECEPLAY_VERSION "\n", stdout);
    return 0;
  }
  Engine engine;
#ifdef __EMSCRIPTEN__
  pageEngine = &engine;
#endif
  // From the class tables alone, before any data folder, trace or scene is opened.
  if (o.listComponents) {
    installPlatform(engine);
    registerGameComponents(engine.components());
    std::fputs(componentListing(engine.components()).c_str(), stdout);
    return 0;
  }
  Installation installation;
  if (std::optional<int> code = installation.install(engine, o)) return *code;
  if (o.validate) return installation.finish(validateGame(engine, o.scene));
  std::optional<headless::Script> script;
  if (std::optional<int> code = readScript(o.script, script)) return *code;
  // Asked before anything loads, so the answer is one line and not the libraries' attempts.
  if (!o.headless)
    if (std::string problem = sdl::displayProblem(); !problem.empty()) return fail(problem, 2);
  // Before the scene loads: its labels and first pictures start threads of their own.
  std::optional<sdl::EarlyVideo> video;
  if (!o.headless) video.emplace();
  // A window's first frame waits for the logo alone: the levels follow, one a frame.
  HeldBackLevels levels;
  HeldBackLevels* held = o.headless ? nullptr : &levels;
  int startCode = 1;
  if (std::string problem = startGame(engine, o, held, &startCode); !problem.empty())
    return fail(problem, startCode);
  std::unique_ptr<Driver> driver;
  if (std::optional<int> code = chooseDriver(engine, o, !o.headless, held, driver)) return *code;
  std::unique_ptr<Backend> backend = o.headless
                                         ? headlessBackend(engine, o, script ? &*script : nullptr)
                                         : windowBackend(engine, o);
  if (!backend->open()) return installation.finish(backend->openFailureCode());
  int code = backend->run(driver.get());
  engine.shutdown();
  if (code != 0 && !backend->failure().empty()) fail(backend->failure(), code);
  return installation.finish(code);
}

}  // namespace pp::app

#ifdef __EMSCRIPTEN__
/// Called by the page when another tab of it saved newer preferences: this copy of the game reads
/// them, so that it never saves its older ones over them.
extern "C" EMSCRIPTEN_KEEPALIVE void pieceplay_preferences_changed() {
  pp::Engine* engine = pp::app::pageEngine;
  if (!engine) return;
  engine->system<pp::Services>().preferences().reload();
  if (UserPref* prefs = UserPref::Instance(*engine)) prefs->Read();
}
#endif
