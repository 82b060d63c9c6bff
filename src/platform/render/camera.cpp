// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"

namespace pp {

namespace {

// A zero size would put every point at infinity; keep the maths finite instead.
constexpr float kMinOrthographicSize = 1e-6f;

}  // namespace

// A height of zero or less gives 1, so the division never runs on it.
float Camera::aspect() const {
  const Input& in = engine().input();
  return in.screenHeight > 0 ? static_cast<float>(in.screenWidth) / in.screenHeight : 1.0f;
}

bool Camera::drawsLayer(int layer) const {
  // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so such layers
  // are turned away first. A mask of 5 (binary 101) draws layers 0 and 2.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<std::uint32_t>(cullingMask) >> layer) & 1u;
}

// One scale serves both axes. At 800x600 with orthographicSize 5 the height gives 600 / 10 = 60; a
// fitWidth of 20 gives 800 / 20 = 40, and the smaller wins, so 20 units fit across and the view
// grows to 15 units high.
float Camera::pixelsPerUnit(int width, int height) const {
  const float k = static_cast<float>(std::max(height, 1)) /
                  (2.0f * std::max(orthographicSize, kMinOrthographicSize));
  // Written as a negation so that a NaN fitWidth, like zero or a negative one, leaves the height
  // alone to decide.
  if (!(fitWidth > 0.0f)) return k;
  return std::min(k, static_cast<float>(std::max(width, 1)) / fitWidth);
}

glm::vec2 Camera::viewSize(int width, int height) const {
  const float k = pixelsPerUnit(width, height);
  return {static_cast<float>(std::max(width, 1)) / k, static_cast<float>(std::max(height, 1)) / k};
}

glm::vec2 Camera::viewSize() const {
  const Input& in = engine().input();
  return viewSize(in.screenWidth, in.screenHeight);
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
  const Input& in = engine().input();
  return screenToWorldPoint(screen, in.screenWidth, in.screenHeight);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const Input& in = engine().input();
  return worldToScreenPoint(world, in.screenWidth, in.screenHeight);
}

// Undoes worldToScreenPoint: both must keep the same scale and centre. Here y grows upwards, and
// screen.z is taken as depth along the camera's own z axis, in world units.
glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen, int width, int height) const {
  float k = pixelsPerUnit(width, height);
  glm::vec3 view((screen.x - 0.5f * width) / k, (screen.y - 0.5f * std::max(height, 1)) / k,
                 screen.z);
  return transform().position() + transform().rotation() * view;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, int width, int height) const {
  float k = pixelsPerUnit(width, height);
  glm::vec3 view = glm::inverse(transform().rotation()) * (world - transform().position());
  return {0.5f * width + view.x * k, 0.5f * std::max(height, 1) + view.y * k, view.z};
}

glm::mat4 Camera::worldToFramebuffer(int width, int height) const {
  float k = pixelsPerUnit(width, height);
  // The translation applies first, then the inverse rotation; swapped, the world would turn about
  // its origin instead of the camera.
  glm::mat4 view = glm::mat4_cast(glm::inverse(transform().rotation())) *
                   glm::translate(glm::mat4(1.0f), -transform().position());
  // Columns: x scaled by k, y scaled by -k (rows count down), z kept, origin at the centre.
  glm::mat4 pixels(1.0f);
  pixels[0][0] = k;
  pixels[1][1] = -k;
  pixels[3][0] = 0.5f * width;
  pixels[3][1] = 0.5f * std::max(height, 1);
  return pixels * view;
}

// A disabled main camera gives null; no other camera stands in for it.
Camera* Camera::main(Scene& scene) {
  SceneObject* o = scene.find(kMainCameraName);
  if (!o) return nullptr;
  Camera* c = o->getComponent<Camera>();
  return c && c->enabled() ? c : nullptr;
}

std::vector<Camera*> Camera::all(Scene& scene) {
  std::vector<Camera*> out = scene.findAll<Camera>();
  std::erase_if(out, [](Camera* c) { return !c->enabled(); });
  // Cameras of equal depth keep the order findAll gave them.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

std::optional<glm::vec2> Camera::screenPointOnLayer(Scene& scene, const glm::vec3& world,
                                                    int layer) {
  auto cams = all(scene);
  // Walks from the highest depth down, so the topmost camera that draws the layer answers, even if
  // the point falls outside its screen.
  for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
    if (!(*it)->drawsLayer(layer)) continue;
    const glm::vec3 s = (*it)->worldToScreenPoint(world);
    return glm::vec2(s.x, s.y);
  }
  return std::nullopt;
}

}  // namespace pp
