// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>
#include <iterator>

#include "physics_fixture.h"

namespace pp {
namespace {

using testing::Names;
using testing::PhysicsTest;

// Drives bodies through whole engine frames and checks where they end up, so each expected
// position is velocity or gravity summed over a number of 1/60 s steps. The body helper builds an
// object with a box collider and a rigid body, and the inherited cast helpers confirm that the
// collider is where the transform says. The tests cover sleep, inactive objects, time scale,
// hand-made moves and landing on a floor. The last ones check the list of bodies and use it to
// halt and resume all motion, which depends on reading velocities before sleep and setting them
// after waking.
class Rigidbody2DTest : public PhysicsTest {
 protected:
  // Gravity is off unless a test asks for it, so a body moves only by the velocity it is given.
  // The collider keeps its default size, since these tests need just one solid box.
  Rigidbody2D& body(std::string name, glm::vec2 at, float gravityScale = 0) {
    SceneObject& o = place(std::move(name), at);
    o.addComponent<BoxCollider2D>();
    Rigidbody2D& rb = o.addComponent<Rigidbody2D>();
    rb.gravityScale = gravityScale;
    return rb;
  }
  // Drops z, which the simulation does not move; tests that care about depth read the transform
  // directly.
  static glm::vec2 at(const Rigidbody2D& rb) { return glm::vec2(rb.transform().position()); }
};

TEST_F(Rigidbody2DTest, VelocityMovesTheObjectAndSleepStopsItUntilWoken) {
  Rigidbody2D& rb = body("Ball", {0, 0});
  rb.setVelocity({3, -1});
  step(60);  // one second
  EXPECT_NEAR(at(rb).x, 3.0f, 1e-3f);
  EXPECT_NEAR(at(rb).y, -1.0f, 1e-3f);
  EXPECT_TRUE(rb.isAwake());

  rb.sleep();
  EXPECT_FALSE(rb.isAwake());
  // Sleep clears the velocity, so waking alone does not resume the old motion; the caller has to
  // set one again.
  EXPECT_EQ(rb.velocity(), glm::vec2(0, 0));
  const glm::vec2 still = at(rb);
  step(30);
  EXPECT_EQ(at(rb), still);

  rb.wakeUp();
  rb.setVelocity({0, 2});
  EXPECT_TRUE(rb.isAwake());
  // Half a second at 2 units a second gives the 1 unit of rise expected below.
  step(30);
  EXPECT_NEAR(at(rb).x, still.x, 1e-3f);
  EXPECT_NEAR(at(rb).y, still.y + 1.0f, 1e-3f);
  // The collider rode along: it is hit where the body went, not where it started.
  EXPECT_EQ(namesAt({0, 0}), Names{});
  EXPECT_EQ(namesAt(at(rb)), Names{"Ball"});
  EXPECT_EQ(rb.transform().position().z, 0.0f);
}

TEST_F(Rigidbody2DTest, AVelocitySetBeforeTheBodyWakesIsKept) {
  SceneObject& o = place("Late", {0, 0});
  // The object is switched off before the body is added, so the velocity is set on a body that has
  // not woken yet and must be carried over when it does.
  o.setActive(false);
  Rigidbody2D& rb = o.addComponent<Rigidbody2D>();
  rb.gravityScale = 0;
  rb.setVelocity({1, 0});
  EXPECT_EQ(rb.velocity(), glm::vec2(1, 0));
  o.setActive(true);
  step(60);
  EXPECT_NEAR(at(rb).x, 1.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, GravityPullsDynamicBodiesOnlyAndFollowsTheWorldSetting) {
  Rigidbody2D& falling = body("Falling", {0, 0}, 1);
  Rigidbody2D& kinematic = body("Kinematic", {10, 0}, 1);
  kinematic.bodyType = RigidbodyType2D::Kinematic;
  Rigidbody2D& fixed = body("Static", {20, 0}, 1);
  fixed.bodyType = RigidbodyType2D::Static;
  // With h = 1/60 the fall is about 4.99 units, not the 4.905 of the closed formula g/2; the
  // tolerance of 0.01 is tight enough to tell them apart.
  step(60);
  // Semi-implicit Euler over 60 steps: g * h^2 * 60 * 61 / 2.
  EXPECT_NEAR(at(falling).y, -9.81f * 1830.0f / 3600.0f, 1e-2f);
  EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
  EXPECT_EQ(at(kinematic), glm::vec2(10, 0));
  EXPECT_EQ(at(fixed), glm::vec2(20, 0));

  physics().setGravity({0, 0});
  EXPECT_EQ(physics().gravity(), glm::vec2(0, 0));
  const float y = at(falling).y;
  // Clearing the speed gained so far leaves gravity as the only thing that could move the body, so
  // the exact comparison below shows that the new setting is used.
  falling.setVelocity({0, 0});
  step(10);
  EXPECT_EQ(at(falling).y, y);
}

TEST_F(Rigidbody2DTest, FramesOfZeroTimeScaleMoveNothing) {
  Rigidbody2D& rb = body("Ball", {0, 0});
  rb.setVelocity({1, 0});
  engine.clock().setTimeScale(0);
  step(30);
  EXPECT_EQ(at(rb), glm::vec2(0, 0));
  engine.clock().setTimeScale(2);
  step(30);  // half a second of real time, a whole second of game time
  EXPECT_NEAR(at(rb).x, 1.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, MovingTheObjectByHandPutsTheBodyThere) {
  Rigidbody2D& rb = body("Ball", {0, 0});
  rb.setVelocity({1, 0});
  step(30);
  rb.transform().setPosition({100, 5, 2});
  // No frame runs between the move and this cast, so the query itself must see the new place.
  EXPECT_EQ(namesAt({100, 5}), Names{"Ball"});
  step(60);
  // The velocity survives the move: one second at 1 unit a second from x = 100 gives 101.
  EXPECT_NEAR(at(rb).x, 101.0f, 1e-3f);
  EXPECT_NEAR(at(rb).y, 5.0f, 1e-3f);
  EXPECT_EQ(rb.transform().position().z, 2.0f);
}

TEST_F(Rigidbody2DTest, ABodyOnAnInactiveObjectStandsStill) {
  Rigidbody2D& rb = body("Ball", {0, 0});
  rb.setVelocity({1, 0});
  rb.object().setActive(false);
  step(30);
  EXPECT_EQ(at(rb), glm::vec2(0, 0));
  rb.object().setActive(true);
  step(60);
  EXPECT_NEAR(at(rb).x, 1.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, AFallingBodyLandsOnAFloorUnlessItIsATriggerDisabledOrInactive) {
  BoxCollider2D& floor = box("Floor", {0, -2}, {20, 1});
  Rigidbody2D& rb = body("Crate", {0, 0}, 1);
  // Each entry takes true to remove the floor's effect and false to bring it back, so the loop can
  // reuse one floor for all three ways.
  const std::function<void(bool)> switchOff[] = {
      [&](bool off) { floor.isTrigger = off; },
      [&](bool off) { floor.setEnabled(!off); },
      [&](bool off) { floor.object().setActive(!off); },
  };
  for (std::size_t i = 0; i < std::size(switchOff); ++i) {
    SCOPED_TRACE(i);
    // The previous round left the crate far below and falling fast, so both place and speed are
    // reset before it can land again.
    rb.transform().setPosition({0, 0, 0});
    rb.setVelocity({0, 0});
    // The drop of 1 unit takes about 0.45 s, so 1.5 s leaves ample time to settle.
    step(90);
    // The floor's top is at -1.5 and the crate is one high; Box2D keeps a skin of a few slops.
    EXPECT_NEAR(at(rb).y, -1.0f, 0.05f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
    switchOff[i](true);
    // A free second adds nearly 5 units of fall, from -1 to about -6, well past the limit. The
    // crate has been at rest, so losing the floor must also set it moving again.
    step(60);
    EXPECT_LT(at(rb).y, -3.0f);
    switchOff[i](false);
  }
}

TEST_F(Rigidbody2DTest, BodiesOnActiveObjectsComeInSceneOrder) {
  Rigidbody2D& second = body("B", {0, 0});
  Rigidbody2D& first = body("A", {0, 0});
  SceneObject& root = place("Root", {0, 0});
  scene().destroy(first.object());
  Rigidbody2D& nested = body("Nested", {0, 0});
  nested.object().setParent(&root);
  Rigidbody2D& hidden = body("Hidden", {0, 0});
  hidden.object().setActive(false);
  // Creation order counts, not the name: B comes before Nested. The destroyed A is absent although
  // no frame has run since, Root has no body, and Hidden is inactive.
  EXPECT_EQ(physics().bodiesOnActiveObjects(), (std::vector<Rigidbody2D*>{&second, &nested}));
}

TEST_F(Rigidbody2DTest, SavingAndRestoringVelocitiesResumesTheMotion) {
  // As a paused screen does it: note every body's velocity and put it to sleep, then wake
  // each and give its velocity back.
  Rigidbody2D& a = body("A", {0, 0});
  Rigidbody2D& b = body("B", {0, 10});
  a.setVelocity({1, 0});
  b.setVelocity({0, -2});
  step(6);
  std::vector<glm::vec2> saved;
  for (Rigidbody2D* rb : physics().bodiesOnActiveObjects()) {
    // The velocity must be read before sleep, which sets it to zero.
    saved.push_back(rb->velocity());
    rb->sleep();
  }
  const glm::vec2 pa = at(a), pb = at(b);
  step(60);
  EXPECT_EQ(at(a), pa);
  EXPECT_EQ(at(b), pb);
  auto bodies = physics().bodiesOnActiveObjects();
  // Velocities are matched to bodies by index, so sleeping must neither drop a body from the list
  // nor change its order.
  ASSERT_EQ(bodies.size(), saved.size());
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    bodies[i]->wakeUp();
    bodies[i]->setVelocity(saved[i]);
  }
  step(60);
  EXPECT_NEAR(at(a).x, pa.x + 1.0f, 1e-3f);
  EXPECT_NEAR(at(b).y, pb.y - 2.0f, 1e-3f);
}

}  // namespace
}  // namespace pp
