// SPDX-License-Identifier: GPL-3.0-or-later
#include "tween/tween_helper.h"

#include <cmath>
#include <cstddef>

namespace {

// Turns ellipses, polylines, eased lines and closed splines into timed X and Y segments. The
// builders pair an X segment with a Y segment over the same time span, and the two together move
// the object in the plane. Polylines and splines first collect lengths, then endTimesByLength
// turns those into end times, and each piece starts where the one before it ended. Splines are
// sampled by splinePoint into short straight pieces and handled like a polyline from there on.
// Nothing is kept between calls except a fallback log, and times run from zero, in seconds.
OffsetType offsetOf(bool global) {
  return global ? OffsetType::GLOBAL : OffsetType::LOCAL;
}

// The parameters run start before end, times first and then values. The fields playOnce and
// progress are not set here and keep their TweenParam defaults, so each segment built in these
// helpers is replayed on every pass of a loop.
TweenParam segment(TweenType type, float from, float to, float initValue, float endValue,
                   EasingCallback easing, OffsetType offset) {
  TweenParam p;
  p.type = type;
  p.initTime = from;
  p.endTime = to;
  p.initValue = initValue;
  p.endValue = endValue;
  p.offsetType = offset;
  p.easing = easing;
  return p;
}

// Pieces laid end to end with a duration in proportion to their length: constant speed.
std::vector<float> endTimesByLength(float time, const std::vector<float>& lengths) {
  // With time 10 and lengths 3 and 1, the total is 4 and one unit takes 2.5 seconds, so the ends
  // are 7.5 and 10. A piece of zero length ends at the moment it starts.
  float total = 0.0f;
  for (float l : lengths) total += l;
  // All pieces of zero length have no sensible timing; keep them instantaneous instead of NaN.
  float perUnit = total > 0.0f ? time / total : 0.0f;
  std::vector<float> ends;
  ends.reserve(lengths.size());
  float s = 0.0f;
  for (float l : lengths) {
    s = s + perUnit * l;
    ends.push_back(s);
  }
  return ends;
}

// Vectors shorter than the threshold become zero instead of being divided by a length near zero.
// In splinePoint this makes a neighbour that coincides with a section's end collapse onto that
// end.
glm::vec2 unitOrZero(const glm::vec2& v) {
  float l = std::sqrt(v.x * v.x + v.y * v.y);
  return l <= 0.00001f ? glm::vec2(0.0f) : v / l;
}

float distance(const glm::vec2& a, const glm::vec2& b) {
  glm::vec2 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Uses only the first half of time, leaving the second half to easingLine2 for the way back. With
// time 4 the midpoint is reached at 1 and q at 2. Easing in up to the midpoint and out after it
// gives a start and a stop at rest, with the fastest motion where the halves meet.
void appendEasingLine(std::vector<TweenParam>& out, float time, glm::vec2 p, glm::vec2 q,
                      OffsetType o) {
  glm::vec2 m = (p + q) * 0.5f;
  float quarter = time * 0.25f;
  float half = time * 0.5f;
  out.push_back(segment(TweenType::X, 0, quarter, p.x, m.x, &Easing::Sine::easeIn, o));
  out.push_back(segment(TweenType::Y, 0, quarter, p.y, m.y, &Easing::Sine::easeIn, o));
  out.push_back(segment(TweenType::X, quarter, half, m.x, q.x, &Easing::Sine::easeOut, o));
  out.push_back(segment(TweenType::Y, quarter, half, m.y, q.y, &Easing::Sine::easeOut, o));
}

// The way back mirrors the way out: with time 4 it leaves q at 2, passes the midpoint at 3 and
// reaches p at 4. Ending on the starting value lets a loop repeat without a jump.
std::vector<TweenParam> easingLine2(float time, glm::vec2 p, glm::vec2 q, OffsetType o) {
  std::vector<TweenParam> out;
  out.reserve(8);
  appendEasingLine(out, time, p, q, o);
  glm::vec2 m = (p + q) * 0.5f;
  float half = time * 0.5f;
  float threeQuarters = time * 3.0f * 0.25f;
  out.push_back(segment(TweenType::X, half, threeQuarters, q.x, m.x, &Easing::Sine::easeIn, o));
  out.push_back(segment(TweenType::Y, half, threeQuarters, q.y, m.y, &Easing::Sine::easeIn, o));
  out.push_back(segment(TweenType::X, threeQuarters, time, m.x, p.x, &Easing::Sine::easeOut, o));
  out.push_back(segment(TweenType::Y, threeQuarters, time, m.y, p.y, &Easing::Sine::easeOut, o));
  return out;
}

}  // namespace

std::vector<TweenParam> TweenHelper::createCircle(float fullTime, float x, float y, float w,
                                                  float h) {
  return createCircle(fullTime, x, y, w, h, false);
}

std::vector<TweenParam> TweenHelper::createCircle(float fullTime, float x, float y, float w,
                                                  float h, bool global) {
  // Each quarter pairs a sine on one axis with a cosine on the other, so the pair traces the
  // ellipse with a uniformly advancing angle.
  const float q = fullTime * 0.25f;
  const float q2 = q + q;
  const float q3 = q * 3.0f;
  const float q4 = q * 4.0f;
  const OffsetType o = offsetOf(global);
  const EasingCallback in = &Easing::Sine::easeIn;
  const EasingCallback out = &Easing::Sine::easeOut;
  // With fullTime 4, centre (0, 0), w 2 and h 1, the first quarter at 0.5 seconds gives x = -2 cos
  // 45° = -1.41 and y = sin 45° = 0.71, which lies on the ellipse. Swapping in and out on just one
  // axis would break this pairing and bend the path off the ellipse.
  return {
      segment(TweenType::X, 0, q, x - w, x, in, o),
      segment(TweenType::X, q, q2, x, x + w, out, o),
      segment(TweenType::X, q2, q3, x + w, x, in, o),
      segment(TweenType::X, q3, q4, x, x - w, out, o),
      segment(TweenType::Y, 0, q, y, y + h, out, o),
      segment(TweenType::Y, q, q2, y + h, y, in, o),
      segment(TweenType::Y, q2, q3, y, y - h, out, o),
      segment(TweenType::Y, q3, q4, y - h, y, in, o),
  };
}

std::vector<TweenParam> TweenHelper::createLines(float time, const std::vector<glm::vec2>& points,
                                                 bool global, bool closeToEnd) {
  return createLines(time, points, std::span<const EasingCallback>(), global, closeToEnd);
}

std::vector<TweenParam> TweenHelper::createLines(float time, const std::vector<glm::vec2>& points,
                                                 std::span<const EasingCallback> easings,
                                                 bool global, bool closeToEnd) {
  const std::size_t n = points.size();
  const std::size_t count = closeToEnd ? n + 1 : n;
  // This must come before the reserve below: count is unsigned, so count - 1 would wrap around for
  // an empty list.
  if (count < 2) return {};
  // Index n stands for the closing point and maps back to the first one; it is reached only when
  // closeToEnd is set.
  auto point = [&](std::size_t k) -> const glm::vec2& { return k == n ? points[0] : points[k]; };

  std::vector<float> lengths;
  lengths.reserve(count - 1);
  for (std::size_t k = 0; k + 1 < count; ++k) lengths.push_back(distance(point(k), point(k + 1)));
  std::vector<float> ends = endTimesByLength(time, lengths);

  const OffsetType o = offsetOf(global);
  std::vector<TweenParam> out;
  out.reserve(2 * lengths.size());
  float start = 0.0f;
  for (std::size_t k = 0; k < lengths.size(); ++k) {
    // The easings may be fewer than the pieces. A closing piece, for instance, has no entry of its
    // own when the caller gives one easing per drawn piece.
    EasingCallback e = k < easings.size() ? easings[k] : &Easing::Linear::easeNone;
    const glm::vec2& a = point(k);
    const glm::vec2& b = point(k + 1);
    out.push_back(segment(TweenType::X, start, ends[k], a.x, b.x, e, o));
    out.push_back(segment(TweenType::Y, start, ends[k], a.y, b.y, e, o));
    start = ends[k];
  }
  return out;
}

std::vector<TweenParam> TweenHelper::createEasingLine(float time,
                                                      const std::vector<glm::vec2>& points,
                                                      bool global) {
  if (points.size() < 2) return {};
  std::vector<TweenParam> out;
  out.reserve(4);
  appendEasingLine(out, time, points[0], points[1], offsetOf(global));
  return out;
}

std::vector<TweenParam> TweenHelper::createEasingLine2(float time,
                                                       const std::array<float, 4>& points,
                                                       bool global) {
  return easingLine2(time, {points[0], points[1]}, {points[2], points[3]}, offsetOf(global));
}

std::vector<TweenParam> TweenHelper::createEasingLine2(float time,
                                                       const std::vector<glm::vec2>& points,
                                                       bool global) {
  if (points.size() < 2) return {};
  return easingLine2(time, points[0], points[1], offsetOf(global));
}

std::vector<TweenParam> TweenHelper::createSpline(float time, const std::vector<glm::vec2>& points,
                                                  pp::EngineLog* log) {
  return createSpline(time, points, false, 0.1f, log);
}

// At u = 0 the terms leave p1 and at u = 1 they leave p2, so adjoining sections meet exactly at
// the given points. For p0 = (-10, 0), p1 = (0, 0) and p2 = (2, 0), l is 2 and p0 is replaced by
// (-2, 0).
glm::vec2 TweenHelper::splinePoint(const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& p2,
                                   const glm::vec2& p3, float u) {
  // Catmull-Rom with the outer points pulled to the section's own length: a long neighbour
  // section would otherwise make this one overshoot.
  const float l = distance(p1, p2);
  const glm::vec2 q0 = p1 + l * unitOrZero(p0 - p1);
  const glm::vec2 q3 = p2 + l * unitOrZero(p3 - p2);
  const float u2 = u * u;
  const float u3 = u2 * u;
  return 0.5f * (2.0f * p1 + (p2 - q0) * u + (2.0f * q0 - 5.0f * p1 + 4.0f * p2 - q3) * u2 +
                 (3.0f * p1 - 3.0f * p2 + q3 - q0) * u3);
}

std::vector<TweenParam> TweenHelper::createSpline(float time, const std::vector<glm::vec2>& points,
                                                  bool global, float lengthPerPart,
                                                  pp::EngineLog* log) {
  // Only logs and then carries on. With no points the loop below never runs, so nothing is divided
  // by n = 0; with one point its only section has zero length and gives no samples. Both cases
  // leave through the samples check.
  if (points.size() < 2) {
    if (log != nullptr) {
      log->error("createSpline - not enough points");
    } else {
      static pp::EngineLog fallback;  // no engine at hand: the line still reaches stderr
      fallback.error("createSpline - not enough points");
    }
  }
  const std::size_t n = points.size();
  std::vector<glm::vec2> samples;
  std::vector<float> lengths;
  for (std::size_t i = 0; i < n; ++i) {
    // Neighbours wrap around the list, which closes the curve. Adding n before subtracting 1 keeps
    // the unsigned index from wrapping below zero at i = 0.
    const glm::vec2& p0 = points[(i + n - 1) % n];
    const glm::vec2& p1 = points[i];
    const glm::vec2& p2 = points[(i + 1) % n];
    const glm::vec2& p3 = points[(i + 2) % n];
    const float l = distance(p1, p2);
    int parts = 0;
    // A length of 0.25 with a step of 0.1 gives 3 parts, sampled at u = 0, 1/3 and 2/3. Repeated
    // points give no samples, and a step of zero or less takes just the start of each section.
    if (l > 0.0f) parts = lengthPerPart > 0.0f ? static_cast<int>(std::ceil(l / lengthPerPart)) : 1;
    // Sections are sampled from their start and never at their end: the end is the next
    // section's first sample.
    for (int j = 0; j < parts; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(parts);
      glm::vec2 s = splinePoint(p0, p1, p2, p3, u);
      // The distance is taken before the push, while back() is still the previous sample. Thus
      // lengths[k] belongs to the piece from samples[k] to samples[k + 1].
      if (!samples.empty()) lengths.push_back(distance(samples.back(), s));
      samples.push_back(s);
    }
  }
  if (samples.size() < 2) return {};

  std::vector<float> ends = endTimesByLength(time, lengths);
  const OffsetType o = offsetOf(global);
  std::vector<TweenParam> out;
  out.reserve(2 * lengths.size());
  float start = 0.0f;
  for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
    out.push_back(segment(TweenType::X, start, ends[k], samples[k].x, samples[k + 1].x,
                          &Easing::Linear::easeNone, o));
    out.push_back(segment(TweenType::Y, start, ends[k], samples[k].y, samples[k + 1].y,
                          &Easing::Linear::easeNone, o));
    start = ends[k];
  }
  return out;
}
