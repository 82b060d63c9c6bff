// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"

namespace pp {
namespace {

using testing::EngineFixture;
using testing::Probe;

// The names Target and Deep are each used twice, so a lookup shows by its result which of the two
// it reached first.
class SceneTree : public ::testing::Test, public EngineFixture {
 protected:
  // Root
  //   A (Target)
  //     A1 (Target)
  //   Hidden [inactive]
  //     H1 (Deep)
  //   B
  //     Deep
  void SetUp() override {
    // Creation order is sibling order, and the tests rely on it: Hidden comes before B, so a
    // depth-first walk that includes inactive objects meets h1 before deep.
    root = &scene().createObject("Root");
    a = &scene().createObject("Target", root);
    a1 = &scene().createObject("Target", a);
    hidden = &scene().createObject("Hidden", root);
    h1 = &scene().createObject("Deep", hidden);
    b = &scene().createObject("B", root);
    deep = &scene().createObject("Deep", b);
    hidden->setActive(false);
  }
  // The scene owns these objects. The pointers stay valid through a test because none of the tests
  // destroys an object.
  SceneObject *root, *a, *a1, *hidden, *h1, *b, *deep;
};

TEST_F(SceneTree, FindTakesTheFirstMatchDepthFirstRootFirst) {
  EXPECT_EQ(root->find("Root"), root);
  EXPECT_EQ(root->find("Target"), a);  // parent before its child of the same name
  EXPECT_EQ(a->find("Target"), a);     // the root itself counts
  EXPECT_EQ(root->find("Nobody"), nullptr);
  EXPECT_EQ(scene().find("Target"), a);
}

// An object's own flag and its state in the scene differ here: h1 is switched on itself but
// inactive because of its parent. Lookups go by the state in the scene, so showing Hidden changes
// the answer for "Deep" from deep to h1.
TEST_F(SceneTree, AnObjectInsideAHiddenParentIsFoundOnlyWithInactiveIncluded) {
  EXPECT_TRUE(h1->activeSelf());
  EXPECT_FALSE(h1->activeInScene());
  EXPECT_EQ(root->find("Deep"), deep);
  EXPECT_EQ(root->find("Deep", true), h1);  // earlier sibling subtree comes first
  EXPECT_EQ(scene().find("Hidden"), nullptr);
  EXPECT_EQ(scene().find("Hidden", true), hidden);
  hidden->setActive(true);
  EXPECT_TRUE(h1->activeInScene());
  EXPECT_EQ(root->find("Deep"), h1);
}

TEST_F(SceneTree, ComponentListsFollowTheSameOrderAndInactiveRule) {
  // Attached in an order unlike the tree's, so the lists below can only match if they follow the
  // tree and not the order of attaching.
  for (SceneObject* o : {deep, h1, a1, root, a}) probe(*o, o->name(), &journal);
  std::vector<std::string> seen;
  for (Probe* p : root->getComponentsInChildren<Probe>()) seen.push_back(p->label);
  EXPECT_EQ(seen, (std::vector<std::string>{"Root", "Target", "Target", "Deep"}));
  seen.clear();
  // Labels alone cannot tell the two Targets or the two Deeps apart, so each is prefixed with its
  // parent's name. Root has no parent and keeps its bare label.
  for (Probe* p : root->getComponentsInChildren<Probe>(true))
    seen.push_back(p->object().parent() ? p->object().parent()->name() + "/" + p->label : p->label);
  EXPECT_EQ(seen, (std::vector<std::string>{"Root", "Root/Target", "Target/Target", "Hidden/Deep",
                                            "B/Deep"}));
  // The inactive rule holds for the object the search starts from too: beginning at Hidden does
  // not bring its subtree in.
  EXPECT_EQ(hidden->getComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(hidden->getComponentInChildren<Probe>(true)->label, "Deep");
}

// Unlike find, a path reaches h1 inside the hidden parent without asking for inactive objects. A
// path given to the scene begins with the root's name; one given to an object begins with a
// child's name, so "Target/Target" from root is a and then a1.
TEST_F(SceneTree, FindPathWalksNamesFromTheRoot) {
  EXPECT_EQ(scene().findPath("Root/Hidden/Deep"), h1);
  EXPECT_EQ(scene().findPath("Root/B/Deep"), deep);
  EXPECT_EQ(scene().findPath("Root/B/Nope"), nullptr);
  EXPECT_EQ(root->findPath("Target/Target"), a1);
}

TEST_F(SceneTree, ReparentingMovesTheObjectAndRefusesLoops) {
  deep->setParent(hidden);
  EXPECT_EQ(deep->parent(), hidden);
  EXPECT_FALSE(deep->activeInScene());  // now under a hidden parent
  EXPECT_EQ(b->children().size(), 0u);
  // The first move put deep under hidden, so this one would make each the ancestor of the other.
  hidden->setParent(deep);  // deep lies below hidden: refused
  EXPECT_EQ(hidden->parent(), root);
  // A null parent makes the object a root, added after the existing ones. Its own flag was never
  // switched off, so it becomes active again on leaving Hidden.
  deep->setParent(nullptr);
  EXPECT_EQ(deep->parent(), nullptr);
  EXPECT_TRUE(deep->activeInScene());
  EXPECT_EQ(scene().roots().back().get(), deep);
}

TEST_F(SceneTree, MessagesReachEveryComponentOfTheObjectAndNoOther) {
  probe(*a, "first", &journal);
  probe(*a, "second", &journal);
  probe(*a1, "child", &journal);
  // The argument has to be an int: Probe casts it with any_cast<int>, which throws for another
  // type. Both components of a get the message in the order they were attached, and the child a1
  // gets nothing.
  a->sendMessage("Poke", 7);
  EXPECT_EQ(journal, (std::vector<std::string>{"first:awake", "second:awake", "child:awake",
                                               "first:poke 7", "second:poke 7"}));
  journal.clear();
  // The string does no harm, since Probe compares the message name before it casts the argument.
  a->sendMessage("NobodyListens", std::string("ignored"));
  b->sendMessage("Poke", 1);  // no receiver at all: silently dropped
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace pp
