// The automatic player plays every level through touches at pixels, as a child would.
#include <gtest/gtest.h>

#include "e2e_run.h"

namespace e2e {
namespace {

struct Case {
  const char* name;
  bool easyMode;
  const char* args;
};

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

}  // namespace
}  // namespace e2e
