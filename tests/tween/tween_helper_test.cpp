// SPDX-License-Identifier: GPL-3.0-or-later
#include "tween/tween_helper.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tween/tween.h"
#include "tween/tween_fixture.h"

namespace {

using tween_testing::TweenEngine;

// Sine and cosine of 45 degrees, the coordinates an eighth of the way round a unit circle.
const float kSqrtHalf = std::sqrt(0.5f);

// Runs a path on an object from t = 0 and reports its position at given times.
class PathRun : public ::testing::Test, public TweenEngine {
 protected:
  Tween tween;
  // The time the tween has been brought to so far; at() takes its step from it.
  float now = 0;
  // Set by start(), which must therefore run before at(). The scene owns the object.
  pp::SceneObject* obj = nullptr;
  // The progress of 0 leaves the new tween at its beginning, which is why the clock is set back to
  // 0 as well.
  void start(const std::vector<TweenParam>& path, bool loop = true, glm::vec3 at = {}) {
    obj = &make("Mover", at);
    tween.addObjectTween(obj, path, loop, 0);
    now = 0;
  }
  // Moves the tween on by the difference from the last time asked for, so a test must ask in
  // rising order. A first call with 0 makes a zero step and reports the start of the path.
  glm::vec2 at(float t) {
    tween.update(t - now);
    now = t;
    glm::vec3 p = obj->transform().position();
    return {p.x, p.y};
  }
};

// Compares each axis on its own, so a failure names the coordinate that is off.
void expectPoint(glm::vec2 got, glm::vec2 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

// The segments of one property, in order.
std::vector<TweenParam> only(const std::vector<TweenParam>& list, TweenType type) {
  // Keeps the order of the input, so entry k of the X list and entry k of the Y list describe the
  // same piece of a path.
  std::vector<TweenParam> out;
  for (const TweenParam& p : list) {
    if (p.type == type) out.push_back(p);
  }
  return out;
}

TEST_F(PathRun, CircleVisitsTheFourExtremesAtQuarterTimes) {
  // Four seconds for the full turn make each quarter last one second. The path begins at the left
  // and climbs first, so it runs clockwise with y pointing up.
  start(TweenHelper::createCircle(4, 0, 0, 1, 1, true));
  expectPoint(at(0), {-1, 0});
  expectPoint(at(0.5f), {-kSqrtHalf, kSqrtHalf});
  expectPoint(at(1), {0, 1});
  expectPoint(at(2), {1, 0});
  expectPoint(at(3), {0, -1});
  // The path loops, yet t = 4 reports the end point because a tween writes its end value before it
  // wraps.
  expectPoint(at(4), {-1, 0});
}

TEST_F(PathRun, CircleTracesAnEllipseAtAUniformAngle) {
  const float cx = 2, cy = -1, w = 3, h = 0.5f, full = 6;
  start(TweenHelper::createCircle(full, cx, cy, w, h, true));
  // Sixty even steps of time must give sixty even steps of angle, even though the ellipse is six
  // times as wide as it is high. At i = 15, t is 1.5 and the angle a quarter turn, which puts the
  // point at (2, -0.5).
  for (int i = 0; i <= 60; ++i) {
    float t = full * static_cast<float>(i) / 60.0f;
    float angle = t / full * 2.0f * 3.14159265f;
    SCOPED_TRACE(t);
    expectPoint(at(t), {cx - w * std::cos(angle), cy + h * std::sin(angle)}, 1e-3f);
  }
}

TEST(TweenHelper, GlobalFlagSetsTheOffsetOfEverySegment) {
  const std::vector<glm::vec2> pts = {{0, 0}, {1, 0}, {1, 1}};
  // Each builder takes only the global flag, so one loop can put all the factories and their
  // overloads through the same checks. Those that use the points capture them by reference, so the
  // list has to outlive the array.
  const std::function<std::vector<TweenParam>(bool)> builders[] = {
      [](bool g) { return TweenHelper::createCircle(1, 0, 0, 1, 1, g); },
      [&](bool g) { return TweenHelper::createLines(1, pts, g, true); },
      [&](bool g) { return TweenHelper::createEasingLine(1, pts, g); },
      [&](bool g) { return TweenHelper::createEasingLine2(1, pts, g); },
      [](bool g) {
        return TweenHelper::createEasingLine2(1, std::array<float, 4>{0, 0, 1, 1}, g);
      },
      [&](bool g) { return TweenHelper::createSpline(1, pts, g, 0.1f); },
  };
  for (const auto& build : builders) {
    for (bool global : {false, true}) {
      auto list = build(global);
      // Without this an empty list would pass the loop below without checking a single segment.
      ASSERT_FALSE(list.empty());
      for (const TweenParam& p : list) {
        EXPECT_EQ(p.offsetType, global ? OffsetType::GLOBAL : OffsetType::LOCAL);
        EXPECT_TRUE(p.type == TweenType::X || p.type == TweenType::Y);
      }
    }
  }
  // With the flag left out, the circle and the spline both fall back to offsets from the object's
  // own position.
  for (const TweenParam& p : TweenHelper::createCircle(1, 0, 0, 1, 1)) {
    EXPECT_EQ(p.offsetType, OffsetType::LOCAL);
  }
  for (const TweenParam& p : TweenHelper::createSpline(1, pts)) {
    EXPECT_EQ(p.offsetType, OffsetType::LOCAL);
  }
}

TEST(TweenHelper, PolylineIsTimedByLength) {
  const std::vector<glm::vec2> pts = {{0, 0}, {3, 0}, {3, 4}};
  // The pieces are 3 and 4 long, so a total time of 7 gives one second per unit and the corner is
  // due at t = 3.
  auto open = TweenHelper::createLines(7, pts, true, false);
  ASSERT_EQ(open.size(), 4u);
  // Two pieces make four segments, one for X and one for Y each; the Y segment of a piece must
  // share its times or the corner would be cut.
  auto xs = only(open, TweenType::X), ys = only(open, TweenType::Y);
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_FLOAT_EQ(xs[0].initTime, 0);
  EXPECT_FLOAT_EQ(xs[0].endTime, 3);
  EXPECT_FLOAT_EQ(xs[1].initTime, 3);
  EXPECT_FLOAT_EQ(xs[1].endTime, 7);
  EXPECT_EQ(ys[1].initTime, xs[1].initTime);
  EXPECT_EQ(ys[1].endTime, xs[1].endTime);
  EXPECT_FLOAT_EQ(ys[1].initValue, 0);
  EXPECT_FLOAT_EQ(ys[1].endValue, 4);

  auto closed = TweenHelper::createLines(7, pts, true, true);
  xs = only(closed, TweenType::X);
  ys = only(closed, TweenType::Y);
  ASSERT_EQ(xs.size(), 3u);
  // Closing adds a piece of length 5 and brings the total to 12. The pieces then end at 7 * 3 / 12
  // = 1.75, at 7 * 7 / 12 (about 4.08) and at 7.
  const float ends[] = {1.75f, 7.0f * 7.0f / 12.0f, 7.0f};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(xs[k].endTime, ends[k], 1e-5) << k;
  // The closing piece runs from the last point, (3, 4), back to the first, (0, 0).
  EXPECT_FLOAT_EQ(xs[2].initValue, 3);
  EXPECT_FLOAT_EQ(xs[2].endValue, 0);
  EXPECT_FLOAT_EQ(ys[2].initValue, 4);
  EXPECT_FLOAT_EQ(ys[2].endValue, 0);
}

TEST(TweenHelper, PolylineNeedsTwoPointsCountingTheClosingOne) {
  // Closing cannot help an empty list, since there is no first point to return to. The single
  // point below is left open, so it has no second end either.
  EXPECT_TRUE(TweenHelper::createLines(1, {}, true, true).empty());
  EXPECT_TRUE(TweenHelper::createLines(1, {{1, 1}}, true, false).empty());
  EXPECT_EQ(TweenHelper::createLines(1, {{0, 0}, {1, 1}}, true, false).size(), 2u);
}

TEST(TweenHelper, PolylineEasingsApplyPerPieceAndRunOutToLinear) {
  const std::vector<glm::vec2> pts = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<EasingCallback> easings = {&Easing::Sine::easeIn, &Easing::Sine::easeOut};
  // Four points, closed, make four pieces and so eight segments. The two easings cover the first
  // two pieces and the rest get the linear one.
  auto list = TweenHelper::createLines(3, pts, easings, true, true);
  ASSERT_EQ(list.size(), 8u);
  const EasingCallback want[] = {&Easing::Sine::easeIn, &Easing::Sine::easeOut,
                                 &Easing::Linear::easeNone, &Easing::Linear::easeNone};
  for (int k = 0; k < 4; ++k) {
    // Segments alternate X and Y, so piece k sits at 2k and 2k + 1. Both must share an easing, or
    // a straight piece would bend.
    EXPECT_EQ(list[2 * k].easing, want[k]) << "X of piece " << k;
    EXPECT_EQ(list[2 * k + 1].easing, want[k]) << "Y of piece " << k;
  }
}

TEST_F(PathRun, EasingLineArrivesAtHalfTime) {
  // Only the first two points count: the path ends at (2, 2) and the third point leaves no trace.
  // The trip takes half of the four seconds given.
  start(TweenHelper::createEasingLine(4, {{0, 0}, {2, 2}, {9, 9}}, true), false);
  // The first second covers the first half of the way, speeding up along a sine: 1 - cos(45
  // degrees), about 0.29 on each axis.
  expectPoint(at(0.5f), {1 - std::cos(3.14159265f / 4), 1 - std::cos(3.14159265f / 4)});
  expectPoint(at(1), {1, 1});
  expectPoint(at(2), {2, 2});
  EXPECT_TRUE(TweenHelper::createEasingLine(1, {{0, 0}}, true).empty());
}

TEST_F(PathRun, EasingLineGoesThereAndBack) {
  // The two seconds are split evenly, one for the way there and one for the way back, with the
  // middle of the line passed half-way through each.
  start(TweenHelper::createEasingLine2(2, {{0, 0}, {2, 0}}, true));
  expectPoint(at(0.5f), {1, 0});
  expectPoint(at(1), {2, 0});
  expectPoint(at(1.5f), {1, 0});
  expectPoint(at(2), {0, 0});
}

TEST(TweenHelper, EasingLineFromFourNumbersMatchesThePointForm) {
  auto a = TweenHelper::createEasingLine2(3, std::array<float, 4>{1, 2, 5, -1}, false);
  auto b = TweenHelper::createEasingLine2(3, {{1, 2}, {5, -1}}, false);
  // Four pieces, two for each direction, with an X and a Y segment apiece.
  ASSERT_EQ(a.size(), 8u);
  ASSERT_EQ(b.size(), 8u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].type, b[i].type);
    EXPECT_EQ(a[i].initTime, b[i].initTime);
    EXPECT_EQ(a[i].endTime, b[i].endTime);
    EXPECT_EQ(a[i].initValue, b[i].initValue);
    EXPECT_EQ(a[i].endValue, b[i].endValue);
    EXPECT_EQ(a[i].easing, b[i].easing);
  }
  // Index 4 is the X segment of the third piece, where the way back begins: half of 3 seconds is
  // 1.5, and a quarter of the total later is 2.25.
  EXPECT_FLOAT_EQ(a[4].initTime, 1.5f);
  EXPECT_FLOAT_EQ(a[4].endTime, 2.25f);
}

TEST(TweenHelper, SplineSamplesEachSectionFromItsStartByLength) {
  // Two points: a section there (0.25 long, three samples at u = 0, 1/3, 2/3) and one back.
  auto list = TweenHelper::createSpline(1, {{0, 0}, {0.25f, 0}}, true, 0.1f);
  auto xs = only(list, TweenType::X), ys = only(list, TweenType::Y);
  // Six samples are joined by five segments.
  ASSERT_EQ(xs.size(), 5u);  // six samples
  // On a straight two-point spline the curve is smoothstep between the points.
  auto smooth = [](float u) { return 0.25f * (3 * u * u - 2 * u * u * u); };
  // The way back mirrors the way there and ends on its sample at u = 2/3. The start itself is not
  // sampled a second time.
  const float samples[] = {0,     smooth(1.0f / 3),         smooth(2.0f / 3),
                           0.25f, 0.25f - smooth(1.0f / 3), 0.25f - smooth(2.0f / 3)};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(xs[k].initValue, samples[k], 1e-6) << k;
    EXPECT_NEAR(xs[k].endValue, samples[k + 1], 1e-6) << k;
    EXPECT_EQ(ys[k].initValue, 0.0f);
    EXPECT_EQ(ys[k].endValue, 0.0f);
  }
  // Constant speed: every piece lasts in proportion to its length.
  float total = 0;
  // The sampled length is 0.25 there plus about 0.185 back, so about 0.435, and the whole duration
  // of 1 is shared out over that.
  for (int k = 0; k < 5; ++k) total += std::abs(samples[k + 1] - samples[k]);
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(xs[k].endTime - xs[k].initTime, std::abs(samples[k + 1] - samples[k]) / total, 1e-5)
        << k;
    if (k > 0) {
      // Compared exactly, because even a tiny gap between two pieces would be a moment in which
      // nothing is written.
      EXPECT_EQ(xs[k].initTime, xs[k - 1].endTime);
    }
  }
  EXPECT_NEAR(xs.back().endTime, 1.0f, 1e-5);
}

TEST(TweenHelper, SplinePassesThroughEveryPointAndStopsShortOfTheFirst) {
  const std::vector<glm::vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto list = TweenHelper::createSpline(8, square, true, 0.1f);
  auto xs = only(list, TweenType::X), ys = only(list, TweenType::Y);
  // Four sections of ten samples make 40 samples and so 39 segments.
  ASSERT_EQ(xs.size(), 39u);  // ten samples per section
  // Each section starts with its own point at u = 0, so point i is the start of segment 10 * i.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(xs[10 * i].initValue, square[i].x, 1e-6) << i;
    EXPECT_NEAR(ys[10 * i].initValue, square[i].y, 1e-6) << i;
  }
  // The last sample belongs to the section from (0, 1) back to (0, 0) and lies about one sample
  // spacing, 0.1, before its end.
  glm::vec2 last{xs.back().endValue, ys.back().endValue};
  EXPECT_GT(glm::length(last), 0.05f);
  EXPECT_LT(glm::length(last), 0.15f);
}

TEST(TweenHelper, SplineSectionsMeetWithTheSameTangentDirection) {
  const glm::vec2 p[] = {{0, 0}, {2, 0}, {3, 2}, {-1, 3}};
  // Takes the difference of two points close around u. At the ends of a section one of them falls
  // slightly outside the range 0 to 1, so splinePoint must accept such values. Normalising leaves
  // the direction only: the speeds on both sides may differ.
  auto tangent = [](glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float u) {
    const float h = 1e-3f;
    return glm::normalize(TweenHelper::splinePoint(a, b, c, d, u + h) -
                          TweenHelper::splinePoint(a, b, c, d, u - h));
  };
  // End of the section p1 -> p2 and start of p2 -> p3.
  glm::vec2 out = tangent(p[0], p[1], p[2], p[3], 1.0f);
  // The curve is closed, so the section after p2 -> p3 leads on to p[0], which serves as the
  // fourth control point here.
  glm::vec2 in = tangent(p[1], p[2], p[3], p[0], 0.0f);
  EXPECT_NEAR(glm::dot(out, in), 1.0f, 1e-3);
  // At u = 0 the point comes back exactly, while at u = 1 the sum of the terms is allowed a
  // rounding error.
  EXPECT_EQ(TweenHelper::splinePoint(p[0], p[1], p[2], p[3], 0.0f), p[1]);
  glm::vec2 end = TweenHelper::splinePoint(p[0], p[1], p[2], p[3], 1.0f);
  EXPECT_NEAR(end.x, p[2].x, 1e-5);
  EXPECT_NEAR(end.y, p[2].y, 1e-5);
}

TEST(TweenHelper, SplineSkipsSectionsOfZeroLength) {
  auto list = TweenHelper::createSpline(1, {{0, 0}, {0, 0}, {0.3f, 0}}, true, 0.1f);
  // Sections: (0,0)->(0,0) none, (0,0)->(0.3,0) three, (0.3,0)->(0,0) three: six samples.
  EXPECT_EQ(only(list, TweenType::X).size(), 5u);
}

TEST(TweenHelper, SplineWithTooFewPointsLogsAndGivesNothing) {
  pp::EngineLog log;
  log.setEchoToStderr(false);
  pp::LogCapture capture(log);
  // One call gives the flag and spacing and the other goes straight from the points to the log;
  // both must report to the log they were handed.
  EXPECT_TRUE(TweenHelper::createSpline(1, {{1, 1}}, true, 0.1f, &log).empty());
  EXPECT_TRUE(TweenHelper::createSpline(1, {}, &log).empty());
  EXPECT_EQ(capture.count(pp::LogLevel::Error, "createSpline - not enough points"), 2);
  // Two lines in total means that nothing besides the two errors was logged.
  EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(PathRun, TwoPointSplineGoesThereAndBackAtConstantSpeed) {
  // Straight there (2 units) and straight back to just short of the start.
  auto path = TweenHelper::createSpline(4, {{0, 0}, {2, 0}}, true, 0.1f);
  auto xs = only(path, TweenType::X);
  float length = 0;
  // The path stays on the x axis, so the changes in x add up to its length. It comes to just under
  // 4, because the way back stops one sample early.
  for (const TweenParam& p : xs) length += std::abs(p.endValue - p.initValue);
  start(path, false);
  for (int i = 0; i <= 40; ++i) {
    float t = 4.0f * static_cast<float>(i) / 40.0f;
    float travelled = t / 4.0f * length;
    // Up to 2 units the object is on its way out; beyond that it is heading back, so 3 units
    // travelled puts it at x = 1.
    float want = travelled <= 2.0f ? travelled : 4.0f - travelled;
    SCOPED_TRACE(t);
    expectPoint(at(t), {want, 0}, 1e-4f);
  }
}

}  // namespace
