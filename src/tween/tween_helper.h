// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_log.h"
#include "tween/easing.h"
#include "tween/tween_param.h"

/// Builders of X/Y segment lists for `Tween::addObjectTween`: ellipses, polylines, eased lines and
/// closed splines. Stateless; every call returns a new list. With `global` false the segments
/// are `LOCAL`, so the whole path moves with the object's position when the tween is added.
class TweenHelper {
 public:
  TweenHelper() = delete;

  /// One clockwise turn of an ellipse around (x, y) with half-axes w, h, in fullTime seconds,
  /// starting at its leftmost point; `LOCAL` segments.
  static std::vector<TweenParam> createCircle(float fullTime, float x, float y, float w, float h);
  /// As above, with `GLOBAL` segments when global is set.
  static std::vector<TweenParam> createCircle(float fullTime, float x, float y, float w, float h,
                                              bool global);

  /// Polyline through points at constant speed in time seconds, all pieces linear; closeToEnd
  /// adds a piece back to the first point. Fewer than two points (closing one counted): empty.
  static std::vector<TweenParam> createLines(float time, const std::vector<glm::vec2>& points,
                                             bool global, bool closeToEnd);
  /// As above, piece k eased by easings[k] where present, linear otherwise.
  static std::vector<TweenParam> createLines(float time, const std::vector<glm::vec2>& points,
                                             std::span<const EasingCallback> easings, bool global,
                                             bool closeToEnd);

  /// From points[0] to points[1] in time / 2 seconds, easing in to the midpoint and out of it.
  /// Needs two points; fewer give an empty list.
  static std::vector<TweenParam> createEasingLine(float time, const std::vector<glm::vec2>& points,
                                                  bool global);

  /// From (points[0], points[1]) to (points[2], points[3]) and back in time seconds.
  static std::vector<TweenParam> createEasingLine2(float time, const std::array<float, 4>& points,
                                                   bool global);
  /// From points[0] to points[1] and back in time seconds, eased toward each midpoint and end.
  /// Needs two points; fewer give an empty list.
  static std::vector<TweenParam> createEasingLine2(float time, const std::vector<glm::vec2>& points,
                                                   bool global);

  /// Closed spline through points, `LOCAL`, sampled every 0.1 units, constant speed in time
  /// seconds. Fewer than two points log an error to log (stderr when null) and give an empty list.
  static std::vector<TweenParam> createSpline(float time, const std::vector<glm::vec2>& points,
                                              pp::EngineLog* log = nullptr);
  /// As above, with the offset kind and the sampling step (world units) given.
  static std::vector<TweenParam> createSpline(float time, const std::vector<glm::vec2>& points,
                                              bool global, float lengthPerPart,
                                              pp::EngineLog* log = nullptr);

  /// A point of the spline section from p1 to p2 at u in [0, 1], with neighbours p0 and p3.
  static glm::vec2 splinePoint(const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& p2,
                               const glm::vec2& p3, float u);
};
