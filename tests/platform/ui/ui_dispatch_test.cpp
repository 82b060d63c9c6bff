// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/render/sorting_layers.h"
#include "platform/ui/ui_fixture.h"

namespace pp {
namespace {

using testing::UiFixture;
using testing::UiRecorder;
using Journal = std::vector<std::string>;

// Drives the UI event dispatch with a simulated finger and compares what the buttons heard, in
// exact order. Touch helpers such as down and up put one touch in the input and run a frame;
// recorders on the buttons then write "object:event" into the fixture's journal. Calling take()
// empties that journal, so an expectation covers just the events since the last take. The
// parameterised suites run one scene through a table of cases, comparing sorting orders and ways
// to make a button untouchable.
TEST(UiDispatch, TapTellsTheButtonHoverPressReleaseClickInThatOrder) {
  UiFixture f;
  f.button("A", {0, 0});
  f.down(f.px({0.1f, 0.1f}));
  EXPECT_EQ(f.take(), (Journal{"A:hover", "A:press"}));
  f.hold();
  EXPECT_EQ(f.take(), Journal{});
  f.up();
  EXPECT_EQ(f.take(), (Journal{"A:release", "A:click", "A:unhover"}));
  f.step(2);
  EXPECT_EQ(f.take(), Journal{});
}

TEST(UiDispatch, NothingUnderTheFingerHearsNothingAndATapBesideAButtonMissesIt) {
  UiFixture f;
  f.button("A", {0, 0});
  f.tap({0.6f, 0});  // just beside the unit square
  EXPECT_EQ(f.take(), Journal{});
  // A is a unit square around the origin, so (0.4, 0.4) lies inside its half width of 0.5. Finding
  // it there shows that the tap at 0.6 missed by position and not because A was absent.
  EXPECT_EQ(f.engine.system<UiSystem>().frontmostAt(f.px({0.4f, 0.4f})).object->name(), "A");
}

struct OverlapCase {
  const char* name;
  const char* layerA;  // sorting layer of A ("Front" is drawn over "Default")
  int orderA;
  const char* layerB;
  int orderB;
  const char* winner;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures. It must
// stay in the namespace of OverlapCase to be found.
void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << c.name;
}

class UiOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(UiOverlap, OnlyTheFrontmostOfTwoOverlappingButtonsHearsTheFinger) {
  const OverlapCase& c = GetParam();
  UiFixture f;
  // One case names this layer for A, so it is registered before the sprites are given their layer
  // names.
  f.engine.system<RenderSystem>().sortingLayers().add("Front", 7);
  SceneObject& a = f.button("A", {0, 0}, {2, 2});
  // A spans x from -1 to 1 and B from -0.5 to 1.5, so the tap at 0.2 is inside both. B is created
  // after A, which is what the tie case relies on.
  SceneObject& b = f.button("B", {0.5f, 0}, {2, 2});
  a.getComponent<UiSprite>()->sortingLayerName = c.layerA;
  a.getComponent<UiSprite>()->sortingOrder = c.orderA;
  b.getComponent<UiSprite>()->sortingLayerName = c.layerB;
  b.getComponent<UiSprite>()->sortingOrder = c.orderB;
  f.tap({0.2f, 0});
  std::string w = c.winner;
  // Comparing the whole journal also proves that the covered button heard nothing.
  EXPECT_EQ(f.take(),
            (Journal{w + ":hover", w + ":press", w + ":release", w + ":click", w + ":unhover"}));
}

// The trailing lambda turns each case name into part of the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiOverlap,
    ::testing::Values(OverlapCase{"HigherOrderWins", "Default", 5, "Default", 3, "A"},
                      OverlapCase{"HigherOrderWinsEitherWay", "Default", 3, "Default", 5, "B"},
                      OverlapCase{"NegativeOrdersToo", "Default", -1, "Default", -4, "A"},
                      OverlapCase{"LayerDrawnInFrontBeatsAnyOrder", "Front", 0, "Default", 50, "A"},
                      OverlapCase{"TieGoesToTheLaterInSceneOrder", "Default", 2, "Default", 2,
                                  "B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiDispatch, AChildButtonTiedWithItsParentIsInFront) {
  UiFixture f;
  SceneObject& panel = f.button("Panel", {0, 0}, {3, 3});
  SceneObject& inner = f.button("Inner", {0, 0}, {1, 1}, 0, &panel);
  // The child inherits the panel's scale of 3, so 0.3 makes it 0.9 units wide in the world. The
  // tap at the centre lies in both, and both have order 0.
  inner.transform().setLocalScale({0.3f, 0.3f, 1});
  f.tap({0, 0});
  EXPECT_EQ(f.take().at(1), "Inner:press");
}

TEST(UiDispatch, TheUiCameraOfHigherDepthIsInFrontWhateverTheOrders) {
  // Two menus at the same spot of the screen, each seen by its own camera.
  for (float depthOfSecond : {5.0f, -5.0f}) {
    // A fresh fixture for each depth keeps the first pass's menus and journal out of the second.
    UiFixture f;
    f.button("Near", {0, 0}, {2, 2}, 100);
    SceneObject& other = f.scene().createObject("Other");
    other.transform().setPosition({50, 0, 0});
    f.uiCamera(other, "Second Camera", {50, 0, -10}, depthOfSecond);
    // Far stands at world x 50, straight before the second camera, so it shows at the same pixels
    // as Near. Its order of -100 against 100 would lose if orders counted across cameras. The main
    // camera has depth 0, so 5 puts the second in front and -5 puts it behind.
    f.button("Far", {0, 0}, {2, 2}, -100, &other);
    f.tap({0, 0});
    std::string w = depthOfSecond > 0 ? "Far" : "Near";
    EXPECT_EQ(f.take(),
              (Journal{w + ":hover", w + ":press", w + ":release", w + ":click", w + ":unhover"}))
        << "second camera depth " << depthOfSecond;
  }
}

// What becomes of the front button of two; the one below should hear the finger or not.
struct PassOverCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*change)(SceneObject& front);
  bool backHears;
};
void PrintTo(const PassOverCase& c, std::ostream* os) {
  *os << c.name;
}

class UiPassOver : public ::testing::TestWithParam<PassOverCase> {};

TEST_P(UiPassOver, AHitAreaThatCannotBeTouchedLetsTheOneBelowHaveItOrBlocks) {
  const PassOverCase& c = GetParam();
  UiFixture f;
  f.button("Back", {0, 0}, {2, 2}, 0);
  SceneObject& front = f.button("Front", {0, 0}, {2, 2}, 10);
  // Each case gets the button component, though just the last one changes it, so the cases differ
  // only in their change.
  front.addComponent<UiButton>();
  c.change(front);
  f.tap({0, 0});
  if (c.backHears) {
    EXPECT_EQ(f.take(),
              (Journal{"Back:hover", "Back:press", "Back:release", "Back:click", "Back:unhover"}));
  } else {
    // An empty journal means that the covering button swallowed the touch and its own recorder
    // stayed silent too.
    EXPECT_EQ(f.take(), Journal{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiPassOver,
    ::testing::Values(
        PassOverCase{"DisabledHitArea",
                     [](SceneObject& o) { o.getComponent<Collider2D>()->setEnabled(false); }, true},
        PassOverCase{"InactiveObject", [](SceneObject& o) { o.setActive(false); }, true},
        PassOverCase{"InactiveParent",
                     [](SceneObject& o) {
                       // The holder is slipped in between the front button and its old parent. The
                       // button's own active flag is left alone, so it is the parent's state that
                       // has to count.
                       SceneObject& holder = o.scene().createObject("Holder", o.parent());
                       o.setParent(&holder);
                       holder.setActive(false);
                     },
                     true},
        PassOverCase{"HitAreaOffTheUiLayer",
                     [](SceneObject& o) { o.getComponent<Collider2D>()->layer = 0; }, true},
        PassOverCase{"ButtonNotInteractableStillCovers",
                     [](SceneObject& o) { o.getComponent<UiButton>()->interactable = false; },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiDispatch, ReleaseOffTheButtonReleasesItWithoutAClickAndHoverFollowsTheFinger) {
  UiFixture f;
  f.button("A", {-2, 0});
  f.button("B", {2, 0});
  f.down(f.px({-2, 0}));
  // The finger stops at a point that neither button covers: A ends at x -1.5 and B starts at 1.5.
  f.moveTo(f.px({0, 0}));
  f.moveTo(f.px({2, 0}));
  // B is hovered but gets no press, since the touch began on A.
  EXPECT_EQ(f.take(), (Journal{"A:hover", "A:press", "A:unhover", "B:hover"}));
  f.up();
  // The release goes to the button that was pressed, wherever the finger is by then. The unhover
  // goes to the one under the finger.
  EXPECT_EQ(f.take(), (Journal{"A:release", "B:unhover"}));
}

TEST(UiDispatch, AFingerThatWandersOffAndBackStillClicks) {
  UiFixture f;
  f.button("A", {0, 0});
  f.down(f.px({0, 0}));
  f.moveTo(f.px({3, 0}));
  f.moveTo(f.px({0.2f, 0}));
  f.up();
  // Coming back brings a second hover but no second press. The click depends on where the finger
  // is lifted, not on the path it took.
  EXPECT_EQ(f.take(), (Journal{"A:hover", "A:press", "A:unhover", "A:hover", "A:release", "A:click",
                               "A:unhover"}));
}

TEST(UiDispatch, ACancelledOrLostTouchReleasesWithoutAClick) {
  UiFixture f;
  f.button("A", {0, 0});
  f.down(f.px({0, 0}));
  // The touch is cancelled while still over A, so the missing click comes from the phase and not
  // from the position.
  f.touchAt(TouchPhase::Cancelled, f.px({0, 0}));
  EXPECT_EQ(f.take(), (Journal{"A:hover", "A:press", "A:release", "A:unhover"}));
  // The backend lost the finger without an end.
  f.down(f.px({0, 0}));
  // Emptying the list by hand leaves no Ended or Cancelled phase to react to. The next frame must
  // release A merely because the touch is gone.
  f.engine.input().touches.clear();
  f.step();
  EXPECT_EQ(f.take(), (Journal{"A:hover", "A:press", "A:release", "A:unhover"}));
}

TEST(UiDispatch, EveryReceiverOnTheObjectHearsInComponentOrderDisabledOnesToo) {
  UiFixture f;
  SceneObject& a = f.button("A", {0, 0});
  auto& second = a.addComponent<UiRecorder>();
  // A recorder without a journal writes nothing, so one added by hand must be given the fixture's.
  second.journal = &f.journal;
  second.tag = "second";
  second.setEnabled(false);
  f.tap({0, 0});
  // Each event reaches both receivers before the next event starts.
  EXPECT_EQ(f.take(), (Journal{"A:hover", "A/second:hover", "A:press", "A/second:press",
                               "A:release", "A/second:release", "A:click", "A/second:click",
                               "A:unhover", "A/second:unhover"}));
}

TEST(UiDispatch, AButtonTintsWhilePressedAndGreysOutWhenNotInteractable) {
  UiFixture f;
  SceneObject& a = f.button("A", {0, 0});
  auto& b = a.addComponent<UiButton>();
  auto* sprite = a.getComponent<UiSprite>();
  // One frame has to run before the button has put its normal colour on the sprite.
  f.step();
  EXPECT_EQ(sprite->color, b.normalColor);
  f.down(f.px({0, 0}));
  EXPECT_TRUE(b.pressed());
  EXPECT_EQ(sprite->color, b.pressedColor);
  f.up();
  EXPECT_EQ(sprite->color, b.normalColor);
  // Hidden while held, it hears no release, yet comes back unpressed.
  f.down(f.px({0, 0}));
  a.setActive(false);
  f.up();
  a.setActive(true);
  f.step();
  EXPECT_FALSE(b.pressed());
  EXPECT_EQ(sprite->color, b.normalColor);
  // The change of flag shows in the colour after a frame, and the tap below must neither press the
  // button nor lift the grey.
  b.interactable = false;
  f.step();
  EXPECT_EQ(sprite->color, b.disabledColor);
  f.tap({0, 0});
  EXPECT_FALSE(b.pressed());
  EXPECT_EQ(sprite->color, b.disabledColor);
}

// Destroys its own object when pressed, as a handler that closes a menu would.
class SelfDestroyer : public Component, public UiEventReceiver {
  PP_COMPONENT(SelfDestroyer)
  void onUiPress(bool pressed) override {
    // Only the press destroys the object, so the hover before it still reaches the receivers.
    if (pressed) scene().destroy(object());
  }
};

TEST(UiDispatch, AButtonDestroyedByItsOwnPressHearsNothingMore) {
  UiFixture f;
  SceneObject& a = f.button("A", {0, 0});
  a.addComponent<SelfDestroyer>();
  // Component order matters here: the button's own recorder comes before the destroyer and hears
  // the press, while this one comes after it and must not.
  auto& after = a.addComponent<UiRecorder>();
  after.journal = &f.journal;
  after.tag = "after";
  f.down(f.px({0, 0}));
  f.up();
  EXPECT_EQ(f.take(), (Journal{"A:hover", "A/after:hover", "A:press"}));
  // The system must not keep pointing at the destroyed object.
  EXPECT_EQ(f.engine.system<UiSystem>().pressedObject(), nullptr);
}

TEST(UiDispatch, HitAreasOfAMenuSwitchOffAndOnExceptInactiveOnes) {
  UiFixture f;
  SceneObject& menu = f.scene().createObject("Menu", f.root);
  f.button("Play", {-2, 0}, {1, 1}, 0, &menu);
  SceneObject& later = f.button("Later", {2, 0}, {1, 1}, 0, &menu);
  // It has to be inactive before the switch-off, because that call passes over inactive objects.
  later.setActive(false);
  setUiHitAreasEnabled(menu, false);
  later.setActive(true);
  f.tap({-2, 0});
  f.tap({2, 0});
  // Activated after the switch-off, it was left enabled and takes touches.
  EXPECT_EQ(f.take(), (Journal{"Later:hover", "Later:press", "Later:release", "Later:click",
                               "Later:unhover"}));
  setUiHitAreasEnabled(menu, true);
  f.tap({-2, 0});
  EXPECT_EQ(f.take().at(1), "Play:press");
}

}  // namespace
}  // namespace pp
