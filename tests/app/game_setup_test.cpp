// SPDX-License-Identifier: GPL-3.0-or-later
// A window's start-up leaves the world's levels until its first frame is up; loaded then, the
// game stands as it would have with the scene loaded whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "levels/logic_state.h"
#include "shell/game.h"

namespace pp::app {
namespace {

// Checks the text withoutLevelFiles gives back and the include paths it puts into files. Includes
// that are taken out leave blank lines behind: in the first case seven lines go in and seven come
// out, with `children: []` as the fifth.
TEST(HeldBackLevels, OnlyAWorldOfIncludesIsTakenOutAndEveryLineKeepsItsNumber) {
  // The last case cuts 18 characters off this text, exactly its closing line: 8 spaces, the 9
  // characters of `children:` and the line break. A change to that line has to change the 18 as
  // well.
  const std::string world =
      "objects:\n"
      "  - name: GameWorld\n"
      "    children:\n"
      "      - name: Levels\n"
      "        children:\n";
  const struct {
    const char* what;
    std::string scene;
    std::vector<std::string> files;
    std::string left;  // the text that loads now, when files are taken out
  } cases[] = {
      {"two includes",
       world + "          - include: levels/a.yaml\n          - include: b.yaml\n",
       {"levels/a.yaml", "b.yaml"},
       "objects:\n  - name: GameWorld\n    children:\n      - name: Levels\n        children: []\n"
       "\n\n"},
      {"an object after the world",
       world + "          - include: a.yaml\n\n  - name: After\n    children:\n      - name: X\n",
       {"a.yaml"},
       "objects:\n  - name: GameWorld\n    children:\n      - name: Levels\n        children: []\n"
       "\n\n  - name: After\n    children:\n      - name: X\n"},
      {"a level written out",
       world + "          - include: a.yaml\n          - name: Level2\n",
       {},
       ""},
      {"an include with more on its line",
       world + "          - include: a.yaml # the farm\n",
       {},
       ""},
      {"levels elsewhere than the world",
       "objects:\n  - name: Other\n    children:\n      - name: Levels\n        children:\n"
       "          - include: a.yaml\n",
       {},
       ""},
      {"no levels at all", world.substr(0, world.size() - 18), {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts with an entry so that a call that takes nothing out must still clear what the list
    // held before.
    std::vector<std::string> files{"left over"};
    const std::string left = withoutLevelFiles(c.scene, files);
    EXPECT_EQ(files, c.files);
    // An empty files list marks a scene that must come back untouched, so the left text of such a
    // case is not read.
    EXPECT_EQ(left, c.files.empty() ? c.scene : c.left);
    EXPECT_EQ(std::count(left.begin(), left.end(), '\n'),
              std::count(c.scene.begin(), c.scene.end(), '\n'));
  }
}

// Each object of a tree, depth first: its name, own active flag, and its components' classes.
std::vector<std::string> shape(SceneObject& root) {
  // An active object named Levels with components A and B gives the line "Levels on: A B". Field
  // values are not part of it, so two trees of equal shape may still differ in those.
  std::vector<std::string> out;
  root.walk([&](SceneObject& o) {
    std::string line = o.name() + (o.activeSelf() ? " on" : " off") + ":";
    for (auto& c : o.components()) line += " " + std::string(c->className());
    out.push_back(line);
  });
  return out;
}

TEST(HeldBackLevels, TheGameScenesLevelsLoadedAfterwardsStandAsIfLoadedWithIt) {
  Options options;
  options.headless = true;
  Engine whole, later;
  for (Engine* e : {&whole, &later}) e->log().setEchoToStderr(false);
  ASSERT_EQ(startGame(whole, options), "");
  HeldBackLevels levels;
  ASSERT_EQ(startGame(later, options, &levels), "");
  EXPECT_EQ(levels.count(), 11u);
  SceneObject* slots = later.scene().findPath("GameWorld/Levels");
  ASSERT_NE(slots, nullptr);
  EXPECT_TRUE(slots->children().empty());
  ASSERT_NE(Game::Instance(later), nullptr);  // the game woke without them
  // A window's free play asks now how many levels to play: the cards know it already.
  EXPECT_EQ(LogicState::LevelCount(later), static_cast<int>(levels.count()));
  EXPECT_EQ(levels.loadNext(later), "");
  EXPECT_EQ(slots->children().size(), 1u);
  EXPECT_TRUE(levels.waiting());
  EXPECT_EQ(levels.loadNext(later, true), "");
  EXPECT_FALSE(levels.waiting());
  EXPECT_EQ(shape(*slots), shape(*whole.scene().findPath("GameWorld/Levels")));
  for (Engine* e : {&whole, &later}) e->shutdown();
}

}  // namespace
}  // namespace pp::app
