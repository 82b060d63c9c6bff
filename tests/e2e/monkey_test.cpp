// SPDX-License-Identifier: GPL-3.0-or-later
// The random-touch soak through the real binary: it reaches every screen, keeps the scene within
// its bound and the log free of errors, and leaves a game the automatic player can still win.
#include <gtest/gtest.h>

#include <cstdlib>

#include "e2e_run.h"

namespace e2e {
namespace {

// The line of the output that starts with `start`, or an empty string.
std::string lineStarting(const std::string& output, const std::string& start) {
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(start, 0) == 0) return line;
  }
  return {};
}

// The soak's summary line, or an empty string.
std::string summaryOf(const GameRun& r) {
  return lineStarting(r.output, "monkey: ");
}

// Events the summary counts for a screen; -1 when the screen is not listed.
long long eventsOn(const std::string& summary, const std::string& screen) {
  const auto list = summary.find("events per screen:");
  if (list == std::string::npos) return -1;
  const auto at = summary.find(" " + screen + " ", list);
  if (at == std::string::npos) return -1;
  return std::atoll(summary.c_str() + at + screen.size() + 2);
}

std::string tail(const std::string& s) {
  return s.size() > 4000 ? s.substr(s.size() - 4000) : s;
}

struct SoakCase {
  const char* name;
  long long events;
  const char* args;
  std::vector<std::string> screens;  // each must have had events
};
void PrintTo(const SoakCase& c, std::ostream* os) {
  *os << c.name;
}

class MonkeySoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(MonkeySoak, ReachesEveryScreenThenTheAutomaticPlayerWinsALevel) {
  const SoakCase& c = GetParam();
  auto dir = workFolder(std::string("monkey-") + c.name);
  std::filesystem::remove_all(dir / "data");
  GameRun r = play(dir, "--data-dir " + (dir / "data").string() + " --seed 7 --monkey " +
                            std::to_string(c.events) + " " + c.args);
  ASSERT_EQ(r.exitCode, 0) << tail(r.output);
  const std::string summary = summaryOf(r);
  ASSERT_FALSE(summary.empty()) << tail(r.output);
  EXPECT_NE(summary.find("monkey: " + std::to_string(c.events) + " events,"), std::string::npos)
      << summary;
  // The X is pressed like any button of the main menu wherever the soak plays there a while
  // (a soak that goes straight on to the levels may never touch it), and no press of it ended
  // the soak before its last event.
  const auto presses = summary.find(" presses of the X");
  ASSERT_NE(presses, std::string::npos) << summary;
  if (eventsOn(summary, "MenuState") >= 100) {
    EXPECT_GT(std::atoll(summary.c_str() + summary.rfind(' ', presses - 1) + 1), 0) << summary;
  }
  for (const std::string& screen : c.screens)
    EXPECT_GT(eventsOn(summary, screen), 0) << screen << " was never played on: " << summary;

  // The automatic player's win after the soak shows in the trace too, and nothing logged an
  // error on the way.
  const std::string won = lineStarting(r.output, "autoplay: level ");
  EXPECT_NE(won.find(" won"), std::string::npos) << tail(r.output);
  const auto wins = r.lines({"\"kind\":\"win\""});
  ASSERT_FALSE(wins.empty());
  EXPECT_TRUE(r.lines({"\"kind\":\"log\"", "\"level\":\"error\""}).empty());
  // Every advert shown was closed again, by the soak's finger or the player's.
  EXPECT_EQ(r.lines({"\"op\":\"shown\""}).size(), r.lines({"\"op\":\"closed\""}).size());
}

INSTANTIATE_TEST_SUITE_P(Editions, MonkeySoak,
                         ::testing::Values(SoakCase{"full",
                                                    20000,
                                                    "",
                                                    {"MenuState", "ChooseLevelState",
                                                     "ParentsState", "PuzzleState", "LogicState"}},
                                           SoakCase{"free",
                                                    5000,
                                                    "--edition free --always-ads",
                                                    {"Advert", "MenuState", "ChooseLevelState",
                                                     "PuzzleState", "LogicState"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonkeyRepeat, TheSameSeedRepeatsTheSoakExactly) {
  auto dir = workFolder("monkey-repeat");
  std::vector<GameRun> runs;
  for (const char* tag : {"a", "b"}) {
    std::filesystem::remove_all(dir / tag);
    runs.push_back(
        play(dir, "--data-dir " + (dir / tag).string() + " --seed 11 --monkey 2000", {}, tag));
    ASSERT_EQ(runs.back().exitCode, 0) << tail(runs.back().output);
  }
  EXPECT_FALSE(summaryOf(runs[0]).empty());
  EXPECT_EQ(summaryOf(runs[0]), summaryOf(runs[1]));
  EXPECT_GT(runs[0].trace.size(), 100u);
  EXPECT_EQ(runs[0].trace, runs[1].trace);
}

}  // namespace
}  // namespace e2e
