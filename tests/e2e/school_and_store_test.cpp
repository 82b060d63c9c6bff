// SPDX-License-Identifier: GPL-3.0-or-later
// A family's, a school's and a store's game: the store buttons only where there is a store, the
// more-games page only through the parents' gate, the kiosk's way out, and the settings files.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>

#include "e2e_run.h"

namespace e2e {
namespace {

// A school's settings on the machine running the tests (pieceplay/settings under /etc/xdg or
// ~/.config) must not change the runs: every run of this test binary reads the configuration
// folders of an empty folder of its own unless a test sets others.
void noSettingsFiles() {
  static const std::string none = (workFolder("no-settings") / "none").string();
  ::setenv("XDG_CONFIG_DIRS", none.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", none.c_str(), 1);
}
class NoSettingsFiles : public ::testing::Environment {
 public:
  void SetUp() override { noSettingsFiles(); }
};
const auto* const kNoSettingsFiles = ::testing::AddGlobalTestEnvironment(new NoSettingsFiles);

const std::string kToMenu = "wait 4.5\nexpect-state MenuState\n";
const std::string kToParents = kToMenu + "hold-object ButtonParents 3.2\nwait 0.4\n";
const std::string kMoreGames = "market://details?id=org.pieceplay.moregames";
const std::string kRate = "market://details?id=org.pieceplay.game";

// The more-games button stands from the third launch on: two launches first, on the same data.
std::string thirdLaunch(const std::filesystem::path& dir, const std::string& store) {
  const std::string data = "--data-dir " + (dir / "data").string();
  for (const char* tag : {"first", "second"}) {
    GameRun r = play(dir, data + " --frames 2 " + store, {}, tag);
    EXPECT_EQ(r.exitCode, 0) << r.output;
  }
  return data;
}

TEST(StoreButtons, WithNoStoreNeitherStoreButtonIsThereAndWithOneEachOpensItsPage) {
  const struct {
    const char* store;
    const char* script;
    const char* button;
    std::string page;
  } cases[] = {
      {"--store none", "", "ButtonMoreGames", ""},
      {"--store none", "hold-object ButtonParents 3.2\nwait 0.4\nexpect-state ParentsState\n",
       "ButtonRate", ""},
      {"--store google-play", "", "ButtonMoreGames", kMoreGames},
      {"--store google-play", "hold-object ButtonParents 3.2\nwait 0.4\n", "ButtonRate", kRate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.store) + " " + c.button);
    auto dir = workFolder("store-buttons");
    const std::string data = thirdLaunch(dir, c.store);
    // A button that is there is held long enough for either kind (a tap's click, a hold's gate).
    GameRun r = play(dir, data + " " + c.store,
                     kToMenu + c.script + "hold-object " + c.button + " 3.2\nwait 0.5\nquit\n");
    if (c.page.empty()) {
      EXPECT_EQ(r.exitCode, 3) << r.output;
      EXPECT_NE(r.output.find(std::string("no active object '") + c.button + "'"),
                std::string::npos)
          << r.output;
      EXPECT_TRUE(r.lines({"\"kind\":\"url\""}).empty());
    } else {
      EXPECT_EQ(r.exitCode, 0) << r.output;
      auto opened = r.lines({"\"kind\":\"url\""});
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_NE(opened[0].find(c.page), std::string::npos) << opened[0];
    }
  }
}

TEST(StoreButtons, AStoreTheGameDoesNotKnowIsAUsageError) {
  auto dir = workFolder("store-unknown");
  GameRun r = play(dir, "--store nowhere --frames 1 --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("--store: 'nowhere' is not a store the game knows"), std::string::npos)
      << r.output;
}

// The game's content with the edition's gate settings written into its controller.
std::string gatedContent(const std::filesystem::path& dir, const std::string& gate,
                         const std::string& behindParents) {
  std::ifstream in(std::string(PIECEPLAY_ASSETS) + "/scenes/game.yaml");
  std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string edition = "parentsGate: hold, storeLinksBehindParents: true";
  const std::size_t at = scene.find(edition);
  EXPECT_NE(at, std::string::npos) << "the scene's controller no longer reads '" << edition << "'";
  if (at != std::string::npos)
    scene.replace(at, edition.size(),
                  "parentsGate: " + gate + ", storeLinksBehindParents: " + behindParents);
  mirrorContent(dir / "content", "scenes/game.yaml", scene);
  return "--assets " + (dir / "content").string();
}

// The question's right button, as the trace names it.
std::string rightButton(const GameRun& r) {
  auto asked = r.lines({"\"kind\":\"question\""});
  if (asked.size() != 1) return {};
  const std::size_t at = asked[0].find("\"right\":\"");
  return asked[0].substr(at + 9, asked[0].find('"', at + 9) - at - 9);
}

// With the question, the same run (the same seed) is played twice: once touching Answer1, and
// once the other way round, so that one run answers right and one wrong.
struct Answers {
  GameRun right, wrong;
};
Answers answerBothWays(const std::filesystem::path& dir, const std::string& args,
                       const std::string& toGate, const std::string& after) {
  auto script = [&](const std::string& button) {
    return toGate + "wait 0.4\nexpect-state ParentsQuestionState\ntap-object " + button +
           "\nwait 0.4\n" + after;
  };
  GameRun first = play(dir, args, script("Answer1"), "first");
  const std::string right = rightButton(first);
  EXPECT_FALSE(right.empty()) << "the question was not asked";
  GameRun second = play(dir, args, script(right == "Answer1" ? "Answer2" : right), "second");
  EXPECT_EQ(rightButton(second), right) << "the same seed asked another question";
  if (right == "Answer1") return {first, second};
  return {second, first};
}

TEST(ParentsGate, TheMoreGamesPageOpensOnlyThroughTheParentsGate) {
  auto dir = workFolder("gate-hold");
  const std::string data = thirdLaunch(dir, "--store google-play");
  const std::string store = data + " --store google-play";
  // The hold alone: cut short it opens nothing, held through it opens the page.
  GameRun shortHold = play(dir, store, kToMenu + "hold-object ButtonMoreGames 2.8\nwait 1\nquit\n");
  ASSERT_EQ(shortHold.exitCode, 0) << shortHold.output;
  EXPECT_TRUE(shortHold.lines({"\"kind\":\"url\""}).empty());
  GameRun held = play(dir, store, kToMenu + "hold-object ButtonMoreGames 3.2\nwait 1\nquit\n");
  ASSERT_EQ(held.exitCode, 0) << held.output;
  EXPECT_EQ(held.lines({"\"kind\":\"url\"", kMoreGames}).size(), 1u);

  // With the question, only the right answer opens it; a wrong one leads back to the menu.
  const std::string asking = store + " --seed 11 " + gatedContent(dir, "hold-and-question", "true");
  Answers a = answerBothWays(dir, asking, kToMenu + "hold-object ButtonMoreGames 3.2\n",
                             "expect-state MenuState\nquit\n");
  ASSERT_EQ(a.right.exitCode, 0) << a.right.output;
  ASSERT_EQ(a.wrong.exitCode, 0) << a.wrong.output;
  EXPECT_EQ(a.right.lines({"\"kind\":\"url\"", kMoreGames}).size(), 1u);
  EXPECT_TRUE(a.wrong.lines({"\"kind\":\"url\""}).empty());

  // An edition whose store links are not behind the parents opens the page after the hold,
  // whatever its gate to the parents' area.
  const std::string open = store + " " + gatedContent(dir, "hold-and-question", "false");
  GameRun direct = play(dir, open, kToMenu + "hold-object ButtonMoreGames 3.2\nwait 1\nquit\n");
  ASSERT_EQ(direct.exitCode, 0) << direct.output;
  EXPECT_EQ(direct.lines({"\"kind\":\"url\"", kMoreGames}).size(), 1u);
  EXPECT_TRUE(direct.lines({"\"kind\":\"question\""}).empty());
}

TEST(ParentsGate, WithTheQuestionTheParentsAreaOpensOnlyAfterTheRightAnswer) {
  auto dir = workFolder("gate-question");
  const std::string args = "--seed 5 --data-dir " + (dir / "data").string() + " " +
                           gatedContent(dir, "hold-and-question", "true");
  Answers a = answerBothWays(dir, args, kToMenu + "hold-object ButtonParents 3.2\n", "quit\n");
  ASSERT_EQ(a.right.exitCode, 0) << a.right.output;
  ASSERT_EQ(a.wrong.exitCode, 0) << a.wrong.output;
  const std::initializer_list<std::string> parents = {"\"op\":\"begin\"", "ParentsState\""};
  EXPECT_EQ(a.right.lines(parents).size(), 1u);
  EXPECT_TRUE(a.wrong.lines(parents).empty());
  // The wrong answer is quiet: the menu comes back, and nothing else is heard.
  EXPECT_EQ(a.wrong.lines({"\"op\":\"continued\"", "MenuState"}).size(), 1u);
}

TEST(Kiosk, HasNoXAndLeavesFromTheParentsArea) {
  const struct {
    const char* args;
    const char* touch;
    int exitCode;  // 3: the touch found no such button, or the game played on past it
    const char* missing;
  } cases[] = {
      {"--kiosk", "tap-object ButtonQuit\n", 3, "ButtonQuit"},
      {"--kiosk", "hold-object ButtonParents 3.2\nwait 0.4\ntap-object ButtonLeave\n", 0, nullptr},
      {"", "hold-object ButtonParents 3.2\nwait 0.4\ntap-object ButtonLeave\n", 3, "ButtonLeave"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.args) + " " + c.touch);
    auto dir = workFolder("kiosk");
    GameRun r = play(dir, std::string(c.args) + " --data-dir " + (dir / "data").string(),
                     kToMenu + c.touch + "wait 0.5\nexpect-state Left\n");
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    if (c.missing) {
      EXPECT_NE(r.output.find(std::string("no active object '") + c.missing + "'"),
                std::string::npos)
          << r.output;
    }
  }
}

// Width and height of a PNG file, from its header.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  auto at = [&](int i) { return (h[i] << 24) | (h[i + 1] << 16) | (h[i + 2] << 8) | h[i + 3]; };
  return {at(16), at(20)};
}

// A run with the configuration folders set for it alone.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = workFolder("settings");
    for (const char* d : {"school", "vendor", "home"})
      std::filesystem::create_directories(dir / d / "pieceplay");
    ::setenv("XDG_CONFIG_DIRS",
             ((dir / "school").string() + ":" + (dir / "vendor").string()).c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "home").string().c_str(), 1);
  }
  void TearDown() override { noSettingsFiles(); }
  void write(const char* folder, const std::string& text) {
    std::ofstream(dir / folder / "pieceplay" / "settings") << text;
  }
  std::filesystem::path dir;
};

TEST_F(SettingsFiles, AreReadInOrderTheCommandLineWinsAndABadLineIsWarnedAndSkipped) {
  write("vendor", "size = 640x480\nlang = xx\n");
  write("school", "# the school's own\nsize = 800x600\nfrobnicate = 3\nautoplay\nkiosk  # no X\n");
  write("home", "size=1024x768\n");
  const std::string data = "--data-dir " + (dir / "data").string();
  const std::string shot = "screenshot " + (dir / "shot.png").string() + "\n";
  // The kiosk of the school's file, after its bad lines: the X is gone.
  GameRun r = play(dir, data, kToMenu + shot + "tap-object ButtonQuit\n");
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("no active object 'ButtonQuit'"), std::string::npos) << r.output;
  // The user's folder wins over both, the first of the list over the second.
  EXPECT_EQ(pngSize(dir / "shot.png"), std::make_pair(1024, 768));
  const std::string school = (dir / "school" / "pieceplay" / "settings").string();
  EXPECT_NE(r.output.find(school + ":3: 'frobnicate' is not a setting"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(school + ":4: 'autoplay' is for the command line only"),
            std::string::npos)
      << r.output;
  // A file's key no other file gives counts too.
  EXPECT_NE(r.output.find("no texts in 'xx' yet"), std::string::npos) << r.output;

  // Without the user's file the first folder listed wins; the command line wins over all, and
  // a later file turns an earlier one's switch off.
  write("home", "kiosk = false\n");
  GameRun again = play(dir, data + " --size 900x700",
                       kToMenu + shot + "tap-object ButtonQuit\nwait 0.2\nquit\n", "again");
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(pngSize(dir / "shot.png"), std::make_pair(900, 700));
  write("home", "");
  GameRun first = play(dir, data, shot + "quit\n", "first");
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(pngSize(dir / "shot.png"), std::make_pair(800, 600));
}

}  // namespace
}  // namespace e2e
