// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_grid.h"

namespace pp {
namespace {

using testing::EngineFixture;

// Lays out numbered children with a UiGrid and compares their local positions with cell centres
// worked out by hand. The fixture builds the grid object and its children, and a step then runs
// the layout, so positions are read only after a step. Later changes to children or fields also
// need a step before they show.
struct GridScene : EngineFixture {
  SceneObject& grid = scene().createObject("Grid");
  UiGrid& layout = grid.addComponent<UiGrid>();
  std::vector<SceneObject*> kids;
  explicit GridScene(int count) {
    layout.cellSize = {1.0f, 0.5f};
    layout.spacing = {0.1f, 0.2f};
    layout.columns = 4;
    for (int i = 1; i <= count; ++i) {
      // Names start at 1 but kids starts at 0, so kids[0] is the object named "1".
      SceneObject& k = scene().createObject(std::to_string(i), &grid);
      // No cell has its centre at (9, 9), so a child that the layout skipped fails the comparison.
      // The z of 0.5 is there to show that depth survives.
      k.transform().setLocalPosition({9, 9, 0.5f});
      kids.push_back(&k);
    }
  }
  glm::vec2 at(int i) const { return glm::vec2(kids[i]->transform().localPosition()); }
};

void expectNear(glm::vec2 got, glm::vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
}

TEST(UiGrid, ElevenButtonsInFourColumnsFillThreeRowsFromTheTopLeft) {
  GridScene g(11);
  g.step();
  // Cells 1 x 0.5 with gaps 0.1 and 0.2: centres every 1.1 across and 0.7 down.
  const glm::vec2 want[11] = {{0.5f, -0.25f}, {1.6f, -0.25f}, {2.7f, -0.25f}, {3.8f, -0.25f},
                              {0.5f, -0.95f}, {1.6f, -0.95f}, {2.7f, -0.95f}, {3.8f, -0.95f},
                              {0.5f, -1.65f}, {1.6f, -1.65f}, {2.7f, -1.65f}};
  for (int i = 0; i < 11; ++i) expectNear(g.at(i), want[i], "button " + std::to_string(i + 1));
  EXPECT_EQ(g.layout.rowsFor(11), 3);
  EXPECT_FLOAT_EQ(g.kids[0]->transform().localPosition().z, 0.5f) << "depth is kept";
}

TEST(UiGrid, CentredGridSitsAroundItsObject) {
  GridScene g(11);
  // The first centre moves by half the block: 0.5 - 2.15 = -1.65 across and -0.25 + 0.95 = 0.7 up.
  g.layout.origin = UiGridOrigin::Center;
  g.step();
  // The block is 4.3 wide and 1.9 tall.
  expectNear(g.at(0), {-1.65f, 0.7f}, "first");
  expectNear(g.at(3), {1.65f, 0.7f}, "end of the first row");
  expectNear(g.at(4), {-1.65f, 0.0f}, "second row");
  // The short last row keeps the columns of the full rows and is not centred by itself: 2.7 - 2.15
  // = 0.55.
  expectNear(g.at(10), {0.55f, -0.7f}, "last");
}

TEST(UiGrid, LaysOutAgainWhenChildrenComeGoOrTheFieldsChange) {
  GridScene g(5);
  g.step();
  g.kids[1]->setActive(false);
  g.step();
  // The inactive child keeps no cell: the third takes the second's place.
  expectNear(g.at(2), {1.6f, -0.25f}, "third after the second went");
  expectNear(g.at(4), {3.8f, -0.25f}, "fifth moves up into the first row");
  // Four active children fill the first row, so this fifth one opens the second.
  SceneObject& extra = g.scene().createObject("6", &g.grid);
  g.step();
  expectNear(glm::vec2(extra.transform().localPosition()), {0.5f, -0.95f}, "added child wraps");
  g.layout.columns = 2;
  g.step();
  // It is still the fifth active child, and two columns put that in the third row: -0.25 - 2 * 0.7
  // = -1.65.
  expectNear(glm::vec2(extra.transform().localPosition()), {0.5f, -1.65f}, "two columns");
  expectNear(g.at(4), {1.6f, -0.95f}, "two columns");
}

}  // namespace
}  // namespace pp
