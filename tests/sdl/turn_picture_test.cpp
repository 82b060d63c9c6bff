// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/turn_picture.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace pp::sdl {
namespace {

TEST(TurnPicture, OnlyAWindowNarrowerThanFourToThreeAsksToBeTurned) {
  const struct {
    int width, height;
    bool turn;
  } cases[] = {{600, 1000, true},  {1000, 800, true}, {1023, 768, true}, {1024, 768, false},
               {1280, 720, false}, {720, 720, true},  {0, 0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(asksToTurn(c.width, c.height), c.turn) << c.width << "x" << c.height;
}

// Over the game's own passes: the veil over the whole window, the arrow still and the device
// turned as far as the moment says, both seven tenths of the shorter side, centred.
TEST(TurnPicture, DrawsTheVeilAndTheTurningDeviceOverTheGame) {
  Engine engine;
  engine.log().setEchoToStderr(false);
  LogCapture log(engine.log());
  TurnPicture picture(engine.system<AssetCatalog>(), engine.log());
  for (double seconds : {0.0, 0.5 * TurnPicture::kTurnSeconds, 0.8 * TurnPicture::kTurnSeconds}) {
    SCOPED_TRACE(seconds);
    DrawList list;
    list.width = 600;
    list.height = 1000;
    list.passes.emplace_back();
    picture.drawOver(list, seconds);
    ASSERT_EQ(list.passes.size(), 2u);
    const CameraPass& pass = list.passes[1];
    EXPECT_EQ(pass.clearFlags, CameraClearFlags::Depth);
    ASSERT_EQ(pass.items.size(), 3u);
    EXPECT_EQ(pass.items[0].texture, nullptr);
    EXPECT_EQ(pass.items[0].transform.apply({1, 1}), glm::vec2(600, 1000));
    for (const DrawItem& drawing : {pass.items[1], pass.items[2]}) {
      ASSERT_NE(drawing.texture, nullptr);
      EXPECT_EQ(drawing.texture->width(), 420);
      const glm::vec2 centre = drawing.transform.apply({0.5f, 0.5f});
      EXPECT_NEAR(centre.x, 300, 0.01);
      EXPECT_NEAR(centre.y, 500, 0.01);
    }
    // The device's top edge points the way it has turned: up, half-way, then to the right.
    const glm::vec2 top = pass.items[2].transform.xAxis;
    const double degrees = std::atan2(top.y, top.x) * 180 / M_PI;
    EXPECT_NEAR(degrees, TurnPicture::angleAt(seconds), 0.01);
  }
  EXPECT_NEAR(TurnPicture::angleAt(0), 0, 1e-9);
  EXPECT_NEAR(TurnPicture::angleAt(0.8 * TurnPicture::kTurnSeconds), 90, 1e-9);
  EXPECT_GT(TurnPicture::angleAt(0.5 * TurnPicture::kTurnSeconds), 10);
  EXPECT_LT(TurnPicture::angleAt(0.5 * TurnPicture::kTurnSeconds), 80);
  EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace pp::sdl
