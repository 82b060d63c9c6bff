// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/render/render_helpers.h"

namespace pp {
namespace {

using testing::RenderFixture;

// Checks each axis on its own within 1e-3, and since EXPECT_NEAR doesn't stop the test, one bad
// point reports each axis that is off under the label of its table row.
void expectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// One screen point and the world point it stands for, checked in both directions. Rows that leave
// out fitWidth get 0 from its default initializer.
struct ScreenCase {
  const char* what;
  int width, height;
  glm::vec3 cameraPos;
  float size;
  glm::vec3 screen;  // pixels from the bottom-left, z = depth in front
  glm::vec3 world;
  float fitWidth = 0;  // 0: the height alone sets the scale
};

// The game's design box: 16:9 at an orthographic size of 5.
constexpr float kBox = 160.0f / 9;

// Scale is pixels per unit: 720 pixels over 2 * 5 units gives 72, so the left edge lies 640 / 72 =
// 80/9 units from the centre. With a box on 4:3 the width decides: 1024 / (160/9) = 57.6 pixels
// per unit, so 768 pixels show 13.33 units, 20/3 above the centre.
TEST(Camera, ScreenPointsBecomeWorldPointsAndBack) {
  const ScreenCase cases[] = {
      {"screen centre at depth 10", 1280, 720, {0, 0, -10}, 5, {640, 360, 10}, {0, 0, 0}},
      {"bottom-left corner", 1280, 720, {0, 0, -10}, 5, {0, 0, 10}, {-80.0f / 9, -5, 0}},
      {"top-right corner", 1280, 720, {0, 0, -10}, 5, {1280, 720, 10}, {80.0f / 9, 5, 0}},
      {"depth 10 from a camera at z -5", 1280, 720, {0, 0, -5}, 5, {640, 360, 10}, {0, 0, 5}},
      {"depth 0 stays in the camera's plane",
       1280,
       720,
       {1, 2, -10},
       5,
       {640, 360, 0},
       {1, 2, -10}},
      // 150 pixels per unit: 600 pixels over 2 * 2 units.
      {"moved camera, 4:3 screen",
       800,
       600,
       {3, -2, -10},
       2,
       {200, 450, 10},
       {3 - 200.0f / 150, -2 + 1, 0}},
      {"portrait screen", 600, 1000, {0, 0, -10}, 5, {0, 1000, 10}, {-3, 5, 0}},
      // A 16:9 design box on other shapes: the whole box always shows.
      {"16:9 box on 16:9: as without it",
       1280,
       720,
       {0, 0, -10},
       5,
       {0, 0, 10},
       {-80.0f / 9, -5, 0},
       kBox},
      {"16:9 box on 4:3: more above and below",
       1024,
       768,
       {0, 0, -10},
       5,
       {0, 768, 10},
       {-80.0f / 9, 20.0f / 3, 0},
       kBox},
      {"16:9 box on 16:10: a little more above and below",
       1152,
       720,
       {0, 0, -10},
       5,
       {1152, 0, 10},
       {80.0f / 9, -50.0f / 9, 0},
       kBox},
      {"16:9 box on 21:9: the height holds, more at the sides",
       2560,
       1080,
       {0, 0, -10},
       5,
       {0, 1080, 10},
       {-320.0f / 27, 5, 0},
       kBox},
      {"a box wider than a square screen, camera moved",
       800,
       800,
       {2, 1, -10},
       5,
       {800, 400, 10},
       {2 + 10, 1, 0},
       20},
  };
  for (const ScreenCase& c : cases) {
    RenderFixture f(c.width, c.height);
    Camera& cam = f.camera("Cam", c.size, c.cameraPos);
    cam.fitWidth = c.fitWidth;
    // The cast keeps the division in floating point; as integers 1280 / 720 would be 1.
    EXPECT_FLOAT_EQ(cam.aspect(), static_cast<float>(c.width) / c.height) << c.what;
    const glm::vec2 view = cam.viewSize();
    // The view has the screen's shape, so a unit covers as many pixels across as down.
    EXPECT_NEAR(view.x / view.y, cam.aspect(), 1e-4f) << c.what;
    // Both lower bounds together mean the view may grow past the box or the size but never cut
    // into either; the slack absorbs float rounding.
    EXPECT_GE(view.x, c.fitWidth - 1e-3f) << c.what;
    EXPECT_GE(view.y, 2 * c.size - 1e-3f) << c.what;
    // Each direction is held against the table, not fed the other's result, so two errors that
    // cancel out can't pass.
    expectNear(cam.screenToWorldPoint(c.screen), c.world, c.what);
    expectNear(cam.worldToScreenPoint(c.world), c.screen, c.what);
  }
}

// Pixel 110 is 10 right of the centre at 100, so one unit along the camera's x axis. Turned by 90
// degrees, (1, 0) becomes (0, 1), and added to the camera's (1, 1) it gives (1, 2).
TEST(Camera, TurnedCameraTurnsTheScreenAxes) {
  RenderFixture f(200, 100);  // 10 pixels per unit with size 5
  Camera& cam = f.camera("Cam", 5, {1, 1, -10});
  cam.transform().setEulerAngles({0, 0, 90});
  // Screen right is the camera's own x axis, which now points up the world.
  expectNear(cam.screenToWorldPoint({110, 50, 10}), {1, 2, 0}, "turned");
  expectNear(cam.worldToScreenPoint({1, 2, 0}), {110, 50, 10}, "turned back");
}

TEST(Camera, MainCameraIsTheEnabledCameraOnTheActiveObjectOfThatName) {
  RenderFixture f;
  EXPECT_EQ(kMainCameraName, "Main Camera");
  f.camera("UI Camera");
  EXPECT_EQ(Camera::main(f.scene()), nullptr);
  Camera& main = f.camera("Main Camera");
  EXPECT_EQ(Camera::main(f.scene()), &main);
  main.setEnabled(false);
  EXPECT_EQ(Camera::main(f.scene()), nullptr);
  // Enabled again first, so that only the inactive object can account for the null below.
  main.setEnabled(true);
  main.object().setActive(false);
  EXPECT_EQ(Camera::main(f.scene()), nullptr);
}

TEST(Camera, AllListsLiveCamerasByDepthWithTiesInSceneOrder) {
  RenderFixture f;
  Camera& ui = f.camera("UI");
  ui.depth = 2;
  Camera& a = f.camera("A");
  Camera& hidden = f.camera("Hidden");
  // The lowest depth of all: if inactive objects were listed, this camera would come first.
  hidden.depth = -5;
  hidden.object().setActive(false);
  Camera& back = f.camera("Back");
  back.depth = -1;
  Camera& b = f.camera("B");
  Camera& off = f.camera("Off");
  off.setEnabled(false);
  std::vector<Camera*> want{&back, &a, &b, &ui};
  EXPECT_EQ(Camera::all(f.scene()), want);
}

TEST(Camera, CullingMaskSelectsLayersZeroToThirtyOne) {
  RenderFixture f;
  Camera& c = f.camera("Cam");
  EXPECT_TRUE(c.drawsLayer(0));
  EXPECT_TRUE(c.drawsLayer(31));  // -1: every layer
  // No mask bit stands for 32 or -1, so both are refused even while every bit is set.
  EXPECT_FALSE(c.drawsLayer(32));
  EXPECT_FALSE(c.drawsLayer(-1));
  c.cullingMask = 1 << 5;
  EXPECT_TRUE(c.drawsLayer(5));
  EXPECT_FALSE(c.drawsLayer(0));
  EXPECT_FALSE(c.drawsLayer(4));
}

}  // namespace
}  // namespace pp
