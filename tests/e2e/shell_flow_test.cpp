// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's flow as a child and a parent meet it, through the real binary and the game's scene.
#include <gtest/gtest.h>

#include "e2e_run.h"

namespace e2e {
namespace {

// The first two runs share a data folder, so the stored launch count goes from 1 to 2 and First
// Play is logged in the first alone. The full edition gets a folder neither of them used: its
// count is 1, a first launch too, yet it logs no First Play.
TEST(ShellFlow, StartUpShowsTheLogoThenTheMenuAndCountsTheLaunch) {
  auto dir = workFolder("startup");
  GameRun first = play(dir, "--edition free --seconds 5 --data-dir " + (dir / "data").string());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  auto logo = first.lines({"\"kind\":\"state\"", "\"op\":\"begin\"", "\"name\":\"LogoState\""});
  auto menu = first.lines({"\"kind\":\"state\"", "\"op\":\"begin\"", "\"name\":\"MenuState\""});
  // Both sizes are asserted, not just expected, because logo[0] and menu[0] below would read past
  // the end of an empty list.
  ASSERT_EQ(logo.size(), 1u);
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_DOUBLE_EQ(GameRun::timeOf(logo[0]), 0);
  // Three seconds of the logo's state time, then half of the fade.
  EXPECT_NEAR(GameRun::timeOf(menu[0]), 3.5, 0.05);
  EXPECT_EQ(first.lines({"\"name\":\"Start game\"", "\"data\":{\"count\":1}"}).size(), 1u);
  EXPECT_EQ(first.lines({"\"name\":\"First Play\""}).size(), 1u);
  GameRun second =
      play(dir, "--edition free --seconds 1 --data-dir " + (dir / "data").string(), {}, "second");
  EXPECT_EQ(second.lines({"\"name\":\"Start game\"", "\"data\":{\"count\":2}"}).size(), 1u);
  EXPECT_TRUE(second.lines({"\"name\":\"First Play\""}).empty());
  GameRun full =
      play(dir, "--edition full --seconds 1 --data-dir " + (dir / "fresh").string(), {}, "full");
  EXPECT_EQ(full.lines({"\"name\":\"Start game\"", "\"data\":{\"count\":1}"}).size(), 1u);
  EXPECT_TRUE(full.lines({"\"name\":\"First Play\""}).empty());
}

// The measurements' way into a level: the state a child's card would begin, and that level.
TEST(ShellFlow, StartLevelBeginsThatLevelPastTheMenusInTheHalfAsked) {
  // No script drives these runs; the options alone pick the level. The second case adds
  // --skip-puzzle and expects LogicState in place of PuzzleState. A null levelSound leaves out the
  // sound check.
  const struct {
    const char* args;
    const char* state;
    const char* levelSound;  // a sound only that level plays in the run's two seconds, or none
  } cases[] = {
      {"--start-level 3", "PuzzleState", nullptr},
      {"--skip-puzzle --start-level 5", "LogicState", "sounds/level5_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto dir = workFolder(std::string("start-level-") + c.state);
    GameRun run =
        play(dir, std::string(c.args) + " --seconds 2 --data-dir " + (dir / "data").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string state = std::string("\"name\":\"") + c.state + "\"";
    auto begun = run.lines({"\"kind\":\"state\"", "\"op\":\"begin\""});
    ASSERT_EQ(begun.size(), 2u);  // the logo, then the level at once
    EXPECT_NE(begun[1].find(state), std::string::npos) << begun[1];
    EXPECT_TRUE(run.lines({"\"name\":\"MenuState\""}).empty());
    if (c.levelSound) {
      EXPECT_FALSE(run.lines({"\"kind\":\"sound\"", c.levelSound}).empty());
    }
  }
}

// Four seconds of waiting pass the menu's start at about 3.5. After the tap on level 1 the switch
// is due at 0.6 seconds, so ChooseLevelState still holds at 0.3 and PuzzleState has begun by 1.3.
TEST(ShellFlow, ChoosingALevelStartsItsPuzzleBehindTheMainTransitionAndFadesTheMusic) {
  auto dir = workFolder("choose");
  GameRun r = play(dir, "--data-dir " + (dir / "data").string(),
                   "wait 4\n"
                   "expect-state MenuState\n"
                   "tap-object ButtonPlay\n"
                   "wait 0.5\n"
                   "expect-state ChooseLevelState\n"
                   "tap-object 1\n"
                   "wait 0.3\n"
                   "expect-state ChooseLevelState\n"  // the first half of the transition
                   "wait 1\n"
                   "expect-state PuzzleState\n"
                   "quit\n");
  // A failed expect-state ends the run with exit code 3, so this one check covers every
  // expectation in the script, and the printed output names the line that failed.
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto event = r.lines({"\"kind\":\"event\"", "\"name\":\"Play level1\""});
  auto puzzle = r.lines({"\"op\":\"begin\"", "\"name\":\"PuzzleState\""});
  ASSERT_EQ(event.size(), 1u);
  ASSERT_EQ(puzzle.size(), 1u);
  // The main transition switches half its time after the tap.
  EXPECT_NEAR(GameRun::timeOf(puzzle[0]) - GameRun::timeOf(event[0]), 0.6, 0.05);
}

// The holds of 2.9 and 3.2 seconds enclose the time the button needs. The short one must stay in
// the menu, so the easyMode value of 0 that the later runs look for comes from the single tap on
// ButtonMode. All three runs share one data folder.
TEST(ShellFlow, HoldingTheParentsButtonOpensTheAreaWhereEasyModeFlipsAndStays) {
  auto dir = workFolder("parents");
  const std::string data = "--data-dir " + (dir / "data").string();
  GameRun shortHold = play(dir, data,
                           "wait 4\n"
                           "hold-object ButtonParents 2.9\n"
                           "wait 0.5\n"
                           "expect-state MenuState\n"
                           "quit\n",
                           "short");
  ASSERT_EQ(shortHold.exitCode, 0) << shortHold.output;
  GameRun r = play(dir, data,
                   "wait 4\n"
                   "hold-object ButtonParents 3.2\n"
                   "expect-state ParentsState\n"
                   "tap-object ButtonMode\n"
                   "wait 0.2\n"
                   "back\n"
                   "wait 0.2\n"
                   "expect-state MenuState\n"
                   "quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto opened = r.lines({"\"op\":\"begin\"", "\"name\":\"ParentsState\""});
  EXPECT_EQ(r.lines({"\"op\":\"popped\"", "\"name\":\"MenuState\""}).size(), 1u);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(r.lines({"\"kind\":\"pref\"", "\"key\":\"easyMode\"", "\"value\":0"}).size(), 1u);
  // The menu is continued here, not begun again, unlike the return from the level selection, which
  // begins a second MenuState.
  EXPECT_EQ(r.lines({"\"op\":\"continued\"", "\"name\":\"MenuState\""}).size(), 1u);
  // After a restart with the same data, the switched-off value is what the game reads.
  GameRun again = play(dir, data + " --seconds 1", {}, "again");
  EXPECT_EQ(again.lines({"\"kind\":\"pref\"", "\"key\":\"easyMode\"", "\"value\":0"}).size(), 1u);
  EXPECT_TRUE(again.lines({"\"kind\":\"pref\"", "\"key\":\"easyMode\"", "\"value\":1"}).empty());
}

// The main menu's X with "Hold to leave" on, as it is on a first launch: a child's tap and a
// hold just short of the gate leave the game playing, the parents' hold ends it.
TEST(ShellFlow, TheXLeavesOnlyAfterTheParentsHold) {
  const struct {
    const char* touch;
    bool leaves;
  } cases[] = {
      {"tap-object ButtonQuit", false},
      {"hold-object ButtonQuit 2.9", false},
      {"hold-object ButtonQuit 3.2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.touch);
    auto dir = workFolder("quit-hold");
    // A game still playing after the touch meets the expectation that fails it (exit 3).
    GameRun r = play(dir, "--data-dir " + (dir / "data").string(),
                     std::string("wait 4\nexpect-state MenuState\n") + c.touch +
                         "\nwait 0.5\nexpect-state MenuState\nexpect-state Left\n");
    EXPECT_EQ(r.exitCode, c.leaves ? 0 : 3) << r.output;
    // Only a touch too short to leave is answered with the soft sound.
    EXPECT_EQ(r.lines({"\"kind\":\"sound\"", "sounds/quit_tap.recipe"}).size(), c.leaves ? 0u : 1u);
  }
}

// Every switch of the parents' area is saved at once: a restart reads what was switched, and the
// start's preference lines name every key.
TEST(ShellFlow, TheParentsSwitchesAreSavedAtOnceAndReadAfterARestart) {
  const struct {
    const char* button;
    const char* key;
    int before;
  } switches[] = {
      {"ButtonMode", "easyMode", 1},           {"ButtonMusic", "musicOn", 1},
      {"ButtonSounds", "soundsOn", 1},         {"ButtonFullScreen", "fullScreen", 0},
      {"ButtonHoldToLeave", "holdToLeave", 1},
  };
  auto dir = workFolder("parents-switches");
  const std::string data = "--data-dir " + (dir / "data").string();
  std::string script = "wait 4\nhold-object ButtonParents 3.2\nexpect-state ParentsState\n";
  for (const auto& s : switches) script += std::string("tap-object ") + s.button + "\nwait 0.2\n";
  GameRun r = play(dir, data, script + "back\nwait 0.2\nexpect-state MenuState\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  GameRun again = play(dir, data + " --seconds 5", {}, "again");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  for (const auto& s : switches) {
    SCOPED_TRACE(s.key);
    const std::string key = std::string("\"key\":\"") + s.key + "\"";
    const std::string flipped = "\"value\":" + std::to_string(1 - s.before);
    // Every save writes every key: the first line is the start's, the last the switch's.
    auto written = r.lines({"\"kind\":\"pref\"", key});
    ASSERT_GE(written.size(), 2u);
    EXPECT_NE(written.front().find("\"value\":" + std::to_string(s.before)), std::string::npos);
    EXPECT_NE(written.back().find(flipped), std::string::npos) << written.back();
    auto read = again.lines({"\"kind\":\"pref\"", key});
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NE(read[0].find(flipped), std::string::npos) << read[0];
  }
  // With the music switched off, the restart's menu starts none (the logo's, begun before the
  // preferences are read, fades out from silence).
  for (const std::string& line : again.lines({"\"kind\":\"sound\"", "music/"}))
    EXPECT_EQ(GameRun::timeOf(line), 0) << line;
}

// Switched off, the X leaves at one touch, as it did before the switch existed.
TEST(ShellFlow, WithHoldToLeaveOffOneTapOnTheXLeaves) {
  auto dir = workFolder("quit-tap");
  GameRun r = play(dir, "--data-dir " + (dir / "data").string(),
                   "wait 4\nhold-object ButtonParents 3.2\ntap-object ButtonHoldToLeave\n"
                   "wait 0.2\nback\nwait 0.2\nexpect-state MenuState\ntap-object ButtonQuit\n"
                   "wait 0.5\nexpect-state Left\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(r.lines({"\"kind\":\"sound\"", "sounds/quit_tap.recipe"}).empty());
}

// The first press comes at 1 second, under the logo, and the second at about 4.2, after the menu's
// start at 3.5; neither may change the state. Only the third, in the level selection, does.
TEST(ShellFlow, TheBackKeyLeavesTheLevelSelectionAndDoesNothingOnTheLogoOrTheMenu) {
  auto dir = workFolder("back");
  GameRun r = play(dir, "--data-dir " + (dir / "data").string(),
                   "wait 1\n"
                   "back\n"
                   "wait 0.2\n"
                   "expect-state LogoState\n"
                   "wait 3\n"
                   "back\n"
                   "wait 0.2\n"
                   "expect-state MenuState\n"
                   "tap-object ButtonPlay\n"
                   "wait 0.3\n"
                   "back\n"
                   "wait 0.2\n"
                   "expect-state MenuState\n"
                   "quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // One begin follows the logo and one the return from the level selection; a press that restarted
  // the menu would add a third.
  EXPECT_EQ(r.lines({"\"op\":\"begin\"", "\"name\":\"MenuState\""}).size(), 2u);
}

// At 0.5 seconds the logo still shows, so the expectation on the script's second line fails and
// ends the run, without a quit, naming that line.
TEST(ShellFlow, AWrongExpectationFailsTheRunWithItsLine) {
  auto dir = workFolder("expect");
  GameRun r =
      play(dir, "--data-dir " + (dir / "data").string(), "wait 0.5\nexpect-state MenuState\n");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.output.find("run.pps:2:"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace e2e
