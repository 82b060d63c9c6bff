// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of screens not on show are let go as each switch of screens completes, and those
// of what lives across screens stay made; a picture let go comes back the same.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "platform/render/render_system.h"
#include "shell/game.h"

namespace pp::app {
namespace {

constexpr int kMaxFrames = 60 * 60;

struct GameRun {
  Engine engine;
  Game* game = nullptr;
  GameRun() {
    const Options options;
    engine.input().screenWidth = options.width;
    engine.input().screenHeight = options.height;
    game = startHeadlessGame(engine);
    engine.system<RenderSystem>();  // what draws every frame, as in the window
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
  }
  // Runs until the named state is current and its transition (if any) is over.
  void until(const std::string& state) {
    for (int i = 0; i < kMaxFrames && game->GetState()->className() != state; ++i) frames(1);
    ASSERT_EQ(game->GetState()->className(), state);
    frames(150);
  }
  std::vector<const Texture*> pictures(const std::string& path) {
    SceneObject* o = engine.scene().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    std::vector<const Texture*> out;
    if (o) picturesUnder(*o, out);
    EXPECT_FALSE(out.empty()) << path << " draws nothing";
    return out;
  }
};

enum class Made { All, None };

// One moment of a child's way through the game, and what must be made then.
struct Moment {
  const char* what;
  const char* path;
  Made made;
};

TEST(ScreenPictures, WhatLivesAcrossScreensIsKeptAndTheRestIsLetGo) {
  GameRun run;
  ASSERT_NE(run.game, nullptr);
  // Each picture named here is drawn by that object alone (no other screen shares it).
  std::map<std::string, std::vector<Moment>> checks = {
      {"start", {{"the logo, begun as the scene loads", "Main Camera/Logo", Made::All}}},
      {"menu",
       {{"the fade it came by, across screens", "Logic/Transition/FadeTransition", Made::All},
        {"the main menu, on show", "UI Root/MainMenu/ButtonQuit", Made::All},
        {"the level selection, not asked for yet", "UI Root/LevelMenu/Cards", Made::None}}},
      {"puzzle",
       {{"the main menu, not on show", "UI Root/MainMenu/ButtonQuit", Made::None},
        {"the menu background, not on show", "Main Camera/MainBackground", Made::None},
        {"the level selection, not on show", "UI Root/LevelMenu/Cards", Made::None},
        {"the transition it came by", "Logic/Transition/MainTransition", Made::All},
        {"the fade, across screens", "Logic/Transition/FadeTransition", Made::All},
        {"the level, on show", "GameWorld/Levels/Level1", Made::All}}},
      {"levels again",
       {{"the pause overlay, across screens", "UI Root/PauseMenu", Made::All},
        {"the level, left", "GameWorld/Levels/Level1/Back", Made::None},
        {"the level selection, on show", "UI Root/LevelMenu/Cards", Made::All},
        {"the main menu, one touch away", "UI Root/MainMenu/ButtonQuit", Made::All}}},
  };
  auto check = [&](const std::string& moment) {
    SCOPED_TRACE(moment);
    for (const Moment& m : checks.at(moment)) {
      SCOPED_TRACE(m.what);
      int made = 0, total = 0;
      for (const Texture* t : run.pictures(m.path)) {
        ++total;
        if (!t->waitingForRead()) ++made;  // made, or being made ahead
      }
      EXPECT_EQ(made, m.made == Made::All ? total : 0) << "of " << total << " under " << m.path;
    }
  };
  check("start");  // before the first frame, as a window opens
  run.until("MenuState");
  check("menu");
  run.game->setState("ChooseLevelState");
  run.frames(2);
  run.game->startLevel(1);
  run.until("PuzzleState");
  check("puzzle");
  run.game->pushState("PauseState");
  run.frames(30);                          // the pause menu is drawn
  run.game->setState("ChooseLevelState");  // its menu button
  run.frames(30);
  check("levels again");
}

// A screen seen again shows the very pictures it showed the first time, though they were let go
// and made again in between.
TEST(ScreenPictures, AScreenSeenAgainIsMadeThePixelsItWasBefore) {
  GameRun run;
  ASSERT_NE(run.game, nullptr);
  run.until("MenuState");
  // The quit button and the background are drawn by the menus alone: the level lets them go.
  std::vector<const Texture*> shown = run.pictures("UI Root/MainMenu/ButtonQuit");
  for (const Texture* t : run.pictures("Main Camera/MainBackground")) shown.push_back(t);
  std::vector<Texture> first;
  for (const Texture* t : shown) first.push_back(*t);
  run.game->setState("ChooseLevelState");
  run.frames(2);
  run.game->startLevel(2);
  run.until("PuzzleState");
  int letGo = 0;
  for (const Texture* t : shown) letGo += t->waitingForRead() ? 1 : 0;
  EXPECT_EQ(letGo, static_cast<int>(shown.size()));
  run.game->showLevelSelection();
  run.until("ChooseLevelState");
  run.game->setState("MenuState");
  run.frames(2);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(shown[i]->name());
    ASSERT_EQ(shown[i]->width(), first[i].width());
    ASSERT_EQ(shown[i]->height(), first[i].height());
    for (int y = 0; y < first[i].height(); ++y) {
      for (int x = 0; x < first[i].width(); ++x)
        ASSERT_EQ(shown[i]->texel(x, y), first[i].texel(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace pp::app
