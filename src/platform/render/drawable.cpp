// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/drawable.h"

namespace pp {

// Turns world positions into framebuffer pixels and camera distances for drawables filling one
// camera's item list, and looks up the colour that tweens tint on an object. The camera matrix is
// computed once, at construction, so a context goes stale when the camera moves or the size
// changes. Items go straight into the caller's vector, which must outlive the context.
DrawContext::DrawContext(const Camera& camera, const SortingLayers& layers, int width, int height,
                         std::vector<DrawItem>& out)
    : camera_(camera),
      layers_(layers),
      width_(width),
      height_(height),
      worldToPixels_(camera.worldToFramebuffer(width, height)),
      out_(out) {}

Affine2 DrawContext::project(const glm::mat4& localToWorld) const {
  // Only the x and y rows of the product matter, for the local x, y and origin columns.
  const glm::mat4& w = worldToPixels_;
  // An affine localToWorld has w = 0 in its axis columns, so the translation w[3] reaches only the
  // origin column.
  auto row = [&](const glm::vec4& col, int r) {
    return w[0][r] * col.x + w[1][r] * col.y + w[2][r] * col.z + w[3][r] * col.w;
  };
  auto image = [&](const glm::vec4& col) { return glm::vec2(row(col, 0), row(col, 1)); };
  return {image(localToWorld[0]), image(localToWorld[1]), image(localToWorld[3])};
}

glm::vec2 DrawContext::toPixels(const glm::vec3& world) const {
  return glm::vec2(worldToPixels_ * glm::vec4(world, 1.0f));
}

float DrawContext::distanceTo(const glm::vec3& world) const {
  const glm::mat4& w = worldToPixels_;
  return w[0][2] * world.x + w[1][2] * world.y + w[2][2] * world.z + w[3][2];
}

Tint tintOf(const SceneObject& object) {
  for (const auto& c : object.components()) {
    auto* d = dynamic_cast<Drawable*>(c.get());
    if (!d || !c->alive()) continue;
    if (Color* colour = d->materialColor()) return Tint{d, colour};
  }
  return {};
}

}  // namespace pp
