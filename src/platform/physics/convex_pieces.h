// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace pp::detail {

/// Splits a closed outline (either winding) into convex pieces of at most maxVertices points,
/// each counter-clockwise. Points closer than weld to their neighbour are merged, straight-line
/// points dropped, and pieces with two points closer than weld or an area below minArea left
/// out; a degenerate outline gives no piece. Self-crossing outlines are not supported: what the
/// ear clipping cannot cut is left out.
std::vector<std::vector<glm::vec2>> convexPieces(std::span<const glm::vec2> outline, float weld,
                                                 float minArea, int maxVertices);

/// Twice the signed area of an outline; positive when counter-clockwise.
float twiceSignedArea(std::span<const glm::vec2> outline);

}  // namespace pp::detail
