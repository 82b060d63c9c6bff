// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ui_sprite.h"

#include "platform/core/scene_object.h"
#include "platform/render/drawable.h"
#include "platform/ui/ui_scroll_view.h"

namespace pp {

// Hands a UI sprite to the renderer as one draw item, cut to the scroll windows around it, and
// makes the plain white sprite for panels. Sprites without a picture, fully transparent or wholly
// clipped submit nothing.
void UiSprite::collect(DrawContext& ctx) const {
  if (!sprite || color.a <= 0.0f) return;
  std::optional<PixelRect> clip = UiScrollView::clipFor(object(), ctx);
  if (clip && clip->empty()) return;
  const Transform& t = transform();
  DrawItem item;
  item.texture = sprite->texture().get();
  item.source = sprite->rect();
  item.transform = ctx.project(t.localToWorld()) * localQuad();
  item.tint = color;
  item.clip = clip;
  item.sortingLayerID = sortingLayerIDIn(ctx.sortingLayers());
  item.sortingOrder = sortingOrder;
  item.distance = ctx.distanceTo(t.position());
  item.owner = this;
  ctx.submit(item);
}

std::shared_ptr<const Sprite> makeWhiteSprite() {
  auto texture = std::make_shared<Texture>(1, 1, "white");
  texture->fill(premultipliedTexel(255, 255, 255, 255));
  // At one pixel per unit, the single texel spans exactly one world unit.
  return Sprite::create(texture, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f);
}

}  // namespace pp
