// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>

#include <glm/glm.hpp>

// Small value types the rendering model shares: pixel rectangles, world boxes and the 2D affine
// map that every draw item carries.

namespace pp {

/// A rectangle in pixels: (x, y) is its top-left corner with y growing downwards, w and h its size.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

/// A rectangle of whole pixels, columns [x, x + w) and rows [y, y + h), rows counted from the top.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
  /// True when it covers no pixel.
  bool empty() const { return w <= 0 || h <= 0; }
  /// The pixels both rectangles cover (empty when they do not meet).
  PixelRect intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
};

/// An axis-aligned box in world units: its centre and its half-size along each axis.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};
  /// The corner with the smallest coordinates.
  glm::vec3 min() const { return center - extents; }
  /// The corner with the largest coordinates.
  glm::vec3 max() const { return center + extents; }
  /// Full size along each axis.
  glm::vec3 size() const { return extents * 2.0f; }
  /// The box spanning two corners.
  static Bounds fromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
};

/// A 2D affine map: p -> origin + p.x * xAxis + p.y * yAxis. Rotation, scale, skew and mirror
/// all live in the two axis columns.
struct Affine2 {
  glm::vec2 xAxis{1.0f, 0.0f};
  glm::vec2 yAxis{0.0f, 1.0f};
  glm::vec2 origin{0.0f, 0.0f};

  /// The image of a point.
  glm::vec2 apply(const glm::vec2& p) const { return origin + p.x * xAxis + p.y * yAxis; }
  /// The image of a direction (no translation).
  glm::vec2 applyVector(const glm::vec2& v) const { return v.x * xAxis + v.y * yAxis; }
  /// Signed area factor; 0 when the map squashes everything onto a line.
  float determinant() const { return xAxis.x * yAxis.y - yAxis.x * xAxis.y; }
  /// The map that undoes this one; only meaningful when the determinant is not 0.
  Affine2 inverse() const {
    float d = determinant();
    float id = d != 0.0f ? 1.0f / d : 0.0f;
    Affine2 r;
    r.xAxis = glm::vec2(yAxis.y, -xAxis.y) * id;
    r.yAxis = glm::vec2(-yAxis.x, xAxis.x) * id;
    r.origin = -(origin.x * r.xAxis + origin.y * r.yAxis);
    return r;
  }
  /// This map applied after rhs.
  Affine2 operator*(const Affine2& rhs) const {
    return {applyVector(rhs.xAxis), applyVector(rhs.yAxis), apply(rhs.origin)};
  }
};

}  // namespace pp
