// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace pp {

class Scene;

/// Name of the object whose camera is the main camera.
inline constexpr std::string_view kMainCameraName = "Main Camera";

/// What a camera does to the picture before it draws: fill its viewport with its background
/// colour, or keep what the cameras before it drew (there is no depth buffer to clear).
enum class CameraClearFlags { SolidColor, Depth };

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr EnumEntry entries[] = {{"SolidColor", 0}, {"Depth", 1}};
};

/// An orthographic camera. It sits at its object's world position, turned by its object's world
/// rotation (scale is ignored), and looks along its +z axis with +y up; its viewport is the whole
/// screen. Screen points are pixels with the origin at the bottom-left corner, plus a depth in
/// world units in front of the camera.
class Camera : public Component {
  PP_COMPONENT(Camera)
  /// Half the height of the view in world units.
  float orthographicSize = 5.0f;
  /// Draw order among cameras: lower depth draws first.
  float depth = 0.0f;
  /// Bit n set: draws renderers on culling layer n (0..31). -1 draws every layer.
  int cullingMask = -1;
  /// Whether to fill the screen with backgroundColor before drawing.
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  /// Fill colour of SolidColor, straight alpha.
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// World units the view is at least wide (0: no minimum). On a screen narrower than
  /// fitWidth : 2 * orthographicSize the view grows above and below instead of cutting the sides,
  /// so a design box of that width and 2 * orthographicSize height is always wholly on screen.
  float fitWidth = 0.0f;

  static void describe(FieldTable& f) {
    f.add("orthographicSize", &Camera::orthographicSize);
    f.add("depth", &Camera::depth);
    f.add("cullingMask", &Camera::cullingMask);
    f.add("clearFlags", &Camera::clearFlags);
    f.add("backgroundColor", &Camera::backgroundColor);
    f.add("fitWidth", &Camera::fitWidth);
  }

  /// Width over height of the screen (the engine's input screen size).
  float aspect() const;
  /// Whether renderers on culling layer `layer` are drawn; false outside 0..31.
  bool drawsLayer(int layer) const;

  /// The world point under screen point (x, y) pixels, screen.z world units in front of the
  /// camera. For an unturned camera its z is the camera's z plus screen.z.
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
  /// The screen point of a world point: pixels from the bottom-left, z its distance in front.
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  /// Both of the above for a screen of width x height pixels instead of the engine's.
  glm::vec3 screenToWorldPoint(const glm::vec3& screen, int width, int height) const;
  glm::vec3 worldToScreenPoint(const glm::vec3& world, int width, int height) const;

  /// Screen pixels per world unit on a screen of width x height pixels.
  float pixelsPerUnit(int width, int height) const;
  /// Width and height in world units of what the camera shows on a screen of width x height
  /// pixels (the engine's when not given).
  glm::vec2 viewSize(int width, int height) const;
  glm::vec2 viewSize() const;
  /// World point -> (x, y, d): x, y framebuffer pixels with the origin at the TOP-left corner
  /// (y down, as rasterisers and GPU back ends want), d the distance in front of the camera.
  glm::mat4 worldToFramebuffer(int width, int height) const;

  /// The enabled camera on the active object named kMainCameraName, or null.
  static Camera* main(Scene& scene);
  /// Every enabled camera on an active object, by depth (ties in scene order).
  static std::vector<Camera*> all(Scene& scene);
  /// A world point in screen pixels (origin bottom-left) through the frontmost camera that draws
  /// the culling layer, as the player sees it; none when no camera draws that layer.
  static std::optional<glm::vec2> screenPointOnLayer(Scene& scene, const glm::vec3& world,
                                                     int layer);
};

}  // namespace pp
