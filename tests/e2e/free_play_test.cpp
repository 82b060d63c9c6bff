// SPDX-License-Identifier: GPL-3.0-or-later
// A small child let loose on every level, on the squarest and the widest screens: every touch
// that lands on a tappable thing or a piece is answered by a sound in the frame it lands, and
// every level is won, both halves together, within a minute and a half.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "e2e_run.h"

namespace {

// A level a free-playing child still wins in this long (game clock): the last puzzles are meant
// to take a five-year-old longer than the first take a two-year-old, about a minute of puzzle
// against twenty seconds, and the tap-action half about a minute more.
constexpr double kWinWithin = 130;

struct Case {
  int level;
  const char* size;
};

// Names the case in test listings as words, not as its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << "level " << c.level << " at " << c.size;
}

std::vector<Case> cases() {
  std::vector<int> levels;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(PIECEPLAY_ASSETS) + "/levels")) {
    std::smatch m;
    const std::string name = e.path().filename().string();
    if (std::regex_match(name, m, std::regex(R"(level(\d+)\.yaml)")))
      levels.push_back(std::stoi(m[1]));
  }
  std::sort(levels.begin(), levels.end());
  std::vector<Case> out;
  for (int l : levels)
    for (const char* size : {"1024x768", "2400x1080"}) out.push_back({l, size});
  return out;
}

std::string field(const std::string& line, const std::string& name) {
  std::smatch m;
  if (std::regex_search(line, m, std::regex("\"" + name + "\":(\"([^\"]*)\"|[^,}]*)")))
    return m[2].matched ? m[2].str() : m[1].str();
  return "";
}

// What a touch landed on, from the path the trace names: a thing of a tap-action half (the
// object right below "Interaction"), a balloon of the win screen, a piece in the puzzle's panel,
// or neither (empty).
std::string thingAt(const std::string& path) {
  if (path.rfind("Winscreen/Balloon", 0) == 0) return path;
  const std::string mark = "/Interaction/";
  if (auto at = path.find(mark); at != std::string::npos)
    return path.substr(0, path.find('/', at + mark.size()));
  const auto slash = path.rfind('/');
  if (path.compare(slash == std::string::npos ? 0 : slash + 1, 12, "ItemLocation") == 0)
    return path;
  return "";
}

class FreePlay : public ::testing::TestWithParam<Case> {};

TEST_P(FreePlay, EveryTouchOnAThingIsAnsweredAndTheLevelIsWon) {
  const Case c = GetParam();
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto dir = e2e::workFolder("free-play-" + std::to_string(c.level) + "-" + c.size + "-" +
                                     std::to_string(seed));
    const e2e::GameRun run = e2e::play(dir, "--data-dir " + dir.string() + " --seed 5 --size " +
                                                c.size + " --free-play " + std::to_string(seed) +
                                                " --free-play-levels " + std::to_string(c.level));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    double began = -1, won = -1;
    std::map<std::string, bool> soundInFrame;
    for (const std::string& l : run.trace)
      if (field(l, "kind") == "sound") soundInFrame[field(l, "frame")] = true;
    int things = 0, pieces = 0;
    for (const std::string& l : run.trace) {
      const std::string kind = field(l, "kind");
      if (kind == "state" && field(l, "op") == "begin" && field(l, "name") == "PuzzleState" &&
          began < 0)
        began = e2e::GameRun::timeOf(l);
      if (kind == "win" && won < 0) won = e2e::GameRun::timeOf(l);
      if (kind != "hit") continue;
      const std::string thing = thingAt(field(l, "object"));
      if (thing.empty()) continue;
      (thing.find("ItemLocation") == std::string::npos ? things : pieces) += 1;
      // Every touch, a quick second one on the same thing included, is heard in its frame.
      EXPECT_TRUE(soundInFrame[field(l, "frame")]) << "a silent touch: " << l;
    }
    EXPECT_GT(things, 20) << "free play hardly touched the tap-action half";
    EXPECT_GT(pieces, 5) << "free play hardly touched the pieces";
    ASSERT_GE(began, 0) << run.output;
    ASSERT_GE(won, 0) << run.output;
    EXPECT_LE(won - began, kWinWithin) << run.output;
    // The figures for whoever reads the log.
    std::printf("level %d at %s, seed %d: won in %.1f s; %d touches on things, %d on pieces\n",
                c.level, c.size, seed, won - began, things, pieces);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FreePlay, ::testing::ValuesIn(cases()), [](const auto& info) {
  return "Level" + std::to_string(info.param.level) + "At" +
         std::regex_replace(info.param.size, std::regex("x"), "By");
});

}  // namespace
