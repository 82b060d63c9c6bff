// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "physics_fixture.h"

namespace pp {
namespace {

using testing::Names;
using testing::PhysicsTest;

// A box, a box turned 45 degrees, a circle, an L-shaped (concave) polygon and a ten-point star
// (concave, more points than Box2D takes in one polygon), well apart.
class PointCast : public PhysicsTest {
 protected:
  void SetUp() override {
    box("Box", {0, 0}, {2, 1});
    box("Diamond", {10, 0}, {2, 2}, 45);  // corners on the axes at +-1.414
    circle("Circle", {0, 10}, 1);
    polygon("L", {10, 10}, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
      float a = glm::radians(90.0f + 36.0f * static_cast<float>(i));
      float r = i % 2 == 0 ? 2.0f : 0.8f;
      star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    polygon("Star", {20, 0}, star);
  }
};

TEST_F(PointCast, AZeroLengthCastReturnsExactlyTheCollidersThatHoldThePoint) {
  struct Case {
    glm::vec2 point;
    Names expected;
  };
  const Case cases[] = {
      {{0, 0}, {"Box"}},
      {{0.95f, 0.45f}, {"Box"}},
      {{1.05f, 0}, {}},
      {{0, 0.55f}, {}},
      {{10, 0}, {"Diamond"}},
      {{11.3f, 0}, {"Diamond"}},  // past an unturned box's side, inside the diamond's corner
      {{10.9f, 0.9f}, {}},        // inside an unturned box's corner, outside the diamond
      {{10, 1.35f}, {"Diamond"}},
      {{0.6f, 10.6f}, {"Circle"}},
      {{0.75f, 10.75f}, {}},  // inside the circle's bounding square only
      {{10.5f, 10.5f}, {"L"}},
      {{10.5f, 11.5f}, {"L"}},
      {{11.5f, 11.5f}, {}},  // the L's notch
      {{20, 0}, {"Star"}},
      {{20, 1.9f}, {"Star"}},  // the top arm
      {{20.9f, 0.9f}, {}},     // between two arms
      {{5, 5}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namesAt(c.point), c.expected) << "at (" << c.point.x << ", " << c.point.y << ")";
  }
}

TEST_F(PointCast, HitsOfAZeroLengthCastStandAtThePointAtDistanceZero) {
  auto hits = physics().lineCastAll({10, 10.5f}, {10, 10.5f});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].point, glm::vec2(10, 10.5f));
  EXPECT_EQ(hits[0].distance, 0.0f);
}

TEST_F(PhysicsTest, OverlappingCollidersComeInTheOrderTheyJoinedTheWorld) {
  box("First", {0, 0}, {4, 4});
  SceneObject& late = place("Late", {0, 0});
  late.setActive(false);
  late.addComponent<CircleCollider2D>().radius = 3;  // joins only when shown
  box("Second", {1, 0}, {4, 4});
  polygon("Third", {0, 0}, {{-1, -1}, {1, -1}, {0, 1}});
  EXPECT_EQ(namesAt({0, 0}), (Names{"First", "Second", "Third"}));
  late.setActive(true);
  EXPECT_EQ(namesAt({0, 0}), (Names{"First", "Second", "Third", "Late"}));
  EXPECT_EQ(namesAt({2.5f, 0}), (Names{"Second", "Late"}));
}

TEST_F(PhysicsTest, DisabledCollidersAndCollidersOnInactiveObjectsAreNeverHit) {
  BoxCollider2D& a = box("A", {0, 0}, {1, 1});
  SceneObject& parent = place("Parent", {5, 0});
  box("Child", {5, 0}, {1, 1}, 0, &parent);
  SceneObject& hidden = place("Hidden", {-5, 0});
  hidden.setActive(false);
  box("Never", {-5, 0}, {1, 1}, 0, &hidden);  // under a parent that was never active

  a.setEnabled(false);
  EXPECT_EQ(namesAt({0, 0}), Names{});
  a.setEnabled(true);
  EXPECT_EQ(namesAt({0, 0}), Names{"A"});
  a.object().setActive(false);
  EXPECT_EQ(namesAt({0, 0}), Names{});
  a.object().setActive(true);
  EXPECT_EQ(namesAt({0, 0}), Names{"A"});

  EXPECT_EQ(namesAt({5, 0}), Names{"Child"});
  parent.setActive(false);
  EXPECT_EQ(namesAt({5, 0}), Names{});
  EXPECT_EQ(namesAlong({-10, 0}, {10, 0}), Names{"A"});
  parent.setActive(true);
  EXPECT_EQ(namesAt({5, 0}), Names{"Child"});

  EXPECT_EQ(namesAt({-5, 0}), Names{});
  hidden.setActive(true);
  EXPECT_EQ(namesAt({-5, 0}), Names{"Never"});
  // The state holds across physics steps too.
  a.setEnabled(false);
  step(3);
  EXPECT_EQ(namesAt({0, 0}), Names{});
  EXPECT_FALSE(a.overlapPoint({0, 0}));
}

TEST_F(PhysicsTest, AColliderIsHitWhereItsObjectStandsNowNotWhereItWas) {
  BoxCollider2D& b = box("B", {0, 0}, {4, 0.5f});
  EXPECT_EQ(namesAt({1.5f, 0}), Names{"B"});
  Transform& t = b.transform();

  t.setPosition({20, 0, 0});  // no frame in between: the cast sees it at once
  EXPECT_EQ(namesAt({1.5f, 0}), Names{});
  EXPECT_EQ(namesAt({21.5f, 0}), Names{"B"});

  t.setEulerAngles({0, 0, 90});  // now standing upright
  EXPECT_EQ(namesAt({21.5f, 0}), Names{});
  EXPECT_EQ(namesAt({20, 1.5f}), Names{"B"});

  t.setLocalScale({0.5f, 1, 1});  // along its own x: now 2 long, still upright
  EXPECT_EQ(namesAt({20, 1.5f}), Names{});
  EXPECT_EQ(namesAt({20, 0.9f}), Names{"B"});

  // A parent's move and scale carry the child along.
  SceneObject& parent = place("Parent", {0, 0});
  b.object().setParent(&parent);
  parent.transform().setPosition({0, 50, 0});
  parent.transform().setLocalScale({3, 3, 1});
  EXPECT_EQ(namesAt({20, 0.9f}), Names{});
  // The child now stands at (0, 50) + 3 * (20, 0), upright, 3 * 2 long.
  EXPECT_EQ(namesAt({60, 52.8f}), Names{"B"});
  EXPECT_EQ(namesAt({60, 53.2f}), Names{});

  // Fields changed after adding count too: the offset runs along the object's own (upright) x.
  // Shape edits show once the colliders are brought up to date (at the latest, next frame).
  b.size = {4, 4};
  b.offset = {1, 0};
  physics().syncTransforms();
  EXPECT_EQ(namesAt({60, 54.2f}), Names{"B"});
  EXPECT_EQ(namesAt({60, 47.0f}), Names{});
}

TEST_F(PhysicsTest, MirroredAndUnevenlyScaledShapesFollowTheMatrix) {
  BoxCollider2D& b = box("Mirrored", {0, 0}, {1, 1});
  b.offset = {2, 0};
  b.transform().setLocalScale({-1, 1, 1});
  EXPECT_EQ(namesAt({-2, 0}), Names{"Mirrored"});
  EXPECT_EQ(namesAt({2, 0}), Names{});

  CircleCollider2D& c = circle("Wide", {10, 0}, 1);
  c.transform().setLocalScale({2, 1, 1});  // radius follows the larger scale
  EXPECT_EQ(namesAt({11.9f, 0}), Names{"Wide"});
  EXPECT_EQ(namesAt({10, 1.9f}), Names{"Wide"});
  EXPECT_EQ(namesAt({12.1f, 0}), Names{});

  // A turned child of an unevenly scaled parent is skewed: a unit square becomes a rhombus.
  SceneObject& parent = place("Stretch", {20, 0});
  parent.transform().setLocalScale({2, 1, 1});
  BoxCollider2D& s = box("Skewed", {20, 0}, {1, 1}, 0, &parent);
  s.transform().setLocalEulerAngles({0, 0, 45});
  // Corners at (20 +- 1.414, 0) and (20, +-0.707).
  EXPECT_EQ(namesAt({21.3f, 0}), Names{"Skewed"});
  EXPECT_EQ(namesAt({20, 0.65f}), Names{"Skewed"});
  EXPECT_EQ(namesAt({20, 0.75f}), Names{});
  EXPECT_EQ(namesAt({20.8f, 0.4f}), Names{});
}

TEST_F(PhysicsTest, ASegmentCastReturnsEveryColliderItCrossesNearestFirst) {
  box("Far", {8, 0}, {1, 1});
  box("Near", {2, 0}, {1, 1});
  circle("Middle", {5, 0.5f}, 1);
  box("Aside", {5, 5}, {1, 1});
  auto hits = physics().lineCastAll({0, 0}, {10, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->object().name(), "Near");
  EXPECT_EQ(hits[1].collider->object().name(), "Middle");
  EXPECT_EQ(hits[2].collider->object().name(), "Far");
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[1].distance, 5 - std::sqrt(0.75f), 1e-4f);
  EXPECT_NEAR(hits[2].distance, 7.5f, 1e-4f);
  EXPECT_NEAR(hits[2].point.y, 0.0f, 1e-4f);

  EXPECT_EQ(namesAlong({10, 0}, {0, 0}), (Names{"Far", "Middle", "Near"}));
  EXPECT_EQ(namesAlong({0, 0}, {3.5f, 0}), (Names{"Near"})) << "stops at its end";
  EXPECT_EQ(namesAlong({0, 3}, {10, 3}), Names{});
  // Starting inside a collider meets it at once.
  auto inside = physics().lineCastAll({8, 0}, {0, 0});
  ASSERT_EQ(inside.size(), 3u);
  EXPECT_EQ(inside[0].collider->object().name(), "Far");
  EXPECT_EQ(inside[0].distance, 0.0f);
  EXPECT_EQ(inside[0].point, glm::vec2(8, 0));
}

TEST_F(PhysicsTest, ASegmentThroughAConcavePolygonReportsItOnceAtItsFirstEdge) {
  // A U: the segment enters, leaves through the gap and enters again.
  polygon("U", {0, 0}, {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  auto hits = physics().lineCastAll({-1, 2}, {4, 2});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, TheLayerMaskChoosesWhichLayersACastSees) {
  box("World", {0, 0}, {2, 2});
  box("Button", {0, 0}, {2, 2}).layer = kUILayer;
  box("Deep", {0, 0}, {2, 2}).layer = 31;
  struct Case {
    int mask;
    Names expected;
  };
  const Case cases[] = {
      {kAllLayers, {"World", "Button", "Deep"}},
      {1 << kUILayer, {"Button"}},
      {1, {"World"}},
      {static_cast<int>(1u << 31), {"Deep"}},
      {~(1 << kUILayer), {"World", "Deep"}},
      {0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namesAt({0, 0}, c.mask), c.expected) << "mask " << c.mask;
    EXPECT_EQ(namesAlong({-5, 0}, {5, 0}, c.mask), c.expected) << "mask " << c.mask;
  }
}

TEST_F(PhysicsTest, ALayerOutsideTheRangeIsNeverHitAndSaysSo) {
  LogCapture log(engine.log());
  box("Odd", {0, 0}, {2, 2}).layer = 32;
  EXPECT_EQ(namesAt({0, 0}), Names{});
  EXPECT_EQ(log.count(LogLevel::Warning, "layer 32"), 1);
}

TEST_F(PhysicsTest, DegeneratePolygonsAreNeverHitAndTooFewPointsAreLogged) {
  LogCapture log(engine.log());
  polygon("Two", {0, 0}, {{0, 0}, {1, 1}});
  polygon("Line", {0, 0}, {{-1, -1}, {0, 0}, {1, 1}});
  box("Flat", {0, 0}, {2, 0});
  EXPECT_EQ(namesAt({0, 0}), Names{});
  EXPECT_EQ(namesAlong({-2, 0}, {2, 0}), Names{});
  EXPECT_EQ(log.count(LogLevel::Warning, "Two"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace pp

namespace pp {
namespace {

TEST_F(PhysicsTest, WithoutAutoSyncACastSeesMovesOnlyFromTheNextSyncOn) {
  physics().setAutoSync(false);
  BoxCollider2D& b = box("B", {0, 0}, {1, 1});
  EXPECT_EQ(namesAt({0, 0}), Names{"B"});  // the frame's first cast brings it in
  b.transform().setPosition({5, 0, 0});
  EXPECT_EQ(namesAt({0, 0}), Names{"B"}) << "still where the frame's sync saw it";
  b.setEnabled(false);
  EXPECT_EQ(namesAt({0, 0}), Names{}) << "disabled colliders leave at once";
  b.setEnabled(true);
  physics().syncTransforms();
  EXPECT_EQ(namesAt({5, 0}), Names{"B"});
  b.transform().setPosition({9, 0, 0});
  step();
  EXPECT_EQ(namesAt({9, 0}), Names{"B"});
  EXPECT_EQ(namesAt({5, 0}), Names{});
}

}  // namespace
}  // namespace pp
