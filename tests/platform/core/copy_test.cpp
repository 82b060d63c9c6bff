// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"

namespace pp {
namespace {

using testing::EngineFixture;
using testing::Probe;

// GoogleTest builds a new fixture object for each test, so every test starts with an engine, scene
// and journal of its own.
class Copying : public ::testing::Test, public EngineFixture {};

// Covers the three kinds of reference field (target, peer, targets) in one copy. A reference to
// something under Template must be redirected to its counterpart in the copy, while one to Barn
// must keep its value. Cow and Bell refer to each other, so whichever is copied first has a
// reference to an object whose copy comes later.
TEST_F(Copying, ReferencesInsideTheCopyPointAtTheCopyAndOutsideOnesStay) {
  // Template
  //   Cow   (Probe: target -> Barn (outside), peer -> Bell's probe, targets -> [Bell, Barn,
  //   Template]) Bell  (Probe: target -> Cow)
  SceneObject& outside = scene().createObject("Barn");
  SceneObject& tpl = scene().createObject("Template");
  SceneObject& cow = scene().createObject("Cow", &tpl);
  SceneObject& bell = scene().createObject("Bell", &tpl);
  Probe& cowProbe = cow.addComponent<Probe>();
  Probe& bellProbe = bell.addComponent<Probe>();
  cowProbe.label = "cow";
  cowProbe.target = ObjectRef(&outside);
  cowProbe.peer = ComponentRef<Probe>(&bellProbe);
  // One list holds all three cases: a sibling inside the template, an object outside it, and the
  // template's own root.
  cowProbe.targets = {ObjectRef(&bell), ObjectRef(&outside), ObjectRef(&tpl)};
  bellProbe.target = ObjectRef(&cow);
  tpl.transform().setLocalPosition({1, 1, 0});
  cow.transform().setLocalPosition({2, 0, 0});

  // The given position replaces the template's own (1, 1, 0) and is not added to it. Cow sits at
  // local x 2, so its copy lands at 10 + 2 = 12; adding the template's 1 would give 13. The
  // quaternion takes w first, so this is no rotation.
  SceneObject& copy = scene().instantiate(tpl, {10, 0, 0}, glm::quat(1, 0, 0, 0));
  SceneObject* cowCopy = copy.find("Cow");
  SceneObject* bellCopy = copy.find("Bell");
  ASSERT_NE(cowCopy, nullptr);
  ASSERT_NE(cowCopy, &cow);
  Probe* c = cowCopy->getComponent<Probe>();
  Probe* b = bellCopy->getComponent<Probe>();
  ASSERT_NE(c, &cowProbe);
  EXPECT_EQ(c->label, "cow");
  EXPECT_EQ(c->target.get(), &outside);
  EXPECT_EQ(c->peer.get(), b);
  ASSERT_EQ(c->targets.size(), 3u);
  EXPECT_EQ(c->targets[0].get(), bellCopy);
  EXPECT_EQ(c->targets[1].get(), &outside);
  EXPECT_EQ(c->targets[2].get(), &copy);
  EXPECT_EQ(b->target.get(), cowCopy);
  // The template is untouched.
  EXPECT_EQ(cowProbe.peer.get(), &bellProbe);
  EXPECT_EQ(bellProbe.target.get(), &cow);
  // Placed at the asked world position; the inner layout is kept.
  EXPECT_FLOAT_EQ(cowCopy->transform().position().x, 12.0f);
}

// The copy takes over the hidden state of the template's root, so its probe must not wake during
// instantiate.
TEST_F(Copying, CopiesOfHiddenTemplatesStayHiddenAndWakeWhenShown) {
  std::vector<std::string>& j = journal;
  SceneObject& tpl = scene().createObject("Tpl");
  SceneObject& inner = scene().createObject("Inner", &tpl);
  probe(inner, "inner", &j);
  tpl.setActive(false);
  // Inner was active when its probe was attached, so the journal already holds "inner:awake" and
  // has to be emptied.
  j.clear();
  SceneObject& copy = scene().instantiate(tpl, {}, glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_TRUE(j.empty());
  // The journal is no field of the probe, so the copy does not carry it; hand it over.
  copy.find("Inner", true)->getComponent<Probe>()->journal = &j;
  // Only the root was hidden, so showing it is enough to wake Inner. The hook runs inside this
  // call, with no step needed, and its tag shows that the label was copied.
  copy.setActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"inner:awake"}));
}

TEST_F(Copying, CopiesAreIndependentAndSurviveTheTemplate) {
  SceneObject& tpl = scene().createObject("Tpl");
  Probe& p = tpl.addComponent<Probe>();
  p.label = "x";
  SceneObject& first = scene().instantiate(tpl);
  SceneObject& second = scene().instantiate(tpl, {0, 5, 0}, glm::quat(1, 0, 0, 0), &first);
  first.getComponent<Probe>()->label = "changed";
  EXPECT_EQ(second.getComponent<Probe>()->label, "x");
  EXPECT_EQ(second.parent(), &first);
  EXPECT_FLOAT_EQ(second.transform().position().y, 5.0f);
  // Destruction completes at the end of a frame, so the step below lets the template really go
  // before the copy is read again.
  scene().destroy(tpl);
  step();
  EXPECT_EQ(first.getComponent<Probe>()->label, "changed");
  EXPECT_TRUE(first.alive());
}

TEST_F(Copying, DeadReferencesStayDeadInTheCopy) {
  SceneObject& gone = scene().createObject("Gone");
  SceneObject& tpl = scene().createObject("Tpl");
  tpl.addComponent<Probe>().target = ObjectRef(&gone);
  // Gone is destroyed before the copy is made, and no frame runs in between: the reference already
  // tests as none when it is copied.
  scene().destroy(gone);
  SceneObject& copy = scene().instantiate(tpl);
  EXPECT_FALSE(copy.getComponent<Probe>()->target);
}

}  // namespace
}  // namespace pp
