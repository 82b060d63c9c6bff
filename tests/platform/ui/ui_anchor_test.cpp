// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/ui/ui_anchor.h"
#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_grid_fit.h"
#include "platform/ui/ui_scroll_view.h"

namespace pp {
namespace {

using testing::UiFixture;

// The game's cameras: a 17.78 x 10 box that every screen shows whole.
struct BoxScreen : UiFixture {
  BoxScreen(int w, int h) : UiFixture(w, h) {
    SceneObject& o = scene().createObject(std::string(kMainCameraName));
    o.transform().setPosition({0, 0, -10});
    main = &o.addComponent<Camera>();
    main->orthographicSize = 5;
    // The view is 10 units tall unless that would make it narrower than 17.7777, in which case it
    // grows taller. At 1024 x 768 a height of 10 gives a width of only 13.33, so the height
    // becomes 17.7777 / 1.3333 = 13.33 and the top edge lies at 6.6667.
    main->fitWidth = 17.7777f;
  }
  void resize(int w, int h) {
    engine.input().screenWidth = w;
    engine.input().screenHeight = h;
    // The new size takes effect in this one frame, so the tests can read positions right after
    // resize.
    step();
  }
  Camera* main = nullptr;
};

struct AnchorCase {
  const char* what;
  int width, height;
  glm::vec2 anchor, offset;
  glm::vec2 world;  // where the object stands
};

// Anchors an object as the case says, on a screen with those safe-area insets, and checks where
// it stands (its z is its own).
void expectPlaced(const AnchorCase& c, glm::vec4 insets) {
  BoxScreen f(c.width, c.height);
  f.engine.input().safeInsets = insets;
  SceneObject& o = f.scene().createObject("Button");
  o.transform().setPosition({3, 3, 7});
  auto& a = o.addComponent<UiAnchor>();
  a.anchor = c.anchor;
  a.offset = c.offset;
  f.step();
  EXPECT_NEAR(o.transform().position().x, c.world.x, 1e-3f) << c.what;
  EXPECT_NEAR(o.transform().position().y, c.world.y, 1e-3f) << c.what;
  EXPECT_FLOAT_EQ(o.transform().position().z, 7) << c.what;
}

TEST(UiAnchor, KeepsItsObjectAtItsPointOfTheScreenOnEveryShape) {
  const AnchorCase cases[] = {
      // The pause button of the game: 0.99 in from the right, 0.9 down from the top.
      {"top-right on 16:9", 1280, 720, {1, 1}, {-0.99f, -0.9f}, {7.8989f, 4.1f}},
      {"top-right on 4:3", 1024, 768, {1, 1}, {-0.99f, -0.9f}, {7.8989f, 5.7667f}},
      {"top-right on 21:9", 2560, 1080, {1, 1}, {-0.99f, -0.9f}, {10.8619f, 4.1f}},
      {"left middle on 21:9", 2560, 1080, {0, 0.5f}, {1.64f, 0.3f}, {-10.2119f, 0.3f}},
      {"bottom centre on 4:3", 1024, 768, {0.5f, 0}, {0, 5}, {0, -1.6667f}},
  };
  for (const AnchorCase& c : cases) expectPlaced(c, glm::vec4(0.0f));
}

// A notch's insets (72 px, a world unit at 1280 x 720, at the left; two at the right; half a one
// at the top): each edge's control moves in by its edge's inset, a centred one by half the
// difference of the two across it.
TEST(UiAnchor, KeepsClearOfTheSafeAreaInsets) {
  const AnchorCase cases[] = {
      {"top-left", 1280, 720, {0, 1}, {0, 0}, {-7.8889f, 4.5f}},
      {"top-right", 1280, 720, {1, 1}, {0, 0}, {6.8889f, 4.5f}},
      {"centre", 1280, 720, {0.5f, 0.5f}, {0, 0}, {-0.5f, -0.25f}},
      {"bottom-left with an offset", 1280, 720, {0, 0}, {1, 1}, {-6.8889f, -4}},
  };
  for (const AnchorCase& c : cases) expectPlaced(c, {72, 0, 144, 36});
}

TEST(UiAnchor, FollowsAResizedWindowAtOnceAndScalesWithItsWidth) {
  BoxScreen f(1280, 720);
  SceneObject& layer = f.scene().createObject("Balloons");
  layer.transform().setLocalScale({3.6f, 3.6f, 1});
  auto& a = layer.addComponent<UiAnchor>();
  a.anchor = {0.5f, 0};
  a.offset = {0, 5};
  a.widthScale = 1;
  SceneObject& cheer = f.scene().createObject("Cheer", &layer);
  cheer.transform().setLocalScale({1 / 3.6f, 1 / 3.6f, 1});
  // A widthScale of -1 divides by the factor that 1 multiplies by. At 2560 x 1080 the factor is
  // 1.3333: the layer's x scale becomes 4.8 and the child's 0.2083, whose product is 1, the same
  // as its y scale in the world.
  cheer.addComponent<UiAnchor>().widthScale = -1;
  f.step();
  EXPECT_NEAR(layer.transform().localScale().x, 3.6f, 1e-4f);
  EXPECT_NEAR(layer.transform().position().y, 0, 1e-4f);

  f.resize(2560, 1080);  // 23.70 units wide
  EXPECT_NEAR(layer.transform().localScale().x, 3.6f * 23.7037f / 17.7777f, 1e-3f);
  EXPECT_NEAR(layer.transform().localScale().y, 3.6f, 1e-5f);
  // The child that narrows against it keeps its own shape in the world.
  EXPECT_NEAR(cheer.transform().lossyScale().x, cheer.transform().lossyScale().y, 1e-4f);

  f.resize(1024, 768);
  EXPECT_NEAR(layer.transform().position().y, -1.6667f, 1e-3f);
  EXPECT_NEAR(layer.transform().localScale().x, 3.6f, 1e-4f);  // the box's width again
}

TEST(UiAnchor, WithoutACameraLeavesItsObjectWhereItIs) {
  UiFixture f;
  // BoxScreen is not used here, so no main camera takes over once this one is gone.
  f.scene().destroy(*f.camera->object().parent());  // the fixture's UI root and camera
  f.step();
  SceneObject& o = f.scene().createObject("Button");
  o.transform().setPosition({1, 2, 3});
  o.addComponent<UiAnchor>().anchor = {1, 1};
  f.step();
  EXPECT_EQ(o.transform().position(), glm::vec3(1, 2, 3));
}

struct FitCase {
  const char* what;
  int width, height;
  int columns;
  glm::vec2 viewSize;
};

// The level selection: cards of 3.5 x 2.9 with gaps of 0.2, 1.48 kept free at the sides, the
// title's 1.75 above and 0.65 below.
TEST(UiGridFit, TakesAsManyColumnsAsTheScreenIsWideForAndFillsTheHeight) {
  // A view is columns * (3.5 + 0.2) wide, so four columns give 14.8. Its height is what the top
  // and bottom margins leave: 10 - 1.75 - 0.65 = 7.6, or 13.3333 - 2.4 = 10.9333 on 4:3.
  const FitCase cases[] = {
      {"16:9 as the design", 1280, 720, 4, {14.8f, 7.6f}},
      {"4:3: four columns, taller", 1024, 768, 4, {14.8f, 10.9333f}},
      {"20:9: five columns", 2400, 1080, 5, {18.5f, 7.6f}},
      {"4:1: no more than the most", 4000, 1000, 6, {22.2f, 7.6f}},
  };
  for (const FitCase& c : cases) {
    BoxScreen f(c.width, c.height);
    SceneObject& cards = f.scene().createObject("Cards");
    auto& view = cards.addComponent<UiScrollView>();
    view.direction = UiScrollDirection::Vertical;
    auto& fit = cards.addComponent<UiGridFit>();
    fit.side = 1.48f;
    fit.top = 1.75f;
    fit.bottom = 0.65f;
    fit.minColumns = 3;
    fit.maxColumns = 6;
    SceneObject& gridObject = f.scene().createObject("Grid", &cards);
    auto& grid = gridObject.addComponent<UiGrid>();
    grid.cellSize = {3.5f, 2.9f};
    grid.spacing = {0.2f, 0.25f};
    // Eleven cards overfill one row even at the limit of six columns, so the card count is not
    // what holds the columns down.
    for (int i = 0; i < 11; ++i) f.scene().createObject(std::to_string(i + 1), &gridObject);
    f.step();
    EXPECT_EQ(grid.columns, c.columns) << c.what;
    EXPECT_NEAR(view.viewSize.x, c.viewSize.x, 1e-3f) << c.what;
    EXPECT_NEAR(view.viewSize.y, c.viewSize.y, 1e-3f) << c.what;
    // The unequal margins move the centre down by half their difference: (0.65 - 1.75) / 2 =
    // -0.55.
    EXPECT_NEAR(cards.transform().position().y, -0.55f, 1e-4f) << c.what;
    // The block of cards is centred on the window.
    const float used = c.columns * 3.7f - 0.2f;
    EXPECT_NEAR(gridObject.transform().localPosition().x, -0.5f * used, 1e-4f) << c.what;
  }
}

}  // namespace
}  // namespace pp
