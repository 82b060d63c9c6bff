// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/options.h"

namespace pp::app {
namespace {

// Checks parseOptions by tables: a row gives the arguments of a command line and either the option
// values they must yield or a fragment of the error they must raise. The rows of Line feed the
// parameterised PlayerOptions suite, so each runs and is reported as a test of its own. The
// free-play rows run in a loop inside one test, because they compare a seed and a list of levels
// instead.
struct Line {
  const char* name;
  std::vector<std::string> args;
  std::string error;  // a fragment of the error; empty: the line is good
  // The defaults from here down are the values expected when a row leaves them out. -1 stands for
  // no monkey run, since 0 is a count the parser accepts (MonkeyOfNoEvents expects 0 and
  // headless).
  long long monkey = -1;
  int autoplayLevel = 0;
  bool headless = false;
  // Rows fill the members by position, so one that sets startLevel must spell out this 1 before
  // it: StartLevel ends in "-1, 0, false, 1, 4".
  int fastForward = 1;
  int startLevel = 0;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Line;
// without it a failing row would be printed as raw bytes.
void PrintTo(const Line& l, std::ostream* os) {
  *os << l.name;
}

class PlayerOptions : public ::testing::TestWithParam<Line> {};

TEST_P(PlayerOptions, ParseIntoTheirFieldsOrNameWhatIsWrong) {
  const Line& l = GetParam();
  ParseResult r = parseOptions(l.args);
  // A row with an error ends here, so its option values are never compared. If the line is wrongly
  // accepted, r.error is empty, the fragment is not found and the row fails.
  if (!l.error.empty()) {
    EXPECT_NE(r.error.find(l.error), std::string::npos) << r.error;
    return;
  }
  // Stops the row at an unexpected error, so that the message shows alone and not among mismatched
  // fields.
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.monkey, l.monkey);
  EXPECT_EQ(r.options.autoplayLevel, l.autoplayLevel);
  EXPECT_EQ(r.options.headless, l.headless);
  EXPECT_EQ(r.options.fastForward, l.fastForward);
  EXPECT_EQ(r.options.startLevel, l.startLevel);
}

// The lambda at the end turns each row's name into the test's name, so names must be unique and
// made of letters and digits. The limits of a day follow from 86400 seconds: at 60 frames per
// second that is 5184000 frames, at 10 it is 864000, which passes, and at 5 it is 432000, so the
// same 864000 is refused. There --fps comes after --frames, so the limit can only be judged once
// the whole line is read.
INSTANTIATE_TEST_SUITE_P(
    Lines, PlayerOptions,
    ::testing::Values(
        Line{"NoOptions", {}, "", -1, 0, false},
        Line{"MonkeyImpliesHeadless", {"--monkey", "20000"}, "", 20000, 0, true},
        Line{"MonkeyOfNoEvents", {"--monkey", "0", "--seed", "7"}, "", 0, 0, true},
        Line{"AutoplayLevelHeadless", {"--headless", "--autoplay-level", "3"}, "", -1, 3, true},
        Line{"AutoplayLevelAlone", {"--autoplay-level", "2"}, "", -1, 2, false},
        Line{"MonkeyNegative", {"--monkey", "-5"}, "--monkey: '-5' is not a number of events"},
        Line{
            "MonkeyNotANumber", {"--monkey", "many"}, "--monkey: 'many' is not a number of events"},
        Line{"MonkeyWithoutCount", {"--monkey"}, "--monkey: missing N"},
        Line{"AutoplayLevelZero",
             {"--autoplay-level", "0"},
             "--autoplay-level: '0' is not a level number"},
        Line{"AutoplayLevelFraction",
             {"--autoplay-level", "1.5"},
             "--autoplay-level: '1.5' is not a level number"},
        Line{"MonkeyWithAutoplay", {"--monkey", "10", "--autoplay"}, "each play the touches alone"},
        Line{"MonkeyWithScript",
             {"--monkey", "10", "--script", "walk.pps"},
             "each play the touches alone"},
        Line{"AutoplayLevelWithScript",
             {"--headless", "--autoplay-level", "1", "--script", "walk.pps"},
             "each play the touches alone"},
        // A run asks for at most a day of game clock, as a script's waits do.
        Line{"SecondsBeyondADay", {"--seconds", "1e308"}, "'1e308' is more than a day"},
        Line{"SecondsJustOverADay", {"--seconds", "86400.5"}, "is more than a day"},
        Line{"SecondsOfADay", {"--headless", "--seconds", "86400"}, "", -1, 0, true},
        Line{"FramesBeyondADay",
             {"--frames", "9223372036854775807"},
             "frames are more than a day of game clock (at most 5184000 at 60"},
        Line{"FramesOfADayAtTheirRate", {"--frames", "864000", "--fps", "10"}, "", -1, 0, false},
        Line{"FramesOverADayAtASlowerRateGivenAfter",
             {"--frames", "864000", "--fps", "5"},
             "(at most 432000 at 5 frames per second)"},
        Line{"MonkeyBeyondADay",
             {"--monkey", "9223372036854775807"},
             "is more events than a day of game clock holds (at most 5184000)"},
        Line{"MonkeyOfADay", {"--monkey", "5184000"}, "", 5184000, 0, true},
        Line{"FastForwardInAWindow", {"--autoplay", "--fast-forward", "8"}, "", -1, 0, false, 8},
        Line{"FastForwardZero", {"--fast-forward", "0"}, "'0' is not a number of frames"},
        Line{"FastForwardTooMany", {"--fast-forward", "101"}, "'101' is not a number of frames"},
        Line{"StartLevel", {"--skip-puzzle", "--start-level", "4"}, "", -1, 0, false, 1, 4},
        Line{"StartLevelZero", {"--start-level", "0"}, "--start-level: '0' is not a level number"},
        Line{"StartLevelWithAutoplay",
             {"--headless", "--autoplay", "--start-level", "2"},
             "--start-level goes without --autoplay"},
        Line{"EmptyDataDir", {"--data-dir", ""}, "--data-dir: needs a folder"},
        // "--option=value" is "--option value"; a switch takes none.
        Line{
            "ValueAfterAnEqualsSign", {"--skip-puzzle", "--start-level=4"}, "", -1, 0, false, 1, 4},
        Line{"FastForwardAfterAnEqualsSign",
             {"--autoplay", "--fast-forward=8"},
             "",
             -1,
             0,
             false,
             8},
        Line{"AnEmptyValueAfterAnEqualsSign", {"--data-dir="}, "--data-dir: needs a folder"},
        Line{"ABadValueAfterAnEqualsSign", {"--fast-forward=0"}, "'0' is not a number of frames"},
        Line{"ASwitchWithAValue", {"--headless=yes"}, "--headless: takes no value"},
        Line{"AnUnknownOptionWithAValue", {"--colour=red"}, "unknown option: --colour"}),
    [](const auto& info) { return std::string(info.param.name); });

// The list keeps the order it was written in and ranges unfold in place: "9-11,2" becomes 9, 10,
// 11, 2, unsorted. Without a list the levels stay empty and the seed alone is accepted.
TEST(FreePlayOptions, LevelListsReadAsTheirLevelsInOrderOrNameWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int> levels;
    std::string error;  // a fragment; empty: accepted
  };
  // Each row needs at least one argument, because the checks label their failures with
  // args.back(). The refused lists are a range without an end, a range running backwards, level 0
  // and an empty item between commas.
  const Case cases[] = {
      {{"--free-play", "7"}, {}, ""},
      {{"--free-play", "7", "--free-play-levels", "4"}, {4}, ""},
      {{"--free-play", "7", "--free-play-levels", "4,7"}, {4, 7}, ""},
      {{"--free-play", "7", "--free-play-levels", "9-11,2"}, {9, 10, 11, 2}, ""},
      {{"--free-play", "7", "--free-play-levels", "4-"}, {}, "is not a list of levels"},
      {{"--free-play", "7", "--free-play-levels", "5-3"}, {}, "is not a list of levels"},
      {{"--free-play", "7", "--free-play-levels", "0"}, {}, "is not a list of levels"},
      {{"--free-play", "7", "--free-play-levels", "4,,5"}, {}, "is not a list of levels"},
      {{"--free-play", "-1"}, {}, "is not a seed"},
      {{"--free-play-levels", "4"}, {}, "--free-play-levels goes with --free-play"},
      {{"--free-play", "1", "--autoplay"}, {}, "each play the touches alone"},
      {{"--free-play", "1", "--start-level", "3"}, {}, "--start-level goes without"},
  };
  for (const Case& c : cases) {
    ParseResult r = parseOptions(c.args);
    if (c.error.empty()) {
      EXPECT_EQ(r.error, "") << c.args.back();
      // Every accepted row passes seed 7; one with another seed would need its own expected value
      // in Case.
      EXPECT_EQ(r.options.freePlay, 7) << c.args.back();
      EXPECT_EQ(r.options.freePlayLevels, c.levels) << c.args.back();
    } else {
      // EXPECT instead of ASSERT lets the loop go on, so one run shows every failing row.
      EXPECT_NE(r.error.find(c.error), std::string::npos) << c.args.back() << ": " << r.error;
    }
  }
}

}  // namespace
}  // namespace pp::app
