// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/drawable.h"
#include "platform/render/sprite.h"

namespace pp {

class SortingLayers;

/// Draws a sprite at its object's transform, tinted by a material colour, ordered by sorting
/// layer and order in layer. Flipping mirrors the picture about the pivot.
class SpriteRenderer : public Drawable {
  PP_COMPONENT(SpriteRenderer)
  /// The picture; none draws nothing.
  std::shared_ptr<const Sprite> sprite;
  /// Material colour with alpha: multiplies every texel.
  Color color;
  /// Name of the sorting layer; an unknown name draws on "Default".
  std::string sortingLayerName = "Default";
  /// Order within the sorting layer; higher draws in front.
  int sortingOrder = 0;
  /// Mirror left-right / top-bottom about the pivot.
  bool flipX = false;
  bool flipY = false;

  static void describe(FieldTable& f) {
    Drawable::describe(f);
    f.add("sprite", &SpriteRenderer::sprite);
    f.add("color", &SpriteRenderer::color);
    f.add("sortingLayerName", &SpriteRenderer::sortingLayerName);
    f.add("sortingOrder", &SpriteRenderer::sortingOrder);
    f.add("flipX", &SpriteRenderer::flipX);
    f.add("flipY", &SpriteRenderer::flipY);
  }

  /// Identifier of the sorting layer named by sortingLayerName (Default's, 0, when unknown).
  /// Needs the object to be in a scene.
  int sortingLayerID() const;
  /// Names the sorting layer with that identifier; unknown identifiers change nothing.
  void setSortingLayerID(int id);
  /// The same lookup against a given set of layers.
  int sortingLayerIDIn(const SortingLayers& layers) const;

  /// The box the sprite covers in the world (all four corners of the transformed picture);
  /// centre at the object's position and no size when there is no sprite.
  Bounds bounds() const;
  /// The picture's unit square mapped into the object's local space, flips included.
  Affine2 localQuad() const;

  void collect(DrawContext& ctx) const override;
  /// The sprite's texture.
  void pictures(std::vector<const Texture*>& out) const override {
    if (sprite && sprite->texture()) out.push_back(sprite->texture().get());
  }
  /// The renderer's colour.
  Color* materialColor() override { return &color; }

 private:
  // A name lookup per renderer per frame adds up; keep the last answer while nothing changed.
  mutable std::string cachedName_;
  mutable int cachedId_ = 0;
  mutable std::uint32_t cachedGeneration_ = UINT32_MAX;
  mutable const SortingLayers* cachedLayers_ = nullptr;
};

}  // namespace pp
