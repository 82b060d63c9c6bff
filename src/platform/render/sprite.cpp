// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/sprite.h"

namespace pp {

// Cuts immutable sprites after checking them and derives their local geometry from rectangle,
// pivot and scale. Both geometry methods divide by pixelsPerUnit_, which create keeps above zero.
std::shared_ptr<const Sprite> Sprite::create(std::shared_ptr<const Texture> texture, Rect rect,
                                             glm::vec2 pivot, float pixelsPerUnit) {
  if (!texture || !(pixelsPerUnit > 0.0f) || !(rect.w > 0.0f) || !(rect.h > 0.0f)) return nullptr;
  if (rect.x < 0.0f || rect.y < 0.0f || rect.x + rect.w > static_cast<float>(texture->width()) ||
      rect.y + rect.h > static_cast<float>(texture->height())) {
    return nullptr;
  }
  // The constructor is private so that every sprite goes through the checks above.
  std::shared_ptr<Sprite> s(new Sprite());
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit;
  return s;
}

Bounds Sprite::bounds() const {
  glm::vec2 size(rect_.w / pixelsPerUnit_, rect_.h / pixelsPerUnit_);
  glm::vec2 centre = (glm::vec2(0.5f) - pivot_) * size;
  return {glm::vec3(centre, 0.0f), glm::vec3(size * 0.5f, 0.0f)};
}

Affine2 Sprite::localQuad() const {
  float w = rect_.w / pixelsPerUnit_;
  float h = rect_.h / pixelsPerUnit_;
  // The y axis is negative because texture rows run down while local y runs up. A 200 by 100
  // rectangle at 100 pixels per unit, pivot centred, runs from (-1, 0.5) to (1, -0.5).
  return {{w, 0.0f}, {0.0f, -h}, {-pivot_.x * w, (1.0f - pivot_.y) * h}};
}

}  // namespace pp
