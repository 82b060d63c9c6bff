// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/core_fixture.h"

namespace pp {
namespace {

using testing::EngineFixture;

// The walks that run hooks over a subtree: showing it wakes it, and so does loading it with the
// scene's other objects; hiding it from inside a wake leaves the rest of that walk asleep; and
// destroying it runs the destruction hooks.
enum class Walk { Waking, Loading, Hiding, Destroying };
// What one hook does to the tree while the walk is halfway through the children.
enum class Change {
  DestroyAnEarlierSibling,
  DestroyALaterSibling,
  DestroyItself,
  AddAChild,
  MoveAnEarlierSibling,
  MoveALaterSibling,
  DestroyAnEarlierComponent,
  AddAComponent,
};

// Writes its awake and destroy hooks into the journal; the one with an act runs it from awake
// (or, in a destroying walk, from onDestroy).
class Witness : public Component {
  PP_COMPONENT(Witness)
  std::string label;
  std::vector<std::string>* journal = nullptr;
  std::function<void()> act;
  bool actsOnDestroy = false;

  void note(const std::string& what) { journal->push_back(label + ":" + what); }
  void awake() override {
    note("awake");
    if (act && !actsOnDestroy) act();
  }
  void onDestroy() override {
    note("destroy");
    if (act && actsOnDestroy) act();
  }
};

struct Row {
  Walk walk;
  Change change;
  const char* hooks;  // every hook, in order
  const char* tree;   // the live tree afterwards; "-" marks an object not active in the scene
};

std::string rowName(const Row& r) {
  static const char* walks[] = {"Waking", "Loading", "Hiding", "Destroying"};
  static const char* changes[] = {"DestroyAnEarlierSibling",
                                  "DestroyALaterSibling",
                                  "DestroyItself",
                                  "AddAChild",
                                  "MoveAnEarlierSibling",
                                  "MoveALaterSibling",
                                  "DestroyAnEarlierComponent",
                                  "AddAComponent"};
  return std::string(walks[static_cast<int>(r.walk)]) + "_" + changes[static_cast<int>(r.change)];
}
void PrintTo(const Row& r, std::ostream* os) {
  *os << rowName(r);
}

std::string drawTree(const SceneObject& o) {
  std::string out = o.name() + (o.activeInScene() ? "" : "-");
  if (o.children().empty()) return out;
  out += "(";
  for (std::size_t i = 0; i < o.children().size(); ++i) {
    out += (i ? " " : "") + drawTree(*o.children()[i]);
  }
  return out + ")";
}

class TreeChangedDuringAWalk : public ::testing::TestWithParam<Row>, public EngineFixture {
 protected:
  Witness& witness(SceneObject& o, const std::string& label) {
    auto made = std::make_unique<Witness>();
    made->label = label;
    made->journal = &journal;
    return static_cast<Witness&>(o.attach(std::move(made)));
  }
};

// P holds A, B and C (with C1 below it); B's middle component changes the tree from its hook,
// halfway through the walk over P's children and B's components. Shelf, hidden, takes what
// moves.
TEST_P(TreeChangedDuringAWalk, StillReachesEveryObjectExactlyOnce) {
  const Row& row = GetParam();
  const bool destroying = row.walk == Walk::Destroying;
  const bool loading = row.walk == Walk::Loading;
  // Built outside the tree, so that a loading walk can bring it in as the scene loader does.
  std::vector<std::unique_ptr<SceneObject>> roots;
  roots.push_back(scene().createDetached("P"));
  roots.push_back(scene().createDetached("Shelf"));
  SceneObject& p = *roots[0];
  SceneObject& shelf = *roots[1];
  p.setActive(destroying || loading);
  shelf.setActive(false);
  SceneObject& a = scene().createObject("A", &p);
  SceneObject& b = scene().createObject("B", &p);
  SceneObject& c = scene().createObject("C", &p);
  SceneObject& c1 = scene().createObject("C1", &c);
  witness(a, "a");
  Witness& b0 = witness(b, "b0");
  Witness& actor = witness(b, "b");
  witness(b, "b2");
  witness(c, "c");
  witness(c1, "c1");

  actor.actsOnDestroy = destroying;
  actor.act = [&, change = row.change] {
    if (row.walk == Walk::Hiding) p.setActive(false);
    switch (change) {
      case Change::DestroyAnEarlierSibling:
        return scene().destroy(a);
      case Change::DestroyALaterSibling:
        return scene().destroy(c);
      case Change::DestroyItself:
        return scene().destroy(b);
      case Change::AddAChild: {
        SceneObject& d = scene().createObject("D", &p);
        witness(d, "d");
        return actor.note(std::string("D ") + (ObjectRef(&d) ? "alive" : "none"));
      }
      case Change::MoveAnEarlierSibling:
        return a.setParent(&shelf);
      case Change::MoveALaterSibling:
        return c.setParent(&shelf);
      case Change::DestroyAnEarlierComponent:
        return scene().destroy(b0);
      case Change::AddAComponent: {
        Witness& b3 = witness(b, "b3");
        return actor.note(std::string("b3 ") + (ComponentRef<Witness>(&b3) ? "alive" : "none"));
      }
    }
  };

  if (!loading) {
    for (auto& r : roots) scene().adopt(std::move(r));
  }
  journal.clear();
  if (loading) {
    scene().adoptAll(std::move(roots));
  } else if (destroying) {
    scene().destroy(p);
  } else {
    p.setActive(true);
  }
  step();  // the destruction hooks run at the end of the frame

  std::string hooks;
  for (const std::string& h : journal) hooks += (hooks.empty() ? "" : " ") + h;
  EXPECT_EQ(hooks, row.hooks);
  std::string tree;
  for (auto& root : scene().roots()) tree += (tree.empty() ? "" : " ") + drawTree(*root);
  EXPECT_EQ(tree, row.tree);
}

constexpr const char* kAllDestroyed =
    "a:destroy b0:destroy b:destroy b2:destroy c:destroy c1:destroy";

const std::vector<Row> kRows = {
    Row{Walk::Waking, Change::DestroyAnEarlierSibling,
        "a:awake b0:awake b:awake b2:awake c:awake c1:awake a:destroy", "P(B C(C1)) Shelf-"},
    Row{Walk::Waking, Change::DestroyALaterSibling, "a:awake b0:awake b:awake b2:awake",
        "P(A B) Shelf-"},
    // B's last component never woke, so it has no destruction hook either.
    Row{Walk::Waking, Change::DestroyItself,
        "a:awake b0:awake b:awake c:awake c1:awake b0:destroy b:destroy", "P(A C(C1)) Shelf-"},
    // What a hook adds to an active object wakes at once, and only then.
    Row{Walk::Waking, Change::AddAChild,
        "a:awake b0:awake b:awake d:awake b:D alive b2:awake c:awake c1:awake",
        "P(A B C(C1) D) Shelf-"},
    Row{Walk::Waking, Change::MoveAnEarlierSibling,
        "a:awake b0:awake b:awake b2:awake c:awake c1:awake", "P(B C(C1)) Shelf-(A-)"},
    // Moved under a hidden object before its turn: it must not wake on the old parent's walk.
    Row{Walk::Waking, Change::MoveALaterSibling, "a:awake b0:awake b:awake b2:awake",
        "P(A B) Shelf-(C-(C1-))"},
    Row{Walk::Waking, Change::DestroyAnEarlierComponent,
        "a:awake b0:awake b:awake b2:awake c:awake c1:awake b0:destroy", "P(A B C(C1)) Shelf-"},
    Row{Walk::Waking, Change::AddAComponent,
        "a:awake b0:awake b:awake b3:awake b:b3 alive b2:awake c:awake c1:awake",
        "P(A B C(C1)) Shelf-"},

    // Hidden again by the hook: nothing after it under P wakes, except the components of B
    // itself, which were all there when B became active.
    Row{Walk::Hiding, Change::DestroyAnEarlierSibling,
        "a:awake b0:awake b:awake b2:awake a:destroy", "P-(B- C-(C1-)) Shelf-"},
    Row{Walk::Hiding, Change::DestroyALaterSibling, "a:awake b0:awake b:awake b2:awake",
        "P-(A- B-) Shelf-"},
    Row{Walk::Hiding, Change::DestroyItself, "a:awake b0:awake b:awake b0:destroy b:destroy",
        "P-(A- C-(C1-)) Shelf-"},
    Row{Walk::Hiding, Change::AddAChild, "a:awake b0:awake b:awake b:D alive b2:awake",
        "P-(A- B- C-(C1-) D-) Shelf-"},
    Row{Walk::Hiding, Change::MoveAnEarlierSibling, "a:awake b0:awake b:awake b2:awake",
        "P-(B- C-(C1-)) Shelf-(A-)"},
    Row{Walk::Hiding, Change::MoveALaterSibling, "a:awake b0:awake b:awake b2:awake",
        "P-(A- B-) Shelf-(C-(C1-))"},
    Row{Walk::Hiding, Change::DestroyAnEarlierComponent,
        "a:awake b0:awake b:awake b2:awake b0:destroy", "P-(A- B- C-(C1-)) Shelf-"},
    Row{Walk::Hiding, Change::AddAComponent, "a:awake b0:awake b:awake b:b3 alive b2:awake",
        "P-(A- B- C-(C1-)) Shelf-"},

    // A destroyed tree is gone whole: destroying in it again does nothing, nothing moves
    // into or out of it, and what is added to it is born destroyed, without hooks.
    Row{Walk::Destroying, Change::DestroyAnEarlierSibling, kAllDestroyed, "Shelf-"},
    Row{Walk::Destroying, Change::DestroyALaterSibling, kAllDestroyed, "Shelf-"},
    Row{Walk::Destroying, Change::DestroyItself, kAllDestroyed, "Shelf-"},
    Row{Walk::Destroying, Change::AddAChild,
        "a:destroy b0:destroy b:destroy b:D none b2:destroy c:destroy c1:destroy", "Shelf-"},
    Row{Walk::Destroying, Change::MoveAnEarlierSibling, kAllDestroyed, "Shelf-"},
    Row{Walk::Destroying, Change::MoveALaterSibling, kAllDestroyed, "Shelf-"},
    Row{Walk::Destroying, Change::DestroyAnEarlierComponent, kAllDestroyed, "Shelf-"},
    Row{Walk::Destroying, Change::AddAComponent,
        "a:destroy b0:destroy b:destroy b:b3 none b2:destroy c:destroy c1:destroy", "Shelf-"},
};

// The scene loader's walk must see the same as a wake: the waking rows once more, loaded.
std::vector<Row> everyRow() {
  std::vector<Row> out = kRows;
  for (const Row& r : kRows) {
    if (r.walk == Walk::Waking) out.push_back(Row{Walk::Loading, r.change, r.hooks, r.tree});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Changes, TreeChangedDuringAWalk, ::testing::ValuesIn(everyRow()),
                         [](const auto& info) { return rowName(info.param); });

}  // namespace
}  // namespace pp
