// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace pp {

namespace {

float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod can hand back 360 - tiny, which prints and compares badly; fold it onto 0.
  if (d >= 359.9999f) d = 0.0f;
  return d;
}

}  // namespace

Transform::Transform(SceneObject& owner)
    : owner_(owner), sceneChanges_(owner.scene().changeCounter()) {}

const Transform* Transform::parentTransform() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::invalidate() {
  // Invariant: a dirty transform has only dirty descendants, so a dirty node ends the walk.
  if (dirty_) return;
  dirty_ = true;
  owner_.scene().noteChange();
  for (auto& child : owner_.children()) child->transform().invalidate();
}

void Transform::update() const {
  if (!dirty_) return;
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_ * poseScale_);
  if (const Transform* p = parentTransform()) {
    world_ = p->localToWorld() * local;
    worldRotation_ = p->rotation() * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const glm::mat4& Transform::localToWorld() const {
  update();
  return world_;
}

void Transform::setLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  moved();
}

void Transform::setPoseScale(const glm::vec3& s) {
  if (s == poseScale_) return;
  poseScale_ = s;
  moved();
}

glm::vec3 Transform::localEulerAngles() const {
  return toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
  setLocalRotation(fromEuler(d));
}

glm::vec3 Transform::position() const {
  return glm::vec3(localToWorld()[3]);
}

void Transform::setPosition(const glm::vec3& p) {
  if (const Transform* parent = parentTransform()) {
    setLocalPosition(glm::vec3(parent->worldToLocal() * glm::vec4(p, 1.0f)));
  } else {
    setLocalPosition(p);
  }
}

glm::quat Transform::rotation() const {
  update();
  return worldRotation_;
}

void Transform::setRotation(const glm::quat& q) {
  if (const Transform* parent = parentTransform()) {
    setLocalRotation(glm::inverse(parent->rotation()) * q);
  } else {
    setLocalRotation(q);
  }
}

glm::vec3 Transform::eulerAngles() const {
  return toEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& d) {
  setRotation(fromEuler(d));
}

glm::vec3 Transform::lossyScale() const {
  // Undo the world rotation; what is left on the diagonal is the scale along our own axes.
  glm::mat3 m(localToWorld());
  glm::mat3 s = glm::transpose(glm::mat3_cast(rotation())) * m;
  return {s[0][0], s[1][1], s[2][2]};
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

glm::quat Transform::fromEuler(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::toEuler(const glm::quat& q) {
  // R = Ry(b) Rx(a) Rz(c); glm matrices are column-major, so R(row, col) = m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };
  float sa = std::clamp(-R(1, 2), -1.0f, 1.0f);
  float a = std::asin(sa);
  float b, c;
  if (std::abs(sa) < 0.99999f) {
    b = std::atan2(R(0, 2), R(2, 2));
    c = std::atan2(R(1, 0), R(1, 1));
  } else {
    // Looking straight up or down: y and z turn about the same axis; give it all to y.
    c = 0.0f;
    b = std::atan2(-R(2, 0), R(0, 0));
  }
  return {wrapDegrees(glm::degrees(a)), wrapDegrees(glm::degrees(b)), wrapDegrees(glm::degrees(c))};
}

}  // namespace pp
