// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ui_label.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/sorting_layers.h"
#include "platform/text/translations.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_scroll_view.h"

namespace pp {

namespace {

// Draws a translated line of text as one textured quad, rendered only when needed. The drawing and
// measuring methods go through refresh(), which renders again when the text, font, size, colour or
// width limit differs from the remembered values, so a language change shows without any call.
// Alpha stays out of that comparison, so fading a label costs no new texture.
std::uint32_t inkOf(const Color& c) {
  // Only red, green and blue go into the texture; alpha is the tint's.
  return premultipliedTexel(Color{c.r, c.g, c.b, 1.0f});
}

}  // namespace

const std::string& UiLabel::shownText() const {
  return engine().system<Translations>().translate(text);
}

int UiLabel::shownFontSize() const {
  refresh();
  return shownSize_;
}

void UiLabel::awake() {
  // Starts the font lookup early; the first render waits for its result if it is still running.
  engine().system<UiFonts>().prefetch(font);
}

void UiLabel::refresh() const {
  std::uint32_t ink = inkOf(color);
  const std::string& shown = shownText();
  if (rendered_ && renderedText_ == shown && renderedFont_ == font && renderedSize_ == fontSize &&
      renderedInk_ == ink && renderedMaxWidth_ == maxWidth && renderedPpu_ == pixelsPerUnit) {
    return;
  }
  // The inputs are remembered before rendering, so a failure is logged once and not tried again
  // until one of them changes.
  rendered_ = true;
  renderedText_ = shown;
  renderedFont_ = font;
  renderedSize_ = fontSize;
  renderedInk_ = ink;
  renderedMaxWidth_ = maxWidth;
  renderedPpu_ = pixelsPerUnit;
  UiFonts& fonts = engine().system<UiFonts>();
  TextRender r = fonts.render(shown, font, fontSize, color);
  shownSize_ = fontSize;
  // Glyph widths do not scale exactly with the size, so a shrunk text is measured again (one
  // or two rounds in practice); the smallest size is a floor for a text that could never fit.
  const float limit = maxWidth * (pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f);
  constexpr int kSmallest = 6;
  for (int round = 0; round < 4 && limit > 0.0f && r.texture && shownSize_ > kSmallest &&
                      static_cast<float>(r.texture->width()) > limit;
       ++round) {
    // With size 40, a text 500 pixels wide and a limit of 300, the next size is 40 * 300 / 500 =
    // 24.
    int next = static_cast<int>(std::floor(shownSize_ * limit / r.texture->width()));
    // Each round goes down by at least one size, whatever the float rounding; the loop's test for
    // more than kSmallest keeps the clamp's upper bound from falling below its lower one.
    shownSize_ = std::clamp(next, kSmallest, shownSize_ - 1);
    r = fonts.render(shown, font, shownSize_, color);
  }
  texture_ = std::move(r.texture);
  lineHeight_ = r.lineHeight;
  if (!r.error.empty()) {
    engine().log().warning("UiLabel \"" + object().name() + "\": " + r.error);
  }
}

const Texture* UiLabel::textTexture() const {
  refresh();
  return texture_.get();
}

glm::vec2 UiLabel::size() const {
  refresh();
  float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  float w = texture_ ? static_cast<float>(texture_->width()) : 0.0f;
  // Empty text has no texture but still reports the font's line height, with zero width.
  float h = texture_ ? static_cast<float>(texture_->height()) : static_cast<float>(lineHeight_);
  return {w / ppu, h / ppu};
}

void UiLabel::collect(DrawContext& ctx) const {
  // Tested before textTexture(), so a fully transparent label renders no text.
  if (color.a <= 0.0f) return;
  const Texture* tex = textTexture();
  if (!tex) return;
  std::optional<PixelRect> clip = UiScrollView::clipFor(object(), ctx);
  if (clip && clip->empty()) return;
  glm::vec2 s = size();
  // The left edge relative to the object: for a text 2 units wide it is 0, -1 or -2.
  float left = alignment == UiTextAlignment::Left     ? 0.0f
               : alignment == UiTextAlignment::Center ? -0.5f * s.x
                                                      : -s.x;
  // The unit square's top-left corner goes to the text's top-left, y down the picture.
  Affine2 quad{{s.x, 0.0f}, {0.0f, -s.y}, {left, 0.5f * s.y}};
  const Transform& t = transform();
  DrawItem item;
  item.texture = tex;
  item.source = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  // The quad applies first, sizing the unit square in the label's own space, before the object's
  // transform and the projection.
  item.transform = ctx.project(t.localToWorld()) * quad;
  item.tint = {1.0f, 1.0f, 1.0f, color.a};
  item.clip = clip;
  // An unknown layer name falls back to the default layer.
  item.sortingLayerID =
      ctx.sortingLayers().idOf(sortingLayerName).value_or(SortingLayers::kDefaultId);
  item.sortingOrder = sortingOrder;
  item.distance = ctx.distanceTo(t.position());
  item.owner = this;
  ctx.submit(item);
}

}  // namespace pp
