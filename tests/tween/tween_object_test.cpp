// SPDX-License-Identifier: GPL-3.0-or-later
#include "tween/tween_object.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tween/tween_components.h"
#include "tween/tween_fixture.h"

namespace {

using tween_testing::RecordingSink;
using tween_testing::TweenEngine;
using PathPoint = TweenObject::_TweenPathData;

// Tests run whole engine frames here, so the component's start hook and updates happen as they do
// in a running scene.
class TweenObjects : public ::testing::Test, public TweenEngine {
 protected:
  // Nothing is built until the first frame runs the start hook, so a test can go on setting fields
  // on the returned component before that frame.
  TweenObject& mover(glm::vec3 at, TweenObject::ETweenType type) {
    pp::SceneObject& o = make("Mover", at);
    TweenObject& t = o.addComponent<TweenObject>();
    t.tweenEnable = true;
    t.tweenType = type;
    return t;
  }
  // A frame of exactly dt seconds; the first one also runs the start hooks, before the updates.
  void frame(double dt) { engine.frame(dt); }
  // World position without its depth, since the paths lie in the x-y plane.
  static glm::vec2 xy(const TweenObject& t) {
    glm::vec3 p = t.object().transform().position();
    return {p.x, p.y};
  }
};

void expectPoint(glm::vec2 got, glm::vec2 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

TEST_F(TweenObjects, DisabledBuildsNothingAndPlayMovesNothing) {
  TweenObject& t = mover({1, 2, 0}, TweenObject::ETweenType::Circle);
  t.tweenEnable = false;
  frame(0);
  // Even an explicit request to play has to leave a disabled component alone, with no tween and
  // the object where it was placed.
  TweenObject::PlayTween(t.object(), true);
  frame(1);
  EXPECT_EQ(t.tweener.size(), 0u);
  expectPoint(xy(t), {1, 2});
}

TEST_F(TweenObjects, CircleStartsAtItsLeftmostPointAroundTheStartPosition) {
  TweenObject& t = mover({5, 5, 0}, TweenObject::ETweenType::Circle);
  t.tweenRadiusH = 2;
  t.tweenRadiusV = 1;
  t.tweenPathTime = 4;
  frame(0);
  // The start position, (5, 5), is the centre of the path, and a horizontal radius of 2 puts the
  // leftmost point at (3, 5). The object jumps there in a frame of zero length.
  expectPoint(xy(t), {3, 5});
  // One second is a quarter of the four-second turn: top, right, bottom and back to the left.
  const glm::vec2 after[] = {{5, 6}, {7, 5}, {5, 4}, {3, 5}};
  for (const glm::vec2& want : after) {
    frame(1);
    expectPoint(xy(t), want);
  }
}

TEST_F(TweenObjects, LocalLoopingLineRunsThroughItsPointsAndBackByLength) {
  TweenObject& t = mover({2, 3, 0}, TweenObject::ETweenType::Line);
  // These are offsets from the start, (2, 3), so the corners lie at (3, 3) and (3, 4) in the
  // world.
  t.tweenPathData = {PathPoint{{1, 0, 0}}, PathPoint{{1, 1, 0}}};
  // The two sides are 1 long each, and the loop adds a closing diagonal of length sqrt(2).
  const float total = 2.0f + std::sqrt(2.0f);
  t.tweenPathTime = total;  // one second per unit of length
  frame(0);
  expectPoint(xy(t), {2, 3});
  frame(0.5);
  expectPoint(xy(t), {2.5f, 3});
  frame(0.5);
  expectPoint(xy(t), {3, 3});
  frame(1.0);
  expectPoint(xy(t), {3, 4});
  // Half of the closing diagonal.
  frame(std::sqrt(2.0) / 2);
  expectPoint(xy(t), {2.5f, 3.5f});
  frame(std::sqrt(2.0) / 2);
  expectPoint(xy(t), {2, 3});
  // A looping tween stays registered after it reaches its end.
  EXPECT_EQ(t.tweener.size(), 1u);
}

TEST_F(TweenObjects, LineWithoutLoopStopsAtItsLastPointAndIsRemoved) {
  TweenObject& t = mover({2, 3, 0}, TweenObject::ETweenType::Line);
  t.loop = false;
  t.tweenPathData = {PathPoint{{1, 0, 0}}, PathPoint{{1, 1, 0}}};
  t.tweenPathTime = 2;
  frame(0);
  frame(2);
  expectPoint(xy(t), {3, 4});
  // Landing exactly on the end still counts as running; it takes a later step of positive length
  // to remove the tween.
  EXPECT_EQ(t.tweener.size(), 1u);
  frame(0.1);
  EXPECT_EQ(t.tweener.size(), 0u);
  expectPoint(xy(t), {3, 4});
}

TEST_F(TweenObjects, WorldSpaceLineStartsFromTheObjectAndVisitsWorldPoints) {
  TweenObject& t = mover({2, 3, 0}, TweenObject::ETweenType::Line);
  // The point below is now a world position. Starting from (2, 3), the line to (2, 7) is 4 long
  // and takes 4 seconds, so two seconds bring the object to y = 5.
  t.localSpace = false;
  t.loop = false;
  t.tweenPathData = {PathPoint{{2, 7, 0}}};
  t.tweenPathTime = 4;
  frame(0);
  frame(2);
  expectPoint(xy(t), {2, 5});
  frame(2);
  expectPoint(xy(t), {2, 7});
}

TEST_F(TweenObjects, ProgressPutsTheObjectHalfWayAtOnce) {
  TweenObject& t = mover({0, 0, 0}, TweenObject::ETweenType::Line);
  t.loop = false;
  // Half of 8 seconds on a path 8 units long is exactly the corner at (4, 0), reached without any
  // time having passed.
  t.tweenProgress = 0.5f;
  t.tweenPathData = {PathPoint{{4, 0, 0}}, PathPoint{{4, 4, 0}}};
  t.tweenPathTime = 8;
  frame(0);
  expectPoint(xy(t), {4, 0});
}

TEST_F(TweenObjects, PointEasingsShapeTheirPieces) {
  TweenObject& t = mover({0, 0, 0}, TweenObject::ETweenType::Line);
  t.loop = false;
  // A point's easing belongs to the piece that leads to it. Both pieces are 2 long, so each takes
  // 2 of the 4 seconds.
  t.tweenPathData = {PathPoint{{2, 0, 0}, TweenObject::EEasing::SineIn},
                     PathPoint{{2, 2, 0}, TweenObject::EEasing::SineOut}};
  t.tweenPathTime = 4;
  frame(0);
  frame(1);
  // Half-way through the first piece in time, the slow start has covered only about 0.59 of the 2
  // units.
  EXPECT_NEAR(xy(t).x, 2 * (1 - std::cos(3.14159265f / 4)), 1e-4);
  frame(2);
  // At t = 3 the second piece is half over in time, and its fast start has already covered about
  // 1.41 of the 2 units.
  EXPECT_NEAR(xy(t).y, 2 * std::sin(3.14159265f / 4), 1e-4);
}

TEST_F(TweenObjects, SplineIsClosedAndRunsThroughEveryPathPoint) {
  TweenObject& t = mover({1, 1, 0}, TweenObject::ETweenType::Spline);
  t.loop = false;  // the spline closes anyway
  t.tweenPathData = {PathPoint{{1, 0, 0}}, PathPoint{{1, 1, 0}}, PathPoint{{0, 1, 0}}};
  t.tweenPathTime = 4;
  frame(0);
  // These are the resolved world points, so the start position, (1, 1), is already added in.
  auto points = t.tweener.getPoints(&t.object());
  ASSERT_TRUE(points.has_value());
  ASSERT_EQ(points->size(), 40u);  // four unit sections of ten samples
  const glm::vec2 corners[] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
  for (int i = 0; i < 4; ++i) expectPoint((*points)[10 * i], corners[i], 1e-5f);
  // The last sample lies one step before the start, so the closed curve does not repeat its first
  // point.
  EXPECT_LT(glm::length(points->back() - glm::vec2(1, 1)), 0.15f);
  expectPoint(xy(t), {1, 1});
}

TEST_F(TweenObjects, ShakeSwingsAroundTheStartEverySecondFromARandomPhase) {
  TweenObject& a = mover({5, 2, 0}, TweenObject::ETweenType::Shake);
  a.tweenPathTime = 1;
  TweenObject& b = mover({5, 2, 0}, TweenObject::ETweenType::Shake);
  b.tweenPathTime = 1;
  frame(0);
  // Both objects share the same position and settings, so only the phase can tell them apart.
  EXPECT_NE(xy(a).x, xy(b).x) << "two shakers drew the same phase";
  // Frames of 10 ms: a wrap drops at most one frame's worth of time, which moves the swing by at
  // most its top speed (about 0.63 units per second) times 10 ms.
  std::vector<float> firstSecond;
  // Both bounds begin outside the range the shaker can reach, so the first sample replaces them.
  float lowest = 10, highest = 0;
  for (int i = 0; i < 100; ++i) {
    frame(0.01);
    firstSecond.push_back(xy(a).x);
    lowest = std::min(lowest, xy(a).x);
    highest = std::max(highest, xy(a).x);
    // The swing is along x only.
    EXPECT_FLOAT_EQ(xy(a).y, 2.0f);
  }
  EXPECT_GE(lowest, 5 - 0.1f - 1e-5f);
  EXPECT_LE(highest, 5 + 0.1f + 1e-5f);
  // The full swing is 0.2 wide, from 4.9 to 5.1. Seeing nearly all of it within a second shows
  // that the shaker passes both extremes, whatever its phase.
  EXPECT_GT(highest - lowest, 0.19f);
  for (int i = 0; i < 100; ++i) {
    frame(0.01);
    // The tolerance has room for two wraps' worth of lost time: 2 * 0.63 * 0.01 is about 0.0126.
    EXPECT_NEAR(xy(a).x, firstSecond[i], 0.013) << i;
  }
}

TEST_F(TweenObjects, NotPlayingOnStartTakesTheStartPositionAndWaits) {
  TweenObject& t = mover({5, 5, 0}, TweenObject::ETweenType::Circle);
  t.playOnStart = false;
  t.tweenPathTime = 4;
  frame(0);
  // The first frame still builds the path and puts the object on its leftmost point, one unit left
  // of (5, 5), but time does not advance.
  expectPoint(xy(t), {4, 5});
  frame(1);
  expectPoint(xy(t), {4, 5});
  EXPECT_FALSE(t.isTweenActive());
  // One second of the four-second circle takes the object from the left to the top.
  TweenObject::PlayTween(t.object(), false);
  frame(1);
  expectPoint(xy(t), {5, 6});
  t.PauseTween(true);
  frame(1);
  expectPoint(xy(t), {5, 6});
  t.PlayTween(true);  // resumes, does not restart
  // Going on from the top leads to the rightmost point, (6, 5). A restart would have given (5, 6)
  // again.
  frame(1);
  expectPoint(xy(t), {6, 5});
}

TEST_F(TweenObjects, OffsetMovesThePointsButNotTheBuiltPath) {
  TweenObject& t = mover({0, 0, 0}, TweenObject::ETweenType::Line);
  t.loop = false;
  t.tweenPathData = {PathPoint{{2, 0, 0}}};
  t.tweenPathTime = 2;
  frame(0);
  // Adds the offset to the stored points only. The tween built in the first frame keeps its own
  // numbers and still ends at (2, 0).
  t.OffsetTweenPath({1, 2, 3});
  EXPECT_EQ(t.tweenPathData[0].pos, glm::vec3(3, 2, 3));
  frame(2);
  expectPoint(xy(t), {2, 0});
  // The rebuilt path starts where the object is now, (2, 0), so the shifted point (3, 2) resolves
  // to (5, 2).
  t.UpdateTweenPath(0);  // rebuilding from here picks the offset up
  frame(2);
  expectPoint(xy(t), {5, 2});
}

TEST_F(TweenObjects, PathOverlayJoinsThePathPointsInCyanAtDepthZero) {
  TweenObject& t = mover({1, 1, 4}, TweenObject::ETweenType::Line);
  t.tweenPathData = {PathPoint{{1, 0, 0}}, PathPoint{{1, 1, 0}}};
  frame(0);
  RecordingSink sink;
  t.drawOverlay(sink);
  ASSERT_EQ(sink.lines.size(), 3u);
  // The start, the start plus each path point, and the start again: four corners joined by three
  // lines. The object's own depth of 4 does not show up in them.
  const glm::vec3 corners[] = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sink.lines[i].a, corners[i]);
    EXPECT_EQ(sink.lines[i].b, corners[i + 1]);
    EXPECT_EQ(sink.lines[i].color, (pp::Color{0, 1, 1, 1}));
  }
  EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(TweenObjects, CircleOverlayDrawsThirtyOneChordsFromTheRightmostPoint) {
  TweenObject& t = mover({5, 5, 2}, TweenObject::ETweenType::Circle);
  t.tweenRadiusH = 2;
  t.tweenRadiusV = 1;
  // Waiting keeps the object on the leftmost point, (3, 5), so the overlay's centre is known
  // below.
  t.playOnStart = false;
  frame(0);
  RecordingSink sink;
  t.drawOverlay(sink);
  ASSERT_EQ(sink.lines.size(), 31u);
  // Centred on where the object is now: the leftmost point of its path.
  EXPECT_NEAR(sink.lines[0].a.x, 3 + 2, 1e-5);
  EXPECT_NEAR(sink.lines[0].a.y, 5, 1e-5);
  for (std::size_t i = 0; i < sink.lines.size(); ++i) {
    const auto& l = sink.lines[i];
    EXPECT_EQ(l.a.z, 0.0f);
    // Puts each chord's end into the ellipse equation with radii 2 and 1 around (3, 5); a point on
    // the curve gives 1.
    EXPECT_NEAR(std::pow((l.b.x - 3) / 2, 2) + std::pow(l.b.y - 5, 2), 1.0, 1e-4) << i;
    if (i > 0) {
      // Compared exactly: each chord starts at the very point where the one before it ended.
      EXPECT_EQ(l.a, sink.lines[i - 1].b);
    }
  }
  // The last chord closes the ring. The angle has gone a full turn by then, so the match holds
  // only up to rounding.
  EXPECT_NEAR(sink.lines[30].b.x, sink.lines[0].b.x, 1e-4);
  EXPECT_NEAR(sink.lines[30].b.y, sink.lines[0].b.y, 1e-4);
}

TEST_F(TweenObjects, OverlayNeedsTheTweenEnabledAndAPathToShow) {
  // Three reasons to draw nothing: a shake has no path, the circle is switched off, and the spline
  // has no points.
  TweenObject& shake = mover({0, 0, 0}, TweenObject::ETweenType::Shake);
  TweenObject& off = mover({0, 0, 0}, TweenObject::ETweenType::Circle);
  off.tweenEnable = false;
  TweenObject& empty = mover({0, 0, 0}, TweenObject::ETweenType::Spline);
  frame(0);
  RecordingSink sink;
  shake.drawOverlay(sink);
  off.drawOverlay(sink);
  empty.drawOverlay(sink);
  EXPECT_TRUE(sink.lines.empty());
}

TEST_F(TweenObjects, OverlaysDrawOnlyWhileSwitchedOn) {
  TweenObject& t = mover({0, 0, 0}, TweenObject::ETweenType::Circle);
  t.playOnStart = false;
  RecordingSink sink;
  pp::EditorOverlays& overlays = engine.system<pp::EditorOverlays>();
  frame(0);
  overlays.gather(sink);
  EXPECT_TRUE(sink.lines.empty());
  overlays.setEnabled(true);
  frame(0);
  overlays.gather(sink);
  EXPECT_EQ(sink.lines.size(), 31u);
  t.object().setActive(false);
  frame(0);
  overlays.gather(sink);
  // The sink is never emptied, so drawing once more would have raised the count to 62.
  EXPECT_EQ(sink.lines.size(), 31u) << "inactive objects draw nothing";
}

TEST_F(TweenObjects, RegisteredWithEveryStoredField) {
  pp::ComponentRegistry registry;
  registerTweenComponents(registry);
  const pp::ComponentClass* c = registry.find("TweenObject");
  ASSERT_NE(c, nullptr);
  // Checked by position as well as by name, so adding, removing or reordering a registered field
  // has to be matched here.
  const char* names[] = {"tweenEnable",  "loop",          "playOnStart",   "localSpace",
                         "tweenType",    "tweenPathData", "tweenPathTime", "tweenProgress",
                         "tweenRadiusH", "tweenRadiusV",  "shakeRadius"};
  ASSERT_EQ(c->fields.size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(c->fields[i].name, names[i]);
  const pp::FieldType* type = c->field("tweenType")->type;
  ASSERT_EQ(type->enumEntries.size(), 4u);
  EXPECT_EQ(type->enumEntries[2].name, "Circle");
  // Whether the tween is playing is state of a running scene and is not registered as a field.
  EXPECT_EQ(c->field("tweenActive"), nullptr);
}

TEST_F(TweenObjects, CopiesCarryThePathAndBuildTheirOwnTween) {
  TweenObject& t = mover({0, 0, 0}, TweenObject::ETweenType::Line);
  t.loop = false;
  t.tweenPathTime = 1;
  t.tweenPathData = {PathPoint{{1, 0, 0}, TweenObject::EEasing::SineOut}};
  // Copied before the first frame, so neither object has built a tween yet. Each then resolves the
  // local point from its own position: (1, 0) for the source and (11, 0) for the copy.
  pp::SceneObject& copy = engine.scene().instantiate(t.object(), {10, 0, 0}, glm::quat(1, 0, 0, 0));
  TweenObject* c = copy.getComponent<TweenObject>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->tweenPathData, t.tweenPathData);
  frame(0);
  frame(1);
  expectPoint(xy(t), {1, 0});
  expectPoint(xy(*c), {11, 0});
}

}  // namespace
