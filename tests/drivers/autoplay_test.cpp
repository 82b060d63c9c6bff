// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic player takes over from screens no touch of the game's own menus leads to, or
// from a moment it must not mistake for its own work.
#include <gtest/gtest.h>

#include <functional>

#include "drivers/autoplay.h"
#include "app/game_fixture.h"
#include "levels/logic_state.h"
#include "shell/game.h"

namespace pp::drivers {
namespace {
using app::startHeadlessGame;

constexpr int kMaxFrames = 60 * 600;  // ten minutes of game clock

struct TakeOver {
  const char* name;
  // Brings the freshly started game to the screen the player takes over on.
  std::function<void(Engine&, Game&)> bringTo;
  const char* screen;  // the state current when the player takes over
  int levelWon;        // the level the player must win from there
};
void PrintTo(const TakeOver& c, std::ostream* os) {
  *os << c.name;
}

void runUntil(Engine& engine, const std::function<bool()>& done) {
  for (int i = 0; i < kMaxFrames && !done(); ++i) engine.frame(1.0 / 60);
}

class AutoplayTakeOver : public ::testing::TestWithParam<TakeOver> {};

TEST_P(AutoplayTakeOver, WinsOneLevelFromThere) {
  const TakeOver& c = GetParam();
  Engine engine;
  Game* game = startHeadlessGame(engine);
  ASSERT_NE(game, nullptr);
  runUntil(engine, [&] { return game->GetState()->className() == "MenuState"; });
  ASSERT_EQ(game->GetState()->className(), "MenuState");
  c.bringTo(engine, *game);
  ASSERT_EQ(game->GetState()->className(), c.screen);

  AutoPlayer player(engine, {AutoPlayGoal::Kind::OneLevel, 1});
  std::optional<int> code;
  for (int i = 0; i < kMaxFrames && !code; ++i) {
    code = player.next();
    if (!code) engine.frame(1.0 / 60);
  }
  ASSERT_EQ(code, 0) << player.message();
  EXPECT_TRUE(player.succeeded());
  EXPECT_EQ(player.message(), "autoplay: level " + std::to_string(c.levelWon) + " won");
  auto* logic = dynamic_cast<LogicState*>(game->GetState());
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->levelIndex, c.levelWon);
  EXPECT_EQ(logic->curState, LogicState::EIngameState::Win);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AutoplayTakeOver,
    ::testing::Values(
        TakeOver{"ParentsAreaOverTheMainMenu",
                 [](Engine&, Game& game) { game.pushState("ParentsState"); }, "ParentsState", 1},
        TakeOver{"PauseOverlayOverAPuzzle",
                 [](Engine& engine, Game& game) {
                   auto* puzzle = dynamic_cast<BaseGameState*>(game.GetState("PuzzleState"));
                   puzzle->levelIndex = 2;
                   game.setState(puzzle);
                   engine.frame(1.0 / 60);
                   game.pushState("PauseState");
                   engine.frame(1.0 / 60);
                 },
                 "PauseState", 2},
        // A win already on screen is not the player's: it plays on to the next level's win.
        TakeOver{"WinScreenOfLevelOne",
                 [](Engine& engine, Game& game) {
                   AutoPlayer everyLevel(engine);
                   for (int i = 0; i < kMaxFrames; ++i) {
                     auto* logic = dynamic_cast<LogicState*>(game.GetState());
                     if (logic && logic->curState == LogicState::EIngameState::Win) break;
                     ASSERT_FALSE(everyLevel.next().has_value()) << everyLevel.message();
                     engine.frame(1.0 / 60);
                   }
                   engine.input().touches.clear();
                 },
                 "LogicState", 2},
        // The last level's win leads back to the level selection, not on to a level: the
        // player must start one there.
        TakeOver{"WinScreenOfTheLastLevel",
                 [](Engine& engine, Game& game) {
                   auto* logic = dynamic_cast<LogicState*>(game.GetState("LogicState"));
                   auto* puzzle = dynamic_cast<BaseGameState*>(game.GetState("PuzzleState"));
                   ASSERT_TRUE(logic && puzzle);
                   SceneObject* world = engine.scene().find("GameWorld", true);
                   SceneObject* levels = world ? world->find("Levels", true) : nullptr;
                   ASSERT_NE(levels, nullptr);
                   int last = 0;
                   while (levels->find("Level" + std::to_string(last + 1), true)) ++last;
                   ASSERT_GT(last, 1);
                   puzzle->levelIndex = last;
                   game.setState(puzzle);
                   AutoPlayer everyLevel(engine);
                   for (int i = 0; i < kMaxFrames; ++i) {
                     if (game.GetState() == logic &&
                         logic->curState == LogicState::EIngameState::Win)
                       break;
                     ASSERT_FALSE(everyLevel.next().has_value()) << everyLevel.message();
                     engine.frame(1.0 / 60);
                   }
                   engine.input().touches.clear();
                 },
                 "LogicState", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pp::drivers
