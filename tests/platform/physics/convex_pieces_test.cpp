// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/convex_pieces.h"

namespace pp::detail {
namespace {

// Checks that convexPieces cuts an outline into counter-clockwise convex pieces of at most 8
// points that add up to its area, and gives none for degenerate outlines. The two helpers measure
// the pieces, and both constants go into every call.
constexpr float kWeld = 0.005f;
constexpr float kMinArea = 1e-6f;

// Areas are signed, so a clockwise piece lowers the sum instead of passing as covered area.
float totalArea(const std::vector<std::vector<glm::vec2>>& pieces) {
  float a = 0;
  for (auto& p : pieces) a += 0.5f * twiceSignedArea(p);
  return a;
}

// The cross product of the two edges at a corner must be positive; zero fails too, so a leftover
// point on a straight side is caught.
bool convexCounterClockwise(const std::vector<glm::vec2>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    glm::vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    glm::vec2 u = b - a, v = c - b;
    if (u.x * v.y - u.y * v.x <= 0) return false;
  }
  return true;
}

TEST(PhysicsConvexPieces, OutlinesSplitIntoConvexPiecesThatCoverTheirArea) {
  std::vector<glm::vec2> star;
  for (int i = 0; i < 10; ++i) {
    float a = glm::radians(36.0f * static_cast<float>(i));
    float r = i % 2 == 0 ? 2.0f : 0.8f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  std::vector<glm::vec2> circle12;
  for (int i = 0; i < 12; ++i) {
    float a = glm::radians(30.0f * static_cast<float>(i));
    circle12.push_back({std::cos(a), std::sin(a)});
  }
  struct Case {
    const char* name;
    std::vector<glm::vec2> outline;
    // Above 1 the limit is n - 2, the triangle count of a plain triangulation: 4 for the 6-point
    // L, 8 for the 10-point star.
    std::size_t maxPieces;  // 1: must stay whole
  };
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
      {"square with a point on a side", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4},
      {"star", star, 8},
      {"twelve-sided", circle12, 10},
      {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 6},
  };
  for (const Case& c : cases) {
    auto pieces = convexPieces(c.outline, kWeld, kMinArea, 8);
    ASSERT_FALSE(pieces.empty()) << c.name;
    EXPECT_LE(pieces.size(), c.maxPieces) << c.name;
    // The clockwise square has signed area -1 while its pieces must sum to +1, hence the absolute
    // value.
    EXPECT_NEAR(totalArea(pieces), std::abs(0.5f * twiceSignedArea(c.outline)), 1e-4f) << c.name;
    for (auto& p : pieces) {
      EXPECT_LE(p.size(), 8u) << c.name;
      EXPECT_TRUE(convexCounterClockwise(p)) << c.name;
    }
  }
}

TEST(PhysicsConvexPieces, DegenerateOutlinesGiveNoPiece) {
  // The thin strip has area 0.001, well above kMinArea, so the weld distance has to rule it out.
  const std::vector<std::vector<glm::vec2>> cases = {
      {},
      {{0, 0}, {1, 1}},
      {{0, 0}, {1, 1}, {2, 2}},                    // a line
      {{0, 0}, {1, 0}, {1, 0.001f}, {0, 0.001f}},  // thinner than the weld
      {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}},     // smaller than the weld
      {{0, 0}, {1, 0}, {NAN, 1}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_TRUE(convexPieces(cases[i], kWeld, kMinArea, 8).empty()) << "case " << i;
  }
}

}  // namespace
}  // namespace pp::detail
