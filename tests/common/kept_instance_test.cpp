// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "common/music_manager.h"
#include "common/save_game.h"
#include "platform/core/core_fixture.h"

namespace {

// The components found on a named object by their first lookup (the controller's own lookup
// is checked with the whole shell in the controller's tests).
struct Kept {
  const char* object;
  std::function<pp::Component*(pp::SceneObject&)> add;
  std::function<pp::Component*(pp::Engine&)> instance;
};

const Kept kKept[] = {
    {"Logic", [](pp::SceneObject& o) { return &o.addComponent<SaveGame>(); },
     [](pp::Engine& e) -> pp::Component* { return SaveGame::Instance(e); }},
    {"Music", [](pp::SceneObject& o) { return &o.addComponent<MusicManager>(); },
     [](pp::Engine& e) -> pp::Component* { return MusicManager::Instance(e); }},
};

TEST(KeptInstance, TheFirstLookupFindsTheActiveObjectKeepsItAndIsAskedNoMoreUntilQuit) {
  for (const Kept& k : kKept) {
    SCOPED_TRACE(k.object);
    pp::testing::EngineFixture a, b;
    EXPECT_EQ(k.instance(a.engine), nullptr);  // nothing there yet
    pp::SceneObject& o = a.scene().createObject(k.object);
    pp::Component* c = k.add(o);
    o.setActive(false);
    EXPECT_EQ(k.instance(a.engine), nullptr);  // only an active object counts
    o.setActive(true);
    EXPECT_EQ(k.instance(a.engine), c);
    EXPECT_TRUE(o.keptAcrossLoads());
    // Found once: a later object of that name does not take its place.
    k.add(a.scene().createObject(k.object));
    o.setActive(false);
    EXPECT_EQ(k.instance(a.engine), c);
    // Once the application quits, the next engine's object is found anew.
    pp::Component* next = k.add(b.scene().createObject(k.object));
    a.engine.shutdown();
    EXPECT_EQ(k.instance(b.engine), next);
    b.engine.shutdown();
  }
}

// Nothing saves through the facade yet: saving says so in the log, loading does nothing.
TEST(SaveGame, SaveWritesItsOneLineAndLoadNothing) {
  pp::testing::EngineFixture f;
  pp::LogCapture log(f.engine.log());
  SaveGame& save = f.scene().createObject("Logic").addComponent<SaveGame>();
  save.Load();
  EXPECT_TRUE(log.lines().empty());
  save.Save();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.count(pp::LogLevel::Info, "Save game"), 1);
  f.engine.shutdown();
}

}  // namespace
