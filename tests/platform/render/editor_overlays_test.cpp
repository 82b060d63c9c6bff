// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/editor_overlays.h"
#include "platform/render/render_system.h"

namespace pp {
namespace {

class Overlays : public ::testing::Test, public testing::EngineFixture {
 protected:
  void SetUp() override {
    engine.input().screenWidth = 200;
    engine.input().screenHeight = 100;
    SceneObject& cam = scene().createObject(std::string(kMainCameraName));
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().orthographicSize = 5;
  }
  std::size_t items() {
    const DrawList& list = engine.system<RenderSystem>().buildDrawList(200, 100);
    std::size_t n = 0;
    for (const auto& pass : list.passes) n += pass.items.size();
    return n;
  }
  EditorOverlays& overlays() { return engine.system<EditorOverlays>(); }
};

TEST_F(Overlays, AreDrawnOnlyWhileSwitchedOnAndOnlyForTheFrameTheyWereAskedIn) {
  overlays().line({0, 0, 0}, {1, 1, 0}, {1, 0, 0, 1});
  EXPECT_TRUE(overlays().shapes().empty());  // off: dropped
  overlays().setEnabled(true);
  step();
  overlays().line({0, 0, 0}, {1, 0, 0}, {1, 0, 0, 1});
  overlays().box({0, 0, 0}, {2, 2, 0}, {0, 1, 0, 1});
  overlays().filledBox({0, 0, 0}, {2, 2, 0}, {0, 0, 1, 0.3f});
  EXPECT_EQ(items(), 1u + 4u + 1u);  // a line, a box of four lines, a filled box
  // A one-unit line at ten pixels a unit, from the screen's centre to the right.
  const DrawList& list = engine.system<RenderSystem>().drawList();
  const DrawItem& line = list.passes[0].items[0];
  EXPECT_NEAR(glm::length(line.transform.xAxis), 10, 1e-3);
  EXPECT_NEAR(line.transform.origin.x, 100, 1e-3);
  step();
  EXPECT_EQ(items(), 0u);  // asked anew every frame
  overlays().setEnabled(false);
  overlays().box({0, 0, 0}, {1, 1, 0}, {1, 1, 1, 1});
  EXPECT_EQ(items(), 0u);
}

// A component with overlays of its own, as the game's moving props and level boxes have.
class Marker : public Component, public OverlayDrawer {
  PP_COMPONENT(Marker)
  void drawOverlay(OverlaySink& sink) const override {
    sink.box({0, 0, 0}, {2, 2, 0}, {1, 0, 0, 1}, true);
  }
};

// The window presents the draw list the frame built; the drawers' shapes must be in that list
// already, not only in one built again later for a screenshot.
TEST_F(Overlays, TheDrawersShapesAreInTheListTheFrameBuildsOnceEach) {
  scene().createObject("Level").addComponent<Marker>();
  step();
  EXPECT_EQ(engine.system<RenderSystem>().drawList().passes.size(), 0u);
  overlays().setEnabled(true);
  step();  // the frame's own draw list
  std::size_t n = 0;
  for (const auto& pass : engine.system<RenderSystem>().drawList().passes) n += pass.items.size();
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(items(), 1u);  // built again in the same frame: still once
}

}  // namespace
}  // namespace pp
