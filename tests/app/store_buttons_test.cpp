// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/game_fixture.h"
#include "platform/core/scene_names.h"
#include "platform/services/services.h"

namespace pp::app {
namespace {

// A game in no store has no rate or more-games button anywhere, not even hidden in a menu's
// template; a store's build keeps both, in each menu that has one.
TEST(StoreButtons, AreInTheSceneOnlyInAStoresBuild) {
  for (const char* store : {"none", "google-play"}) {
    SCOPED_TRACE(store);
    Engine engine;
    ASSERT_TRUE(engine.system<Services>().setStore(store));
    ASSERT_NE(startHeadlessGame(engine), nullptr);
    SceneObject* ui = engine.scene().find(kUiRootName, true);
    ASSERT_NE(ui, nullptr);
    const bool inStore = std::string(store) != "none";
    for (const char* menu : {"MainMenu", "LevelMenu"}) {
      SceneObject* m = Game::getChildGameObject(ui, menu, true);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(Game::getChildGameObject(m, "ButtonMoreGames", true) != nullptr, inStore) << menu;
    }
    EXPECT_EQ(Game::getChildGameObject(ui, "ButtonRate", true) != nullptr, inStore);
    EXPECT_EQ(engine.system<Services>().storePage("a.b"), inStore ? "market://details?id=a.b" : "");
  }
  // The build's setting is where every game starts (the desktop's and the page's: none).
  Engine engine;
  const std::string built = PIECEPLAY_STORE;
  EXPECT_EQ(engine.system<Services>().store(), built == "none" ? "" : built);
  EXPECT_FALSE(engine.system<Services>().setStore("no-such-store"));
  EXPECT_TRUE(engine.system<Services>().setStore("own", "https://example.org/app/"));
  EXPECT_EQ(engine.system<Services>().storePage("a.b"), "https://example.org/app/a.b");
}

}  // namespace
}  // namespace pp::app
