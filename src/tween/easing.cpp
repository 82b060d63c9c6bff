// SPDX-License-Identifier: GPL-3.0-or-later
#include "tween/easing.h"

#include <cmath>

namespace {

// Single-precision constants, so the curves match the published float versions bit for bit.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

// Multiplied strictly left to right; squaring a square could round differently and cost the
// bit-for-bit match.
inline float pow4(float x) {
  return x * x * x * x;
}
inline float pow5(float x) {
  return x * x * x * x * x;
}

}  // namespace

float Easing::Linear::easeNone(float t, float b, float c, float d) {
  return (t * c) / d + b;
}

float Easing::Sine::easeIn(float t, float b, float c, float d) {
  return c - c * std::cos(t / d * kHalfPi) + b;
}

float Easing::Sine::easeOut(float t, float b, float c, float d) {
  return c * std::sin(t / d * kHalfPi) + b;
}

// The cosine falls from 1 to -1, so the bracket runs from 0 to -2 and the negative half of c turns
// that into 0 to c.
float Easing::Sine::easeInOut(float t, float b, float c, float d) {
  return (c * -0.5f) * (std::cos((t * kPi) / d) - 1.0f) + b;
}

float Easing::Quad::easeIn(float t, float b, float c, float d) {
  float T = t / d;
  return c * T * T + b;
}

// T * (T - 2) runs from 0 to -1; halfway it is 0.5 * -1.5 = -0.75, giving b + 0.75c.
float Easing::Quad::easeOut(float t, float b, float c, float d) {
  float T = t / d;
  return b - c * T * (T - 2.0f);
}

float Easing::Quad::easeInOut(float t, float b, float c, float d) {
  // H runs from 0 to 2 over the segment; both formulas give b + c / 2 at H = 1, so the halves join
  // without a jump.
  float H = t / (d * 0.5f);
  if (H < 1.0f) return (c * 0.5f) * H * H + b;
  return (c * -0.5f) * ((H - 1.0f) * (H - 3.0f) - 1.0f) + b;
}

float Easing::Quart::easeIn(float t, float b, float c, float d) {
  return c * pow4(t / d) + b;
}

float Easing::Quart::easeOut(float t, float b, float c, float d) {
  // The shifted time runs from -1 to 0 and an even power drops its sign, hence the subtraction
  // here where Quint adds.
  return b - c * (pow4(t / d - 1.0f) - 1.0f);
}

float Easing::Quart::easeInOut(float t, float b, float c, float d) {
  float H = t / (d * 0.5f);
  if (H < 1.0f) return (c * 0.5f) * pow4(H) + b;
  return (c * -0.5f) * (pow4(H - 2.0f) - 2.0f) + b;
}

float Easing::Quint::easeIn(float t, float b, float c, float d) {
  return c * pow5(t / d) + b;
}

float Easing::Quint::easeOut(float t, float b, float c, float d) {
  return c * (pow5(t / d - 1.0f) + 1.0f) + b;
}

float Easing::Quint::easeInOut(float t, float b, float c, float d) {
  float H = t / (d * 0.5f);
  if (H < 1.0f) return (c * 0.5f) * pow5(H) + b;
  // The odd power keeps the sign: at H = 1 it is -1 + 2 = 1, half of c; at H = 2 it is 2, all of
  // c.
  return (c * 0.5f) * (pow5(H - 2.0f) + 2.0f) + b;
}

// The exponential never reaches 0 or 1 by itself, so the ends are tested for exactly, before
// any division.
float Easing::Expo::easeIn(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  return c * std::exp2(10.0f * (t / d - 1.0f)) + b;
}

float Easing::Expo::easeOut(float t, float b, float c, float d) {
  if (t == d) return b + c;
  return c * (1.0f - std::exp2((-10.0f * t) / d)) + b;
}

float Easing::Expo::easeInOut(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  // Tested after the start, so a segment with t and d both 0 yields b, whereas easeOut yields b +
  // c.
  if (t == d) return b + c;
  float H = t / (d * 0.5f);
  if (H < 1.0f) return (c * 0.5f) * std::exp2(10.0f * (H - 1.0f)) + b;
  return (c * 0.5f) * (2.0f - std::exp2(-10.0f * (H - 1.0f))) + b;
}
