// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/render/draw_list.h"
#include "platform/render/texture.h"

namespace pp {

/// The framebuffer of the software path: premultiplied RGBA8, top row first.
using Framebuffer = Texture;

/// Pixels the rasteriser paints that it does not own (a window's own surface): texels laid out
/// as a Framebuffer's, rows stride texels apart, top row first.
struct PixelView {
  Texel* pixels = nullptr;
  int width = 0, height = 0;
  std::ptrdiff_t stride = 0;
  /// First texel of row y (0 = top).
  Texel* row(int y) const { return pixels + y * stride; }
};

/// A view of all of fb's pixels.
inline PixelView viewOf(Framebuffer& fb) {
  return {fb.data(), fb.width(), fb.height(), fb.width()};
}

/// Paints draw lists into memory, for headless runs and screenshots. Quads are filled by pixel
/// centre (a pixel belongs to a quad when its centre lies inside), textures are sampled
/// bilinearly with the edge texels of the sprite's rectangle repeated (so neighbours in an atlas
/// never bleed in), tinted, and blended over what is there with premultiplied alpha. There is no
/// edge anti-aliasing: soft edges come from the pictures' own transparent borders.
class SoftwareRasterizer {
 public:
  /// Paints a whole list: the target takes the list's size and starts transparent black, then
  /// each pass clears (if it says so) and draws its items in order.
  void render(const DrawList& list, Framebuffer& target) const;
  /// Repaints only the pixels inside rect of a target that holds an earlier frame of the same
  /// size, each exactly as `render` would paint it; a target of another size is painted whole.
  void renderWithin(const DrawList& list, const PixelRect& rect, Framebuffer& target) const;
  /// Repaints the pixels inside rect of a view of the list's size exactly as `render` would
  /// paint them; it reads none of the view's pixels before it has painted them itself.
  void renderWithin(const DrawList& list, const PixelRect& rect, const PixelView& target) const;
  /// Paints the opening of a list that stands before `end` (see DrawPosition) into a target of
  /// the list's size, as `render` paints it before it reaches end: the fill, the clears of the
  /// passes up to end's and their items before it.
  void renderUntil(const DrawList& list, DrawPosition end, Framebuffer& target) const;
  /// Repaints the pixels inside rect of a view of the list's size that already holds, there,
  /// what the list's opening before `from` paints, going on from there: every pixel comes out as
  /// `render` paints it. With `from` at the start this is renderWithin.
  void renderWithinFrom(const DrawList& list, DrawPosition from, const PixelRect& rect,
                        const PixelView& target) const;
  /// Paints one item, touching only pixels inside clip (and the item's own clip).
  static void drawItem(const DrawItem& item, const PixelRect& clip, Framebuffer& target);
  /// Paints the pixels of an item inside window exactly as drawItem(item, clip) paints them,
  /// touching no others.
  static void drawItemWithin(const DrawItem& item, const PixelRect& clip, const PixelRect& window,
                             Framebuffer& target);
  /// The same into a view.
  static void drawItemWithin(const DrawItem& item, const PixelRect& clip, const PixelRect& window,
                             const PixelView& target);
};

}  // namespace pp
