// SPDX-License-Identifier: GPL-3.0-or-later
#include "tween/easing.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

// Each row: the fraction of the change reached at a quarter, a half and three quarters of the
// segment, worked out by hand from the closed forms (0 at the start and 1 at the end for all).
struct Curve {
  const char* name;
  // Called with the time, the start value, the change and the duration, in that order.
  EasingCallback fn;
  double quarter, half, threeQuarters;
};

const double kPi = 3.14159265358979323846;

// Two worked rows: Quart.easeOut at a quarter is 1 - (3/4)^4 = 175/256, and Quart.easeInOut there
// is half of easeIn at a half, 1/16 / 2 = 1/32. The Expo rows follow 2^(10(x - 1)), which gives
// 2^-5 = 1/32 at a half.
const Curve kCurves[] = {
    {"Linear.easeNone", &Easing::Linear::easeNone, 0.25, 0.5, 0.75},
    {"Quad.easeIn", &Easing::Quad::easeIn, 1.0 / 16, 1.0 / 4, 9.0 / 16},
    {"Quad.easeOut", &Easing::Quad::easeOut, 7.0 / 16, 3.0 / 4, 15.0 / 16},
    {"Quad.easeInOut", &Easing::Quad::easeInOut, 1.0 / 8, 0.5, 7.0 / 8},
    {"Quart.easeIn", &Easing::Quart::easeIn, 1.0 / 256, 1.0 / 16, 81.0 / 256},
    {"Quart.easeOut", &Easing::Quart::easeOut, 175.0 / 256, 15.0 / 16, 255.0 / 256},
    {"Quart.easeInOut", &Easing::Quart::easeInOut, 1.0 / 32, 0.5, 31.0 / 32},
    {"Quint.easeIn", &Easing::Quint::easeIn, 1.0 / 1024, 1.0 / 32, 243.0 / 1024},
    {"Quint.easeOut", &Easing::Quint::easeOut, 781.0 / 1024, 31.0 / 32, 1023.0 / 1024},
    {"Quint.easeInOut", &Easing::Quint::easeInOut, 1.0 / 64, 0.5, 63.0 / 64},
    {"Sine.easeIn", &Easing::Sine::easeIn, 1 - std::cos(kPi / 8), 1 - std::cos(kPi / 4),
     1 - std::cos(3 * kPi / 8)},
    {"Sine.easeOut", &Easing::Sine::easeOut, std::sin(kPi / 8), std::sin(kPi / 4),
     std::sin(3 * kPi / 8)},
    {"Sine.easeInOut", &Easing::Sine::easeInOut, (1 - std::cos(kPi / 4)) / 2, 0.5,
     (1 - std::cos(3 * kPi / 4)) / 2},
    {"Expo.easeIn", &Easing::Expo::easeIn, std::pow(2.0, -7.5), 1.0 / 32, std::pow(2.0, -2.5)},
    {"Expo.easeOut", &Easing::Expo::easeOut, 1 - std::pow(2.0, -2.5), 31.0 / 32,
     1 - std::pow(2.0, -7.5)},
    {"Expo.easeInOut", &Easing::Expo::easeInOut, 1.0 / 64, 0.5, 63.0 / 64},
};

// Segments over which every curve is checked; the second has a negative change.
struct Segment {
  // Start value, change and duration; c is a difference and not the end value, so the second
  // segment runs from 10 down to 0.
  float b, c, d;
};
const Segment kSegments[] = {{2.0f, 8.0f, 4.0f}, {10.0f, -10.0f, 2.0f}, {-3.0f, 0.5f, 0.3f}};

TEST(Easing, EveryCurveMatchesItsClosedFormAcrossTheSegment) {
  for (const Curve& curve : kCurves) {
    for (const Segment& s : kSegments) {
      SCOPED_TRACE(std::string(curve.name) + " b=" + std::to_string(s.b) +
                   " c=" + std::to_string(s.c) + " d=" + std::to_string(s.d));
      const double fractions[] = {0.0, curve.quarter, curve.half, curve.threeQuarters, 1.0};
      for (int i = 0; i <= 4; ++i) {
        // At i = 4 this gives d exactly, since multiplying and dividing by 4 loses nothing in
        // binary. The curves that treat the end specially are thus really tested there.
        float t = s.d * static_cast<float>(i) / 4.0f;
        // For example, Quad.easeIn at a quarter of the first segment is 2 + 8 / 16 = 2.5.
        double expected = s.b + s.c * fractions[i];
        // The tolerance grows with the size of the change, as float error does; the added 1 keeps
        // it from vanishing for small changes.
        EXPECT_NEAR(curve.fn(t, s.b, s.c, s.d), expected, 2e-5 * (1 + std::abs(s.c)))
            << "at t = " << t;
      }
    }
  }
}

// The bare power leaves 2^-10 of the change at the start and falls short by as much at the end, so
// both ends need branches of their own. Hence the comparison without a tolerance.
TEST(Easing, ExpoSpecialCasesAreExact) {
  const float b = 0.1f, c = 0.7f, d = 0.3f;
  EXPECT_EQ(Easing::Expo::easeIn(0.0f, b, c, d), b);
  EXPECT_EQ(Easing::Expo::easeInOut(0.0f, b, c, d), b);
  EXPECT_EQ(Easing::Expo::easeOut(d, b, c, d), b + c);
  EXPECT_EQ(Easing::Expo::easeInOut(d, b, c, d), b + c);
}

TEST(Easing, ExpoInJumpsToAThousandthJustAfterTheStart) {
  float v = Easing::Expo::easeIn(1e-6f, 0.0f, 1000.0f, 1.0f);
  // The exponent is practically -10 here, so the value is already 1000 / 1024, about 0.977, and
  // does not grow smoothly from 0.
  EXPECT_NEAR(v, 1000.0f / 1024.0f, 1e-3f);
}

TEST(Easing, ExpoOutStaysShortOfTheEndUntilTheEndExactly) {
  const float d = 1.0f;
  // The largest float below 1. The formula gives 1 - 1/1024, about 0.99902, which lies between the
  // two bounds below.
  float justBefore = std::nextafter(d, 0.0f);
  float v = Easing::Expo::easeOut(justBefore, 0.0f, 1.0f, d);
  EXPECT_LT(v, 1.0f);
  EXPECT_GT(v, 0.999f);
  EXPECT_EQ(Easing::Expo::easeOut(d, 0.0f, 1.0f, d), 1.0f);
}

TEST(Easing, NegativeChangeMirrorsSineOut) {
  EXPECT_NEAR(Easing::Sine::easeOut(1.0f, 10.0f, -10.0f, 2.0f), 10.0f - 10.0f * std::sin(kPi / 4),
              1e-5);
  // The same value worked out as a number: halfway, the sine is 0.7071, and 10 - 7.071 = 2.929.
  EXPECT_NEAR(Easing::Sine::easeOut(1.0f, 10.0f, -10.0f, 2.0f), 2.93f, 0.01f);
}

TEST(Easing, CurvesAreNotClampedOutsideTheSegment) {
  // The tween core never asks beyond d, but the equations must not hide a caller's mistake.
  EXPECT_NEAR(Easing::Linear::easeNone(2.0f, 0.0f, 1.0f, 1.0f), 2.0f, 1e-6);
  // Twice the duration gives 2 squared, so 4 times the change; a clamped curve would return 1.
  EXPECT_NEAR(Easing::Quad::easeIn(2.0f, 0.0f, 1.0f, 1.0f), 4.0f, 1e-6);
}

}  // namespace
