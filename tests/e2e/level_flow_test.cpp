// SPDX-License-Identifier: GPL-3.0-or-later
// The two halves of a level played through touches at pixels, on the test level (in place of
// level 1; its comments give the pixels of every slot, place and tappable thing).
#include <gtest/gtest.h>

#include "e2e_run.h"

namespace e2e {
namespace {

const std::string kLevel = std::string(PIECEPLAY_TEST_DATA) + "/levels/test_level.yaml";

// From start-up to the puzzle of level 1.
const std::string kToPuzzle =
    "wait 4\n"
    "tap-object ButtonPlay\n"
    "wait 0.5\n"
    "tap-object 1\n"
    "wait 1.5\n"
    "expect-state PuzzleState\n";

// Each piece from its slot to its place.
const std::string kSolve =
    "drag 68 108 784 360 0.6\n"
    "wait 0.5\n"
    "drag 168 108 1000 216 0.6\n"
    "wait 0.5\n"
    "drag 68 274 640 576 0.6\n";

class LevelFlow : public ::testing::TestWithParam<bool> {};

TEST_P(LevelFlow, EveryPieceLandsAndTheTapActionHalfFollowsBehindTheNextLevelTransition) {
  const bool easy = GetParam();
  auto dir = workFolder(easy ? "puzzle-easy" : "puzzle-plain");
  // Easy mode is on for a new player; a grown-up switches it off in the parents' area.
  const std::string switchOff =
      "wait 4\n"
      "hold-object ButtonParents 3.2\n"
      "tap-object ButtonMode\n"
      "back\n"
      "wait 0.3\n"
      "quit\n";
  const std::string data = "--data-dir " + (dir / "data").string();
  if (!easy) {
    ASSERT_EQ(play(dir, data, switchOff, "switch").exitCode, 0);
  }
  GameRun r = play(dir, data + " --level-file " + kLevel,
                   kToPuzzle + "screenshot " + (dir / "start.png").string() + "\n" +
                       "drag 68 108 500 250 0.4\n" +  // dropped far away: flies back
                       "wait 1\n" + kSolve + "wait 2.5\nexpect-state LogicState\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.lines({"\"clip\":\"sounds/back.recipe\""}).size(), 1u);
  EXPECT_EQ(r.lines({"\"clip\":\"sounds/take.recipe\""}).size(), 4u);
  EXPECT_EQ(r.lines({"\"clip\":\"sounds/put.recipe\""}).size(), 3u);
  auto finish = r.lines({"\"clip\":\"sounds/finish.recipe\""});
  auto logic = r.lines({"\"op\":\"begin\"", "\"name\":\"LogicState\""});
  ASSERT_EQ(finish.size(), 1u);
  ASSERT_EQ(logic.size(), 1u);
  // One second of the finished puzzle, then half of the 1.6 s transition.
  EXPECT_NEAR(GameRun::timeOf(logic[0]) - GameRun::timeOf(finish[0]), 1.8, 0.05);
  EXPECT_TRUE(std::filesystem::exists(dir / "start.png"));
}

INSTANTIATE_TEST_SUITE_P(EasyModeOnAndOff, LevelFlow, ::testing::Bool());

TEST(TapActionFlow, TheTestLevelIsWonAndTheNextPuzzleFollowsAfterTenSeconds) {
  auto dir = workFolder("tap-action");
  GameRun r = play(dir, "--data-dir " + (dir / "data").string() + " --level-file " + kLevel,
                   kToPuzzle + kSolve +
                       "wait 2.5\n"
                       "expect-state LogicState\n"
                       "tap-object Bell\n"  // stage 0: the chime's wait
                       "wait 4\n"
                       "tap-object Skin\n"  // stage 0 through the child collider
                       "wait 1.5\n"
                       "tap-object Hen\n"   // the flapper, any time
                       "tap-object Bird\n"  // stage 1: the last touch, then the win
                       "wait 1.5\n"
                       "screenshot " +
                       (dir / "won.png").string() +
                       "\n"
                       "wait 10\n"
                       "quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto win = r.lines({"\"clip\":\"sounds/win.recipe\""});
  ASSERT_EQ(win.size(), 1u);
  EXPECT_GE(r.lines({"\"clip\":\"sounds/boing.recipe\""}).size(),
            1u);  // the drum, through its skin
  auto next = r.lines({"\"op\":\"begin\"", "\"name\":\"PuzzleState\""});
  ASSERT_EQ(next.size(), 2u);
  // Ten seconds of the won level's state time, then half of the main transition.
  EXPECT_NEAR(GameRun::timeOf(next[1]) - GameRun::timeOf(win[0]), 10.6, 0.05);
}

}  // namespace
}  // namespace e2e
