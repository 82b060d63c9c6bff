// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics_fixture.h"

namespace pp {
namespace {

using testing::Names;
using testing::PhysicsTest;

using ColliderLife = PhysicsTest;

// Checks how colliders follow their scene objects and components as these are copied, moved,
// disabled and destroyed. The tests build objects through the fixture, change them through the
// scene, then probe with casts that return object names. Casts made before a step() check what
// takes effect at once; those after it, together with colliderCount(), check that a removal is
// complete. References to destroyed components are not used again.
TEST_F(ColliderLife, DestroyingTheObjectTakesItsColliderOutOfCastsAtOnce) {
  BoxCollider2D& keep = box("Keep", {0, 0}, {2, 2});
  BoxCollider2D& gone = box("Gone", {0, 0}, {2, 2});
  SceneObject& parent = place("Parent", {5, 0});
  box("Child", {5, 0}, {2, 2}, 0, &parent);
  EXPECT_EQ(namesAt({0, 0}), (Names{"Keep", "Gone"}));

  scene().destroy(gone.object());
  scene().destroy(parent);
  // Same frame, memory not yet reclaimed.
  EXPECT_EQ(namesAt({0, 0}), Names{"Keep"});
  // The segment passes x = 5, where Child stood, so it also shows that destroying a parent takes
  // out its child's collider.
  EXPECT_EQ(namesAlong({-5, 0}, {10, 0}), Names{"Keep"});
  step();
  EXPECT_EQ(namesAt({0, 0}), Names{"Keep"});
  EXPECT_EQ(physics().colliderCount(), 1u);

  scene().destroy(keep);  // the component alone
  EXPECT_EQ(namesAt({0, 0}), Names{});
  step();
  EXPECT_EQ(physics().colliderCount(), 0u);
}

TEST_F(ColliderLife, ACopyOfAnObjectCarriesItsOwnCollider) {
  BoxCollider2D& original = box("Tpl", {0, 0}, {2, 2});
  original.layer = kUILayer;
  original.offset = {1, 0};
  SceneObject& copy = scene().instantiate(original.object(), {10, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* copied = copy.getComponent<BoxCollider2D>();
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copied, &original);
  EXPECT_EQ(copied->layer, kUILayer);
  // Both objects are named Tpl, so only the position tells them apart. With offset 1 and width 2
  // the original spans x 0 to 2 and the copy, placed at 10, spans 10 to 12.
  EXPECT_EQ(namesAt({11.5f, 0}, 1 << kUILayer), Names{"Tpl"});
  EXPECT_EQ(namesAt({1.5f, 0}), Names{"Tpl"});

  copied->setEnabled(false);
  EXPECT_EQ(namesAt({11.5f, 0}), Names{});
  EXPECT_EQ(namesAt({1.5f, 0}), Names{"Tpl"});
  copied->setEnabled(true);
  copied->size = {6, 6};  // the original keeps its own size
  EXPECT_EQ(namesAt({1, 2.5f}), Names{});

  scene().destroy(original.object());
  step();
  // The copy's collider is centred at (11, 0), so a height of 6 reaches y = 3 and takes in 2.5;
  // the old height of 2 would stop at 1.
  EXPECT_EQ(namesAt({11.5f, 2.5f}), Names{"Tpl"});
  EXPECT_EQ(physics().colliderCount(), 1u);
}

TEST_F(ColliderLife, ACopiedBodyMovesOnItsOwn) {
  SceneObject& tpl = place("Ball", {0, 0});
  tpl.addComponent<CircleCollider2D>();
  Rigidbody2D& rb = tpl.addComponent<Rigidbody2D>();
  // Set before the copy is made so that neither body falls: the cast at y = 10 needs the copy to
  // keep its height.
  rb.gravityScale = 0;
  SceneObject& copy = scene().instantiate(tpl, {0, 10, 0}, glm::quat(1, 0, 0, 0));
  copy.getComponent<Rigidbody2D>()->setVelocity({1, 0});
  step(60);
  EXPECT_EQ(tpl.transform().position().x, 0.0f);
  EXPECT_NEAR(copy.transform().position().x, 1.0f, 1e-3f);
  EXPECT_EQ(namesAt({1, 10}), Names{"Ball"});
  EXPECT_EQ(copy.getComponent<CircleCollider2D>()->attachedRigidbody(),
            copy.getComponent<Rigidbody2D>());
}

TEST_F(ColliderLife, CollidersRideOnTheBodyOfTheirObjectWhicheverWakesFirst) {
  // Body added after the collider, and a collider added after the body.
  SceneObject& o = place("Cart", {0, 0});
  auto& first = o.addComponent<BoxCollider2D>();
  auto& rb = o.addComponent<Rigidbody2D>();
  auto& second = o.addComponent<CircleCollider2D>();
  second.offset = {3, 0};
  rb.gravityScale = 0;
  EXPECT_EQ(first.attachedRigidbody(), &rb);
  EXPECT_EQ(second.attachedRigidbody(), &rb);
  // Sixty steps at speed 1 raise the cart by about 1, so the casts below look at y = 1.
  rb.setVelocity({0, 1});
  step(60);
  EXPECT_EQ(namesAt({0, 1}), Names{"Cart"});
  EXPECT_EQ(namesAt({3, 1}), Names{"Cart"});

  // Without its body the collider stands where the object was left, from the moment the body
  // is destroyed.
  scene().destroy(rb);
  EXPECT_EQ(namesAt({3, 1}), Names{"Cart"});
  // The velocity went with the body: were it still applied, these sixty steps would bring y to
  // about 2.
  step(60);
  EXPECT_EQ(first.attachedRigidbody(), nullptr);
  EXPECT_NEAR(o.transform().position().y, 1.0f, 1e-3f);
  EXPECT_EQ(namesAt({0, 1}), Names{"Cart"});
  EXPECT_EQ(namesAt({3, 1}), Names{"Cart"});
}

TEST_F(ColliderLife, DestroyingBodyAndColliderInOneFrameInEitherOrderIsSafe) {
  for (bool bodyFirst : {true, false}) {
    SceneObject& o = place("Pair", {0, 0});
    auto& c = o.addComponent<BoxCollider2D>();
    auto& rb = o.addComponent<Rigidbody2D>();
    EXPECT_EQ(namesAt({0, 0}), Names{"Pair"});
    if (bodyFirst) {
      scene().destroy(rb);
      scene().destroy(c);
    } else {
      scene().destroy(c);
      scene().destroy(rb);
    }
    EXPECT_EQ(namesAt({0, 0}), Names{});
    step(2);
    EXPECT_EQ(physics().colliderCount(), 0u);
    scene().destroy(o);
    step();
  }
}

TEST_F(ColliderLife, OverlapPointAnswersForOneCollider) {
  BoxCollider2D& b = box("B", {0, 0}, {2, 2}, 45);
  // Turned by 45 degrees, the box holds points with |x| + |y| up to 1.414: (1.3, 0) is inside,
  // while (0.9, 0.9) adds up to 1.8 and is outside, though an unturned box would hold it.
  EXPECT_TRUE(b.overlapPoint({1.3f, 0}));
  EXPECT_FALSE(b.overlapPoint({0.9f, 0.9f}));
  b.transform().setPosition({5, 0, 0});
  EXPECT_TRUE(b.overlapPoint({5, 0}));
  EXPECT_FALSE(b.overlapPoint({0, 0}));
}

TEST_F(ColliderLife, RegisteredClassesCarryTheirFieldsByName) {
  ComponentRegistry r;
  registerPhysicsComponents(r);
  const ComponentClass* box = r.find("BoxCollider2D");
  ASSERT_NE(box, nullptr);
  for (const char* name : {"isTrigger", "layer", "offset", "size"})
    EXPECT_NE(box->field(name), nullptr) << name;
  ASSERT_NE(r.find("CircleCollider2D"), nullptr);
  EXPECT_NE(r.find("CircleCollider2D")->field("radius"), nullptr);
  ASSERT_NE(r.find("PolygonCollider2D"), nullptr);
  EXPECT_NE(r.find("PolygonCollider2D")->field("points"), nullptr);
  const ComponentClass* rb = r.find("Rigidbody2D");
  ASSERT_NE(rb, nullptr);
  const FieldInfo* type = rb->field("bodyType");
  ASSERT_NE(type, nullptr);
  // Stops the test on a wrong count, so that reading entry 1 below stays in range.
  ASSERT_EQ(type->type->enumEntries.size(), 3u);
  EXPECT_EQ(type->type->enumEntries[1].name, "Kinematic");
}

}  // namespace
}  // namespace pp
