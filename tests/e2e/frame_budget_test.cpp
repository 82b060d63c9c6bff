// SPDX-License-Identifier: GPL-3.0-or-later
// The frame-budget report of a headless run, read from the real binary's output.
#include <gtest/gtest.h>

#include <regex>

#include "e2e_run.h"

namespace e2e {
namespace {

TEST(FrameBudget, EachReportNamesItsWorstFrameByTheTracesNumber) {
  auto dir = workFolder("frame-budget");
  GameRun run = play(dir, "--frames 300 --frame-budget --data-dir " + (dir / "data").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::regex line(
      "frame budget: (logic|logic and drawing) +median [0-9.]+ ms, 99th percentile [0-9.]+ ms, "
      "maximum ([0-9.]+) ms in frame ([0-9]+), over ([0-9]+) frames");
  int reports = 0;
  for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), line);
       it != std::sregex_iterator(); ++it) {
    ++reports;
    SCOPED_TRACE((*it)[0].str());
    EXPECT_EQ(std::stoi((*it)[4].str()), 300);
    const int worst = std::stoi((*it)[3].str());
    EXPECT_GE(worst, 1);
    EXPECT_LE(worst, 300);
  }
  EXPECT_EQ(reports, 2) << run.output;
  // The trace numbers its lines by frame as the report does: the run's frames are 1 to 300.
  bool sawLast = false;
  for (const std::string& l : run.trace)
    sawLast = sawLast || l.find("\"frame\":300,") != std::string::npos;
  EXPECT_TRUE(sawLast) << "no trace line in frame 300";
}

}  // namespace
}  // namespace e2e
