// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/collider2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box2d_vectors.h"
#include "platform/physics/physics2d.h"

namespace pp {

namespace {

// Turns collider fields into world-space outlines and detects when those fields have changed since
// the last build. Physics2D asks shapeFieldsChanged at each sync of an active collider; on a
// rebuild it calls rememberShapeFields, then outline. Each outline goes through the object's whole
// matrix, so scale and skew end up in the shape while the body carries only position and angle.
glm::vec2 place(const glm::mat4& m, glm::vec2 p) {
  return glm::vec2(m * glm::vec4(p.x, p.y, 0.0f, 1.0f));
}

}  // namespace

// A bad layer such as 32 only causes a warning: fixtures are still built and still push bodies,
// but inMask turns the collider away from every cast.
std::string Collider2D::shapeProblem() const {
  if (layer >= 0 && layer < 32) return {};
  return "layer " + std::to_string(layer) + " is outside 0..31";
}

void BoxCollider2D::describe(FieldTable& f) {
  Collider2D::describe(f);
  f.add("size", &BoxCollider2D::size);
}

void BoxCollider2D::outline(const glm::mat4& world, ColliderOutline& out) const {
  // Through the full matrix: under a turned, unevenly scaled parent the box becomes the
  // parallelogram that is drawn.
  const glm::vec2 h = glm::abs(size) * 0.5f;
  out.isCircle = false;
  // Counter-clockwise before the matrix; a mirroring scale flips the winding, which convexPieces
  // reverses again.
  out.points = {
      place(world, offset + glm::vec2(-h.x, -h.y)), place(world, offset + glm::vec2(h.x, -h.y)),
      place(world, offset + glm::vec2(h.x, h.y)), place(world, offset + glm::vec2(-h.x, h.y))};
}

bool BoxCollider2D::shapeFieldsChanged() const {
  return Collider2D::shapeFieldsChanged() || !detail::sameBits(size, builtSize_);
}

void BoxCollider2D::rememberShapeFields() {
  Collider2D::rememberShapeFields();
  builtSize_ = size;
}

void CircleCollider2D::describe(FieldTable& f) {
  Collider2D::describe(f);
  f.add("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::outline(const glm::mat4& world, ColliderOutline& out) const {
  // Column lengths are the axis scales without their sign: scale (2, -3) with radius 0.5 gives
  // 1.5.
  const float sx = glm::length(glm::vec2(world[0]));
  const float sy = glm::length(glm::vec2(world[1]));
  out.isCircle = true;
  out.center = place(world, offset);
  out.radius = std::abs(radius) * std::max(sx, sy);
}

bool CircleCollider2D::shapeFieldsChanged() const {
  return Collider2D::shapeFieldsChanged() || !detail::sameBits(radius, builtRadius_);
}

void CircleCollider2D::rememberShapeFields() {
  Collider2D::rememberShapeFields();
  builtRadius_ = radius;
}

void PolygonCollider2D::describe(FieldTable& f) {
  Collider2D::describe(f);
  f.add("points", &PolygonCollider2D::points);
}

std::string PolygonCollider2D::shapeProblem() const {
  // Too few points hides a bad layer, as only one problem is reported.
  if (points.size() >= 3) return Collider2D::shapeProblem();
  return std::to_string(points.size()) + " points, a polygon needs at least 3";
}

void PolygonCollider2D::outline(const glm::mat4& world, ColliderOutline& out) const {
  out.isCircle = false;
  out.points.clear();
  for (glm::vec2 p : points) out.points.push_back(place(world, offset + p));
}

bool PolygonCollider2D::shapeFieldsChanged() const {
  // Comparing bytes lets a NaN point match its own copy, so it does not force a rebuild at every
  // sync.
  return Collider2D::shapeFieldsChanged() || points.size() != builtPoints_.size() ||
         (!points.empty() &&
          std::memcmp(points.data(), builtPoints_.data(), points.size() * sizeof(glm::vec2)) != 0);
}

void PolygonCollider2D::rememberShapeFields() {
  Collider2D::rememberShapeFields();
  builtPoints_ = points;
}

void Collider2D::describe(FieldTable& f) {
  f.add("isTrigger", &Collider2D::isTrigger);
  f.add("layer", &Collider2D::layer);
  f.add("offset", &Collider2D::offset);
}

void Collider2D::awake() {
  // Only registers the collider; fixtures wait for the first sync, so fields set after waking
  // still count.
  engine().system<Physics2D>().addCollider(*this);
}

void Collider2D::onDestroy() {
  // Null if it never joined, or if the physics world went first and cleared it.
  if (physics_) physics_->removeCollider(*this);
}

bool Collider2D::overlapPoint(glm::vec2 worldPoint) {
  if (!physics_ || !isActiveAndEnabled()) return false;
  // Body before collider, because the shape is laid out relative to the body's placement.
  if (rigidbody_) physics_->syncBody(*rigidbody_);
  physics_->syncCollider(*this);
  const b2Vec2 p = detail::toB2(worldPoint);
  // Read after the sync, which may replace the fixtures; a concave polygon has several, and one
  // hit is enough.
  for (b2Fixture* f : fixtures_) {
    if (f->TestPoint(p)) return true;
  }
  return false;
}

}  // namespace pp
