// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"

namespace pp {
namespace {

using testing::EngineFixture;
using testing::Probe;
using Journal = std::vector<std::string>;

class Lifecycle : public ::testing::Test, public EngineFixture {};

// Destroys its victim from inside a per-frame hook. Once that is done the reference tests as none,
// so later updates do nothing; it also does nothing until a test sets the victim.
struct Killer : Component {
  PP_COMPONENT(Killer)
  ObjectRef victim;
  void update() override {
    if (victim) scene().destroy(*victim);
  }
};

TEST_F(Lifecycle, HooksRunInTheDocumentedOrder) {
  Journal& j = journal;
  SceneObject& o = scene().createObject("O");
  probe(o, "a", &j);  // awake at once: the object is active
  probe(o, "b", &j);
  EXPECT_EQ(j, (Journal{"a:awake", "b:awake"}));
  // Within one frame every pending start hook runs before the first update, so b starts before a
  // updates.
  step();
  EXPECT_EQ(j, (Journal{"a:awake", "b:awake", "a:start", "b:start", "a:update", "b:update"}));
  j.clear();
  engine.shutdown();
  EXPECT_EQ(j, (Journal{"a:quit", "b:quit", "a:destroy", "b:destroy"}));
}

// The probe is attached under a hidden parent, so no hook at all may run until the parent is
// shown. Showing it runs awake at once, but start waits for the next frame.
TEST_F(Lifecycle, ComponentsOnHiddenObjectsWakeWhenFirstShown) {
  Journal& j = journal;
  SceneObject& parent = scene().createObject("P");
  parent.setActive(false);
  SceneObject& child = scene().createObject("C", &parent);
  Probe& p = probe(child, "c", &j);
  step(3);
  EXPECT_TRUE(j.empty());
  parent.setActive(true);
  EXPECT_EQ(j, (Journal{"c:awake"}));
  step();
  EXPECT_EQ(j, (Journal{"c:awake", "c:start", "c:update"}));
  parent.setActive(false);
  step(2);
  EXPECT_EQ(p.updates, 1);  // no per-frame hook while hidden
  // Disabled while still hidden, then shown, so that the disabled state alone has to hold back the
  // update.
  p.setEnabled(false);
  parent.setActive(true);
  step(2);
  EXPECT_EQ(p.updates, 1);  // nor while disabled
}

TEST_F(Lifecycle, PerFrameHooksRunInCreationOrder) {
  Journal& j = journal;
  // Late is created first, so an order taken from object creation would put its probe before both
  // of Early's and fail the final comparison.
  SceneObject& late = scene().createObject("Late");
  late.setActive(false);
  SceneObject& early = scene().createObject("Early");
  probe(early, "early", &j);
  // Lets "early" start now, so the journal compared at the end holds start hooks only for the two
  // newer probes.
  step();
  // The per-frame order is the order in which the creation hooks ran: "late" is attached
  // before "early2" but wakes only when its object is shown, so it runs after it.
  probe(late, "late", &j);
  probe(early, "early2", &j);
  late.setActive(true);
  j.clear();
  step();
  EXPECT_EQ(
      j, (Journal{"early2:start", "late:start", "early:update", "early2:update", "late:update"}));
}

// References to the object, to its child and to the child's component must all test as none right
// after destroy, although the memory stays until the end of the frame. That is why p.updates is
// read before the destroy and not after the step that follows it.
TEST_F(Lifecycle, ADestroyedObjectTestsAsNoneAtOnceAndStopsItsHooks) {
  Journal& j = journal;
  SceneObject& o = scene().createObject("O");
  SceneObject& child = scene().createObject("Child", &o);
  Probe& p = probe(child, "p", &j);
  ObjectRef ref(&o), childRef(&child);
  ComponentRef<Probe> pref(&p);
  step();
  EXPECT_EQ(p.updates, 1);
  scene().destroy(o);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(pref);
  EXPECT_EQ(scene().find("O"), nullptr);
  EXPECT_EQ(j.back(), "p:update");  // the destruction hook waits for the end of the frame
  step();
  EXPECT_EQ(j.back(), "p:destroy");
  // Still one update after two steps: the second frame ran no update on the probe, though its
  // destroy hook was yet to come.
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:update"), 1);
}

// Killer woke before V's probe, so its update comes first in the frame. V is then skipped by the
// same round of updates and gets only its destroy hook at the end.
TEST_F(Lifecycle, AnObjectDestroyedByAnEarlierHookMissesItsOwnUpdateThatFrame) {
  Journal& j = journal;
  Killer& killer = scene().createObject("K").addComponent<Killer>();
  SceneObject& v = scene().createObject("V");
  probe(v, "v", &j);
  // Gets v's start hook out of the way while Killer has no victim yet.
  step();
  killer.victim = ObjectRef(&v);
  j.clear();
  step();
  EXPECT_EQ(j, (Journal{"v:destroy"}));
}

TEST_F(Lifecycle, DelayedDestroyFollowsTheGameClock) {
  SceneObject& o = scene().createObject("O");
  ObjectRef ref(&o);
  // One second is 60 frames of 1/60 s. After 59 frames about 0.983 s has passed, the 300 frames at
  // time scale 0 add nothing, and the one after them completes the second.
  scene().destroy(o, 1.0);
  step(59);
  EXPECT_TRUE(ref);
  engine.clock().setTimeScale(0);
  step(300);  // the game clock stands still, and so does the destroy
  EXPECT_TRUE(ref);
  engine.clock().setTimeScale(1);
  step();
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  Journal& j = journal;
  SceneObject& o = scene().createObject("O");
  Probe& a = probe(o, "a", &j);
  probe(o, "b", &j);
  step();
  scene().destroy(a);
  // The lookup already passes over the destroyed component, before the frame that removes it.
  EXPECT_EQ(o.getComponent<Probe>()->label, "b");
  j.clear();
  step();
  // The destroy hook comes last because it runs at the end of the frame, after b's update.
  EXPECT_EQ(j, (Journal{"b:update", "a:destroy"}));
  EXPECT_EQ(o.components().size(), 1u);
}

// With the probes on a parent and its child, shutting down object by object would give a:quit,
// a:destroy, b:quit. No frame is stepped, so the quit and destroy hooks also run for probes that
// woke but never started.
TEST_F(Lifecycle, ShutdownRunsEveryQuitHookBeforeAnyDestroyHook) {
  Journal& j = journal;
  SceneObject& a = scene().createObject("A");
  SceneObject& b = scene().createObject("B", &a);
  probe(a, "a", &j);
  probe(b, "b", &j);
  j.clear();
  engine.shutdown();
  EXPECT_EQ(j, (Journal{"a:quit", "b:quit", "a:destroy", "b:destroy"}));
  EXPECT_TRUE(scene().roots().empty());
}

}  // namespace
}  // namespace pp
