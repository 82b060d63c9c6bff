// SPDX-License-Identifier: GPL-3.0-or-later
// How long a level takes to begin: the BeginState of its puzzle half and of its tap-action half,
// with the game's own scene and levels (the world copy, the menu copy, the puzzle's set-up).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "app/game_setup.h"
#include "levels/logic_state.h"
#include "platform/core/engine.h"
#include "platform/services/services.h"
#include "puzzle/puzzle_state.h"
#include "shell/game.h"

namespace {

struct Game1 {
  pp::Engine engine;
  Game* game = nullptr;
  Game1() {
    engine.log().setEchoToStderr(false);
    auto dir = std::filesystem::temp_directory_path() / ("pp-bench-" + std::to_string(::getpid()));
    engine.system<pp::Services>().configure(dir);
    pp::app::Options o;
    o.headless = true;
    if (!pp::app::startGame(engine, o).empty()) return;
    game = Game::Instance(engine);
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60);
  }
};

Game1& loaded() {
  static Game1 g;
  return g;
}

template <class State>
void BM_BeginLevel(benchmark::State& state) {
  Game1& g = loaded();
  if (!g.game) {
    state.SkipWithError("the game's scene did not load");
    return;
  }
  auto* s = dynamic_cast<BaseGameState*>(g.game->GetState(State::kClassName));
  s->levelIndex = static_cast<int>(state.range(0));
  const std::string name = "Level" + std::to_string(s->levelIndex);
  if (!g.engine.scene().findPath("GameWorld/Levels/" + name)) {
    state.SkipWithError((name + " is not in the game").c_str());
    return;
  }
  auto* menu = g.game->GetState("ChooseLevelState");
  for (auto _ : state) {
    g.game->setState(s);  // BeginState of the level
    state.PauseTiming();
    g.game->setState(menu);
    g.engine.frame(1.0 / 60);  // the old copies are reclaimed
    state.ResumeTiming();
  }
}
// Every level the game holds, as many as its data has: the game is loaded before the runs to
// count them (benchmarks are registered before main).
template <class State>
void registerEveryLevel(const char* name) {
  const int levels = loaded().game ? LogicState::LevelCount(loaded().engine) : 0;
  // With none, one run says that the scene did not load.
  benchmark::RegisterBenchmark(name, BM_BeginLevel<State>)
      ->DenseRange(1, std::max(levels, 1))
      ->Unit(benchmark::kMillisecond);
}
[[maybe_unused]] const bool kRegistered =
    (registerEveryLevel<PuzzleState>("BM_BeginLevel<PuzzleState>"),
     registerEveryLevel<LogicState>("BM_BeginLevel<LogicState>"), true);

}  // namespace
