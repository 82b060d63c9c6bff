// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ui_anchor.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace pp {

const Camera* UiAnchor::viewCamera(Scene& scene) {
  if (const Camera* main = Camera::main(scene)) return main;
  auto cams = Camera::all(scene);
  return cams.empty() ? nullptr : cams.back();
}

void UiAnchor::start() {
  // The scale written in the data is the one for the design box; later frames scale from it.
  baseScaleX_ = transform().localScale().x;
  apply();
}

void UiAnchor::apply() {
  const Camera* cam = viewCamera(scene());
  if (!cam) return;
  const glm::vec2 view = cam->viewSize();
  const glm::vec3 c = cam->transform().position();
  glm::vec3 p = transform().position();
  p.x = c.x + (anchor.x - 0.5f) * view.x + offset.x;
  p.y = c.y + (anchor.y - 0.5f) * view.y + offset.y;
  // The anchor's point lies in the part of the view no notch covers: an edge's control moves in
  // by that edge's inset, a centred one by half the difference of two (none without insets).
  const Input& in = engine().input();
  if (in.safeInsets != glm::vec4(0.0f)) {
    const glm::vec4 inset = in.safeInsets / cam->pixelsPerUnit(in.screenWidth, in.screenHeight);
    p.x += inset.x * (1.0f - anchor.x) - inset.z * anchor.x;
    p.y += inset.y * (1.0f - anchor.y) - inset.w * anchor.y;
  }
  transform().setPosition(p);
  if (widthScale != 0.0f && cam->fitWidth > 0.0f) {
    glm::vec3 s = transform().localScale();
    // On the design's own shape the scale is the data's to the last bit: pictures of equal depth
    // keep their drawing order.
    float ratio = view.x / cam->fitWidth;
    if (std::abs(ratio - 1.0f) < 1e-4f) ratio = 1.0f;
    s.x = baseScaleX_ * std::pow(ratio, widthScale);
    transform().setLocalScale(s);
  }
}

}  // namespace pp
