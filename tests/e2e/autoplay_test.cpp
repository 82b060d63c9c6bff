// The automatic player plays every level through touches at pixels, as a child would.
#include <gtest/gtest.h>

#include <algorithm>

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
  const auto wins = r.lines({"\"clip\":\"sounds/win.recipe\""});
  EXPECT_GE(wins.size(), 3u);
  EXPECT_EQ(r.lines({"\"op\":\"begin\"", "\"name\":\"LogicState\""}).size(), wins.size());
  auto back = r.lines({"\"op\":\"begin\"", "\"name\":\"ChooseLevelState\""});
  ASSERT_EQ(back.size(), 2u);  // at the start, and after the last level
  EXPECT_GT(GameRun::timeOf(back[1]), GameRun::timeOf(wins.back()));
  // Every advert shown was closed again.
  EXPECT_EQ(r.lines({"\"op\":\"shown\""}).size(), r.lines({"\"op\":\"closed\""}).size());
}

INSTANTIATE_TEST_SUITE_P(Editions, Autoplay,
                         ::testing::Values(Case{"easy", true, ""}, Case{"plain", false, ""},
                                           Case{"free", true, "--edition free --always-ads"}),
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

class AutoplayLevel : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayLevel, PicksItsCardWinsItAndStopsOnceTheGameMovesOn) {
  const int k = GetParam();
  const std::vector<int> levels = levelsOnDisk();
  const bool hasNext = std::find(levels.begin(), levels.end(), k + 1) != levels.end();
  auto dir = workFolder("autoplay-level-" + std::to_string(k));
  std::filesystem::remove_all(dir / "data");
  GameRun r =
      play(dir, "--data-dir " + (dir / "data").string() + " --autoplay-level " + std::to_string(k));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("autoplay: level " + std::to_string(k) + " won"), std::string::npos)
      << r.output;
  // Card k and no other was picked, and that one level was won.
  EXPECT_EQ(r.lines({"\"kind\":\"event\"", "\"name\":\"Play level"}),
            r.lines({"\"name\":\"Play level" + std::to_string(k) + "\""}));
  EXPECT_EQ(r.lines({"\"name\":\"Play level" + std::to_string(k) + "\""}).size(), 1u);
  const auto wins = r.lines({"\"clip\":\"sounds/win.recipe\""});
  ASSERT_EQ(wins.size(), 1u);
  // The run ends on the way on: the next level's puzzle, or the level selection after the last.
  const auto begins = r.lines({"\"op\":\"begin\""});
  ASSERT_FALSE(begins.empty());
  EXPECT_GT(GameRun::timeOf(begins.back()), GameRun::timeOf(wins[0]));
  EXPECT_NE(begins.back().find(hasNext ? "\"PuzzleState\"" : "\"ChooseLevelState\""),
            std::string::npos)
      << begins.back();
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayLevel, ::testing::ValuesIn(levelsOnDisk()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace e2e
