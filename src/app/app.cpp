#include "app/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/autoplay.h"
#include "app/free_play.h"
#include "app/game_setup.h"
#include "app/monkey.h"
#include "app/options.h"
#include "backend/headless/headless_runner.h"
#include "backend/headless/trace_writer.h"
#include "backend/sdl/start_time.h"
#include "backend/sdl/system_info.h"
#include "backend/sdl/window.h"
#include "platform/core/component_listing.h"
#include "platform/core/engine.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/scene_loader.h"
#include "platform/platform_setup.h"
#include "platform/playback/sound_clip.h"
#include "platform/render/render_system.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/texture.h"
#include "platform/services/data_folder.h"
#include "platform/services/services.h"
#include "platform/text/translations.h"
#include "shell/game.h"

namespace pp::app {

namespace {

int fail(const std::string& message, int code) {
  std::fprintf(stderr, "pieceplay: %s\n", message.c_str());
  return code;
}

// The data of an installed game, found from where the binary stands (bin/ and share/pieceplay
// under one prefix, wherever that is); empty when this binary is not installed, as in the build
// folder, whose binary uses the source tree's assets/.
std::filesystem::path installedData() {
  std::filesystem::path bin = sdl::executableFolder();
  if (bin.empty()) return {};
  std::filesystem::path data = (bin / PIECEPLAY_DATA_FROM_BINARY).lexically_normal();
  std::error_code ec;
  return std::filesystem::exists(data / "scenes" / "game.yaml", ec) ? data
                                                                    : std::filesystem::path();
}

void chooseLanguage(Engine& engine, const std::string& asked) {
  std::vector<std::string> wanted =
      asked.empty() ? sdl::preferredLanguages() : languageCandidates(asked);
  std::filesystem::path folder = engine.system<AssetCatalog>().resolve(kLocaleFolder);
  std::string shown = engine.system<Translations>().choose(folder, wanted);
  // Only the asked language is worth a warning: a system locale without a catalogue is what
  // most players of a small game have, and English is the answer gettext gives them too.
  if (!asked.empty() && !wanted.empty() && shown == "en" && wanted.front().rfind("en", 0) != 0) {
    engine.log().warning("no texts in '" + asked + "' yet; the game speaks English");
  }
}

// A development start in a level: asked once the game has woken (its first frame), as the
// level selection's card would, so the level begins the way a child's touch begins it.
void startInLevel(Engine& engine, int level) {
  if (Game* game = Game::Instance(engine)) game->startLevel(level);
}

}  // namespace

int runApp(const std::vector<std::string>& args) {
  ParseResult parsed = parseOptions(args);
  if (!parsed.error.empty()) return fail(parsed.error, 2);
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  Engine engine;
  // From the class tables alone, before any data folder, trace or scene is opened.
  if (o.listComponents) {
    installPlatform(engine);
    registerGameComponents(engine.components());
    std::fputs(componentListing(engine.components()).c_str(), stdout);
    return 0;
  }
  if (o.seeded) engine.random().seed(o.seed);
  engine.input().screenWidth = o.width;
  engine.input().screenHeight = o.height;
  if (!o.assets.empty()) {
    engine.system<AssetCatalog>().setRoot(o.assets);
  } else if (std::filesystem::path installed = installedData(); !installed.empty()) {
    engine.system<AssetCatalog>().setRoot(installed);
  }

  std::unique_ptr<headless::TraceWriter> trace;
  if (!o.trace.empty()) {
    trace = std::make_unique<headless::TraceWriter>(engine, o.trace);
    if (!trace->ok()) return fail(trace->error(), 2);
  }
  chooseLanguage(engine, o.lang);
  std::filesystem::path data = dataFolderFromEnvironment(o.dataDir);
  if (data.empty()) {
    // A child's game starts all the same; only the grown-up reading the terminal can mend it.
    engine.log().warning(
        "no folder for the preferences ($HOME and $XDG_DATA_HOME are unset): playing with them "
        "in memory, nothing is saved (--data-dir DIR keeps them in DIR)");
  } else if (std::string problem = engine.system<Services>().configure(data); !problem.empty()) {
    if (!o.dataDir.empty()) return fail(problem, 2);  // asked for by name: the asker can mend it
    engine.log().warning(problem + ": playing with the preferences in memory, nothing is saved");
  }

  // Whatever the run's own outcome, a trace with lines missing is a failed run.
  auto finished = [&](int code) {
    if (trace && !trace->finish().empty() && code == 0) return fail(trace->error(), 2);
    return code;
  };
  if (o.validate) return finished(validateGame(engine, o.scene));

  // The script is read whole before anything runs, so a bad line stops the run at once.
  std::optional<headless::Script> script;
  if (!o.script.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(o.script, ec))
      return fail(o.script + ": is a folder, not a script", 2);
    std::ifstream in(o.script, std::ios::binary);
    if (!in) return fail(o.script + ": cannot read the script", 2);
    std::stringstream text;
    text << in.rdbuf();
    script = headless::parseScript(text.str(), o.script);
    if (!script->ok()) return fail(script->error, 2);
  }

  if (!o.headless) {
    // Asked before anything loads, so the answer is one line and not the libraries' attempts.
    if (std::string problem = sdl::displayProblem(); !problem.empty()) return fail(problem, 2);
    // The levels are read once the logo is up, one a frame: the first frame waits for the
    // window and the logo alone, and no frame of the logo's waits for more than one level.
    HeldBackLevels levels;
    if (std::string problem = startGame(engine, o, &levels); !problem.empty())
      return fail(problem, 1);
    std::string lateProblem;
    bool firstShown = false;
    auto loadLevels = [&](bool all) {
      if (!firstShown || !levels.waiting() || !lateProblem.empty()) return;
      lateProblem = levels.loadNext(engine, all);
      if (!lateProblem.empty()) engine.requestQuit();
    };
    sdl::WindowSettings ws;
    ws.width = o.width;
    ws.height = o.height;
    ws.fullscreen = o.fullscreen;
    ws.renderer = o.renderer;
    ws.mute = o.mute;
    ws.stepsPerFrame = o.fastForward;
    ws.fixedStep = 1.0 / o.fps;
    // The automatic player plays in a window too (the web page's tests ask it through the
    // page's address): its touches replace the window's, and its verdict goes to the log.
    std::optional<AutoPlayer> windowPlayer;
    if (o.autoplay || o.autoplayLevel > 0) {
      AutoPlayGoal goal;
      if (o.autoplayLevel > 0) goal = {AutoPlayGoal::Kind::Level, o.autoplayLevel};
      windowPlayer.emplace(engine, goal);
      ws.beforeFrame = [&engine, &windowPlayer, done = false]() mutable {
        if (done) return;
        if (std::optional<int> code = windowPlayer->next()) {
          done = true;
          const std::string verdict = "autoplay: " + std::string(*code == 0 ? "won" : "stuck") +
                                      " (" + windowPlayer->message() + ")";
          if (*code == 0)
            engine.log().info(verdict);
          else
            engine.log().error(verdict);
          engine.requestQuit();
        }
      };
    }
    std::optional<FreePlayer> windowChild;
    if (o.freePlay >= 0) {
      windowChild.emplace(engine, static_cast<std::uint64_t>(o.freePlay), o.freePlayLevels, o.fps);
      ws.beforeFrame = [&engine, &windowChild, done = false]() mutable {
        if (done) return;
        if (std::optional<int> code = windowChild->next()) {
          done = true;
          std::fputs(windowChild->summary().c_str(), stdout);
          if (*code == 0)
            engine.log().info(windowChild->message());
          else
            engine.log().error(windowChild->message());
          engine.requestQuit();
        }
      };
    }
    // A level to start in must be there at once; the menus' way to a level takes seconds.
    const bool allAtOnce = o.startLevel > 0;
    auto player = std::move(ws.beforeFrame);
    ws.beforeFrame = [&, player] {
      loadLevels(false);
      if (player) player();
    };
    const int code = sdl::runWindow(engine, ws, [&] {
      firstShown = true;
      if (o.quitAfterFirstFrame) engine.requestQuit();
      if (allAtOnce) loadLevels(true);
      if (o.startLevel > 0 && lateProblem.empty()) startInLevel(engine, o.startLevel);
    });
    engine.shutdown();
    if (!lateProblem.empty()) return finished(fail(lateProblem, 1));
    return finished(code);
  }
  if (std::string problem = startGame(engine, o); !problem.empty()) return fail(problem, 1);

  headless::RunSettings rs;
  rs.fps = o.fps;
  rs.frames = o.frames;
  rs.seconds = o.seconds;
  const bool autoplay = o.autoplay || o.autoplayLevel > 0;
  const bool monkeying = o.monkey >= 0;
  const bool freePlaying = o.freePlay >= 0;
  if (rs.frames < 0 && rs.seconds < 0 && !script && !autoplay && !monkeying && !freePlaying)
    rs.frames = 600;  // a bounded default: ten seconds
  headless::RunHooks hooks = gameRunHooks(engine);
  std::optional<AutoPlayer> autoplayer;
  std::optional<Monkey> monkey;
  if (autoplay) {
    AutoPlayGoal goal;
    if (o.autoplayLevel > 0) goal = {AutoPlayGoal::Kind::Level, o.autoplayLevel};
    autoplayer.emplace(engine, goal);
    if (!o.shots.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(o.shots, ec);
      if (ec)
        return fail(o.shots + ": cannot make the folder for the pictures (" + ec.message() + ")",
                    2);
      autoplayer->takeShots(o.shots);
      hooks.driverShots = [&] { return autoplayer->shotsDue(); };
    }
    hooks.driver = [&] { return autoplayer->next(); };
    hooks.driverMessage = [&] { return autoplayer->message(); };
    if (rs.seconds < 0 && rs.frames < 0)
      rs.seconds = 3600;  // an hour of game clock is stuck enough
  }
  if (o.startLevel > 0) {
    auto driver = hooks.driver;
    hooks.driver = [&engine, driver, level = o.startLevel, asked = false]() mutable {
      if (!asked && engine.clock().frame() > 0) {
        asked = true;
        startInLevel(engine, level);
      }
      return driver ? driver() : std::nullopt;
    };
  }
  if (monkeying) {
    // The soak, then the automatic player from wherever it left the game, for one level's win.
    // The soak ends by itself; the player's own rule (a minute on one screen) ends the rest.
    monkey.emplace(engine, o.monkey, o.fps);
    hooks.driver = [&]() -> std::optional<int> {
      if (!autoplayer) {
        if (std::optional<int> code = monkey->next()) return code;
        if (!monkey->finished()) return std::nullopt;
        std::printf("%s\n", monkey->summary().c_str());
        std::fflush(stdout);
        autoplayer.emplace(engine, AutoPlayGoal{AutoPlayGoal::Kind::OneLevel, 1});
      }
      return autoplayer->next();
    };
    hooks.driverMessage = [&] { return autoplayer ? autoplayer->message() : monkey->message(); };
  }
  std::optional<FreePlayer> child;
  if (freePlaying) {
    child.emplace(engine, static_cast<std::uint64_t>(o.freePlay), o.freePlayLevels, o.fps);
    hooks.driver = [&] { return child->next(); };
    hooks.driverMessage = [&] { return child->message(); };
    if (rs.seconds < 0 && rs.frames < 0) rs.seconds = 3600;
  }
  // The frame budget: what each frame costs in game logic and, drawn by the software renderer
  // at the screen size, in drawing too.
  using Clock = std::chrono::steady_clock;
  std::vector<double> logicMs, totalMs;
  std::vector<std::uint64_t> frameNumbers;  // as the trace numbers them
  Clock::time_point frameStart;
  std::function<bool(Engine&)> afterFrame;
  Texture frameBuffer;
  if (o.frameBudget) {
    auto driver = hooks.driver;
    hooks.driver = [&, driver]() -> std::optional<int> {
      std::optional<int> code = driver ? driver() : std::nullopt;
      frameStart = Clock::now();
      return code;
    };
    frameBuffer.resize(o.width, o.height);
    afterFrame = [&](Engine& e) {
      const auto logicEnd = Clock::now();
      auto& render = e.system<RenderSystem>();
      SoftwareRasterizer().render(render.buildDrawList(o.width, o.height), frameBuffer);
      const auto drawEnd = Clock::now();
      logicMs.push_back(std::chrono::duration<double, std::milli>(logicEnd - frameStart).count());
      totalMs.push_back(std::chrono::duration<double, std::milli>(drawEnd - frameStart).count());
      frameNumbers.push_back(e.clock().frame());
      return true;
    };
  }
  headless::RunOutcome outcome =
      headless::run(engine, rs, script ? &*script : nullptr, hooks, afterFrame);
  if (o.frameBudget && !logicMs.empty()) {
    auto report = [&frameNumbers](const char* what, std::vector<double> v) {
      // The worst frame's number, as the trace has it, to find what the game was doing then.
      const std::uint64_t worst =
          frameNumbers[static_cast<std::size_t>(std::max_element(v.begin(), v.end()) - v.begin())];
      std::sort(v.begin(), v.end());
      auto at = [&](double q) {
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
      };
      std::printf(
          "frame budget: %-17s median %.3f ms, 99th percentile %.3f ms, maximum %.3f ms in frame "
          "%llu, over %zu frames\n",
          what, at(0.5), at(0.99), v.back(), static_cast<unsigned long long>(worst), v.size());
    };
    report("logic", logicMs);
    report("logic and drawing", totalMs);
    std::printf("frame budget: peak memory %.1f MiB\n",
                static_cast<double>(sdl::peakResidentKiB()) / 1024.0);
  }
  if (outcome.exitCode == 0 && autoplayer && (monkeying || o.autoplayLevel > 0)) {
    // A run that stopped on its clock or frame limit, or because the game quit, did not play
    // to the goal; a soak that ran out before its events were played did not soak either.
    if (!autoplayer->succeeded()) {
      outcome = {outcome.frames, 1,
                 (monkeying ? "monkey: " : "autoplay: ") +
                     std::string("the run ended before the goal was reached") +
                     (autoplayer->message().empty() ? "" : " (" + autoplayer->message() + ")")};
    } else {
      std::printf("%s\n", autoplayer->message().c_str());
    }
  } else if (outcome.exitCode == 0 && monkey) {
    outcome = {outcome.frames, 1,
               "monkey: the run ended after event " + std::to_string(monkey->eventsPlayed()) +
                   " of " + std::to_string(o.monkey) + ", before the soak was done"};
  }
  if (child) {
    std::fputs(child->summary().c_str(), stdout);
    std::fflush(stdout);
    if (outcome.exitCode == 0 && !child->succeeded())
      outcome = {outcome.frames, 1,
                 "free play: the run ended before every level asked for was won" +
                     (child->message().empty() ? "" : " (" + child->message() + ")")};
  }
  if (outcome.exitCode == 0 && !o.screenshot.empty()) {
    if (auto shot = hooks.screenshot) {
      if (std::string problem = shot(o.screenshot); !problem.empty())
        outcome = {outcome.frames, headless::kOutputFailedExitCode, problem};
    } else {
      outcome = {outcome.frames, 1, o.screenshot + ": this run cannot take screenshots"};
    }
  }
  engine.log().info("headless run finished after " + std::to_string(outcome.frames) + " frames");
  engine.shutdown();
  if (outcome.exitCode != 0) return finished(fail(outcome.message, outcome.exitCode));
  return finished(0);
}

}  // namespace pp::app
