// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/anim/anim_helpers.h"
#include "platform/data/scene_loader.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace pp {
namespace {

using testing::AnimFixture;

// Each key's ease shapes the stretch that begins at that key. The Smooth key at 1 covers times 1
// to 2: at 1.25 the fraction 0.25 becomes 0.15625 of the way from 10 to 20, which gives 11.5625.
// Times before the first key or after the last take the value at that end.
TEST(AnimationCurve, EasesShapeTheWayBetweenKeysAndEqualTimesJump) {
  AnimationCurve c;
  // Keys that name no ease are linear. The two keys at time 2 make a jump: the stretch before them
  // heads for 20, so 1.5 gives 15, and the stretch after them leaves from 50, so 2.5 gives 55.
  c.keys = {{0, 0, KeyEase::Step},    {1, 10, KeyEase::Smooth},  {2, 20}, {2, 50},
            {3, 60, KeyEase::EaseIn}, {4, 70, KeyEase::EaseOut}, {5, 80}};
  struct Case {
    float t, want;
  };
  const Case cases[] = {
      {-1, 0},       {0, 0},
      {0.99f, 0},                        // a step holds up to the next key
      {1, 10},       {1.25f, 11.5625f},  // smooth: 3f^2 - 2f^3 of the way
      {1.5f, 15},    {2, 50},            // the later of two keys at one time holds
      {2.5f, 55},    {3.5f, 62.5f},      // linear, then easeIn (f^2)
      {4.5f, 77.5f}, {5, 80},
      {9, 80},  // easeOut (f (2 - f)); past the end: the last
  };
  for (const Case& k : cases) EXPECT_FLOAT_EQ(c.sample(k.t), k.want) << "t = " << k.t;
}

// Swing names no length, so it gets the latest key time over all its tracks: the euler track ends
// at 0.5 and the scale track at 2, which makes 2. Still has no keys at all and gets 0.
TEST(AnimationController, LengthDefaultsToTheLatestKeyAndStatesKeepTheirOrder) {
  AnimFixture f;
  auto c = f.parse(R"(
layers:
  - name: Main
    states:
      Swing:
        wrap: loop
        tracks:
          - {path: Arm/Hand, property: euler, keys: [[0, [0, 0, 0]], [0.5, [0, 0, 90]]]}
          - {property: scale, keys: [[0, [1, 1]], [2, [2, 3]]]}
      Still: {}
)");
  // A failed parse must end the test here, because the lines below read through the pointer.
  ASSERT_TRUE(c);
  ASSERT_EQ(c->layers.size(), 1u);
  EXPECT_EQ(c->layers[0].name, "Main");
  ASSERT_EQ(c->layers[0].states.size(), 2u);
  const AnimationState& swing = c->layers[0].states[0];
  EXPECT_EQ(swing.name, "Swing");
  EXPECT_EQ(swing.length, 2.0f);
  EXPECT_EQ(swing.wrap, AnimationWrap::Loop);
  // A track without a path gets an entry here as well; such a track writes to the player's own
  // object.
  EXPECT_EQ(swing.targets, (std::vector<std::string>{"Arm/Hand", ""}));
  // A curve holds one number over time, so a track splits into as many curves as its keys have
  // parts: three for euler, two for this scale.
  EXPECT_EQ(swing.curves.size(), 3u + 2u);
  EXPECT_EQ(c->layers[0].states[1].length, 0.0f);
  // The result is a layer's index, so 0 is a hit and must not be read as "not found"; that is -1.
  EXPECT_EQ(c->layerOf("Still"), 0);
  EXPECT_EQ(c->layerOf("Nope"), -1);
}

// No frame runs here: play itself writes the pose. Half of Swing's one second puts the hand at 45
// of 90 degrees and the arm at 90 of 180. Both angles are local, so the arm's turn does not add to
// the hand's.
TEST(AnimationController, EulerTracksTurnChildrenFoundByPath) {
  AnimFixture f;
  AnimationPlayer& p = f.player("Body", f.parse(R"(
layers:
  - states:
      Swing:
        tracks:
          - {path: Arm/Hand, property: euler, keys: [[0, [0, 0, 0]], [1, [0, 0, 90]]]}
          - {path: Arm, property: rotation, keys: [[0, 0], [1, 180]]}
)"));
  // Both children must exist before play, since the pose is checked straight after it.
  SceneObject& arm = f.scene().createObject("Arm", &p.object());
  SceneObject& hand = f.scene().createObject("Hand", &arm);
  arm.setActive(false);  // paths reach inactive children too
  p.play("Swing", -1, 0.5f);
  EXPECT_NEAR(hand.transform().localEulerAngles().z, 45.0f, 1e-3f);
  EXPECT_NEAR(arm.transform().localEulerAngles().z, 90.0f, 1e-3f);
}

// One text that must fail to parse. The line counts from 1 within the text and is where the first
// error must point; the fragment is a piece of that error's message, and what labels a failing
// row.
struct BadFile {
  const char* what;
  const char* text;
  int line;
  const char* fragment;
};

const BadFile kBadFiles[] = {
    {"no layers", "version: 1\n", 1, "expected a list of layers"},
    {"a newer version", "version: 2\nlayers:\n  - states: {}\n", 1, "version 1"},
    {"a typo in an entry", "layers:\n  - states:\n      A:\n        lenght: 2\n", 4,
     "unknown entry 'lenght'"},
    {"an unknown wrap", "layers:\n  - states:\n      A:\n        wrap: bounce\n", 4,
     "wrap must be once, loop or pingPong"},
    {"an unknown property",
     "layers:\n  - states:\n      A:\n        tracks:\n          - property: size\n"
     "            keys: [[0, 1]]\n",
     5, "unknown property 'size'"},
    {"keys out of order",
     "layers:\n  - states:\n      A:\n        tracks:\n          - property: alpha\n"
     "            keys:\n              - [1, 0]\n              - [0.5, 1]\n",
     8, "time order"},
    {"a key past the length",
     "layers:\n  - states:\n      A:\n        length: 1\n        tracks:\n"
     "          - property: alpha\n            keys:\n              - [0, 0]\n"
     "              - [2.5, 1]\n",
     9, "key at 2.5 s, past its length of 1 s"},
    {"vector keys of different sizes",
     "layers:\n  - states:\n      A:\n        tracks:\n          - property: position\n"
     "            keys:\n              - [0, [0, 0]]\n              - [1, [0, 0, 1]]\n",
     8, "as many parts as its first (2)"},
    {"a bad colour",
     "layers:\n  - states:\n      A:\n        tracks:\n          - property: color\n"
     "            keys: [[0, '#12345']]\n",
     6, "expected a colour"},
    {"an active key that is not a flag",
     "layers:\n  - states:\n      A:\n        tracks:\n          - property: active\n"
     "            keys: [[0, 1]]\n",
     6, "expected true or false"},
    {"an eased active key",
     "layers:\n  - states:\n      A:\n        tracks:\n          - property: active\n"
     "            keys: [[0, true, smooth]]\n",
     6, "always step"},
    {"a missing picture",
     "layers:\n  - states:\n      A:\n        tracks:\n          - property: sprite\n"
     "            keys: [[0, art/none.svg]]\n",
     6, "sprite: no picture 'art/none.svg'"},
    {"a picture outside the asset folder",
     "layers:\n  - states:\n      A:\n        tracks:\n          - property: sprite\n"
     "            keys: [[0, ../secret.png]]\n",
     6, "not a path inside the asset folder"},
    {"a bad key",
     "layers:\n  - states:\n      A:\n        tracks:\n          - property: alpha\n"
     "            keys: [5]\n",
     6, "a key is {time: t, value: v} or [t, v]"},
    {"a state name used twice", "layers:\n  - states:\n      A: {}\n      A: {}\n", 4,
     "appears twice"},
    {"tabs", "layers:\n\t- states: {}\n", 2, "tabs"},
};

// Only the first error is compared, so a bad entry may bring further errors after it without
// failing its row.
TEST(AnimationController, ProblemsAreReportedWithFileAndLine) {
  for (const BadFile& b : kBadFiles) {
    SCOPED_TRACE(b.what);
    AnimFixture f;
    AnimationLoad r = parseAnimationController(f.engine, b.text, "anim/bad.anim");
    EXPECT_FALSE(r.ok());
    ASSERT_FALSE(r.errors.empty());
    const std::string prefix = "anim/bad.anim:" + std::to_string(b.line) + ": ";
    // A search backwards from position 0 can match only at the very start, so this checks that the
    // message begins with the prefix.
    EXPECT_EQ(r.errors.front().rfind(prefix, 0), 0u) << r.errors.front();
    EXPECT_NE(r.errors.front().find(b.fragment), std::string::npos) << r.errors.front();
  }
}

TEST(AnimationController, SpriteKeysGoThroughTheCatalogsSpriteLoader) {
  AnimFixture f;
  auto texture = std::make_shared<Texture>(4, 4, "fake");
  std::vector<std::string> asked;
  // The loader is handed each key's value as written, be it a plain path or a map with a size. It
  // fills the shared pointer behind v, so the cast must name exactly the type the caller passes.
  f.engine.system<AssetCatalog>().addLoader("sprite", [&](void* v, const DataNode& entry) {
    asked.push_back(entry.isMap() ? entry.get("svg")->scalar : entry.scalar);
    *static_cast<std::shared_ptr<const Sprite>*>(v) = Sprite::create(texture, {0, 0, 4, 4});
    return std::string();
  });
  auto c = f.parse(R"(
layers:
  - states:
      Blink:
        tracks:
          - property: sprite
            keys:
              - [0, art/open.svg]
              - {time: 0.1, value: {svg: art/shut.svg, size: 128}}
)");
  ASSERT_TRUE(c);
  // Both ways of writing a key, [t, v] and {time, value}, must reach the loader, in key order.
  EXPECT_EQ(asked, (std::vector<std::string>{"art/open.svg", "art/shut.svg"}));
  const auto& sprites = c->layers[0].states[0].curves[0].sprites;
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_TRUE(sprites[0] && sprites[1]);
}

// Loaded directly, a missing file gives a message without a line, as there is no text to point
// into. Loaded through a scene, the same message must also carry the scene file's line.
TEST(AnimationLibrary, SceneFilesGetTheControllersProblemsWithItsOwnLine) {
  AnimFixture f;
  const AnimationLoad& missing = f.engine.system<AnimationLibrary>().load("anim/none.anim");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0], "anim/none.anim: no such animation file");

  LoadedFile file = SceneLoader(f.engine).loadText(R"(version: 1
objects:
  - name: Box
    components:
      - class: AnimationPlayer
        controller: anim/none.anim
)",
                                                   "menu.yaml");
  ASSERT_EQ(file.errors.size(), 1u);
  EXPECT_NE(file.errors[0].find("menu.yaml:6:"), std::string::npos) << file.errors[0];
  EXPECT_NE(file.errors[0].find("anim/none.anim: no such animation file"), std::string::npos);
}

}  // namespace
}  // namespace pp
