#include "common/camera_size.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/scene_object.h"
#include "platform/transform.h"

float CameraAspect::aspectOf(pp::SceneObject& cameraObject) const {
  if (source_) return source_(cameraObject);
  const pp::Input& in = engine().input();
  if (in.screenHeight <= 0) return 1.0f;
  return static_cast<float>(in.screenWidth) / static_cast<float>(in.screenHeight);
}

void CameraSize::start() {
  apply();
}

void CameraSize::update() {
  apply();
}

void CameraSize::apply() {
  float aspect = engine().system<CameraAspect>().aspectOf(object());
  float s = std::max(aspect / defaultAspect, scaleMin);
  transform().setLocalScale(glm::vec3(s, 1.0f, 1.0f));
}
