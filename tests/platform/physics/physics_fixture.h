// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"
#include "platform/physics/physics2d.h"

namespace pp::testing {

/// A quiet engine with helpers to put colliders in the scene and ask what a cast meets.
class PhysicsTest : public ::testing::Test, public EngineFixture {
 protected:
  Physics2D& physics() { return engine.system<Physics2D>(); }

  // The parent is given at creation, so position and angle are set on an object that already has
  // its place in the tree. The angle turns about z, and z stays 0, which keeps the object in the
  // plane of the 2D casts.
  SceneObject& place(std::string name, glm::vec2 at, float degrees = 0,
                     SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(std::move(name), parent);
    o.transform().setPosition({at.x, at.y, 0});
    o.transform().setEulerAngles({0, 0, degrees});
    return o;
  }
  BoxCollider2D& box(std::string name, glm::vec2 at, glm::vec2 size, float degrees = 0,
                     SceneObject* parent = nullptr) {
    BoxCollider2D& b = place(std::move(name), at, degrees, parent).addComponent<BoxCollider2D>();
    // A plain field write after the component was added, so the collider's shape has to follow its
    // fields later, not only at the moment of adding.
    b.size = size;
    return b;
  }
  CircleCollider2D& circle(std::string name, glm::vec2 at, float radius) {
    CircleCollider2D& c = place(std::move(name), at).addComponent<CircleCollider2D>();
    c.radius = radius;
    return c;
  }
  PolygonCollider2D& polygon(std::string name, glm::vec2 at, std::vector<glm::vec2> points) {
    PolygonCollider2D& p = place(std::move(name), at).addComponent<PolygonCollider2D>();
    p.points = std::move(points);
    return p;
  }

  /// Names of the objects a cast meets, in the order returned.
  std::vector<std::string> namesAlong(glm::vec2 from, glm::vec2 to, int mask = kAllLayers) {
    std::vector<std::string> out;
    // One name goes in for each hit, with no merging: an object met through two colliders would be
    // listed twice.
    for (const RaycastHit2D& h : physics().lineCastAll(from, to, mask)) {
      out.push_back(h.collider->object().name());
    }
    return out;
  }
  // A point query is a line cast of zero length, so it relies on the cast reporting colliders that
  // contain its start.
  std::vector<std::string> namesAt(glm::vec2 p, int mask = kAllLayers) {
    return namesAlong(p, p, mask);
  }
};

using Names = std::vector<std::string>;

}  // namespace pp::testing
