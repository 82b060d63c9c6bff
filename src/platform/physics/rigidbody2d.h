// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/placement2d.h"

class b2Body;

namespace pp {

class Collider2D;
class Physics2D;

/// How a body moves: by the simulation (forces, gravity, contacts), by its velocity only, or
/// not at all.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr EnumEntry entries[] = {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}};
};

/// A 2D physics body. It simulates while its object is active in the scene (its enabled flag
/// does not matter) and carries the colliders of its own object. Dynamic and kinematic bodies
/// move their object: after each physics step the simulated position and z rotation are
/// written back to the transform; moving the transform by hand moves the body there.
class Rigidbody2D : public Component {
  PP_COMPONENT(Rigidbody2D)
  /// How the body moves; may change at any time.
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  /// Factor on the world's gravity; 0 floats.
  float gravityScale = 1.0f;
  /// Mass in kilograms (dynamic bodies), spread over the colliders by their area.
  float mass = 1.0f;
  /// Keeps the body from turning.
  bool fixedRotation = false;

  /// "bodyType", "gravityScale", "mass", "fixedRotation".
  static void describe(FieldTable& f);

  /// Linear velocity, world units per second (zero while asleep). Any time.
  glm::vec2 velocity() const;
  /// Sets the linear velocity; a non-zero velocity wakes the body. Any time.
  void setVelocity(glm::vec2 v);
  /// Puts the body to sleep: it stops (its velocity becomes zero) until woken.
  void sleep();
  /// Wakes the body; it moves again with whatever velocity it is given.
  void wakeUp();
  /// Whether the body is awake (static bodies never are).
  bool isAwake() const;

  /// Joins the physics world when the object is first active in the scene.
  void awake() override;
  /// Leaves the physics world; its colliders stand alone from then on.
  void onDestroy() override;

 private:
  friend class Physics2D;
  Physics2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  detail::Placement2D placed_;      // the object's placement the body was last put at or wrote
  glm::vec2 placedPosition_{0.0f};  // body position and angle (radians) before the step
  float placedAngle_ = 0.0f;
  // Kept for the time before the body exists.
  glm::vec2 pendingVelocity_{0.0f};
  bool pendingAwake_ = true;
  // Field values last handed to the body.
  RigidbodyType2D builtType_ = RigidbodyType2D::Dynamic;
  float builtGravityScale_ = 1.0f;
  float builtMass_ = 1.0f;
  bool builtFixedRotation_ = false;
};

}  // namespace pp
