// SPDX-License-Identifier: GPL-3.0-or-later
// The last level's win is the end of the journey, and every win keeps its level's sticker.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "e2e_run.h"

namespace e2e {
namespace {

struct Guest {
  std::string name;
  double x, y;
};

// The guests a "win" line of the trace names, with where each stands.
std::vector<Guest> guestsOf(const std::string& win) {
  static const std::regex kGuest(R"re(\{"name":"([^"]+)","x":([-0-9.]+),"y":([-0-9.]+)\})re");
  std::vector<Guest> out;
  for (std::sregex_iterator it(win.begin(), win.end(), kGuest), end; it != end; ++it)
    out.push_back({(*it)[1], std::stod((*it)[2]), std::stod((*it)[3])});
  return out;
}

// The automatic player wins one level on data of its own; gives the run's one "win" line (the
// level, its cheer and its guests).
std::string winLevel(int level, GameRun& r) {
  auto dir = workFolder("finale-level" + std::to_string(level));
  r = play(dir,
           "--data-dir " + (dir / "data").string() + " --autoplay-level " + std::to_string(level));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const auto wins = r.lines({"\"kind\":\"win\""});
  EXPECT_EQ(wins.size(), 1u) << r.output;
  return wins.empty() ? "" : wins[0];
}

TEST(Finale, TheLastLevelsWinBringsFriendsFromEarlierLevelsAndLevelTensHasNone) {
  GameRun ten;
  const std::string tenWin = winLevel(10, ten);
  EXPECT_NE(tenWin.find("\"finale\":false,\"cheer\":\"sounds/win.recipe\",\"guests\":[]"),
            std::string::npos)
      << tenWin;
  EXPECT_TRUE(ten.lines({"\"clip\":\"music/level11_party.recipe\""}).empty());

  GameRun last;
  const std::string win = winLevel(11, last);
  ASSERT_NE(win.find("\"finale\":true,\"cheer\":\"sounds/level11_cheer.recipe\""),
            std::string::npos)
      << win;
  EXPECT_TRUE(last.lines({"\"clip\":\"sounds/win.recipe\""}).empty());
  const std::vector<Guest> guests = guestsOf(win);
  std::set<std::string> names;
  for (const Guest& g : guests) names.insert(g.name);
  for (const char* friendOfTheJourney : {"Cow", "Fish", "Penguin", "Astronaut", "Dinosaur"})
    EXPECT_TRUE(names.count(friendOfTheJourney)) << friendOfTheJourney << " in " << win;
  // Each stands at a place of its own inside the box every screen shows.
  for (std::size_t i = 0; i < guests.size(); ++i) {
    const Guest& g = guests[i];
    EXPECT_LT(std::fabs(g.x), 8.89) << g.name;
    EXPECT_LT(std::fabs(g.y), 5.0) << g.name;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_GE(std::hypot(g.x - guests[j].x, g.y - guests[j].y), 1.5)
          << g.name << " on " << guests[j].name;
  }
  // Its own tune follows its own cheer, and the party lasts longer than a level's win.
  const auto tune = last.lines({"\"clip\":\"music/level11_party.recipe\""});
  ASSERT_EQ(tune.size(), 1u);
  const double won = GameRun::timeOf(win);
  EXPECT_GT(GameRun::timeOf(tune[0]) - won, 2.5);
  EXPECT_LT(GameRun::timeOf(tune[0]) - won, 4.0);
  const auto back = last.lines({"\"op\":\"begin\"", "\"name\":\"ChooseLevelState\""});
  ASSERT_FALSE(back.empty());
  EXPECT_GT(GameRun::timeOf(back.back()) - won, 15.0);
}

const std::string kToStickers =
    "wait 4.5\nexpect-state MenuState\ntap-object ButtonPlay\nwait 1.5\n"
    "expect-state ChooseLevelState\ndrag 640 600 640 200 0.4\nwait 1.5\n"
    "tap-object Stickers\nwait 1\nexpect-state ChooseLevelState\nquit\n";

TEST(Stickers, TheCardFillsAsLevelsAreWonInAnyOrderAndKeepsThemAcrossRestarts) {
  auto dir = workFolder("stickers");
  const std::string data = "--data-dir " + (dir / "data").string();
  const GameRun first = play(dir, data + " --autoplay-level 2", {}, "first");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  auto shown = first.lines({"\"kind\":\"stickers\""});
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown[0].find("\"won\":[],\"complete\":false"), std::string::npos) << shown[0];
  EXPECT_FALSE(first.lines({"\"key\":\"levelsWon\",\"value\":2}"}).empty());

  // A new launch reads level 2's sticker back, and level 5's joins it.
  const GameRun second = play(dir, data + " --autoplay-level 5", {}, "second");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  shown = second.lines({"\"kind\":\"stickers\""});
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown[0].find("\"won\":[2],\"complete\":false"), std::string::npos) << shown[0];
  EXPECT_FALSE(second.lines({"\"key\":\"levelsWon\",\"value\":18}"}).empty());

  // Before every level is won, a touch on the card only answers: it starts no level.
  const GameRun third = play(dir, data, kToStickers, "third");
  ASSERT_EQ(third.exitCode, 0) << third.output;
  shown = third.lines({"\"kind\":\"stickers\""});
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown[0].find("\"won\":[2,5],\"complete\":false"), std::string::npos) << shown[0];
  EXPECT_EQ(third.lines({"\"clip\":\"sounds/stickers_soon.recipe\""}).size(), 1u);
  EXPECT_TRUE(third.lines({"\"clip\":\"sounds/stickers_page.recipe\""}).empty());
  EXPECT_TRUE(third.lines({"\"name\":\"Play level"}).empty());
}

TEST(Stickers, EveryLevelWonFillsThePageAndATouchMakesItDance) {
  auto dir = workFolder("stickers-full");
  const std::string data = "--data-dir " + (dir / "data").string();
  const GameRun journey = play(dir, data + " --autoplay", {}, "journey");
  ASSERT_EQ(journey.exitCode, 0) << journey.output;
  const auto shown = journey.lines({"\"kind\":\"stickers\""});
  ASSERT_GE(shown.size(), 2u);
  EXPECT_NE(shown.back().find("\"won\":[1,2,3,4,5,6,7,8,9,10,11],\"complete\":true"),
            std::string::npos)
      << shown.back();

  const GameRun page = play(dir, data, kToStickers, "page");
  ASSERT_EQ(page.exitCode, 0) << page.output;
  EXPECT_EQ(page.lines({"\"clip\":\"sounds/stickers_page.recipe\""}).size(), 1u);
  EXPECT_TRUE(page.lines({"\"name\":\"Play level"}).empty());
}

}  // namespace
}  // namespace e2e
