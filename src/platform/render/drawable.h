// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"  // every drawable reads its transform in collect
#include "platform/render/draw_list.h"

namespace pp {

class SortingLayers;

/// What a drawable may know and do while the draw list is built for one camera.
class DrawContext {
 public:
  /// For camera drawing into a width x height framebuffer, adding to out.
  DrawContext(const Camera& camera, const SortingLayers& layers, int width, int height,
              std::vector<DrawItem>& out);

  /// The camera the items are for.
  const Camera& camera() const { return camera_; }
  /// The sorting layers the items are ranked by.
  const SortingLayers& sortingLayers() const { return layers_; }
  /// Framebuffer size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Framebuffer pixels per world unit.
  float pixelsPerUnit() const { return camera_.pixelsPerUnit(width_, height_); }

  /// The map from the local x-y plane of an object (given its local-to-world matrix) to
  /// framebuffer pixels; local z is dropped, as an orthographic camera does.
  Affine2 project(const glm::mat4& localToWorld) const;
  /// A world point in framebuffer pixels (origin top-left).
  glm::vec2 toPixels(const glm::vec3& world) const;
  /// How far a world point lies in front of the camera, world units.
  float distanceTo(const glm::vec3& world) const;

  /// Adds a copy of item.
  void submit(const DrawItem& item) { out_.push_back(item); }
  /// Adds a default item to fill in place (saves a copy); valid until the next add or submit.
  DrawItem& add() { return out_.emplace_back(); }

 private:
  const Camera& camera_;
  const SortingLayers& layers_;
  int width_, height_;
  glm::mat4 worldToPixels_;
  std::vector<DrawItem>& out_;
};

/// Base of every component that puts something in the draw list (sprite renderers, particle
/// systems, labels). The render system finds them on active objects and asks each enabled one
/// whose culling layer the camera draws to add its items, once per camera.
class Drawable : public Component {
 public:
  /// Culling layer 0..31 that cameras' masks select; the UI uses 5. Others are never drawn.
  int layer = 0;

  static void describe(FieldTable& f) { f.add("layer", &Drawable::layer); }

  /// Adds this frame's items for ctx.camera(); called while the draw list is built.
  virtual void collect(DrawContext& ctx) const = 0;
  /// The material colour that colour and alpha tweens and animations change, or null when this
  /// kind of drawable has none.
  virtual Color* materialColor() { return nullptr; }
  /// Adds the textures this drawable draws from (whatever its object's active flag), so that a
  /// screen's pictures can be made before the screen shows; none by default.
  virtual void pictures(std::vector<const Texture*>&) const {}
};

/// What colour tracks and alpha tweens tint on an object: the first live drawable that has a
/// material colour, and that colour. Both null when the object has none.
struct Tint {
  Drawable* drawable = nullptr;
  Color* colour = nullptr;
};
/// The tint of object, looked up now (an object's drawables may come and go).
Tint tintOf(const SceneObject& object);

}  // namespace pp
