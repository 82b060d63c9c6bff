// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/sprite_renderer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/sorting_layers.h"

namespace pp {

// Turns a sprite component into draw items and answers questions about its layer and extent.
// collect and bounds both start from localQuad, which adds the flips to the sprite's own quad, so
// picture and box agree. Layer names are looked up again only when the layer set, its generation
// or the name has changed; as const calls write that cache, one renderer must not be queried from
// two threads at once.
int SpriteRenderer::sortingLayerIDIn(const SortingLayers& layers) const {
  if (cachedLayers_ != &layers || cachedGeneration_ != layers.generation() ||
      cachedName_ != sortingLayerName) {
    cachedLayers_ = &layers;
    cachedGeneration_ = layers.generation();
    cachedName_ = sortingLayerName;
    cachedId_ = layers.idOf(sortingLayerName).value_or(SortingLayers::kDefaultId);
  }
  return cachedId_;
}

int SpriteRenderer::sortingLayerID() const {
  return sortingLayerIDIn(engine().system<RenderSystem>().sortingLayers());
}

void SpriteRenderer::setSortingLayerID(int id) {
  if (const std::string* name = engine().system<RenderSystem>().sortingLayers().nameOf(id)) {
    sortingLayerName = *name;
  }
}

Affine2 SpriteRenderer::localQuad() const {
  Affine2 q = sprite ? sprite->localQuad() : Affine2{{0, 0}, {0, 0}, {0, 0}};
  // Mirroring about the pivot is mirroring the local axis through the origin.
  if (flipX) {
    // Negating x in both axes and the origin sends every point (x, y) to (-x, y): a quad spanning
    // -0.5 to 1.5 then spans -1.5 to 0.5.
    q.xAxis.x = -q.xAxis.x;
    q.yAxis.x = -q.yAxis.x;
    q.origin.x = -q.origin.x;
  }
  if (flipY) {
    q.xAxis.y = -q.xAxis.y;
    q.yAxis.y = -q.yAxis.y;
    q.origin.y = -q.origin.y;
  }
  return q;
}

Bounds SpriteRenderer::bounds() const {
  const Transform& t = transform();
  if (!sprite) return {t.position(), glm::vec3(0.0f)};
  Affine2 q = localQuad();
  const glm::mat4& m = t.localToWorld();
  glm::vec3 lo(0.0f), hi(0.0f);
  const glm::vec2 corners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    glm::vec3 w(m * glm::vec4(q.apply(corners[i]), 0.0f, 1.0f));
    // The first corner seeds both limits; starting from zero would stretch the box to the world
    // origin.
    lo = i == 0 ? w : glm::min(lo, w);
    hi = i == 0 ? w : glm::max(hi, w);
  }
  return Bounds::fromMinMax(lo, hi);
}

void SpriteRenderer::collect(DrawContext& ctx) const {
  if (!sprite || color.a <= 0.0f) return;
  const glm::mat4& world = transform().localToWorld();
  DrawItem& item = ctx.add();
  // The item keeps bare pointers to the texture and this renderer, so both must outlive its use.
  item.texture = sprite->texture().get();
  item.source = sprite->rect();
  item.transform = ctx.project(world) * localQuad();
  item.tint = color;
  item.sortingLayerID = sortingLayerIDIn(ctx.sortingLayers());
  item.sortingOrder = sortingOrder;
  item.distance = ctx.distanceTo(glm::vec3(world[3]));
  item.owner = this;
}

}  // namespace pp
