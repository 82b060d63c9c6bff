// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/headless/script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace pp::headless {
namespace {

// Tests input scripts in two halves: parsing text into commands, and playing those commands frame
// by frame. The parse tests compare commands, line numbers and whole error messages with tables.
// Most play tests go through play(), which parses a script, asks a ScriptPlayer for one FrameInput
// after another until it reports finished, quit or an error, and turns each into a short string
// with describe(), so that an expected run reads as a list of frames. Scripts count y from the top
// and touches from the bottom, so at this height y 20 comes out as 480 - 1 - 20 = 459.
constexpr int kHeight = 480;

// ---------------------------------------------------------------------------------------------
// Parsing

struct ParseCase {
  // Arguments a command does not take are listed as zero or as an empty text, so the comparison
  // also proves that the parser leaves those fields alone.
  const char* line;
  CommandKind kind;
  float x, y, x2, y2;
  double seconds;
  const char* text;
};

TEST(ScriptParse, EveryCommandParsesWithItsArguments) {
  const ParseCase cases[] = {
      {"wait 1.5", CommandKind::Wait, 0, 0, 0, 0, 1.5, ""},
      {"wait 0", CommandKind::Wait, 0, 0, 0, 0, 0, ""},
      {"tap 10 20.5", CommandKind::Tap, 10, 20.5f, 0, 0, 0, ""},
      {"hold 3 4 2", CommandKind::Hold, 3, 4, 0, 0, 2, ""},
      {"drag 1 2 3 4 0.25", CommandKind::Drag, 1, 2, 3, 4, 0.25, ""},
      {"tap-object Menu/Play", CommandKind::TapObject, 0, 0, 0, 0, 0, "Menu/Play"},
      {"hold-object Star 1e-1", CommandKind::HoldObject, 0, 0, 0, 0, 0.1, "Star"},
      {"back", CommandKind::Back, 0, 0, 0, 0, 0, ""},
      {"screenshot out/a#1 b.png", CommandKind::Screenshot, 0, 0, 0, 0, 0, "out/a#1 b.png"},
      {"screenshot shot.png   # trailing comment", CommandKind::Screenshot, 0, 0, 0, 0, 0,
       "shot.png"},
      {"expect-state MainMenu", CommandKind::ExpectState, 0, 0, 0, 0, 0, "MainMenu"},
      {"quit", CommandKind::Quit, 0, 0, 0, 0, 0, ""},
      {"\t tap  7\t8  # comment", CommandKind::Tap, 7, 8, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Script s = parseScript(c.line, "t.pps");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 1u);
    const Command& cmd = s.commands[0];
    EXPECT_EQ(cmd.kind, c.kind);
    EXPECT_EQ(cmd.line, 1);
    EXPECT_FLOAT_EQ(cmd.x, c.x);
    EXPECT_FLOAT_EQ(cmd.y, c.y);
    EXPECT_FLOAT_EQ(cmd.x2, c.x2);
    EXPECT_FLOAT_EQ(cmd.y2, c.y2);
    EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
    EXPECT_EQ(cmd.text, c.text);
  }
}

TEST(ScriptParse, TouchCommandsParseInOrderAndKeepTheirLines) {
  Script s = parseScript(
      "\xEF\xBB\xBF# a comment line\r\n\r\ndown 1 2\r\n  # indented comment\nmove 3 4\nup\ndown 5 "
      "6\ncancel",
      "t.pps");
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.commands.size(), 5u);
  const CommandKind kinds[] = {CommandKind::Down, CommandKind::Move, CommandKind::Up,
                               CommandKind::Down, CommandKind::Cancel};
  const int lines[] = {3, 5, 6, 7, 8};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(s.commands[i].kind, kinds[i]) << i;
    EXPECT_EQ(s.commands[i].line, lines[i]) << i;
  }
  EXPECT_FLOAT_EQ(s.commands[1].x, 3);
  EXPECT_FLOAT_EQ(s.commands[1].y, 4);
}

TEST(ScriptParse, CommandNamesMatchTheParsedWords) {
  const char* words[] = {
      "wait 0",  "down 0 0",     "move 0 0",       "up",           "cancel",
      "tap 0 0", "hold 0 0 0",   "drag 0 0 0 0 0", "tap-object a", "hold-object a 0",
      "back",    "screenshot f", "expect-state s", "quit"};
  for (const char* w : words) {
    // Touch-order rules need a touch down before move/up/cancel.
    std::string text = w;
    // For a word without arguments find() gives npos, and substr then takes the whole text.
    const std::string word = text.substr(0, text.find(' '));
    if (word == "move" || word == "up" || word == "cancel") text = "down 0 0\n" + text;
    Script s = parseScript(text, "t.pps");
    ASSERT_TRUE(s.ok()) << s.error;
    // The last command is the one under test, because a "down" may have been put in front of it.
    EXPECT_EQ(commandName(s.commands.back().kind), word);
  }
}

// Holds std::string rather than const char* because some of the cases are joined together at run
// time.
struct ErrorCase {
  std::string text;
  std::string error;
};

TEST(ScriptParse, BadLinesNameTheFileLineAndFault) {
  const ErrorCase cases[] = {
      {"tapp 1 2", "s.pps:1: unknown command 'tapp'"},
      {"wait 1\n\n# c\nTap 1 2", "s.pps:4: unknown command 'Tap'"},
      {"wait 1\ntap 1", "s.pps:2: tap: missing argument Y (usage: tap X Y)"},
      {"tap 1 2 3", "s.pps:1: tap: extra argument '3' (usage: tap X Y)"},
      {"drag 1 2 3 4", "s.pps:1: drag: missing argument S (usage: drag X1 Y1 X2 Y2 S)"},
      {"quit now", "s.pps:1: quit: extra argument 'now' (usage: quit)"},
      {"back 1", "s.pps:1: back: extra argument '1' (usage: back)"},
      {"hold-object Star", "s.pps:1: hold-object: missing argument S (usage: hold-object NAME S)"},
      {"tap-object", "s.pps:1: tap-object: missing argument NAME (usage: tap-object NAME)"},
      {"expect-state A B", "s.pps:1: expect-state: extra argument 'B' (usage: expect-state NAME)"},
      {"screenshot", "s.pps:1: screenshot: missing argument FILE (usage: screenshot FILE)"},
      {"screenshot   # only a comment",
       "s.pps:1: screenshot: missing argument FILE (usage: screenshot FILE)"},
      {"wait abc", "s.pps:1: wait: S is not a number: 'abc'"},
      {"wait 1s", "s.pps:1: wait: S is not a number: '1s'"},
      {"wait nan", "s.pps:1: wait: S is not a number: 'nan'"},
      {"tap 1 inf", "s.pps:1: tap: Y is not a number: 'inf'"},
      {"tap 1 2#3", "s.pps:1: tap: Y is not a number: '2#3'"},
      {"wait -0.5", "s.pps:1: wait: negative time S: '-0.5'"},
      {"hold 1 1 -1", "s.pps:1: hold: negative time S: '-1'"},
      {"wait 1e9", "s.pps:1: wait: time S is too long: '1e9' (at most 86400 seconds)"},
      {"tap -1 2", "s.pps:1: tap: X is negative: '-1'"},
      {"drag 0 0 1e7 0 1", "s.pps:1: drag: X2 is off any screen: '1e7' (at most 100000)"},
      {"up", "s.pps:1: up: no touch is down (put one down with down)"},
      {"down 1 1\nup\nmove 2 2", "s.pps:3: move: no touch is down (put one down with down)"},
      {"down 1 1\ntap 2 2", "s.pps:2: tap: the touch is already down (lift it with up)"},
      {"down 1 1\ncancel\ncancel", "s.pps:3: cancel: no touch is down (put one down with down)"},
      // The script's own text is shown escaped and cut, never played by the terminal.
      {"wa\x1b[2Jit 1", "s.pps:1: unknown command 'wa\\x1b[2Jit'"},
      {"wait 1\x07", "s.pps:1: wait: S is not a number: '1\\x07'"},
      {"tap 1 2 \x7f", "s.pps:1: tap: extra argument '\\x7f' (usage: tap X Y)"},
      {"wait 'a\\b'", "s.pps:1: wait: S is not a number: '\\'a\\\\b\\''"},
      {"tap 1 " + std::string(100, 'x'),
       "s.pps:1: tap: Y is not a number: '" + std::string(60, 'x') + "'... (100 bytes)"},
      {std::string(70, 'z') + " 1",
       "s.pps:1: unknown command '" + std::string(60, 'z') + "'... (70 bytes)"},
      // Cut on a letter's first byte: 29 two-byte letters fit, the 30th would be split.
      {"tap 1 a" +
           [] {
             // The 'a' and 40 two-byte letters make 81 bytes. Of the 60 bytes that may be shown, 1
             // + 29 * 2 = 59 are used, since one more letter would end at byte 61. Without the
             // leading 'a' the limit would fall between two letters and this case would not be
             // reached.
             std::string s;
             for (int i = 0; i < 40; ++i) s += "\xC3\xA9";
             return s;
           }(),
       "s.pps:1: tap: Y is not a number: 'a" +
           [] {
             std::string s;
             for (int i = 0; i < 29; ++i) s += "\xC3\xA9";
             return s;
           }() +
           "'... (81 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    Script s = parseScript(c.text, "s.pps");
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error, c.error);
    EXPECT_TRUE(s.commands.empty());
  }
}

TEST(ScriptParse, EmptyAndCommentOnlyScriptsParseToNothing) {
  for (const char* text : {"", "\n\n", "# nothing\n   \n\t# here"}) {
    Script s = parseScript(text, "t.pps");
    EXPECT_TRUE(s.ok()) << s.error;
    EXPECT_TRUE(s.commands.empty());
  }
}

// ---------------------------------------------------------------------------------------------
// Playing

std::string phaseName(TouchPhase p) {
  // There is no default label, so a compiler that checks enum switches can point out a phase added
  // later. The return after the switch serves values outside the enum.
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Cancelled:
      return "Cancelled";
  }
  return "?";
}

// One frame as a short line: "Began 10,459", "back", "-" for a frame with nothing in it.
std::string describe(const FrameInput& f) {
  // An error hides the rest of the frame, so a test that cares about touches or flags beside an
  // error has to look at the FrameInput itself.
  if (f.error) return "error " + f.error->message;
  std::string s;
  auto add = [&s](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
  if (f.touches.size() > 1) add("MANY TOUCHES");
  for (const auto& t : f.touches) {
    char buf[96];
    // %g drops trailing zeros, giving "459" and "68.5", but keeps only six significant digits. A
    // tiny rounding difference does not show up in this text.
    std::snprintf(buf, sizeof buf, "%s %g,%g", phaseName(t.phase).c_str(), t.x, t.y);
    add(t.id == 0 ? buf : "BAD ID");
  }
  if (f.backDown) add("back");
  for (const auto& shot : f.screenshots) add("shot " + shot);
  if (f.quit) add("quit");
  if (f.finished) add("finished");
  return s.empty() ? "-" : s;
}

struct Run {
  std::vector<std::string> frames;  // every next() result, up to and including the last one
};

// Plays a script to the end the way the runner does; framesRun counts the frames actually run.
Run play(std::string_view text, double step, FrameContext ctx = {kHeight, {}, {}},
         int* framesRun = nullptr) {
  Script s = parseScript(text, "t.pps");
  // This function returns a value, so it cannot use ASSERT_TRUE. A script that does not parse is
  // reported here and then played anyway, which ends at the player's error.
  EXPECT_TRUE(s.ok()) << s.error;
  ScriptPlayer player(std::move(s), step);
  Run run;
  // The cap turns a player that does not come to an end into a failed comparison instead of a
  // hanging test.
  for (int i = 0; i < 100000; ++i) {
    FrameInput f = player.next(ctx);
    run.frames.push_back(describe(f));
    if (f.finished || f.quit || f.error) break;
    // Counted after the break, so the closing result is listed in frames but is not a frame that
    // ran. The count goes up between two calls of next(), which lets a callback in ctx that reads
    // the same variable see how many frames have been completed.
    if (framesRun) ++*framesRun;
  }
  return run;
}

using Frames = std::vector<std::string>;

TEST(ScriptPlayer, TapIsDownThisFrameUpTheNextAndThenLeavesTheList) {
  // The tap takes two frames, and 0.02 s at 0.01 s a frame adds two empty ones before the end is
  // reported.
  EXPECT_EQ(play("tap 10 20\nwait 0.02", 0.01).frames,
            (Frames{"Began 10,459", "Ended 10,459", "-", "-", "finished"}));
}

TEST(ScriptPlayer, FlipsTopLeftPixelsToBottomLeftRows) {
  // Pixel rows are named by index in both frames: the top row 0 is bottom-left row h-1.
  EXPECT_EQ(play("tap 0 0", 1, {100, {}, {}}).frames,
            (Frames{"Began 0,99", "Ended 0,99", "finished"}));
  EXPECT_EQ(play("tap 5 99", 1, {100, {}, {}}).frames,
            (Frames{"Began 5,0", "Ended 5,0", "finished"}));
  // Half pixels survive the flip: 100 - 1 - 30.5 = 68.5.
  EXPECT_EQ(play("tap 5 30.5", 1, {100, {}, {}}).frames,
            (Frames{"Began 5,68.5", "Ended 5,68.5", "finished"}));
}

// 0.75 s at 0.25 s a frame gives three stationary frames between the one that puts the touch down
// and the one that lifts it. Written out as down, wait and up the result must be the same, and a
// hold of no time must equal a tap.
TEST(ScriptPlayer, HoldIsDownThenStationaryForTheWaitThenUp) {
  const Frames expected{"Began 3,475",      "Stationary 3,475", "Stationary 3,475",
                        "Stationary 3,475", "Ended 3,475",      "finished"};
  EXPECT_EQ(play("hold 3 4 0.75", 0.25).frames, expected);
  EXPECT_EQ(play("down 3 4\nwait 0.75\nup", 0.25).frames, expected);
  EXPECT_EQ(play("hold 3 4 0", 0.25).frames, play("tap 3 4", 0.25).frames);
}

// 0.04 s at 0.01 s a frame makes four moves, each 100 / 4 = 25 to the right and 40 / 4 = 10 down
// the screen, so the flipped y falls from 479 to 439. The touch is lifted in a frame of its own,
// at the point of the last move.
TEST(ScriptPlayer, DragMovesOncePerFrameInAStraightLineAndEndsOnTheEndPoint) {
  EXPECT_EQ(play("drag 0 0 100 40 0.04\nwait 0.01", 0.01).frames,
            (Frames{"Began 0,479", "Moved 25,469", "Moved 50,459", "Moved 75,449", "Moved 100,439",
                    "Ended 100,439", "-", "finished"}));
  // Shorter than a frame still makes the one move, so the game sees the touch travel.
  EXPECT_EQ(play("drag 1 1 9 9 0", 0.01).frames,
            (Frames{"Began 1,478", "Moved 9,470", "Ended 9,470", "finished"}));
}

TEST(ScriptPlayer, ADragLandsExactlyOnItsEndPoint) {
  // The straight line alone would stop a rounding step short here: in floats,
  // 1.1 + (3.7 - 1.1) * 1 is not 3.7.
  ScriptPlayer player(parseScript("drag 1.1 2 3.7 9 0", "t.pps"), 1);
  const FrameContext ctx{kHeight, {}, {}};
  player.next(ctx);
  const FrameInput moved = player.next(ctx);
  ASSERT_EQ(moved.touches.size(), 1u);
  EXPECT_EQ(moved.touches[0].phase, TouchPhase::Moved);
  // Compares the float itself, because the text from describe() would print 3.7 for a neighbouring
  // value as well.
  EXPECT_EQ(moved.touches[0].x, 3.7f);
}

// A wait of 0.001 s is 0.06 of a frame at 60 frames a second and rounds to none, so the quit after
// it comes before the first frame. Quitting sets both flags, hence "quit finished".
TEST(ScriptPlayer, AScriptWithNothingToPlayEndsWithoutRunningAFrame) {
  struct Case {
    const char* text;
    const char* end;
  };
  const Case cases[] = {
      {"", "finished"},
      {"# nothing but a comment", "finished"},
      {"wait 0", "finished"},
      {"quit\ntap 1 1", "quit finished"},
      {"wait 0.001\nquit", "quit finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int framesRun = 0;
    EXPECT_EQ(play(c.text, 1.0 / 60, {kHeight, {}, {}}, &framesRun).frames, (Frames{c.end}));
    EXPECT_EQ(framesRun, 0);
  }
}

// A touch left down is reported in every frame until it ends, so the back press shares its frame
// with a stationary touch at the last position, 2,476. The cancel takes no position and reuses
// that of the last move. Once the touch is gone, the second back stands alone.
TEST(ScriptPlayer, DownMoveCancelTakeAFrameEachAndAHeldTouchIsStationary) {
  EXPECT_EQ(play("down 1 1\nmove 2 3\nback\nmove 4 4\ncancel\nback", 1).frames,
            (Frames{"Began 1,478", "Moved 2,476", "Stationary 2,476 back", "Moved 4,475",
                    "Cancelled 4,475", "back", "finished"}));
}

// Frames are seconds divided by step, rounded to the nearest: 0.625 / 0.25 = 2.5 gives 3, 0.6 /
// 0.25 = 2.4 gives 2, and 0.004 s at 60 frames a second is 0.24 and gives 0. Both framesFor() and
// a played wait have to agree with the table.
TEST(ScriptPlayer, WaitLastsRoundedFramesOfTheStep) {
  struct Case {
    double seconds, step;
    int frames;
  };
  const Case cases[] = {
      {1.0, 1.0 / 60, 60}, {0.5, 1.0 / 60, 30},  {0.625, 0.25, 3},  // half a frame rounds up
      {0.6, 0.25, 2},      {0.004, 1.0 / 60, 0}, {0, 0.01, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "wait " << c.seconds << " step " << c.step);
    ScriptPlayer player(parseScript("", "t.pps"), c.step);
    EXPECT_EQ(player.framesFor(c.seconds), c.frames);
    char text[64];
    // Seventeen significant digits carry a double through text unchanged, so the parsed wait is
    // the same number that framesFor() was given.
    std::snprintf(text, sizeof text, "wait %.17g", c.seconds);
    int framesRun = 0;
    play(text, c.step, {kHeight, {}, {}}, &framesRun);
    EXPECT_EQ(framesRun, c.frames);
  }
}

TEST(ScriptPlayer, BackIsDownForExactlyOneFrame) {
  EXPECT_EQ(play("back\nwait 2", 1).frames, (Frames{"back", "-", "-", "finished"}));
  // Two presses in a row take two frames, with no empty frame put between them.
  EXPECT_EQ(play("back\nback", 1).frames, (Frames{"back", "back", "finished"}));
}

// A screenshot takes no frame of its own. The first one joins the third frame of the wait, and as
// "wait 0" adds no frame, the second joins it there too.
TEST(ScriptPlayer, ScreenshotsRideOnTheFrameThePreviousCommandEndedOn) {
  EXPECT_EQ(play("wait 3\nscreenshot a.png\nwait 0\nscreenshot b.png\ntap 1 1", 1).frames,
            (Frames{"-", "-", "shot a.png shot b.png", "Began 1,478", "Ended 1,478", "finished"}));
  // Nothing before it: an empty first frame is drawn so there is a picture to take.
  EXPECT_EQ(play("screenshot first.png\ntap 1 1\nscreenshot after.png", 1).frames,
            (Frames{"shot first.png", "Began 1,478", "Ended 1,478 shot after.png", "finished"}));
}

TEST(ScriptPlayer, QuitEndsThePlayBeforeTheRestOfTheScript) {
  Script s = parseScript("tap 1 1\nquit\ntap 2 2", "t.pps");
  ASSERT_TRUE(s.ok());
  ScriptPlayer player(std::move(s), 1);
  const FrameContext ctx{kHeight, {}, {}};
  EXPECT_EQ(describe(player.next(ctx)), "Began 1,478");
  EXPECT_EQ(player.currentLine(), 1);
  EXPECT_EQ(describe(player.next(ctx)), "Ended 1,478");
  EXPECT_EQ(player.currentLine(), 2);
  EXPECT_EQ(describe(player.next(ctx)), "quit finished");
  EXPECT_EQ(describe(player.next(ctx)), "quit finished");
  EXPECT_EQ(player.currentLine(), 0);
}

// The resolver answers in bottom-left coordinates, so y stays 40, where a plain "tap 30 40" would
// give 439. The expected list also has one empty frame between the end of the first touch and the
// start of the second.
TEST(ScriptPlayer, TapObjectTouchesTheResolvedCentreWithoutFlippingIt) {
  std::vector<std::string> asked;
  FrameContext ctx{kHeight,
                   [&asked](std::string_view name) -> std::optional<Point> {
                     asked.emplace_back(name);
                     if (name == "Menu/Play") return Point{30, 40};
                     return std::nullopt;
                   },
                   {}};
  EXPECT_EQ(play("tap-object Menu/Play\nhold-object Menu/Play 2", 1, ctx).frames,
            (Frames{"Began 30,40", "Ended 30,40", "-", "Began 30,40", "Stationary 30,40",
                    "Stationary 30,40", "Ended 30,40", "finished"}));
  // Looked up once per command, when its touch goes down.
  EXPECT_EQ(asked, (std::vector<std::string>{"Menu/Play", "Menu/Play"}));
}

TEST(ScriptPlayer, UnknownObjectFailsTheRunNamingTheLine) {
  FrameContext ctx{kHeight, [](std::string_view) { return std::optional<Point>{}; }, {}};
  Script s = parseScript("wait 1\n\ntap-object Ghost", "run.pps");
  ASSERT_TRUE(s.ok());
  ScriptPlayer player(std::move(s), 1);
  EXPECT_EQ(describe(player.next(ctx)), "-");
  FrameInput f = player.next(ctx);
  ASSERT_TRUE(f.error);
  EXPECT_EQ(f.error->exitCode, 3);
  EXPECT_EQ(f.error->message, "run.pps:3: tap-object: no active object 'Ghost' with a hit area");
  EXPECT_TRUE(f.touches.empty());
  // Stays failed; the runner may ask again.
  EXPECT_EQ(describe(player.next(ctx)), describe(f));

  // With no resolver in the context the message differs from the one for a name that was not
  // found.
  EXPECT_EQ(play("hold-object X 1", 1, {kHeight, {}, {}}).frames,
            (Frames{"error t.pps:1: hold-object: this run cannot find objects"}));
}

TEST(ScriptPlayer, ExpectStateSeesTheGameAfterThePreviousCommandsLastFrame) {
  // The game switches to "Play" while running the frame numbered switchAfter (counting from 1).
  int framesRun = 0;
  int switchAfter = 3;
  FrameContext ctx{kHeight, {}, [&] { return framesRun >= switchAfter ? "Play" : "Menu"; }};
  // Empty first frame, Began, Ended: "Play" only shows once the Ended frame has run.
  EXPECT_EQ(play("expect-state Menu\ntap 1 1\nexpect-state Play\nquit", 1, ctx, &framesRun).frames,
            (Frames{"-", "Began 1,478", "Ended 1,478", "quit finished"}));

  framesRun = 0;
  switchAfter = 2;
  EXPECT_EQ(
      play("tap 1 1\n# still on the menu?\nexpect-state Menu\nwait 5", 1, ctx, &framesRun).frames,
      (Frames{"Began 1,478", "Ended 1,478",
              "error t.pps:3: expect-state: expected state 'Menu' but the game is in 'Play'"}));
}

// The expectation is the last command, and the frame of the back press has to run before it is
// checked. A failed check must end the play as an error and not as finished.
TEST(ScriptPlayer, ExpectationAtTheEndIsCheckedBeforeFinishing) {
  FrameContext ctx{kHeight, {}, [] { return std::string("Menu"); }};
  Script s = parseScript("back\nexpect-state Play", "t.pps");
  ScriptPlayer player(std::move(s), 1);
  EXPECT_EQ(describe(player.next(ctx)), "back");
  FrameInput f = player.next(ctx);
  ASSERT_TRUE(f.error);
  EXPECT_EQ(f.error->exitCode, kScriptFailedExitCode);
  EXPECT_FALSE(f.finished);
}

// The player accepts a script that holds an error and hands the parser's message on from the first
// call of next().
TEST(ScriptPlayer, ScriptThatDidNotParseFailsAtOnce) {
  ScriptPlayer player(parseScript("bogus", "b.pps"), 1);
  FrameInput f = player.next({kHeight, {}, {}});
  ASSERT_TRUE(f.error);
  EXPECT_EQ(f.error->message, "b.pps:1: unknown command 'bogus'");
  EXPECT_NE(f.error->exitCode, 0);
}

}  // namespace
}  // namespace pp::headless
