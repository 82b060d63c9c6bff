// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace pp {

class Camera;

/// Keeps its object at a point of the screen rather than of the world: a corner button stays in
/// its corner and the piece panel at the left edge on every screen shape. The point is `anchor`
/// of the main camera's view (0, 0 its bottom-left corner, 1, 1 its top-right) moved by `offset`
/// world units; the object's world x and y become that point, its z is kept. Placed before the
/// first frame and again every frame, so a resized window re-lays out at once.
class UiAnchor : public Component {
  PP_COMPONENT(UiAnchor)
  /// Where on the view, as fractions of its width and height from the bottom-left corner.
  glm::vec2 anchor{0.5f, 0.5f};
  /// World units from that point.
  glm::vec2 offset{0.0f, 0.0f};
  /// How the object's x scale follows the view's width over the camera's fitWidth: 0 leaves the
  /// scale alone, 1 widens with the view (a layer of balloons that spreads across a wide screen),
  /// -1 narrows against it (a label under such a layer that must keep its shape).
  float widthScale = 0.0f;

  static void describe(FieldTable& f) {
    f.add("anchor", &UiAnchor::anchor);
    f.add("offset", &UiAnchor::offset);
    f.add("widthScale", &UiAnchor::widthScale);
  }

  void start() override;
  void update() override { apply(); }

  /// Moves (and scales) the object for the view as it is now.
  void apply();
  /// The camera whose view the anchors follow: the main camera, else the frontmost one; null
  /// when the scene has none.
  static const Camera* viewCamera(Scene& scene);

 private:
  float baseScaleX_ = 1.0f;
};

}  // namespace pp
