// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/core_fixture.h"

namespace pp {
namespace {

using testing::EngineFixture;

// The tolerance is absolute and taken per component, and angles are not wrapped, so 360 against 0
// would fail although both are the same turn.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// GoogleTest builds a new fixture object for each test, so a test starts with its own engine and
// scene and can reuse names such as "P".
class Transforms : public ::testing::Test, public EngineFixture {};

TEST_F(Transforms, WorldPlacementComposesParents) {
  SceneObject& p = scene().createObject("P");
  SceneObject& c = scene().createObject("C", &p);
  p.transform().setLocalPosition({10, 0, 0});
  p.transform().setLocalEulerAngles({0, 0, 90});
  p.transform().setLocalScale({2, 2, 1});
  c.transform().setLocalPosition({1, 0, 0});
  expectNear(c.transform().position(), {10, 2, 0});  // turned a quarter to the left, doubled
  expectNear(c.transform().eulerAngles(), {0, 0, 90});
  expectNear(c.transform().lossyScale(), {2, 2, 1});
  p.transform().setLocalPosition({0, 0, 5});  // a cached world matrix must notice the change
  expectNear(c.transform().position(), {0, 2, 5});
  // Setting a world position has to undo the parent: {3, 4, 5} minus {0, 0, 5} is {3, 4, 0},
  // turned back a quarter it is {4, -3, 0}, and halved {2, -1.5, 0}.
  c.transform().setPosition({3, 4, 5});
  expectNear(c.transform().localPosition(), {2, -1.5f, 0});
}

// Each setter, twice before anything reads the placement (as a tween or an animation sets one
// property after another): the scene hears of every change, also of the second, which finds the
// transform dirty already, and the grandchild's world placement follows the last.
TEST_F(Transforms, EveryChangeIsToldToTheSceneAndReachesTheDescendants) {
  struct Row {
    const char* setter;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*set)(Transform&, float);
    glm::vec3 grandchildAfter;  // with the setter's value 3 last
  };
  const Row rows[] = {
      {"setLocalPosition",
       [](Transform& t, float v) {
         t.setLocalPosition({v, 0, 0});
       },
       {4, 0, 0}},
      {"setLocalScale",
       [](Transform& t, float v) {
         t.setLocalScale({v, v, 1});
       },
       {3, 0, 0}},
      {"setLocalRotation",
       [](Transform& t, float v) {
         // Thirty degrees per unit makes the last value, 3, a quarter turn, which takes the
         // grandchild from {1, 0, 0} to {0, 1, 0}.
         t.setLocalRotation(Transform::fromEuler({0, 0, 30 * v}));
       },
       {0, 1, 0}},
      {"setPoseScale",
       [](Transform& t, float v) {
         t.setPoseScale({v, 1, 1});
       },
       {3, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.setter);
    SceneObject& p = scene().createObject("P");
    SceneObject& c = scene().createObject("C", &p);
    // C itself is never set, so a change to P must pass through an untouched level before it shows
    // in G.
    SceneObject& g = scene().createObject("G", &c);
    g.transform().setLocalPosition({1, 0, 0});
    expectNear(g.transform().position(), {1, 0, 0});  // all clean
    std::uint64_t before = scene().changeCount();
    row.set(p.transform(), 2);
    EXPECT_GT(scene().changeCount(), before);
    // The count is taken again so that the first change cannot stand in for the second.
    before = scene().changeCount();
    row.set(p.transform(), 3);
    EXPECT_GT(scene().changeCount(), before) << "the second change went unheard";
    expectNear(g.transform().position(), row.grandchildAfter);
    scene().destroy(p);
  }
}

TEST_F(Transforms, APoseScaleSquashesTheObjectAndItsChildrenButNotItsLocalScale) {
  SceneObject& p = scene().createObject("P");
  SceneObject& c = scene().createObject("C", &p);
  p.transform().setLocalScale({2, 2, 1});
  c.transform().setLocalPosition({1, 1, 0});
  expectNear(c.transform().position(), {2, 2, 0});  // cached before the squash
  // The pose scale multiplies the local one axis by axis: 2 * 1.5 = 3 and 2 * 0.5 = 1, and the
  // child at {1, 1, 0} moves with it.
  p.transform().setPoseScale({1.5f, 0.5f, 1});
  expectNear(c.transform().position(), {3, 1, 0});
  expectNear(p.transform().lossyScale(), {3, 1, 1});
  expectNear(p.transform().localScale(), {2, 2, 1});
  p.transform().setLocalScale({4, 4, 1});  // an animation sets the scale: the squash rides on it
  expectNear(p.transform().lossyScale(), {6, 2, 1});
  p.transform().setPoseScale(glm::vec3(1.0f));
  expectNear(c.transform().position(), {4, 4, 0});
}

TEST_F(Transforms, EulerAnglesRoundTripInZThenXThenYOrder) {
  const glm::vec3 cases[] = {{0, 0, 0},    {0, 0, 90},   {30, 0, 0},
                             {10, 20, 30}, {0, 270, 45}, {350, 10, 200}};
  for (const glm::vec3& e : cases) {
    glm::quat q = Transform::fromEuler(e);
    // Quaternion products act from right to left, so z turns first, then x, then y.
    glm::quat manual = glm::angleAxis(glm::radians(e.y), glm::vec3(0, 1, 0)) *
                       glm::angleAxis(glm::radians(e.x), glm::vec3(1, 0, 0)) *
                       glm::angleAxis(glm::radians(e.z), glm::vec3(0, 0, 1));
    // q and -q are the same rotation, so the dot product may be 1 or -1 and only its size counts.
    EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.0f, 1e-5f);
    // Different angle triples can describe one rotation, so the way back is compared as a rotation
    // and not angle by angle.
    glm::quat back = Transform::fromEuler(Transform::toEuler(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  // Here the angles themselves count: a negative turn comes back in its positive form, -90 as 270.
  expectNear(Transform::toEuler(Transform::fromEuler({0, 0, -90})), {0, 0, 270});
}

TEST_F(Transforms, ReparentingUnderARotatedUnevenlyScaledParentKeepsTheWorldPosition) {
  SceneObject& parent = scene().createObject("Parent");
  parent.transform().setLocalPosition({3, -2, 1});
  parent.transform().setLocalEulerAngles({0, 0, 30});
  parent.transform().setLocalScale({2, 0.5f, 1});
  SceneObject& obj = scene().createObject("Obj");
  obj.transform().setLocalPosition({5, 7, 0});
  obj.transform().setLocalEulerAngles({0, 0, 10});
  obj.transform().setLocalScale({1.5f, 1.5f, 1});

  obj.setParent(&parent);
  expectNear(obj.transform().position(), {5, 7, 0});
  expectNear(obj.transform().eulerAngles(), {0, 0, 10});
  // Moving the parent now carries the child along.
  parent.transform().setLocalPosition({4, -2, 1});
  // A shift of the parent's own position by 1 in x reaches the child unturned and unscaled, so 5
  // becomes 6.
  expectNear(obj.transform().position(), {6, 7, 0});

  obj.setParent(nullptr);
  expectNear(obj.transform().position(), {6, 7, 0});
  expectNear(obj.transform().localPosition(), {6, 7, 0});

  // Without keepWorld the local values stay and the world placement follows the new parent.
  SceneObject& other = scene().createObject("Other");
  other.transform().setLocalPosition({1, 1, 0});
  // The stop under the turned and unevenly scaled parent must leave the local {6, 7, 0} as it is;
  // under Other, at {1, 1, 0}, that gives {7, 8, 0}.
  obj.setParent(&parent, false);
  obj.setParent(&other, false);
  expectNear(obj.transform().position(), {7, 8, 0});
}

TEST_F(Transforms, LossyScaleUnderUniformParentsIsExact) {
  SceneObject& a = scene().createObject("A");
  SceneObject& b = scene().createObject("B", &a);
  a.transform().setLocalScale({2, 3, 1});
  b.transform().setLocalScale({0.5f, 2, 1});
  // Neither object is rotated, so their axes line up and the scales multiply axis by axis: 2 * 0.5
  // = 1 and 3 * 2 = 6.
  expectNear(b.transform().lossyScale(), {1, 6, 1});
}

}  // namespace
}  // namespace pp
