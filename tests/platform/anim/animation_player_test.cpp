// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_helpers.h"
#include "platform/data/scene_loader.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

namespace pp {
namespace {

using testing::AnimFixture;

// One state over one number, x of the local position, 0 to 1 over a second.
constexpr const char* kRamp = R"(
layers:
  - states:
      Ramp:
        length: 1
        wrap: %s
        tracks:
          - {property: position.x, keys: [[0, 0], [1, 1]]}
)";

// Fills the wrap mode into kRamp. The text serves as a printf format, so a percent sign added to
// it must be doubled, and snprintf would cut a text that outgrew the buffer, leaving broken
// controller data.
std::string ramp(const char* wrap) {
  char buf[512];
  std::snprintf(buf, sizeof buf, kRamp, wrap);
  return buf;
}

// Plays a state from a data file and compares every animated property frame by frame. Position and
// colour are compared exactly, which works because quarter-second steps and the values in the
// table have exact binary forms.
TEST(AnimationPlayer, KeyframesAreReachedAtTheirTimes) {
  AnimFixture f;
  const AnimationLoad& lamp = f.engine.system<AnimationLibrary>().load("anim/lamp.anim");
  ASSERT_TRUE(lamp.ok()) << (lamp.errors.empty() ? "" : lamp.errors.front());
  AnimationPlayer& p = f.player("Lamp", lamp.controller);
  SpriteRenderer& r = p.object().addComponent<SpriteRenderer>();
  SceneObject& bulb = f.scene().createObject("Bulb", &p.object());
  const auto& curves = lamp.controller->layers[0].states[0].curves;
  // The curve is found by its channel, so the order of tracks in the file does not matter. Its
  // sprites serve as the expected pointers below.
  auto spriteCurve = std::find_if(curves.begin(), curves.end(), [](const AnimationCurve& c) {
    return c.channel == AnimationChannel::Sprite;
  });
  ASSERT_NE(spriteCurve, curves.end());
  const auto& sprites = spriteCurve->sprites;
  ASSERT_EQ(sprites.size(), 2u);
  ASSERT_TRUE(sprites[0] && sprites[1]);
  // If both keys held the same sprite, the sprite column of the table could not show a change.
  ASSERT_NE(sprites[0], sprites[1]);

  p.play("Hop");
  struct Expect {
    glm::vec2 position;
    Color color;
    bool bulbOn;
    int sprite;
  };
  // One row per frame of a quarter second; the first frame shows the start pose.
  const Expect rows[] = {
      {{0, 0}, {1, 1, 1, 1}, false, 0},            // 0
      {{1, 2}, {1, 0.5f, 0.5f, 0.75f}, false, 0},  // 0.25: halfway to the next key
      {{2, 4}, {1, 0, 0, 0.5f}, false, 1},         // 0.5: on a key, its value exactly
      {{2.5f, 4}, {1, 0, 0, 0.5f}, true, 1},       // 0.75: the bulb's step
      {{3, 4}, {1, 0, 0, 0.5f}, true, 1},          // 1: the end
      {{3, 4}, {1, 0, 0, 0.5f}, true, 1},          // held after the end
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    f.frames();
    const Expect& e = rows[i];
    EXPECT_EQ(glm::vec2(p.transform().localPosition()), e.position);
    EXPECT_EQ(r.color, e.color);
    EXPECT_EQ(bulb.activeSelf(), e.bulbOn);
    EXPECT_EQ(r.sprite, sprites[static_cast<std::size_t>(e.sprite)]);
  }
  // A state that has run out no longer counts as playing, yet it stays the layer's current state
  // and its last pose holds.
  EXPECT_FALSE(p.isPlaying("Hop"));
  EXPECT_EQ(p.currentState(0), "Hop");
}

// At exactly one length the modes part: once stays at 1, loop is already back at 0, and pingPong
// is at 1 and turns. At 1.25 s they give 1, 0.25 and 0.75.
TEST(AnimationPlayer, WrapModesLoopBounceOrHoldTheEnd) {
  struct Case {
    const char* wrap;
    float expected[9];  // x at 0, 0.25, ... 2 seconds
  };
  const Case cases[] = {
      {"once", {0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1}},
      {"loop", {0, 0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0}},
      {"pingPong", {0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrap);
    // A new engine for each mode starts the clock afresh, so the first frame shows time 0 again.
    AnimFixture f;
    AnimationPlayer& p = f.player("Box", f.parse(ramp(c.wrap)));
    p.play("Ramp");
    for (float want : c.expected) {
      f.frames();
      EXPECT_FLOAT_EQ(p.transform().localPosition().x, want) << "at " << p.stateTime();
    }
    // Two seconds are two full lengths, so a state that ends has ended by now, while the repeating
    // ones still play.
    EXPECT_EQ(p.isPlaying("Ramp"), std::string(c.wrap) != "once");
  }
}

// Each layer keeps a current state of its own, so starting a state on one layer leaves the other's
// alone. That is why Wobble stays on layer 1 when Rest starts on layer 0.
TEST(AnimationPlayer, LayerMinusOneTakesTheFirstLayerThatHasTheState) {
  AnimFixture f;
  const AnimationLoad& lamp = f.engine.system<AnimationLibrary>().load("anim/lamp.anim");
  ASSERT_TRUE(lamp.ok());
  AnimationPlayer& p = f.player("Lamp", lamp.controller);
  // The capture must be in place before the plays below, or the warning would not be counted.
  LogCapture log(f.engine.log());

  p.play("Wobble");  // only the second layer has it
  EXPECT_EQ(p.currentState(0), "");
  EXPECT_EQ(p.currentState(1), "Wobble");
  p.play("Rest");  // both layers have it: the first wins
  EXPECT_EQ(p.currentState(0), "Rest");
  EXPECT_EQ(p.currentState(1), "Wobble");
  p.play("Rest", 1);  // asked for by number
  EXPECT_EQ(p.currentState(1), "Rest");
  p.play("Wobble", 0);  // not on that layer: a warning, nothing changes
  EXPECT_EQ(p.currentState(0), "Rest");
  EXPECT_EQ(log.count(LogLevel::Warning, "no state 'Wobble' on layer 0"), 1);
  EXPECT_TRUE(p.hasState("Wobble"));
  EXPECT_FALSE(p.hasState("Sleep"));
}

TEST(AnimationPlayer, LayersWriteInOrderSoTheLaterOneWins) {
  AnimFixture f;
  AnimationPlayer& p = f.player("Box", f.parse(R"(
layers:
  - states:
      Left: {tracks: [{property: position, keys: [[0, [-1, 5]]]}]}
  - states:
      Right: {tracks: [{property: position.x, keys: [[0, 1]]}]}
)"));
  // Each name is found on a different layer, so both states run in the same frame: x is written as
  // -1 and then as 1. A single key at time 0 holds its value throughout.
  p.play("Left");
  p.play("Right");
  f.frames();
  // The second layer overrides x only; y is still the first layer's.
  EXPECT_EQ(p.transform().localPosition(), glm::vec3(1, 5, 0));
}

// Plays a state from its per-frame hook when asked to, as game code does.
struct Replayer : Component {
  PP_COMPONENT(Replayer)
  AnimationPlayer* player = nullptr;
  // A request for one play: update clears it, so the state restarts in one frame and can move on
  // in the next.
  bool due = false;
  void update() override {
    if (due && player) player->play("Ramp", -1, 0.0f);
    due = false;
  }
};

// A drawable that is not a sprite renderer but has a material colour, like a label.
struct Swatch : Drawable {
  PP_COMPONENT(Swatch)
  Color tint{0, 0, 0, 1};
  // The animation writes its colour through this pointer, so it must point at the member and not
  // at a copy.
  Color* materialColor() override { return &tint; }
  void collect(DrawContext&) const override {}
};

// The state starts at 0.25 of its one second, so alpha is 0.75 and green is 1 at once, without a
// frame. Red and blue have no track and keep the 0 they had.
TEST(AnimationPlayer, ColourTracksTintAnyDrawableWithAMaterialColour) {
  AnimFixture f;
  AnimationPlayer& p = f.player("Label", f.parse(R"(
layers:
  - states:
      Fade: {tracks: [{property: alpha, keys: [[0, 1], [1, 0]]}, {property: color.g, keys: [[0, 1]]}]}
)"));
  Swatch& s = p.object().addComponent<Swatch>();
  p.play("Fade", -1, 0.25f);
  EXPECT_EQ(s.tint, (Color{0, 1, 0, 0.75f}));
}

TEST(AnimationPlayer, PlayingAStateThatPlaysRestartsIt) {
  AnimFixture f;
  AnimationPlayer& p = f.player("Box", f.parse(ramp("loop")));
  p.play("Ramp");
  // The engine's first frame shows the start pose, so three frames reach 0.5 s, not 0.75.
  f.frames(3);
  EXPECT_FLOAT_EQ(p.transform().localPosition().x, 0.5f);

  // Asked between frames (after this frame's step): the start pose at once, on from the next.
  p.play("Ramp", -1, 0.0f);
  EXPECT_EQ(p.stateTime(), 0.0);
  EXPECT_EQ(p.transform().localPosition().x, 0.0f);
  f.frames();
  EXPECT_FLOAT_EQ(p.transform().localPosition().x, 0.25f);

  // Asked by a per-frame hook: that frame shows the start pose, the next moves on.
  auto& r = p.object().addComponent<Replayer>();
  r.player = &p;
  f.frames();
  // By now x has moved on to 0.5, so the 0 checked after the next frame can only come from the
  // restart.
  r.due = true;
  f.frames();
  EXPECT_EQ(p.transform().localPosition().x, 0.0f);
  f.frames();
  EXPECT_FLOAT_EQ(p.transform().localPosition().x, 0.25f);
}

TEST(AnimationPlayer, NormalisedStartTimeStartsPartWayThrough) {
  AnimFixture f;
  AnimationPlayer& p = f.player("Box", f.parse(ramp("once")));
  p.play("Ramp", -1, 0.5f);
  EXPECT_FLOAT_EQ(p.transform().localPosition().x, 0.5f);
  // The first of these frames is the engine's first and does not advance the state; the second
  // adds 0.25 s to the 0.5 s it started from.
  f.frames(2);
  EXPECT_FLOAT_EQ(p.transform().localPosition().x, 0.75f);
  EXPECT_FLOAT_EQ(p.normalizedTime(), 0.75f);
  // For a state that plays once, a start at 1 leaves nothing to play: it writes the end pose and
  // is over before any frame.
  p.play("Ramp", -1, 1.0f);  // at the very end: done at once
  EXPECT_FALSE(p.isPlaying("Ramp"));
  EXPECT_EQ(p.transform().localPosition().x, 1.0f);
}

// The warning comes once however often the call is repeated, so game code that asks every frame
// does not flood the log. The message names both the state and the object.
TEST(AnimationPlayer, AMissingStateIsWarnedAboutOnceAndChangesNothing) {
  AnimFixture f;
  LogCapture log(f.engine.log());
  AnimationPlayer& p = f.player("Box", f.parse(ramp("loop")));
  p.play("Ramp");
  f.frames(2);
  p.play("Jump");
  p.play("Jump");
  f.frames();
  EXPECT_EQ(log.count(LogLevel::Warning, "no state 'Jump'"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "'Box'"), 1);
  EXPECT_EQ(p.currentState(0), "Ramp");
  // Two frames before the failed calls and one after give 0.5 s, so the running state was neither
  // stopped nor restarted.
  EXPECT_FLOAT_EQ(p.transform().localPosition().x, 0.5f);

  // A player without a controller takes a play call without failing and gives a warning of its
  // own, again just once.
  AnimationPlayer& bare = f.player("Bare", nullptr);
  bare.play("Ramp");
  bare.play("Ramp");
  EXPECT_EQ(log.count(LogLevel::Warning, "has no animation controller"), 1);
}

// Sets x every frame, as game code might: the animation's value must still be what shows.
struct Pusher : Component {
  PP_COMPONENT(Pusher)
  void update() override { transform().setLocalPosition({100, 0, 0}); }
};

// The hook sets x to 100 in each frame, and the animation must write after it. Were the order the
// other way round, x would read 100 here instead of 0.25.
TEST(AnimationPlayer, AnimatedValuesWinOverThePerFrameHooksOfTheSameFrame) {
  AnimFixture f;
  AnimationPlayer& p = f.player("Box", f.parse(ramp("loop")));
  p.object().addComponent<Pusher>();
  p.play("Ramp");
  f.frames(2);
  EXPECT_FLOAT_EQ(p.transform().localPosition().x, 0.25f);
}

TEST(AnimationPlayer, FollowsTheScaledGameClockAndItsSpeed) {
  AnimFixture f;
  AnimationPlayer& p = f.player("Box", f.parse(ramp("loop")));
  p.play("Ramp");
  f.frames();
  // At time scale 0 the frames still run but add no time, so the state stays at its start.
  f.engine.clock().setTimeScale(0);
  f.frames(4);
  EXPECT_EQ(p.transform().localPosition().x, 0.0f);
  // The clock's scale and the player's speed multiply: 0.25 s times 0.5 times 2 advances the state
  // by 0.25 s.
  f.engine.clock().setTimeScale(0.5);
  p.speed = 2;
  f.frames();
  EXPECT_FLOAT_EQ(p.transform().localPosition().x, 0.25f);
}

TEST(AnimationPlayer, InactivePlayersHoldTheirPlace) {
  AnimFixture f;
  AnimationPlayer& p = f.player("Box", f.parse(ramp("loop")));
  p.play("Ramp");
  f.frames(2);
  // The state stands at 0.25 s here and must go on from there. Had it run on while inactive, the
  // last frame would bring it to 1 s, which the loop turns into x = 0 instead of 0.5.
  p.object().setActive(false);
  f.frames(2);
  p.object().setActive(true);
  f.frames();
  EXPECT_FLOAT_EQ(p.transform().localPosition().x, 0.5f);
}

TEST(AnimationPlayer, ProgressGatesFillAndEmptyFromTheSceneData) {
  AnimFixture f;
  // The fixture registers the animation components only; the scene text also names a
  // SpriteRenderer, so its class must be known before loading.
  registerRenderComponents(f.engine.components());
  LoadedFile file = SceneLoader(f.engine).loadText(R"(
version: 1
objects:
  - name: Progress
    components:
      - class: AnimationPlayer
        controller: anim/progress.anim
        defaultState: ParentsProgressEmpty
    children:
      - name: Fill
        scale: [0.4, 1]
        components:
          - class: SpriteRenderer
  - name: TimerProgress
    components:
      - class: AnimationPlayer
        controller: anim/progress.anim
    children:
      - name: Fill
)",
                                                   "menu.yaml");
  ASSERT_TRUE(file.ok()) << file.errors.front();
  // The loaded objects are not in the scene until it adopts them, so the lookups below must come
  // after this.
  f.scene().adoptAll(std::move(file.roots));
  auto* gate = f.scene().find("Progress")->getComponent<AnimationPlayer>();
  auto* timer = f.scene().find("TimerProgress")->getComponent<AnimationPlayer>();
  ASSERT_TRUE(gate && timer);
  EXPECT_EQ(gate->controller, timer->controller);  // read once, shared
  EXPECT_EQ(f.engine.system<AnimationLibrary>().filesRead(), 1);

  SceneObject* fill = f.scene().findPath("Progress/Fill");
  f.frames();
  EXPECT_EQ(gate->currentState(0), "ParentsProgressEmpty");  // the default state
  // The scene text gives Fill a width of 0.4, so 0 shows that the default state ran without a call
  // to play.
  EXPECT_EQ(fill->transform().localScale().x, 0.0f);

  gate->play("ParentsProgress", -1, 0.0f);
  // Frames have already run, so all six count: 1.5 s fills half the width, and the six after them
  // reach the end at 3 s.
  f.frames(6);  // 1.5 s
  EXPECT_FLOAT_EQ(fill->transform().localScale().x, 0.5f);
  EXPECT_TRUE(gate->isPlaying("ParentsProgress"));
  f.frames(6);
  EXPECT_EQ(fill->transform().localScale().x, 1.0f);
  EXPECT_EQ(fill->getComponent<SpriteRenderer>()->color,
            (Color{0x3c / 255.0f, 0xb3 / 255.0f, 0x71 / 255.0f, 1}));
  EXPECT_FALSE(gate->isPlaying("ParentsProgress"));
  // The bar must be empty as soon as play returns, so no frame is run before the check.
  gate->play("ParentsProgressEmpty", -1, 0.0f);
  EXPECT_EQ(fill->transform().localScale().x, 0.0f);
}

// Destroying a target drops only its own track: the lamp's position still follows Hop and is at
// 2.5 after four frames, which is 0.75 s.
TEST(AnimationPlayer, DestroyedPlayersAndTargetsAreLeftAlone) {
  AnimFixture f;
  const AnimationLoad& lamp = f.engine.system<AnimationLibrary>().load("anim/lamp.anim");
  AnimationPlayer& p = f.player("Lamp", lamp.controller);
  SceneObject& bulb = f.scene().createObject("Bulb", &p.object());
  p.play("Hop");
  f.scene().destroy(bulb);  // the bulb's track has nothing to write now
  f.frames(4);
  EXPECT_FLOAT_EQ(p.transform().localPosition().x, 2.5f);
  // The second player shares the controller with the first, so destroying the first must not
  // disturb what they share.
  AnimationPlayer& other = f.player("Other", lamp.controller);
  other.play("Hop");
  f.scene().destroy(p);
  f.frames(2);
  EXPECT_EQ(f.engine.system<AnimationSystem>().playerCount(), 1u);
  // This player started after the engine's first frame, so both frames count and it stands at 0.5
  // s, where Hop has x at 2.
  EXPECT_FLOAT_EQ(other.transform().localPosition().x, 2.0f);
}

}  // namespace
}  // namespace pp
