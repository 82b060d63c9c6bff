// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/camera_size.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace {

class CameraSizing : public ::testing::Test {
 protected:
  pp::Engine engine;
  float aspect = 1.0f;
  pp::SceneObject* camera = nullptr;
  CameraSizing() {
    engine.log().setEchoToStderr(false);
    camera = &engine.scene().createObject("MainCamera");
    // Starts from scales that are all wrong, so a y or z of 1 after a frame shows that the
    // component wrote it.
    camera->transform().setLocalScale({5, 6, 7});
    camera->addComponent<CameraSize>();
  }
  // A camera on the component's own object, on a screen of that aspect (720 pixels high).
  void bindAspect() {
    camera->addComponent<pp::Camera>();
    setAspect();
  }
  // The width is rounded to whole pixels: the reference aspect gives 1277.14, so 1277, and a scale
  // of about 0.9999. That is why the table test allows 2e-3.
  void setAspect() {
    engine.input().screenHeight = 720;
    engine.input().screenWidth = static_cast<int>(std::lround(aspect * 720));
  }
  glm::vec3 scale() const { return camera->transform().localScale(); }
};

TEST_F(CameraSizing, StretchesByTheAspectOverTheReferenceWithAFloor) {
  bindAspect();
  struct Case {
    float aspect, scale;
  };
  const Case cases[] = {
      {2.0f, 2.0f / 1.7738096f},  // about 1.1275
      {4.0f / 3.0f, 0.9f},        // 0.7517 is below the floor
      {1.7738096f, 1.0f},         // the reference itself
      {1.6f, 1.6f / 1.7738096f},  // just above the floor
  };
  for (const Case& c : cases) {
    aspect = c.aspect;
    setAspect();
    engine.frame(1.0 / 60);
    EXPECT_NEAR(scale().x, c.scale, 2e-3) << c.aspect;  // to the pixel of a 720-high screen
    EXPECT_EQ(scale().y, 1.0f);
    EXPECT_EQ(scale().z, 1.0f);
  }
  EXPECT_NEAR(2.0f / 1.7738096f, 1.1275f, 1e-4);
}

TEST_F(CameraSizing, ScaleIsSetBeforeTheFirstFrameAndFollowsEveryFrame) {
  aspect = 2.0f;
  bindAspect();
  // A frame of zero length is enough: the scale does not wait for time to pass.
  engine.frame(0);
  EXPECT_NEAR(scale().x, 1.1275f, 1e-4);
  engine.input().screenWidth = 1280;  // a window resized to 16:9
  engine.frame(1.0 / 60);
  EXPECT_NEAR(scale().x, (1280.0f / 720) / 1.7738096f, 1e-6);
}

TEST_F(CameraSizing, WithoutACameraTheScreenSizeGivesTheAspect) {
  engine.input().screenWidth = 800;
  engine.input().screenHeight = 600;
  engine.frame(1.0 / 60);
  EXPECT_FLOAT_EQ(scale().x, 0.9f);
  // The height stays 600, so the aspect goes from 1.33, held at the floor, to 2.
  engine.input().screenWidth = 1200;
  engine.frame(1.0 / 60);
  EXPECT_NEAR(scale().x, 2.0f / 1.7738096f, 1e-6);
}

}  // namespace
