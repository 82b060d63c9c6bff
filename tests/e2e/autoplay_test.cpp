// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic player plays every level through touches at pixels, as a child would.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#include "e2e_run.h"

namespace e2e {
namespace {

struct Case {
  const char* name;
  bool easyMode;
  const char* args;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Autoplay : public ::testing::TestWithParam<Case> {};

TEST_P(Autoplay, PlaysEveryLevelToItsWinAndComesBackToTheLevelSelection) {
  const Case& c = GetParam();
  auto dir = workFolder(std::string("autoplay-") + c.name);
  const std::string data = "--data-dir " + (dir / "data").string();
  if (!c.easyMode) {
    // A grown-up switches easy mode off in the parents' area first.
    ASSERT_EQ(
        play(dir, data,
             "wait 4\nhold-object ButtonParents 3.2\ntap-object ButtonMode\nback\nwait 0.3\nquit\n",
             "switch")
            .exitCode,
        0);
  }
  GameRun r = play(dir, data + " --autoplay " + c.args);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Every win says so in the trace, the finale's too (its cheer is its own).
  const auto wins = r.lines({"\"kind\":\"win\""});
  EXPECT_GE(wins.size(), 3u);
  EXPECT_EQ(r.lines({"\"op\":\"begin\"", "\"name\":\"LogicState\""}).size(), wins.size());
  auto back = r.lines({"\"op\":\"begin\"", "\"name\":\"ChooseLevelState\""});
  ASSERT_EQ(back.size(), 2u);  // at the start, and after the last level
  EXPECT_GT(GameRun::timeOf(back[1]), GameRun::timeOf(wins.back()));
  // Every advert shown was closed again.
  EXPECT_EQ(r.lines({"\"op\":\"shown\""}).size(), r.lines({"\"op\":\"closed\""}).size());
  // Every touch fell inside the screen, as a finger's must.
  static const std::regex kTouch(R"("x":([-0-9.]+),"y":([-0-9.]+),"screen":\[([0-9]+),([0-9]+)\])");
  const auto touches = r.lines({"\"kind\":\"touch\""});
  EXPECT_GT(touches.size(), 100u);
  for (const std::string& t : touches) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(t, m, kTouch)) << t;
    const double x = std::stod(m[1]), y = std::stod(m[2]);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < std::stod(m[3]) && y < std::stod(m[4])) << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, Autoplay,
                         ::testing::Values(Case{"easy", true, ""}, Case{"plain", false, ""},
                                           Case{"free", true, "--edition free --always-ads"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tablets and phones: every shape from 4:3 to 21:9 plays through, with easy mode on and off.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, Autoplay,
                         ::testing::Values(Case{"tablet_4_3_easy", true, "--size 1024x768"},
                                           Case{"tablet_4_3_plain", false, "--size 1024x768"},
                                           Case{"tablet_16_10_easy", true, "--size 1152x720"},
                                           Case{"tablet_16_10_plain", false, "--size 1152x720"},
                                           Case{"phone_20_9_easy", true, "--size 2400x1080"},
                                           Case{"phone_20_9_plain", false, "--size 2400x1080"},
                                           Case{"phone_21_9_easy", true, "--size 2560x1080"},
                                           Case{"phone_21_9_plain", false, "--size 2560x1080"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The levels the game ships: the numbers of assets/levels/level*.yaml, read when the tests run.
std::vector<int> levelsOnDisk() {
  std::vector<int> levels;
  const auto folder =
      std::filesystem::path(PIECEPLAY_TEST_DATA).parent_path().parent_path() / "assets" / "levels";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    const std::string digits =
        file.size() > 10 ? file.substr(5, file.size() - 10) : std::string();  // level*.yaml
    if (file.rfind("level", 0) != 0 || !file.ends_with(".yaml") || digits.empty() ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    levels.push_back(std::stoi(digits));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

TEST(AutoplayLevels, TheAssetsFolderHoldsLevelsToPlay) {
  EXPECT_FALSE(levelsOnDisk().empty());
}

TEST(AutoplayLevels, ALevelWithoutACardEndsTheRunNamingIt) {
  auto dir = workFolder("autoplay-level-none");
  GameRun r = play(dir, "--data-dir " + (dir / "data").string() + " --autoplay-level 999");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("autoplay: level selection: no card 999 to tap"), std::string::npos)
      << r.output;
}

// A thing no finger can reach fails the run, naming where it is: a level painted for one screen
// shape and played on another must not pass because the player touched off the screen.
TEST(AutoplayLevels, ATargetOutsideTheScreenFailsTheRunNamingLevelHalfAndObject) {
  struct Moved {
    const char* what;
    const char* from;
    const char* to;
    const char* message;
  };
  const Moved cases[] = {
      {"piece", "position: [5, 2]", "position: [12, 2]",
       "autoplay: level 1, puzzle half: the place of piece 'PieceB' is outside the 1280x720 "
       "screen"},
      {"thing", "position: [4, -2]", "position: [4, -7]",
       "autoplay: level 1, tap-action half: 'Bird' is outside the 1280x720 screen"},
  };
  for (const Moved& c : cases) {
    auto dir = workFolder(std::string("autoplay-off-screen-") + c.what);
    std::ifstream in(std::string(PIECEPLAY_TEST_DATA) + "/levels/test_level.yaml");
    std::stringstream text;
    text << in.rdbuf();
    std::string level = text.str();
    const auto at = level.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    level.replace(at, std::string(c.from).size(), c.to);
    const auto file = dir / "level.yaml";
    std::ofstream(file) << level;
    GameRun r = play(dir, "--data-dir " + (dir / "data").string() + " --level-file " +
                              file.string() + " --autoplay-level 1");
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << "\n" << r.output;
  }
}

// The contact sheet's pictures: each moment of the level once, in the order a child meets them,
// the fly-back played on purpose among them.
TEST(AutoplayLevels, ShotsPictureEveryMomentOfTheLevelInOrder) {
  auto dir = workFolder("autoplay-shots");
  GameRun r = play(dir, "--data-dir " + (dir / "data").string() + " --size 1024x768 " +
                            "--autoplay-level 1 --shots " + (dir / "shots").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir / "shots"))
    files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{
                       "l1_01_puzzle_start.png", "l1_02_puzzle_flyback.png", "l1_03_puzzle_mid.png",
                       "l1_04_puzzle_done.png", "l1_05_tap_start.png", "l1_06_stage0.png",
                       "l1_07_stage1.png", "l1_08_stage2.png", "l1_09_won.png"}));
  // The fly-back was one: the piece went home with its sound before any landed.
  const auto back = r.lines({"\"clip\":\"sounds/back.recipe\""});
  const auto put = r.lines({"\"clip\":\"sounds/put.recipe\""});
  ASSERT_EQ(back.size(), 1u);
  ASSERT_FALSE(put.empty());
  EXPECT_LT(GameRun::timeOf(back[0]), GameRun::timeOf(put[0]));
}

// Every level's contact sheet shows a piece flying back, on a tablet, a laptop and a long phone:
// a drop on a wrong place that the finger reaches without passing near the piece's own place
// (easy mode's magnet is on, and would snap it in on the way).
class AutoplayFlyBack : public ::testing::TestWithParam<std::tuple<int, const char*>> {};

TEST_P(AutoplayFlyBack, EveryLevelPicturesAPieceGoingBack) {
  const auto [k, size] = GetParam();
  auto dir = workFolder("autoplay-flyback-" + std::to_string(k) + "-" + size);
  GameRun r =
      play(dir, "--data-dir " + (dir / "data").string() + " --size " + size + " --autoplay-level " +
                    std::to_string(k) + " --shots " + (dir / "shots").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "shots" /
                                      ("l" + std::to_string(k) + "_02_puzzle_flyback.png")));
  const auto back = r.lines({"\"clip\":\"sounds/back.recipe\""});
  const auto put = r.lines({"\"clip\":\"sounds/put.recipe\""});
  ASSERT_EQ(back.size(), 1u) << "one piece went back, and only the one dropped wrong on purpose";
  ASSERT_FALSE(put.empty());
  EXPECT_LT(GameRun::timeOf(back[0]), GameRun::timeOf(put[0]));
}

INSTANTIATE_TEST_SUITE_P(LevelsAndShapes, AutoplayFlyBack,
                         ::testing::Combine(::testing::ValuesIn(levelsOnDisk()),
                                            ::testing::Values("1024x768", "1280x720", "2400x1080")),
                         [](const auto& info) {
                           return "Level" + std::to_string(std::get<0>(info.param)) + "At" +
                                  std::string(std::get<1>(info.param));
                         });

// A level, and whether easy mode (the magnet) is on.
class AutoplayLevel : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(AutoplayLevel, PicksItsCardWinsItAndStopsOnceTheGameMovesOn) {
  const auto [k, easy] = GetParam();
  const std::vector<int> levels = levelsOnDisk();
  const bool hasNext = std::find(levels.begin(), levels.end(), k + 1) != levels.end();
  auto dir = workFolder("autoplay-level-" + std::to_string(k) + (easy ? "-easy" : "-plain"));
  std::filesystem::remove_all(dir / "data");
  const std::string data = "--data-dir " + (dir / "data").string();
  if (!easy) {
    // A grown-up switches easy mode off in the parents' area first.
    ASSERT_EQ(
        play(dir, data,
             "wait 4\nhold-object ButtonParents 3.2\ntap-object ButtonMode\nback\nwait 0.3\nquit\n",
             "switch")
            .exitCode,
        0);
  }
  GameRun r = play(dir, data + " --autoplay-level " + std::to_string(k));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("autoplay: level " + std::to_string(k) + " won"), std::string::npos)
      << r.output;
  // Card k and no other was picked, and that one level was won.
  EXPECT_EQ(r.lines({"\"kind\":\"event\"", "\"name\":\"Play level"}),
            r.lines({"\"name\":\"Play level" + std::to_string(k) + "\""}));
  EXPECT_EQ(r.lines({"\"name\":\"Play level" + std::to_string(k) + "\""}).size(), 1u);
  const auto wins = r.lines({"\"kind\":\"win\""});
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_NE(wins[0].find("\"level\":" + std::to_string(k) + ","), std::string::npos) << wins[0];
  // The run ends on the way on: the next level's puzzle, or the level selection after the last.
  const auto begins = r.lines({"\"op\":\"begin\""});
  ASSERT_FALSE(begins.empty());
  EXPECT_GT(GameRun::timeOf(begins.back()), GameRun::timeOf(wins[0]));
  EXPECT_NE(begins.back().find(hasNext ? "\"PuzzleState\"" : "\"ChooseLevelState\""),
            std::string::npos)
      << begins.back();
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayLevel,
                         ::testing::Combine(::testing::ValuesIn(levelsOnDisk()), ::testing::Bool()),
                         [](const auto& info) {
                           return "Level" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "Easy" : "Plain");
                         });

}  // namespace
}  // namespace e2e
