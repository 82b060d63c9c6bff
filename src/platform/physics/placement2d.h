// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <cstring>

#include <glm/glm.hpp>

namespace pp::detail {

/// The part of a world matrix a 2D shape depends on: where the object's x and y axes point
/// in the plane (with their scale) and its position in the plane. Depth and tilt out of the
/// plane are left out, so moving an object in z does not rebuild its shape.
struct Placement2D {
  float xAxis[2] = {0, 0};
  float yAxis[2] = {0, 0};
  float origin[2] = {0, 0};

  static Placement2D of(const glm::mat4& m) {
    Placement2D p;
    p.xAxis[0] = m[0][0], p.xAxis[1] = m[0][1];
    p.yAxis[0] = m[1][0], p.yAxis[1] = m[1][1];
    p.origin[0] = m[3][0], p.origin[1] = m[3][1];
    return p;
  }
  /// Bit for bit the same: the test run for every collider before every cast, so it must be
  /// cheap, and a transform that was not touched gives back the very same bits.
  static bool same(const glm::mat4& m, const Placement2D& p) {
    Placement2D q = of(m);
    std::uint64_t a[3], b[3];
    std::memcpy(a, &q, sizeof a);
    std::memcpy(b, &p, sizeof b);
    return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0;
  }
};
static_assert(sizeof(Placement2D) == 3 * sizeof(std::uint64_t));

/// Bitwise equality of field values, for telling whether a field was touched: a NaN equals
/// itself here, so it does not rebuild a shape on every check.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace pp::detail
