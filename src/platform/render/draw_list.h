// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/fields.h"
#include "platform/render/camera.h"
#include "platform/render/render_math.h"
#include "platform/render/texture.h"

// The draw list is what a frame hands to whatever paints it (the software rasteriser headless,
// SDL_RenderGeometry in a window). Every drawable thing - sprites, particles, glyphs of a label,
// overlay lines - becomes the same item: a textured (or solid) parallelogram with a full affine
// map, so a backend has exactly one thing to draw. All coordinates are framebuffer pixels with
// the origin at the TOP-left corner, y down.

namespace pp {

class Component;

/// One quad to draw.
struct DrawItem {
  /// The texture to sample; null draws a solid quad in the tint colour.
  const Texture* texture = nullptr;
  /// The texels to show, in pixels of texture, y from the top; ignored without a texture.
  Rect source;
  /// Maps the unit square onto the framebuffer: (0, 0) is where source's top-left corner lands,
  /// (1, 0) its top-right, (0, 1) its bottom-left. Any affine map (rotation, skew, mirror) works.
  Affine2 transform;
  /// Multiplies every texel, straight alpha.
  Color tint;
  /// Pixels outside this rectangle stay untouched (scroll views); none: the viewport only.
  std::optional<PixelRect> clip;

  /// Sorting layer identifier; the list orders by that layer's rank, not by the number.
  int sortingLayerID = 0;
  /// Order within the sorting layer; higher draws later (in front).
  int sortingOrder = 0;
  /// Distance in front of the camera in world units; farther draws first.
  float distance = 0.0f;
  /// The component that submitted it, for tests and debugging; may be null.
  const Component* owner = nullptr;

  /// Filled in when the list is sorted: the position of the sorting layer in the drawing order.
  int layerRank = 0;
};

/// What one camera draws: how to start, then its items in drawing order.
struct CameraPass {
  /// The camera; valid until the scene changes (the next frame).
  const Camera* camera = nullptr;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  /// Fill colour when clearFlags is SolidColor, straight alpha.
  Color background;
  /// Pixels the camera draws into; the whole framebuffer.
  PixelRect viewport;
  /// Items in drawing order: back first.
  std::vector<DrawItem> items;
};

/// A place in a list's drawing order: every pass before `pass` whole, then the clear and the
/// first `item` items of that pass. Places compare in drawing order.
struct DrawPosition {
  std::size_t pass = 0;
  std::size_t item = 0;
  auto operator<=>(const DrawPosition&) const = default;
};

/// A frame's picture as data: camera passes in drawing order. Texture pointers stay valid until
/// the scene next changes, which is long enough to present the frame it was built in.
struct DrawList {
  int width = 0;
  int height = 0;
  std::vector<CameraPass> passes;
  /// Items of every pass together.
  std::size_t itemCount() const {
    std::size_t n = 0;
    for (auto& p : passes) n += p.items.size();
    return n;
  }
};

}  // namespace pp
