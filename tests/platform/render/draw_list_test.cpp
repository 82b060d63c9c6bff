// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/render_helpers.h"

namespace pp {
namespace {

using testing::RenderFixture;
using testing::solidTexture;

// Owner names in draw order, so a test can compare a whole pass at once; an item without an owner
// shows as "?".
std::vector<std::string> names(const CameraPass& pass) {
  std::vector<std::string> out;
  for (const DrawItem& i : pass.items) out.push_back(i.owner ? i.owner->object().name() : "?");
  return out;
}

// A drawable of another kind: two solid quads of its own per camera, on a layer of its choice.
class Marker : public Drawable {
  PP_COMPONENT(Marker)
  int sortingLayerID = 0;
  // Counts collect() calls, and is mutable because collect() is const.
  mutable int calls = 0;
  void collect(DrawContext& ctx) const override {
    ++calls;
    for (int i = 0; i < 2; ++i) {
      DrawItem item;
      // The axes are in pixels, so the quad is 4 by 4 whatever the camera's scale; only its
      // top-left corner goes through the camera.
      item.transform = {{4, 0}, {0, 4}, ctx.toPixels(transform().position())};
      item.tint = {1, 0, 1, 1};
      item.sortingLayerID = sortingLayerID;
      item.owner = this;
      ctx.submit(item);
    }
  }
};

// RenderFixture is a base, so the engine and render exist before square is made and the
// constructor body adds layers. The square is 10 pixels at 10 per unit: one unit wide, pivot in
// the middle.
struct DrawLists : ::testing::Test, RenderFixture {
  std::shared_ptr<const Sprite> square =
      Sprite::create(solidTexture(10, 10, {1, 1, 1, 1}), {0, 0, 10, 10}, {0.5f, 0.5f}, 10);
  DrawLists() {
    // Ids deliberately out of step with the order: the order must win.
    render.sortingLayers().insert(0, "Background", 9);
    // The layers now run Background (9), Default, Front (-3); sorting by id would put Front ahead
    // of Background.
    render.sortingLayers().add("Front", -3);
  }
  // Returns the live component, so a test can go on changing it between two builds of the list.
  SpriteRenderer& at(const std::string& name, const std::string& layer, int order, float z) {
    SpriteRenderer& r = sprite(name, square, {0, 0, z});
    r.sortingLayerName = layer;
    r.sortingOrder = order;
    return r;
  }
};

// Each key counts only when the ones before it are equal. bg9 has the highest order and is near,
// yet its layer puts it first. Among the Default sprites of order 0 the distances are 15, 10, 10
// and 5, and the two at 10 keep the order they were created in.
TEST_F(DrawLists, ItemsSortByLayerOrderThenOrderInLayerThenFartherFirstThenSceneOrder) {
  camera("Cam");  // at z -10
  at("front0", "Front", 0, 0);
  at("def5", "Default", 5, 0);
  at("tieA", "Default", 0, 0);
  at("def0near", "Default", 0, -5);
  at("bg9", "Background", 9, -5);
  at("unknown1", "Nowhere", 1, 0);  // draws as Default
  at("def0far", "Default", 0, 5);
  at("tieB", "Default", 0, 0);
  at("defMinus", "Default", -2, 0);
  const DrawList& list = render.buildDrawList(320, 240);
  // Stops the test here if the pass is missing, since the lines below index into it.
  ASSERT_EQ(list.passes.size(), 1u);
  std::vector<std::string> want{"bg9",      "defMinus", "def0far", "tieA",  "tieB",
                                "def0near", "unknown1", "def5",    "front0"};
  EXPECT_EQ(names(list.passes[0]), want);
  // The sprite at z 5 seen from the camera at z -10.
  EXPECT_FLOAT_EQ(list.passes[0].items[2].distance, 15.0f);
}

TEST_F(DrawLists, OrderFollowsChangesFromOneFrameToTheNext) {
  camera("Cam");
  SpriteRenderer& a = at("a", "Default", 0, 0);
  SpriteRenderer& b = at("b", "Default", 1, 0);
  at("c", "Default", 2, 0);
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(render.buildDrawList(64, 64).passes.at(0)), (Names{"a", "b", "c"}));
  a.sortingOrder = 5;
  EXPECT_EQ(names(render.buildDrawList(64, 64).passes.at(0)), (Names{"b", "c", "a"}));
  b.transform().setPosition({0, 0, 3});  // farther than the rest, but order 1 still beats 0
  // Orders are now b 0, c 2 and a 5, so order alone decides and the list stays as it was.
  b.sortingOrder = 0;
  EXPECT_EQ(names(render.buildDrawList(64, 64).passes.at(0)), (Names{"b", "c", "a"}));
  // The layer outranks the order: b goes last though its order is the lowest.
  b.sortingLayerName = "Front";
  EXPECT_EQ(names(render.buildDrawList(64, 64).passes.at(0)), (Names{"c", "a", "b"}));
  // Created last but drawn first, because its layer comes before the others.
  at("d", "Background", 0, 0);
  EXPECT_EQ(names(render.buildDrawList(64, 64).passes.at(0)), (Names{"d", "c", "a", "b"}));
}

TEST_F(DrawLists, CamerasDrawByDepthAndEachSeesOnlyTheLayersOfItsMask) {
  Camera& ui = camera("UICam");
  ui.depth = 1;
  ui.cullingMask = 1 << 5;
  ui.clearFlags = CameraClearFlags::Depth;
  Camera& world = camera("WorldCam");
  world.depth = -1;
  world.cullingMask = ~(1 << 5);
  Camera& none = camera("NoneCam");
  // An empty mask doesn't remove the camera: it still gets its pass, with no items in it.
  none.cullingMask = 0;
  at("level", "Default", 0, 0);
  at("button", "Default", 0, 0).layer = 5;
  // Layer 40 lies outside the mask's 0 to 31, so not even WorldCam, which has every bit but 5 set,
  // draws it.
  at("offTheMask", "Default", 0, 0).layer = 40;
  at("disabled", "Default", 0, 0).setEnabled(false);
  at("noSprite", "Default", 0, 0).sprite = nullptr;
  at("hidden", "Default", 0, 0).object().setActive(false);
  SceneObject& closed = scene().createObject("Closed");
  // Active itself, but left out because its parent is inactive.
  sprite("underClosed", square, {0, 0, 0}, &closed);
  closed.setActive(false);
  Camera& off = camera("OffCam");
  off.setEnabled(false);

  const DrawList& list = render.buildDrawList(320, 240);
  // Four cameras exist; the disabled one gets no pass.
  ASSERT_EQ(list.passes.size(), 3u);
  EXPECT_EQ(list.passes[0].camera, &world);
  EXPECT_EQ(list.passes[1].camera, &none);
  EXPECT_EQ(list.passes[2].camera, &ui);
  EXPECT_EQ(names(list.passes[0]), std::vector<std::string>{"level"});
  EXPECT_TRUE(list.passes[1].items.empty());
  EXPECT_EQ(names(list.passes[2]), std::vector<std::string>{"button"});
  EXPECT_EQ(list.passes[2].clearFlags, CameraClearFlags::Depth);
  EXPECT_EQ(list.passes[2].viewport, (PixelRect{0, 0, 320, 240}));
}

TEST_F(DrawLists, RotatedChildOfAStretchedParentIsDrawnSkewed) {
  camera("Cam");  // size 5 on 100 pixels: 10 pixels per unit
  SceneObject& parent = scene().createObject("Parent");
  // The stretch belongs to the parent, so it acts after the child's turn. That order is what
  // shears the picture; a scale on the child itself would act before the turn and keep the corners
  // square.
  parent.transform().setLocalScale({2, 1, 1});
  SpriteRenderer& child = sprite("Child", square, {0, 0, 0}, &parent);  // 1 x 1 unit, centred
  child.transform().setLocalEulerAngles({0, 0, 45});
  const DrawList& list = render.buildDrawList(100, 100);
  ASSERT_EQ(list.passes.at(0).items.size(), 1u);
  const Affine2& m = list.passes[0].items[0].transform;
  const float h = std::sqrt(0.5f) * 10;  // 10 pixels per unit times cos 45
  // Along the picture's width: turned 45 degrees, then doubled in x (framebuffer y points down).
  EXPECT_NEAR(m.xAxis.x, 2 * h, 1e-3f);
  EXPECT_NEAR(m.xAxis.y, -h, 1e-3f);
  // Down the picture's height.
  EXPECT_NEAR(m.yAxis.x, 2 * h, 1e-3f);
  EXPECT_NEAR(m.yAxis.y, h, 1e-3f);
  // The two edges are no longer square to each other: the picture is sheared, not just turned.
  float cosAngle = glm::dot(m.xAxis, m.yAxis) / (glm::length(m.xAxis) * glm::length(m.yAxis));
  // With h = 7.07 the edges are (14.14, -7.07) and (14.14, 7.07): their dot product is 200 - 50 =
  // 150, and each squared length is 250, so 150 / 250 = 0.6.
  EXPECT_NEAR(cosAngle, 0.6f, 1e-4f);
  // The top-left corner, (-0.5, 0.5) locally, turns onto the x axis and is then doubled.
  EXPECT_NEAR(m.origin.x, 50 - 2 * h, 1e-3f);
  EXPECT_NEAR(m.origin.y, 50, 1e-3f);
}

TEST_F(DrawLists, FlipsMirrorThePictureAboutItsPivot) {
  camera("Cam");
  SpriteRenderer& r = at("S", "Default", 0, 0);
  r.flipX = true;
  const DrawList& list = render.buildDrawList(100, 100);
  const Affine2& m = list.passes.at(0).items.at(0).transform;
  EXPECT_NEAR(m.xAxis.x, -10, 1e-4f);  // the texture's left edge now lies on the right
  // The centred pivot lands on pixel 50. Unflipped, the picture would start at 45 and run right;
  // mirrored, it starts at 55 and runs left.
  EXPECT_NEAR(m.origin.x, 55, 1e-4f);
  EXPECT_NEAR(m.yAxis.y, 10, 1e-4f);
  // The flip lives in the transform alone; the source rectangle keeps its positive size.
  EXPECT_EQ(list.passes[0].items[0].source, (Rect{0, 0, 10, 10}));
}

TEST_F(DrawLists, OtherDrawablesAddTheirOwnItemsPerCameraAndSortWithSprites) {
  Camera& a = camera("A");
  Camera& b = camera("B");
  b.depth = 1;
  (void)a;
  SceneObject& o = scene().createObject("marker");
  Marker& m = o.addComponent<Marker>();
  m.sortingLayerID = 9;  // Background: under every sprite
  at("sprite", "Default", 0, 0);
  const DrawList& list = render.buildDrawList(100, 100);
  // One collect() for each of the two cameras.
  EXPECT_EQ(m.calls, 2);
  for (const CameraPass& p : list.passes) {
    EXPECT_EQ(names(p), (std::vector<std::string>{"marker", "marker", "sprite"}));
    EXPECT_EQ(p.items[0].texture, nullptr);
    // The rank is the layer's place in the order, 0 for Background, not its id of 9.
    EXPECT_EQ(p.items[0].layerRank, 0);
  }
  EXPECT_EQ(list.itemCount(), 6u);
}

TEST_F(DrawLists, TheFrameBuildsTheListForTheScreenAndForgetsDestroyedThings) {
  // Replaces the 320 by 240 set by the fixture's constructor; it must happen before step(), which
  // builds the list at this size.
  engine.input().screenWidth = 64;
  engine.input().screenHeight = 48;
  camera("Cam");
  SpriteRenderer& r = at("S", "Default", 0, 0);
  step();
  EXPECT_EQ(render.drawList().width, 64);
  EXPECT_EQ(render.drawList().height, 48);
  ASSERT_EQ(render.drawList().passes.size(), 1u);
  EXPECT_EQ(render.drawList().passes[0].items.size(), 1u);
  // The reference r must not be used from here on. The next step() has to build a list without the
  // sprite, while the camera's pass stays.
  scene().destroy(r.object());
  step();
  EXPECT_TRUE(render.drawList().passes[0].items.empty());
}

}  // namespace
}  // namespace pp
