// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/geometry.h"

#include <algorithm>
#include <cmath>

namespace pp::sdl {

namespace {

Uint8 toByte(float v) {
  // Clamping comes first because a tint outside 0..1 would wrap in a Uint8; 0.5 becomes 127.5 and
  // rounds to 128.
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color vertexColor(const Color& tint, VertexColors colors) {
  // Clamped before it multiplies the colour, so an alpha above 1 cannot brighten a premultiplied
  // tint.
  float a = std::clamp(tint.a, 0.0f, 1.0f);
  if (colors == VertexColors::Straight)
    return {toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(a)};
  return {toByte(tint.r * a), toByte(tint.g * a), toByte(tint.b * a), toByte(a)};
}

}  // namespace

std::array<SDL_Vertex, 4> quadVertices(const DrawItem& item, VertexColors colors) {
  static constexpr glm::vec2 kCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const SDL_Color color = vertexColor(item.tint, colors);
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  // The size check keeps the divisions below from dividing by zero. A source at x 32, 16 wide, in
  // a texture 64 wide gives u from 0.5 to 0.75.
  if (item.texture && item.texture->width() > 0 && item.texture->height() > 0) {
    const float w = static_cast<float>(item.texture->width());
    const float h = static_cast<float>(item.texture->height());
    u0 = item.source.x / w;
    v0 = item.source.y / h;
    u1 = (item.source.x + item.source.w) / w;
    v1 = (item.source.y + item.source.h) / h;
  }
  std::array<SDL_Vertex, 4> out{};
  for (int i = 0; i < 4; ++i) {
    glm::vec2 p = item.transform.apply(kCorners[i]);
    out[i].position = {p.x, p.y};
    out[i].color = color;
    out[i].tex_coord = {kCorners[i].x != 0 ? u1 : u0, kCorners[i].y != 0 ? v1 : v0};
  }
  return out;
}

void PassGeometry::clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
}

void buildPassGeometry(const CameraPass& pass, VertexColors colors, PassGeometry& out) {
  out.clear();
  for (const DrawItem& item : pass.items) {
    // Written as a negated comparison so that a NaN alpha is skipped too.
    if (!(item.tint.a > 0.0f) || item.transform.determinant() == 0.0f) continue;
    if (item.texture && (item.texture->width() <= 0 || item.texture->height() <= 0)) continue;
    std::optional<PixelRect> clip;
    if (item.clip) {
      clip = item.clip->intersect(pass.viewport);
      if (clip->empty()) continue;
    }
    // Only the last batch is compared, since joining an earlier one would change the drawing
    // order: textures A, B, A make three batches.
    if (out.batches.empty() || out.batches.back().texture != item.texture ||
        out.batches.back().clip != clip) {
      out.batches.push_back({item.texture, clip, static_cast<int>(out.vertices.size()), 0,
                             static_cast<int>(out.indices.size()), 0});
    }
    GeometryBatch& batch = out.batches.back();
    // vertexCount is still the count before this quad, so a batch's second quad gets 4, 5, 6, 4,
    // 6, 7; it must grow only afterwards.
    for (int index : kQuadIndices) out.indices.push_back(batch.vertexCount + index);
    for (const SDL_Vertex& v : quadVertices(item, colors)) out.vertices.push_back(v);
    batch.vertexCount += 4;
    batch.indexCount += 6;
  }
}

}  // namespace pp::sdl
