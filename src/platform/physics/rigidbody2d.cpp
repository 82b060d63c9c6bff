// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/physics/box2d_vectors.h"
#include "platform/physics/physics2d.h"

namespace pp {

using detail::toB2;
using detail::toGlm;

// Velocity and sleep calls go to the Box2D body once body_ is set; before that the pending fields
// hold them, following the same rules. Joining and leaving the world is left to Physics2D.
void Rigidbody2D::describe(FieldTable& f) {
  f.add("bodyType", &Rigidbody2D::bodyType);
  f.add("gravityScale", &Rigidbody2D::gravityScale);
  f.add("mass", &Rigidbody2D::mass);
  f.add("fixedRotation", &Rigidbody2D::fixedRotation);
}

glm::vec2 Rigidbody2D::velocity() const {
  return body_ ? toGlm(body_->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody2D::setVelocity(glm::vec2 v) {
  if (body_) {
    body_->SetLinearVelocity(toB2(v));
  } else {
    pendingVelocity_ = v;
    // As in Box2D, only a non-zero velocity wakes: after sleep(), setting (0, 0) leaves
    // pendingAwake_ false, while (1, 0) makes it true.
    if (v != glm::vec2(0.0f)) pendingAwake_ = true;
  }
}

void Rigidbody2D::sleep() {
  if (body_) {
    body_->SetAwake(false);
  } else {
    // SetAwake(false) also zeroes a Box2D body's velocity, so the pending one is cleared to match.
    pendingAwake_ = false;
    pendingVelocity_ = glm::vec2(0.0f);
  }
}

void Rigidbody2D::wakeUp() {
  if (body_)
    body_->SetAwake(true);
  else
    pendingAwake_ = true;
}

bool Rigidbody2D::isAwake() const {
  if (body_) return body_->IsAwake();
  return pendingAwake_ && bodyType != RigidbodyType2D::Static;
}

void Rigidbody2D::awake() {
  engine().system<Physics2D>().addBody(*this);
}

void Rigidbody2D::onDestroy() {
  if (physics_) physics_->removeBody(*this);
}

}  // namespace pp
