// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/convex_pieces.h"

#include <algorithm>
#include <cmath>

namespace pp::detail {

namespace {

float cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

float dist2(glm::vec2 a, glm::vec2 b) {
  glm::vec2 d = a - b;
  return glm::dot(d, d);
}

// Strictly turning left at every corner (the outline is counter-clockwise and has no straight
// points left, so a zero turn cannot occur).
bool isConvex(const std::vector<glm::vec2>& p) {
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    if (cross(b - a, c - b) <= 0.0f) return false;
  }
  return true;
}

bool validPiece(const std::vector<glm::vec2>& piece, float weld, float minArea) {
  if (piece.size() < 3) return false;
  // Box2D welds any two points closer than half a slop and then rebuilds the hull; refusing
  // such pieces here keeps it from quietly turning a sliver into its fallback box.
  for (std::size_t i = 0; i < piece.size(); ++i) {
    for (std::size_t j = i + 1; j < piece.size(); ++j) {
      if (dist2(piece[i], piece[j]) < weld * weld) return false;
    }
  }
  return 0.5f * twiceSignedArea(piece) >= minArea;
}

bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // Counter-clockwise triangle; points on an edge count as inside, so a reflex vertex that
  // touches the ear blocks it.
  return cross(b - a, p - a) >= 0.0f && cross(c - b, p - b) >= 0.0f && cross(a - c, p - c) >= 0.0f;
}

// Drops points that lie on the straight line through their neighbours (spikes of zero width
// included), until none is left.
void dropStraightPoints(std::vector<glm::vec2>& p) {
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const std::size_t n = p.size();
      glm::vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      glm::vec2 ab = b - a, bc = c - b;
      float scale = std::sqrt(glm::dot(ab, ab) * glm::dot(bc, bc));
      if (std::abs(cross(ab, bc)) <= 1e-6f * scale) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        --i;
      }
    }
  }
}

}  // namespace

float twiceSignedArea(std::span<const glm::vec2> p) {
  float a = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
  return a;
}

std::vector<std::vector<glm::vec2>> convexPieces(std::span<const glm::vec2> outline, float weld,
                                                 float minArea, int maxVertices) {
  std::vector<std::vector<glm::vec2>> out;
  std::vector<glm::vec2> p;
  p.reserve(outline.size());
  for (glm::vec2 v : outline) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return out;
    if (p.empty() || dist2(v, p.back()) >= weld * weld) p.push_back(v);
  }
  while (p.size() >= 2 && dist2(p.front(), p.back()) < weld * weld) p.pop_back();
  dropStraightPoints(p);
  if (p.size() < 3) return out;
  const float area2 = twiceSignedArea(p);
  if (0.5f * std::abs(area2) < minArea) return out;
  if (area2 < 0.0f) std::reverse(p.begin(), p.end());

  if (static_cast<int>(p.size()) <= maxVertices && isConvex(p)) {
    if (validPiece(p, weld, minArea)) out.push_back(std::move(p));
    return out;
  }

  // Ear clipping: O(n^2) or so, and outlines are a few dozen points; it runs only when a
  // collider's shape or scale changes, never when it merely moves.
  std::vector<glm::vec2> ring = p;
  while (ring.size() > 3) {
    const std::size_t n = ring.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n; ++i) {
      glm::vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (cross(b - a, c - b) <= 0.0f) continue;  // reflex or straight: not an ear
      bool blocked = false;
      for (std::size_t j = 0; j < n && !blocked; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        glm::vec2 q = ring[j];
        if (q == a || q == b || q == c) continue;
        blocked = insideTriangle(q, a, b, c);
      }
      if (blocked) continue;
      std::vector<glm::vec2> tri{a, b, c};
      if (validPiece(tri, weld, minArea)) out.push_back(std::move(tri));
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) return out;  // self-crossing: give up on the rest
  }
  if (validPiece(ring, weld, minArea)) out.push_back(std::move(ring));
  return out;
}

}  // namespace pp::detail
