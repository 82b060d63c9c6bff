// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/debug_level.h"

#include <gtest/gtest.h>

#include "common/camera_size.h"
#include "common/common_components.h"
#include "platform/core/engine.h"
#include "tween/tween_fixture.h"

namespace {

using tween_testing::RecordingSink;

// Checks the boxes that a DebugLevel draws, and the names under which the common components are
// registered. A RecordingSink stands in for the screen and keeps each box and line it is given, so
// a test can compare them as plain data. Boxes reach it either by a direct call to drawOverlay or,
// as in a running game, by way of EditorOverlays::gather after a frame.
class DebugLevels : public ::testing::Test {
 protected:
  pp::Engine engine;
  RecordingSink sink;
  DebugLevels() { engine.log().setEchoToStderr(false); }
};

TEST_F(DebugLevels, DrawsTheFourReferenceBoxesInOrder) {
  pp::SceneObject& o = engine.scene().createObject("Level");
  o.transform().setPosition({1, 2, 3});
  o.addComponent<DebugLevel>().drawOverlay(sink);
  ASSERT_EQ(sink.boxes.size(), 4u);
  EXPECT_TRUE(sink.lines.empty());
  // The boxes follow the object's position: from (1, 2, 3) the centre moves 10.1 along z to 13.1,
  // and the strip also moves 1.25 to the left, from x 1 to -0.25.
  const glm::vec3 c{1, 2, 13.1f};
  const glm::vec3 strip{-0.25f, 2, 13.1f};
  struct Want {
    pp::Color color;
    glm::vec3 center, size;
    bool filled;
  };
  // Compared index by index, so the drawing order counts. The last two entries share one place and
  // size: the strip's outline first, then its fill at alpha 0.3.
  const Want want[] = {
      {{1, 0.5f, 0.5f, 1}, c, {3.6f, 2, 0}, false},
      {{0.5f, 0.5f, 1, 1}, c, {3, 2, 0}, false},
      {{0.5f, 1, 0.5f, 1}, strip, {0.5f, 2, 0}, false},
      {{0.5f, 1, 0.5f, 0.3f}, strip, {0.5f, 2, 0}, true},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& b = sink.boxes[i];
    EXPECT_EQ(b.color, want[i].color);
    EXPECT_NEAR(b.center.x, want[i].center.x, 1e-5);
    EXPECT_NEAR(b.center.y, want[i].center.y, 1e-5);
    EXPECT_NEAR(b.center.z, want[i].center.z, 1e-5);
    EXPECT_EQ(b.size, want[i].size);
    EXPECT_EQ(b.filled, want[i].filled);
  }
}

TEST_F(DebugLevels, DrawsNothingWhenNotShown) {
  pp::SceneObject& o = engine.scene().createObject("Level");
  DebugLevel& d = o.addComponent<DebugLevel>();
  d.show = false;
  d.drawOverlay(sink);
  EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(DebugLevels, AppearOnlyWhileOverlaysAreSwitchedOn) {
  engine.scene().createObject("Level").addComponent<DebugLevel>();
  pp::EditorOverlays& overlays = engine.system<pp::EditorOverlays>();
  engine.frame(1.0 / 60);
  overlays.gather(sink);
  EXPECT_TRUE(sink.boxes.empty());
  overlays.setEnabled(true);
  engine.frame(1.0 / 60);
  overlays.gather(sink);
  // The same sink serves both gathers, so exactly four also means that the first one added
  // nothing.
  EXPECT_EQ(sink.boxes.size(), 4u);
}

TEST(CommonUtilityComponents, AreRegisteredByName) {
  pp::ComponentRegistry registry;
  registerCommonComponents(registry);
  for (const char* name : {"CameraSize", "DebugLevel", "RendererLayer", "ButtonChangeSprite",
                           "UserPref", "SaveGame", "MusicManager"}) {
    EXPECT_NE(registry.find(name), nullptr) << name;
  }
  // The exact count catches a component that is registered but not named above; adding one means
  // changing both the list and this number.
  EXPECT_EQ(registry.all().size(), 7u);
  ASSERT_NE(registry.find("DebugLevel")->field("show"), nullptr);
  EXPECT_TRUE(registry.find("RendererLayer")->fields.empty());
  EXPECT_TRUE(registry.find("ButtonChangeSprite")->fields.empty());
  EXPECT_TRUE(registry.find("CameraSize")->fields.empty());
}

}  // namespace
