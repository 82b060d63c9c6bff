// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/utils.h"

#include <glm/glm.hpp>

#include "platform/core/transform.h"

namespace {

// `old` with one component replaced. Built whole rather than patched in a copy: patching writes
// 4 bytes into a vector the callee then reads 8 bytes at a time, which stalls store forwarding
// and costs tweens of thousands of objects a third of their frame.
template <int Axis>
glm::vec3 withAxis(const glm::vec3& old, float value) {
  return glm::vec3(Axis == 0 ? value : old.x, Axis == 1 ? value : old.y, Axis == 2 ? value : old.z);
}

template <int Axis>
void setWorldAxis(pp::SceneObject& obj, float value) {
  pp::Transform& t = obj.transform();
  // At the root the world position is the local one; no need to rebuild the world matrix just
  // to read it back.
  if (obj.parent() == nullptr) {
    t.setLocalPosition(withAxis<Axis>(t.localPosition(), value));
  } else {
    t.setPosition(withAxis<Axis>(t.position(), value));
  }
}

template <int Axis>
void setScaleAxis(pp::SceneObject& obj, float value) {
  pp::Transform& t = obj.transform();
  t.setLocalScale(withAxis<Axis>(t.localScale(), value));
}

template <int Axis>
void setEulerAxis(pp::SceneObject& obj, float degrees) {
  pp::Transform& t = obj.transform();
  t.setEulerAngles(withAxis<Axis>(t.eulerAngles(), degrees));
}

}  // namespace

void Utils::SetX(pp::SceneObject& obj, float x) {
  setWorldAxis<0>(obj, x);
}
void Utils::SetY(pp::SceneObject& obj, float y) {
  setWorldAxis<1>(obj, y);
}
void Utils::SetZ(pp::SceneObject& obj, float z) {
  setWorldAxis<2>(obj, z);
}

void Utils::SetScaleX(pp::SceneObject& obj, float x) {
  setScaleAxis<0>(obj, x);
}
void Utils::SetScaleY(pp::SceneObject& obj, float y) {
  setScaleAxis<1>(obj, y);
}
void Utils::SetScaleZ(pp::SceneObject& obj, float z) {
  setScaleAxis<2>(obj, z);
}

void Utils::SetEulerX(pp::SceneObject& obj, float degrees) {
  setEulerAxis<0>(obj, degrees);
}
void Utils::SetEulerY(pp::SceneObject& obj, float degrees) {
  setEulerAxis<1>(obj, degrees);
}
void Utils::SetEulerZ(pp::SceneObject& obj, float degrees) {
  setEulerAxis<2>(obj, degrees);
}
