// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/utils.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace {

// Checks the helpers in Utils: the setters that change one axis of an object's transform, and
// ShuffleList. The setters are run from a table on an object whose parent is moved, turned and
// scaled, so mixing up world and local values would show in the numbers. The shuffle tests rely on
// every call starting from the same default seed, which makes the result repeatable and lets it be
// replayed by hand.
class UtilsSetters : public ::testing::Test {
 protected:
  pp::Engine engine;
  UtilsSetters() { engine.log().setEchoToStderr(false); }
  // An object under a moved, turned and scaled parent, so world and local differ.
  pp::SceneObject& placed() {
    pp::SceneObject& parent = engine.scene().createObject("Parent");
    parent.transform().setLocalPosition({1, 2, 3});
    parent.transform().setLocalEulerAngles({0, 0, 30});
    parent.transform().setLocalScale({2, 2, 2});
    pp::SceneObject& o = engine.scene().createObject("O", &parent);
    o.transform().setPosition({4, 5, 6});
    o.transform().setLocalScale({1.5f, 2.5f, 3.5f});
    o.transform().setEulerAngles({10, 20, 40});
    return o;
  }
};

void expectNear(const glm::vec3& got, const glm::vec3& want, float eps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST_F(UtilsSetters, EachSetterChangesOneAxisAndKeepsTheOtherTwo) {
  // The values also serve as indexes into the before array, so they must stay 0, 1 and 2.
  enum Kind { Position, Scale, Euler };
  struct Case {
    const char* name;
    void (*set)(pp::SceneObject&, float);
    Kind kind;
    int axis;
  };
  const Case cases[] = {
      {"SetX", &Utils::SetX, Position, 0},        {"SetY", &Utils::SetY, Position, 1},
      {"SetZ", &Utils::SetZ, Position, 2},        {"SetScaleX", &Utils::SetScaleX, Scale, 0},
      {"SetScaleY", &Utils::SetScaleY, Scale, 1}, {"SetScaleZ", &Utils::SetScaleZ, Scale, 2},
      {"SetEulerX", &Utils::SetEulerX, Euler, 0}, {"SetEulerY", &Utils::SetEulerY, Euler, 1},
      {"SetEulerZ", &Utils::SetEulerZ, Euler, 2},
  };
  // Position and angles are read in world terms but scale in local terms, the same terms in which
  // placed sets them.
  auto read = [](const pp::SceneObject& o, Kind k) {
    switch (k) {
      case Position:
        return o.transform().position();
      case Scale:
        return o.transform().localScale();
      case Euler:
        return o.transform().eulerAngles();
    }
    return glm::vec3(0);
  };
  // Each case gets a fresh object. SetX, for example, must turn the position (4, 5, 6) into (55,
  // 5, 6) and leave scale and angles as they were. The angle 55 also suits the x axis: past 90
  // degrees the same turn would read back as a different set of three angles.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pp::SceneObject& o = placed();
    glm::vec3 before[3] = {read(o, Position), read(o, Scale), read(o, Euler)};
    c.set(o, 55.0f);
    for (Kind k : {Position, Scale, Euler}) {
      glm::vec3 want = before[k];
      if (k == c.kind) want[c.axis] = 55.0f;
      // Angles are worked back from a rotation and lose more precision than positions and scales,
      // so they get a wider tolerance.
      expectNear(read(o, k), want, k == Euler ? 1e-2f : 1e-4f);
    }
    engine.scene().destroy(*o.parent());
  }
}

TEST_F(UtilsSetters, RootObjectsTakeTheWorldPositionDirectly) {
  pp::SceneObject& o = engine.scene().createObject("Root");
  o.transform().setPosition({1, 2, 3});
  pp::SceneObject& child = engine.scene().createObject("Child", &o);
  child.transform().setLocalPosition({1, 0, 0});
  // The child sits at (2, 2, 3) in the world, one unit along x from its parent; it must move down
  // with the parent while its local position stays the same.
  Utils::SetY(o, -4);
  EXPECT_EQ(o.transform().position(), glm::vec3(1, -4, 3));
  EXPECT_EQ(child.transform().position(), glm::vec3(2, -4, 3)) << "children follow";
}

TEST_F(UtilsSetters, SetEulerZTurnsInWorldTermsAndKeepsTheOtherAngles) {
  // Euler order is z, then x, then y: the x and y angles read back must survive a new z.
  pp::SceneObject& o = engine.scene().createObject("O");
  o.transform().setEulerAngles({30, 40, 10});
  Utils::SetEulerZ(o, 90);
  expectNear(o.transform().eulerAngles(), {30, 40, 90}, 1e-3f);

  pp::SceneObject& plain = engine.scene().createObject("Plain");
  Utils::SetEulerZ(plain, 90);
  // A quarter turn about z takes the x axis onto y.
  expectNear(plain.transform().transformPoint({1, 0, 0}), {0, 1, 0}, 1e-5f);
}

TEST(UtilsShuffle, ShortListsAreLeftAlone) {
  std::vector<int> none;
  Utils::ShuffleList(none);
  EXPECT_TRUE(none.empty());
  std::vector<std::string> one = {"only"};
  Utils::ShuffleList(one);
  EXPECT_EQ(one, std::vector<std::string>{"only"});
}

TEST(UtilsShuffle, PermutesTheSameWayOnEveryCall) {
  std::vector<int> original(20);
  std::iota(original.begin(), original.end(), 0);
  std::vector<int> a = original, b = original;
  Utils::ShuffleList(a);
  Utils::ShuffleList(b);
  // Safe from chance failures: with a fixed seed the order of the 20 numbers is the same on every
  // run.
  EXPECT_NE(a, original);
  EXPECT_EQ(a, b) << "each call starts a generator from the same default seed";
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  // Sorting gives the original back only if no element was lost or doubled.
  EXPECT_EQ(sorted, original);
}

TEST(UtilsShuffle, FollowsFisherYatesWithTheDefaultGenerator) {
  // The draws a fresh default generator makes for five elements, replayed by hand: the last
  // element swaps with a draw below 5, then the next with a draw below 4, and so on.
  pp::Random replay;
  std::vector<char> want = {'a', 'b', 'c', 'd', 'e'};
  // The upper bound of range is left out, so n = 5 draws an index from 0 to 4. Four draws are
  // made, for n from 5 down to 2; an extra draw or another order would put the replay out of step
  // with ShuffleList.
  for (int n = 5; n > 1; --n) std::swap(want[replay.range(0, n)], want[n - 1]);
  std::vector<char> got = {'a', 'b', 'c', 'd', 'e'};
  Utils::ShuffleList(got);
  EXPECT_EQ(got, want);
}

}  // namespace
