// SPDX-License-Identifier: GPL-3.0-or-later
// When the game lets the screen saver start: after five untouched minutes in a menu, held off
// again at the next touch and all through a level, through the real binary and its trace.
#include <gtest/gtest.h>

#include "e2e_run.h"

namespace e2e {
namespace {

// The times (game clock) of the trace's screen saver lines, "allowed" or "held off".
std::vector<double> timesOf(const GameRun& r, const std::string& what) {
  std::vector<double> out;
  for (const std::string& l : r.lines({"\"kind\":\"log\"", "\"text\":\"screen saver: " + what}))
    out.push_back(GameRun::timeOf(l));
  return out;
}

TEST(ScreenSaver, StartsAfterFiveUntouchedMinutesInAMenuAndNeverDuringALevel) {
  const struct {
    const char* name;
    const char* args;
    const char* script;
    std::vector<double> allowed, heldOff;
  } cases[] = {
      // From the start: the logo is no level, and the menu after it stands untouched.
      {"menu", "--seconds 320", "", {300}, {}},
      // A touch in the tenth minute holds it off, and the count begins again.
      {"touched", "", "wait 310\ntap 5 715\nwait 305\n", {300, 610}, {310}},
      // A level a child only watches keeps the screen on.
      {"level", "--start-level 1 --seconds 400", "", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = workFolder(std::string("screen-saver-") + c.name);
    const GameRun r = play(
        dir, std::string(c.args) + " --fps 20 --data-dir " + (dir / "data").string(), c.script);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<double> allowed = timesOf(r, "allowed"), heldOff = timesOf(r, "held off");
    ASSERT_EQ(allowed.size(), c.allowed.size());
    ASSERT_EQ(heldOff.size(), c.heldOff.size());
    for (std::size_t i = 0; i < allowed.size(); ++i) EXPECT_NEAR(allowed[i], c.allowed[i], 0.2);
    for (std::size_t i = 0; i < heldOff.size(); ++i) EXPECT_NEAR(heldOff[i], c.heldOff[i], 0.2);
  }
}

}  // namespace
}  // namespace e2e
