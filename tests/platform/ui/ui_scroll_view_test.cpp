// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_scroll_view.h"

namespace pp {
namespace {

using Journal = std::vector<std::string>;

// A window of 4 x 2.5 world units (96 x 60 pixels) at the screen's centre onto a grid of eleven
// one-unit buttons named 1 to 11, a quarter unit apart, its top edge at the window's top.
struct ScrollScene : testing::UiFixture {
  // These members are initialised in the order they stand in, so each object must come before the
  // component or child built on it.
  SceneObject& view = scene().createObject("Levels", root);
  UiScrollView& scroll = view.addComponent<UiScrollView>();
  SceneObject& content = scene().createObject("Content", &view);
  UiGrid& grid = content.addComponent<UiGrid>();

  explicit ScrollScene(int columns, UiScrollDirection dir = UiScrollDirection::Vertical) {
    scroll.viewSize = {4.0f, 2.5f};
    scroll.direction = dir;
    grid.cellSize = {1, 1};
    grid.spacing = {0.25f, 0.25f};
    grid.columns = columns;
    // Each column takes 1.25 units except for the last gap: 3 columns are 3.5 wide and 11 are
    // 13.5. A vertical view centres this width, while a horizontal one starts at the window's left
    // edge, x = -2.
    float width = columns * 1.25f - 0.25f;
    content.transform().setLocalPosition(
        {dir == UiScrollDirection::Vertical ? -0.5f * width : -2.0f, 1.25f, 0});
    // The buttons are all made at the origin. The step below lets the grid place them, and must
    // come before any test asks for a position or a limit.
    for (int i = 1; i <= 11; ++i) button(std::to_string(i), {0, 0}, {1, 1}, 0, &content);
    step();
  }
  float pos() const { return scroll.position(); }
  /// Finger moves by dy pixels (up positive) in n equal frames.
  void drag(glm::vec2 by, int frames) {
    // Each moveTo overwrites finger, so the start is copied first. A drag of 24 pixels in 3 frames
    // visits 8, 16 and 24 from there.
    glm::vec2 from = finger;
    for (int i = 1; i <= frames; ++i) moveTo(from + by * (static_cast<float>(i) / frames));
  }
};

TEST(UiScrollView, RestsWithTheContentsTopEdgeAtTheWindowsTop) {
  ScrollScene s(3);
  UiScrollLimits lim = s.scroll.limits();
  EXPECT_NEAR(lim.low, 1.25f, 1e-5f);
  // The content is 4 * 1.25 - 0.25 = 4.75 tall, which leaves 2.25 beyond the window, and 1.25 +
  // 2.25 = 3.5.
  EXPECT_NEAR(lim.high, 3.5f, 1e-5f) << "four rows of 1.25 less a gap, less the window";
  EXPECT_NEAR(s.pos(), lim.low, 1e-5f);
}

TEST(UiScrollView, AShortTapInsideTheScrollViewClicksItsButton) {
  ScrollScene s(3);
  s.down(s.px({-1.25f, -0.5f}));  // button 4
  s.drag({3, 4}, 2);              // 5 pixels: a wobbly finger, not a drag
  s.up();
  EXPECT_EQ(s.take(), (Journal{"4:hover", "4:press", "4:release", "4:click", "4:unhover"}));
  // The wobble must not shift the content either.
  EXPECT_NEAR(s.pos(), 1.25f, 1e-5f);
}

TEST(UiScrollView, ADragPastTheThresholdScrollsAndNeverClicks) {
  ScrollScene s(3);
  s.down(s.px({-1.25f, -0.5f}));
  s.drag({0, 8}, 2);
  EXPECT_EQ(s.take(), (Journal{"4:hover", "4:press"})) << "8 pixels is still a tap";
  // Brings the total to 12 pixels, past the threshold, which takes the press away from the button.
  s.drag({0, 4}, 1);
  EXPECT_EQ(s.take(), (Journal{"4:unhover", "4:release"})) << "the drag took the press over";
  EXPECT_TRUE(s.scroll.dragging());
  s.drag({0, 24}, 3);
  // The content followed the whole 36 pixels, the first 12 included.
  EXPECT_NEAR(s.pos(), 1.25f + 36.0f / 24.0f, 1e-4f);
  // The finger rests for a frame before it lifts. The 120 frames further down let any remaining
  // motion settle before positions are read.
  s.hold();
  s.up();
  EXPECT_EQ(s.take(), Journal{}) << "no click, no hover after a scroll";
  EXPECT_FALSE(s.scroll.dragging());
  s.step(120);
  // Whichever button now shows in the window's middle row takes a tap as before.
  SceneObject* shown = nullptr;
  for (int i = 1; i <= 11 && !shown; ++i) {
    SceneObject* b = s.scene().find(std::to_string(i));
    // A unit button reaches 0.5 from its centre, so a centre within 0.75 keeps it wholly inside
    // the window's half height of 1.25.
    if (std::abs(b->transform().position().y) <= 0.75f) shown = b;
  }
  ASSERT_NE(shown, nullptr);
  const std::string n = shown->name();
  s.tap(glm::vec2(shown->transform().position()));
  EXPECT_EQ(s.take(),
            (Journal{n + ":hover", n + ":press", n + ":release", n + ":click", n + ":unhover"}))
      << "taps work again after the drag";
}

TEST(UiScrollView, ContentGlidesOnAfterReleaseSlowingDownUntilItStops) {
  // One column makes the content 13.5 tall and leaves 11 units to scroll, so the glide can die out
  // before it meets an edge.
  ScrollScene s(1);
  s.down(s.px({0, 0.75f}));
  s.drag({0, 30}, 5);
  // Lifted straight from the moving drag, without a hold, so that the speed is kept.
  s.up();
  float released = s.pos();
  float v0 = s.scroll.velocity();
  EXPECT_GT(v0, 1.0f) << "a flick up leaves an upward speed";
  s.step(10);
  EXPECT_GT(s.pos(), released + 0.5f) << "it went on by itself";
  EXPECT_LT(s.scroll.velocity(), v0);
  EXPECT_GT(s.scroll.velocity(), 0.0f);
  s.step(600);
  // The speed has to reach exactly zero and not just fade towards it, or the position would still
  // creep in the frames checked below.
  EXPECT_EQ(s.scroll.velocity(), 0.0f);
  float rest = s.pos();
  EXPECT_LT(rest, s.scroll.limits().high) << "a gentle flick does not reach the end";
  s.step(10);
  EXPECT_EQ(s.pos(), rest);
}

TEST(UiScrollView, AGlideStopsAtTheEdgeItRunsInto) {
  ScrollScene s(3);
  s.down(s.px({-1.25f, -0.5f}));
  // 40 pixels are about 1.67 units, which brings the content to roughly 2.92. The limit is 3.5, so
  // the glide has to cover the rest by itself.
  s.drag({0, 40}, 4);
  s.up();
  s.step(120);
  EXPECT_FLOAT_EQ(s.pos(), s.scroll.limits().high);
  EXPECT_EQ(s.scroll.velocity(), 0.0f);
}

TEST(UiScrollView, ContentPulledPastItsEdgeFollowsHalfWayAndSpringsBack) {
  ScrollScene s(3);
  s.down(s.px({-1.25f, 0.75f}));
  s.drag({0, -60}, 5);  // down 2.5 units, past the top edge
  // Past the edge the content moves half as far as the finger: 60 pixels are 2.5 units, so it goes
  // 1.25 down and stands at 0.
  EXPECT_NEAR(s.pos(), 1.25f - 0.5f * 2.5f, 1e-4f);
  s.up();
  s.step(60);
  EXPECT_NEAR(s.pos(), 1.25f, 1e-3f);
  EXPECT_EQ(s.scroll.velocity(), 0.0f);

  // The same pull is repeated from the same rest position, so only the elastic flag differs.
  s.scroll.elastic = false;
  s.down(s.px({-1.25f, 0.75f}));
  s.drag({0, -60}, 5);
  EXPECT_NEAR(s.pos(), 1.25f, 1e-5f) << "a stiff view does not leave its edge";
  s.up();
}

TEST(UiScrollView, AHorizontalViewScrollsSidewaysOnly) {
  ScrollScene s(11, UiScrollDirection::Horizontal);
  UiScrollLimits lim = s.scroll.limits();
  EXPECT_NEAR(lim.high, -2.0f, 1e-5f) << "rests with the left edges together";
  // Sideways the resting position is the high limit, since the content moves left, towards smaller
  // x, to show its later columns.
  EXPECT_NEAR(lim.low, -2.0f - (13.5f - 4.0f), 1e-5f);
  float y = s.content.transform().position().y;
  s.down(s.px({-1.5f, 0.75f}));
  // The 20 pixels upwards are there to be ignored; the check on y below proves it.
  s.drag({-48, 20}, 4);
  EXPECT_NEAR(s.pos(), -4.0f, 1e-4f) << "48 pixels left are two units";
  EXPECT_FLOAT_EQ(s.content.transform().position().y, y);
  s.up();
  EXPECT_EQ(s.take(), (Journal{"1:hover", "1:press", "1:unhover", "1:release"}));
}

TEST(UiScrollView, ButtonsOutsideTheWindowAreClippedAndTakeNoTouches) {
  ScrollScene s(3);
  // Button 7 stands just below the window.
  glm::vec2 seven = glm::vec2(s.scene().find("7")->transform().position());
  EXPECT_NEAR(seven.y, -1.75f, 1e-5f);
  // The tap hits the middle of button 7, which spans y from -2.25 to -1.25, but the window ends at
  // -1.25. Only the window can be what refuses it.
  s.tap(seven);
  EXPECT_EQ(s.take(), Journal{});

  const DrawList& list = s.engine.system<RenderSystem>().buildDrawList(320, 240);
  ASSERT_EQ(list.passes.size(), 1u);
  int clipped = 0;
  for (const DrawItem& item : list.passes[0].items) {
    // Asserted first because reading an empty optional on the next check would be undefined.
    ASSERT_TRUE(item.clip.has_value());
    // 4 x 2.5 units around the centre, 24 pixels each; rows from the top.
    EXPECT_EQ(*item.clip, (PixelRect{112, 90, 96, 60}));
    ++clipped;
  }
  // All eleven stay in the draw list, those below the window included: they are cut by the clip
  // rectangle, not left out. The count also guards against a loop that checked nothing.
  EXPECT_EQ(clipped, 11);
}

}  // namespace
}  // namespace pp
