// SPDX-License-Identifier: GPL-3.0-or-later
// What the game says on the terminal: a healthy start says nothing; the information lines are
// the trace's, and the terminal's only when asked for.
#include <gtest/gtest.h>

#include "e2e_run.h"

namespace e2e {
namespace {

TEST(Terminal, AHealthyStartSaysNothingAndVerboseAddsTheInformationLines) {
  const struct {
    const char* extra;
    bool verbose;
  } cases[] = {{"", false}, {"--verbose", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    const auto dir = workFolder(std::string("terminal") + (c.verbose ? "-verbose" : ""));
    // Past the logo into the menu, where the menu's music finds the logo's instance kept.
    const GameRun r =
        play(dir, std::string(c.extra) + " --seconds 5 --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* said : {"[info] Start game",
                             "[info] [Singleton] Using instance already "
                             "created: Music"}) {
      EXPECT_EQ(r.output.find(said) != std::string::npos, c.verbose) << said << " in:\n"
                                                                     << r.output;
    }
    if (!c.verbose) {
      EXPECT_EQ(r.output, "");
    }
    // The trace keeps every line, asked for or not.
    EXPECT_EQ(r.lines({"\"kind\":\"log\"", "\"level\":\"info\"", "\"text\":\"Start game\""}).size(),
              1u);
  }
}

}  // namespace
}  // namespace e2e
