// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_layer.h"

namespace pp {

/// A sprite renderer for the UI: on the UI layer from the start, and clipped to the window of
/// the scroll views whose content holds it. Anything that looks for a `SpriteRenderer` (the
/// frontmost-hit rule, tweens of colour) finds it as one.
class UiSprite : public SpriteRenderer {
  PP_COMPONENT(UiSprite)
  UiSprite() { layer = kUiLayer; }

  static void describe(FieldTable& f) { SpriteRenderer::describe(f); }

  void collect(DrawContext& ctx) const override;
};

/// A sprite of one white texel, one world unit square, pivot in the centre: scale its object to
/// size it and tint it with the renderer's colour for plain panels. Made fresh on every call.
std::shared_ptr<const Sprite> makeWhiteSprite();

}  // namespace pp
