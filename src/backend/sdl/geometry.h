// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/render/draw_list.h"

// The window draws a draw list with SDL_RenderGeometry: every item is two triangles spanning its
// affine quad. Neighbouring items that share a texture and a clip go out in one call.

namespace pp::sdl {

/// How vertex colours carry the tint: premultiplied for renderers that blend with
/// (ONE, ONE_MINUS_SRC_ALPHA) over premultiplied textures, straight for SDL's software renderer,
/// which only knows the classic alpha blend and gets textures converted to straight alpha.
enum class VertexColors { Premultiplied, Straight };

/// Corner order of a quad's vertices: the unit square's (0,0), (1,0), (1,1), (0,1).
inline constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

/// The four corners of an item in framebuffer pixels, its source rectangle as normalised texture
/// coordinates (0 without a texture) and its tint as the vertex colour in the given style.
std::array<SDL_Vertex, 4> quadVertices(const DrawItem& item, VertexColors colors);

/// One SDL_RenderGeometry call: a run of quads with the same texture and clip.
struct GeometryBatch {
  /// The texture to sample; null for solid colour.
  const Texture* texture = nullptr;
  /// The clip rectangle in framebuffer pixels; none: the whole framebuffer.
  std::optional<PixelRect> clip;
  /// The batch's vertices and its indices (counted from its own first vertex).
  int firstVertex = 0, vertexCount = 0;
  int firstIndex = 0, indexCount = 0;
};

/// Vertices, indices and batches of a camera pass; kept between frames to reuse the storage.
struct PassGeometry {
  /// Four per quad, in framebuffer pixels.
  std::vector<SDL_Vertex> vertices;
  /// Six per quad, counted from the first vertex of the quad's batch.
  std::vector<int> indices;
  /// The calls to make, in drawing order.
  std::vector<GeometryBatch> batches;
  /// Empties it, keeping the storage.
  void clear();
};

/// Replaces out with the geometry of pass, in drawing order. Items that cannot show anything
/// (fully transparent tint, an empty clip, a squashed quad, an empty texture) are left out.
void buildPassGeometry(const CameraPass& pass, VertexColors colors, PassGeometry& out);

}  // namespace pp::sdl
