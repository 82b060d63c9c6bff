// SPDX-License-Identifier: GPL-3.0-or-later
// Two runs with the same seed and script must be the same run: same trace, same pictures.
#include <gtest/gtest.h>

#include "e2e_run.h"

namespace e2e {
namespace {

// The whole file as raw bytes; one that cannot be opened gives an empty string, not an error.
std::string bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Repeat, TheSameSeedAndScriptGiveTheSameTraceAndScreenshots) {
  auto dir = workFolder("repeat");
  std::vector<GameRun> runs;
  for (const char* tag : {"a", "b"}) {
    // Each run gets a data folder of its own, so the second cannot start from what the first
    // saved.
    std::filesystem::remove_all(dir / tag);
    const std::string shot = (dir / (std::string(tag) + ".png")).string();
    // The tag keeps the runs' files apart: a.jsonl and a.pps for the first, b.jsonl and b.pps for
    // the second.
    runs.push_back(play(dir,
                        std::string("--seed 5 --data-dir ") + (dir / tag).string() +
                            " --level-file " + PIECEPLAY_TEST_DATA + "/levels/test_level.yaml",
                        "wait 4\ntap-object ButtonPlay\nwait 0.5\ntap-object 1\nwait 1.5\n"
                        "drag 68 108 784 360 0.6\nwait 9\nscreenshot " +
                            shot + "\nquit\n",
                        tag));
    ASSERT_EQ(runs.back().exitCode, 0) << runs.back().output;
  }
  // Two traces that could not be read would both be empty and compare equal, hence a least length
  // first.
  EXPECT_GT(runs[0].trace.size(), 10u);
  EXPECT_EQ(runs[0].trace, runs[1].trace);
  const std::string a = bytes(dir / "a.png"), b = bytes(dir / "b.png");
  // Likewise, two missing screenshots would match as empty strings.
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace e2e
