// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <optional>
#include <vector>

#include "shell/shell_fixture.h"

namespace shelltest {
namespace {

// Checks that UserPref loads, saves and repairs the player's settings, and that its singleton
// finds or makes the one instance. The instance is held in static state shared by the engines of
// the process, so a restart is played by a new EngineFixture, resetStaticState and then configure
// on the same folder, in that order, before Instance and Load. What was saved is read back through
// stored, which opens the file afresh.
class Preferences : public ::testing::Test, public pp::testing::EngineFixture {
 protected:
  // The process id and the test's name keep tests that run side by side out of each other's
  // folder, and removing the folder first makes each test start without a file. The services are
  // configured before a test asks for UserPref, so its loads and saves go to this folder.
  void SetUp() override {
    Singleton<UserPref>::resetStaticState();
    folder = std::filesystem::temp_directory_path() /
             ("pp-prefs-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    engine.system<pp::Services>().configure(folder);
  }
  void TearDown() override {
    Singleton<UserPref>::resetStaticState();
    std::filesystem::remove_all(folder);
  }
  // The values a later launch finds on disk.
  int stored(const std::string& key) {
    pp::EngineLog quiet;
    quiet.setEchoToStderr(false);
    // A second store reads the file itself, so a value held only in the engine's memory is not
    // taken for a saved one. A missing key gives -1, which differs from both states of a switch.
    pp::PreferenceStore again(pp::PreferenceStore::fileIn(folder), quiet);
    return again.getInt(key, -1);
  }
  std::filesystem::path folder;
};

TEST_F(Preferences, AFirstLaunchOnAnEmptyStoreSavesTheDefaultsAndCountsOne) {
  UserPref* prefs = UserPref::Instance(engine);
  ASSERT_NE(prefs, nullptr);
  EXPECT_TRUE(prefs->rateUsShow);  // before any load
  prefs->Load();
  EXPECT_TRUE(prefs->easyMode);
  EXPECT_FALSE(prefs->rateUsShow);
  // The load itself counts the launch: nothing stored means 0, and this launch makes it 1.
  EXPECT_EQ(prefs->playCount, 1);
  EXPECT_EQ(stored("easyMode"), 1);
  EXPECT_EQ(stored("rateUsShow"), 0);
  EXPECT_EQ(stored("playCount"), 1);
}

// A file from before the family switches has none of their keys: each reads its default, and
// the load's save writes it.
TEST_F(Preferences, AFileWithoutTheSwitchesKeysReadsTheirDefaults) {
  engine.system<pp::Services>().preferences().setInt("easyMode", 0);
  UserPref* prefs = UserPref::Instance(engine);
  // Each switch is set to the opposite of its default, so one that the load left alone would show.
  prefs->musicOn = prefs->soundsOn = prefs->holdToLeave = false;
  prefs->fullScreen = true;
  prefs->Load();
  EXPECT_FALSE(prefs->easyMode);
  EXPECT_TRUE(prefs->musicOn);
  EXPECT_TRUE(prefs->soundsOn);
  EXPECT_FALSE(prefs->fullScreen);
  EXPECT_TRUE(prefs->holdToLeave);
  for (auto [key, value] :
       {std::pair{"musicOn", 1}, {"soundsOn", 1}, {"fullScreen", 0}, {"holdToLeave", 1}})
    EXPECT_EQ(stored(key), value) << key;
}

TEST_F(Preferences, AStoredZeroOrTwoReadAsFalse) {
  for (int value : {0, 2}) {
    engine.system<pp::Services>().preferences().setInt("easyMode", value);
    UserPref* prefs = UserPref::Instance(engine);
    prefs->Load();
    EXPECT_FALSE(prefs->easyMode) << value;
    // The load's save puts the stored 2 back to 0, so the file then agrees with what was read.
    EXPECT_EQ(stored("easyMode"), 0) << value;
  }
}

// The stickers: a file from before them reads none won and keeps working; a stored value reads
// back as the levels it holds; bits no level can have (a damaged or hand-edited file) are dropped
// instead of reading as levels won.
TEST_F(Preferences, TheLevelsWonReadBackFromTheFileAndNoneWithoutTheKey) {
  // Level n is kept in bit n - 1: levels 1, 3 and 11 are 1 + 4 + 1024 = 1029. An empty stored
  // means that the key is missing from the file, which is not the same as a stored 0.
  struct Case {
    const char* what;
    std::optional<int> stored;
    std::vector<int> won;
  } cases[] = {
      {"a file from before the stickers", std::nullopt, {}},
      {"levels 1, 3 and 11", 1 | 4 | 1024, {1, 3, 11}},
      {"every bit set", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pp::testing::EngineFixture next;
    Singleton<UserPref>::resetStaticState();
    next.engine.system<pp::Services>().configure(folder);
    pp::PreferenceStore& store = next.engine.system<pp::Services>().preferences();
    // An unrelated key is written in each case, so even the case without levelsWon reads an
    // existing file and not an empty store.
    store.setInt("easyMode", 1);
    if (c.stored) store.setInt("levelsWon", *c.stored);
    store.flush();
    UserPref* prefs = UserPref::Instance(next.engine);
    prefs->levelsWon = 2;  // what the load must not keep
    prefs->Load();
    std::vector<int> won;
    // Runs one past both ends: level 0 and the level after the last must not read as won, whatever
    // is stored.
    for (int n = 0; n <= UserPref::kMaxStickerLevel + 1; ++n)
      if (prefs->hasWon(n)) won.push_back(n);
    if (c.stored == -1) {
      // With every bit set, each level that can have a sticker reads as won, and no other.
      EXPECT_EQ(won.size(), std::size_t(UserPref::kMaxStickerLevel));
      // A positive number shows that the sign bit was dropped before saving; it also rules out the
      // -1 that stored gives for a missing key.
      EXPECT_GT(stored("levelsWon"), 0);
    } else {
      EXPECT_EQ(won, c.won);
      EXPECT_EQ(stored("levelsWon"), c.stored.value_or(0));
    }
    next.engine.shutdown();
    Singleton<UserPref>::resetStaticState();
    std::filesystem::remove_all(folder);
  }
}

TEST_F(Preferences, AWonLevelIsSavedAtOnceAndAnotherLaunchReadsItBack) {
  UserPref* prefs = UserPref::Instance(engine);
  prefs->Load();
  prefs->markWon(4);
  prefs->markWon(2);
  // Level 4 is bit 3 and level 2 is bit 1, so the file holds 8 + 2 = 10. No flush is called here,
  // so markWon must have written the file by itself.
  EXPECT_EQ(stored("levelsWon"), (1 << 3) | (1 << 1));
  // Levels no sticker can be kept for change nothing.
  for (int n : {0, -3, UserPref::kMaxStickerLevel + 1}) prefs->markWon(n);
  EXPECT_EQ(stored("levelsWon"), (1 << 3) | (1 << 1));

  pp::testing::EngineFixture next;
  // Without the reset, Instance could still give the first engine's object, whose values in memory
  // would hide a failed save.
  Singleton<UserPref>::resetStaticState();
  next.engine.system<pp::Services>().configure(folder);
  UserPref* again = UserPref::Instance(next.engine);
  again->Load();
  EXPECT_TRUE(again->hasWon(2));
  EXPECT_TRUE(again->hasWon(4));
  EXPECT_FALSE(again->hasWon(3));
  next.engine.shutdown();
}

TEST_F(Preferences, TheLaunchCountGrowsAcrossRestarts) {
  // Each pass is a whole launch on the same folder, so the counts 1, 2 and 3 can only come through
  // the file.
  for (int launch = 1; launch <= 3; ++launch) {
    pp::testing::EngineFixture next;
    Singleton<UserPref>::resetStaticState();
    next.engine.system<pp::Services>().configure(folder);
    UserPref* prefs = UserPref::Instance(next.engine);
    prefs->Load();
    EXPECT_EQ(prefs->playCount, launch);
    next.engine.shutdown();
    Singleton<UserPref>::resetStaticState();
  }
}

TEST_F(Preferences, TheLaunchCountStopsAtTheTopOfItsRangeInsteadOfWrapping) {
  // One more launch would overflow a signed int, which is undefined behaviour in C++, so the count
  // has to stay where it is.
  engine.system<pp::Services>().preferences().setInt("playCount", INT_MAX);
  UserPref* prefs = UserPref::Instance(engine);
  prefs->Load();
  EXPECT_EQ(prefs->playCount, INT_MAX);
  EXPECT_EQ(stored("playCount"), INT_MAX);
}

TEST_F(Preferences, WithoutOneInTheSceneTheSingletonMakesItsOwnObject) {
  // The capture starts before the first lookup, since that is the one that writes the line.
  pp::LogCapture logs(engine.log());
  UserPref* prefs = UserPref::Instance(engine);
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->object().name(), "(singleton) UserPref");
  EXPECT_TRUE(prefs->object().keptAcrossLoads());
  EXPECT_EQ(
      logs.count(
          pp::LogLevel::Info,
          "[Singleton] An instance of UserPref is needed in the scene, so '(singleton) UserPref'"),
      1);
  EXPECT_EQ(UserPref::Instance(engine), prefs);  // no second search, no second line
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(Preferences, TheSingletonUsesTheOneInTheSceneAndComplainsAboutTwo) {
  pp::LogCapture logs(engine.log());
  pp::SceneObject& holder = scene().createObject("Prefs");
  UserPref& first = holder.addComponent<UserPref>();
  EXPECT_EQ(UserPref::Instance(engine), &first);
  EXPECT_EQ(logs.count(pp::LogLevel::Info, "[Singleton] Using instance already created: Prefs"), 1);
  // Forgets the instance already found; otherwise the next lookup would return it without
  // searching and never notice the second object.
  Singleton<UserPref>::resetStaticState();
  scene().createObject("Prefs2").addComponent<UserPref>();
  // Two instances are reported as an error, yet the lookup still gives the first.
  EXPECT_EQ(UserPref::Instance(engine), &first);
  EXPECT_EQ(logs.count(pp::LogLevel::Error, "there should never be more than 1 singleton"), 1);
}

TEST_F(Preferences, AfterTheInstanceIsDestroyedAtQuitInstanceGivesNoneWithAWarning) {
  UserPref* prefs = UserPref::Instance(engine);
  scene().destroy(prefs->object());
  step();
  // Captures only what the two lookups below write. Both must warn, so the warning is repeated on
  // each call and not given just once.
  pp::LogCapture logs(engine.log());
  EXPECT_EQ(UserPref::Instance(engine), nullptr);
  EXPECT_EQ(UserPref::Instance(engine), nullptr);
  EXPECT_EQ(logs.count(pp::LogLevel::Warning,
                       "[Singleton] Instance 'UserPref' already destroyed on application quit. "
                       "Won't create again - "
                       "returning null."),
            2);
}

}  // namespace
}  // namespace shelltest
