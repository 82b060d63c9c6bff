// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/placement2d.h"

class b2Body;
class b2Fixture;

namespace pp {

class Physics2D;
class Rigidbody2D;

/// A collider's shape in world units, as its object's world transform places it.
struct ColliderOutline {
  /// A circle (center, radius) rather than an outline of points.
  bool isCircle = false;
  /// Circles: the centre, world units.
  glm::vec2 center{0.0f};
  /// Circles: the radius, world units.
  float radius = 0.0f;
  /// Everything else: a closed outline, either winding, world units.
  std::vector<glm::vec2> points;
  /// The upright box round the shape into lo and hi; false, leaving them, for an empty outline.
  bool bounds(glm::vec2& lo, glm::vec2& hi) const {
    if (isCircle) {
      lo = center - glm::vec2(radius);
      hi = center + glm::vec2(radius);
      return true;
    }
    if (points.empty()) return false;
    lo = hi = points.front();
    for (const glm::vec2& p : points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return true;
  }
};

/// Base of the 2D colliders. A collider takes part in the physics world and in line casts while
/// it is enabled and its object is active in the scene; it follows its object's world position,
/// z rotation and scale (the parents' included). It rides on the `Rigidbody2D` of its own object
/// if there is one, else it stands still where its object puts it.
class Collider2D : public Component {
 public:
  /// Hit by line casts but pushes no body.
  bool isTrigger = false;
  /// Layer number 0..31 for the casts' layer masks; other numbers are never hit.
  int layer = 0;
  /// Centre of the shape in the object's own space, world units before the object's scale.
  glm::vec2 offset{0.0f};

  /// The fields every collider shares; derived classes call it first in their own describe.
  static void describe(FieldTable& f);

  /// Joins the physics world when the object is first active in the scene.
  void awake() override;
  /// Leaves the physics world.
  void onDestroy() override;

  /// Whether the world point lies inside the collider where it stands now (edges included);
  /// false while it is disabled or its object inactive.
  bool overlapPoint(glm::vec2 worldPoint);
  /// The body this collider rides on, or null when it stands alone.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }

  /// The shape in world units for the object's world matrix; called when it may have changed.
  virtual void outline(const glm::mat4& world, ColliderOutline& out) const = 0;

 protected:
  /// Whether the shape fields differ from the ones last built (the base compares offset).
  virtual bool shapeFieldsChanged() const { return !detail::sameBits(offset, builtOffset_); }
  /// Notes the shape fields as built.
  virtual void rememberShapeFields() { builtOffset_ = offset; }
  /// What makes the fields unusable, for the log; empty when they are fine.
  virtual std::string shapeProblem() const;

 private:
  friend class Physics2D;
  Physics2D* physics_ = nullptr;  // set while in the physics world
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body of a collider that has no rigidbody
  b2Body* builtOn_ = nullptr;  // body carrying fixtures_
  std::vector<b2Fixture*> fixtures_;
  detail::Placement2D placed_;  // the object's placement the shape was last checked against
  float key_[6] = {};           // linear part and offset of the object relative to its body
  glm::vec2 builtOffset_{0.0f};
  std::uint64_t serial_ = 0;  // order of joining the world: the order of point hits
  std::uint64_t mark_ = 0;    // last cast that reported this collider, to report it once
  std::size_t slot_ = 0;      // index in the system's list
  bool built_ = false;        // fixtures_ match the fields and the key
  bool sensor_ = false;
  bool warned_ = false;  // a field problem was logged once
};

/// An axis-aligned box in the object's own space.
class BoxCollider2D : public Collider2D {
  PP_COMPONENT(BoxCollider2D)
  /// Width and height, world units before the object's scale.
  glm::vec2 size{1.0f, 1.0f};

  /// The shared collider fields, then "size".
  static void describe(FieldTable& f);
  /// The box placed by the object's world matrix.
  void outline(const glm::mat4& world, ColliderOutline& out) const override;

 protected:
  bool shapeFieldsChanged() const override;
  void rememberShapeFields() override;

 private:
  glm::vec2 builtSize_{0.0f};
};

/// A circle; under uneven scale its radius follows the larger of the x and y scales.
class CircleCollider2D : public Collider2D {
  PP_COMPONENT(CircleCollider2D)
  /// Radius, world units before the object's scale.
  float radius = 0.5f;

  /// The shared collider fields, then "radius".
  static void describe(FieldTable& f);
  /// The circle placed by the object's world matrix.
  void outline(const glm::mat4& world, ColliderOutline& out) const override;

 protected:
  bool shapeFieldsChanged() const override;
  void rememberShapeFields() override;

 private:
  float builtRadius_ = 0.0f;
};

/// A polygon from an outline of points (either winding, convex or not, no self-crossing).
class PolygonCollider2D : public Collider2D {
  PP_COMPONENT(PolygonCollider2D)
  /// The outline in the object's own space (offset added), at least three points.
  std::vector<glm::vec2> points;

  /// The shared collider fields, then "points".
  static void describe(FieldTable& f);
  /// The polygon placed by the object's world matrix.
  void outline(const glm::mat4& world, ColliderOutline& out) const override;

 protected:
  bool shapeFieldsChanged() const override;
  void rememberShapeFields() override;
  std::string shapeProblem() const override;

 private:
  std::vector<glm::vec2> builtPoints_;
};

}  // namespace pp
