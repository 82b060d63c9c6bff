// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/camera_size.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

// Sets the object's horizontal scale from an aspect ratio; start and update both go through apply,
// which also resets the local y and z scales to 1.
void CameraSize::start() {
  apply();
}

void CameraSize::update() {
  apply();
}

void CameraSize::apply() {
  float aspect = 1.0f;
  if (const pp::Camera* cam = object().getComponent<pp::Camera>()) {
    aspect = cam->aspect();
  } else {
    const pp::Input& in = engine().input();
    if (in.screenHeight > 0)
      aspect = static_cast<float>(in.screenWidth) / static_cast<float>(in.screenHeight);
  }
  // A 4:3 view gives 1.333 / 1.774 = 0.75, which is raised to 0.9.
  const float s = std::max(aspect / defaultAspect, scaleMin);
  transform().setLocalScale(glm::vec3(s, 1.0f, 1.0f));
}
