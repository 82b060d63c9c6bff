// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pp {

class SceneObject;

/// Position, rotation and scale of a scene object, local to its parent, with the world values
/// derived on demand. World y points up, x right; z grows away from the camera. Angles are degrees.
/// Euler angles follow the z-then-x-then-y order: the rotation is Ry * Rx * Rz.
class Transform {
 public:
  explicit Transform(SceneObject& owner);
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  /// The scene object this transform places.
  SceneObject& object() const { return owner_; }

  /// Position relative to the parent, world units.
  const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    moved();
  }
  /// Rotation relative to the parent.
  const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q);
  /// Scale relative to the parent.
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    moved();
  }
  /// A passing squash or stretch (1 when none), multiplied into the local scale for drawing, hit
  /// areas and children alike, while localScale stays what tweens and animations set.
  const glm::vec3& poseScale() const { return poseScale_; }
  void setPoseScale(const glm::vec3& s);
  /// Local rotation as Euler angles in degrees, each in [0, 360).
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  /// World position.
  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  /// World rotation (the parents' rotations composed; scale and skew left out).
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  /// World rotation as Euler angles in degrees, each in [0, 360).
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  /// World scale along the object's own axes; lossy when a parent is rotated and scaled unevenly.
  glm::vec3 lossyScale() const;

  /// Local-to-world matrix, cached until this transform or an ancestor changes.
  const glm::mat4& localToWorld() const;
  /// World-to-local matrix.
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  /// A point of this object's space in world space.
  glm::vec3 transformPoint(const glm::vec3& p) const;
  /// A world point in this object's space.
  glm::vec3 inverseTransformPoint(const glm::vec3& p) const;

  /// Marks this transform and everything below it as moved; the scene tree calls it on
  /// re-parenting.
  void invalidate();

  /// Euler angles in degrees of a rotation, in [0, 360).
  static glm::vec3 toEuler(const glm::quat& q);
  /// The rotation of Euler angles in degrees.
  static glm::quat fromEuler(const glm::vec3& degrees);

 private:
  // After a change of this transform's own values. A dirty transform has only dirty
  // descendants, so one that is dirty already only tells the scene again: tweens and
  // animations set a property at a time, and the walk is needed by the first alone.
  void moved() {
    if (dirty_)
      ++sceneChanges_;
    else
      invalidate();
  }
  void update() const;
  const Transform* parentTransform() const;

  SceneObject& owner_;
  std::uint64_t& sceneChanges_;  // the owner's scene's (Scene::changeCounter)
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  glm::vec3 poseScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool dirty_ = true;
};

}  // namespace pp
