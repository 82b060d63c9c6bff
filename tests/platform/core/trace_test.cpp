// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core_fixture.h"
#include "platform/core/trace.h"

namespace pp {
namespace {

// A run is checked from outside through its trace: every touch the game receives is in it, as
// the game receives it (pixels from the bottom-left), with the screen it fell on.
TEST(Trace, RecordsEveryTouchOfAFrameWithItsIdPhasePixelAndScreen) {
  testing::EngineFixture f;
  std::vector<std::string> records;
  f.engine.system<Trace>().addListener([&](std::string_view kind, std::string_view fields) {
    if (kind == "touch") records.emplace_back(fields);
  });
  f.engine.input().screenWidth = 1024;
  f.engine.input().screenHeight = 768;
  f.engine.input().touches = {{0, {10.5f, 700}, TouchPhase::Began},
                              {3, {1023, 0}, TouchPhase::Stationary}};
  f.step();
  f.engine.input().touches = {{0, {12, 690}, TouchPhase::Cancelled}};
  f.step();
  f.engine.input().touches.clear();
  f.step();
  EXPECT_EQ(records, (std::vector<std::string>{
                         R"("id":0,"phase":"began","x":10.5,"y":700.0,"screen":[1024,768])",
                         R"("id":3,"phase":"stationary","x":1023.0,"y":0.0,"screen":[1024,768])",
                         R"("id":0,"phase":"cancelled","x":12.0,"y":690.0,"screen":[1024,768])"}));
}

}  // namespace
}  // namespace pp
