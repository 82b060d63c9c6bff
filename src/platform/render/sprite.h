// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/fields.h"
#include "platform/render/render_math.h"
#include "platform/render/texture.h"

namespace pp {

/// A picture cut from a texture: a rectangle of its pixels, a pivot and a scale to world units.
/// Sprites never change once made; renderers share them through `std::shared_ptr<const Sprite>`.
class Sprite {
 public:
  /// Cuts a sprite from texture: rect in pixels (y from the top of the image), pivot normalised
  /// in the rectangle ((0, 0) its bottom-left corner, (0.5, 0.5) its centre, (1, 1) its top-right),
  /// pixelsPerUnit pixels of the rectangle per world unit. Null when the texture is missing, the
  /// rectangle is empty or leaves the texture, or pixelsPerUnit is not above 0.
  static std::shared_ptr<const Sprite> create(std::shared_ptr<const Texture> texture, Rect rect,
                                              glm::vec2 pivot = {0.5f, 0.5f},
                                              float pixelsPerUnit = 100.0f);

  /// The texture the sprite is cut from.
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  /// The rectangle of the texture in pixels, y from the top of the image.
  const Rect& rect() const { return rect_; }
  /// The pivot, normalised in the rectangle, y up.
  glm::vec2 pivot() const { return pivot_; }
  /// Pixels of the rectangle per world unit.
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// The box the sprite covers in its renderer's local space, world units; z extent 0.
  Bounds bounds() const;

  /// The rectangle in local space as an affine map of the unit square: (0, 0) goes to the
  /// rectangle's top-left corner, (1, 1) to its bottom-right, in world units with y up.
  Affine2 localQuad() const;

 private:
  Sprite() = default;
  std::shared_ptr<const Texture> texture_;
  Rect rect_;
  glm::vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
};

/// Sprite fields of components: the scene loader fills them from asset paths.
template <>
struct FieldTraits<std::shared_ptr<const Sprite>> {
  static constexpr FieldKind kind = FieldKind::Asset;
  static constexpr std::string_view name = "sprite";
};

}  // namespace pp
