// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/core_fixture.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/scene_loader.h"
#include "platform/particles/particle_system.h"
#include "platform/render/render_helpers.h"
#include "platform/render/sprite_library.h"

namespace pp {
namespace {

using testing::EngineFixture;

// A quarter-second frame keeps the times of births and deaths exact.
constexpr double kFrame = 0.25;

// Sets up an engine whose assets come from the test data folder and whose registries know the
// particle settings files and components, so tests can build systems in code or from scene text.
// Time passes only through frames() or engine.frame(), which keeps ages predictable.
struct ParticleFixture : EngineFixture {
  ParticleFixture() {
    engine.system<AssetCatalog>().setRoot(PIECEPLAY_TEST_DATA);
    registerParticleAssets(engine);
    registerParticleComponents(engine.components());
  }
  /// A system that does not start by itself, with no steady emission: tests say what it does.
  ParticleSystem& emitter(const std::string& name = "Emitter", SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(name, parent);
    // The object sleeps while its fields are set. Adding the component to an active object would
    // wake it with its defaults, which play at once.
    o.setActive(false);
    auto& ps = o.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.emissionRate = 0;
    // With no spread the particles leave exactly along the direction, so paths can be checked
    // against a formula.
    ps.spread = 0;
    o.setActive(true);
    return ps;
  }
  void frames(int n = 1, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
};

TEST(ParticleSystem, ABurstEmitsItsCountAndEveryParticleDiesAfterItsLifetime) {
  ParticleFixture f;
  ParticleSystem& ps = f.emitter();
  // A burst is {time in the cycle, count}: twelve particles at its very start.
  ps.bursts = {{0, 12}};
  ps.looping = false;
  ps.duration = 0.1f;
  ps.startLifetime = {0.5f, 1.0f};
  ps.play();
  f.frames();  // the burst is born in the frame that asked for it
  ASSERT_EQ(ps.particleCount(), 12u);
  EXPECT_TRUE(ps.isAlive());
  // Each particle lives exactly its own lifetime: count who should be alive, frame by frame.
  std::vector<float> lifetimes;
  for (auto& p : ps.particles()) lifetimes.push_back(p.lifetime);
  // Ages run 0.25, 0.5, 0.75 and 1.0. Lifetimes lie between 0.5 and 1, so the last step must leave
  // nothing alive.
  for (int frame = 1; frame <= 4; ++frame) {
    f.frames();
    const float age = static_cast<float>(frame * kFrame);
    std::size_t alive = 0;
    // Adds 1 for each lifetime still ahead. The comparison is strict: a particle whose age has
    // reached its lifetime is gone. One with 0.6 s is counted at 0.5 and not at 0.75.
    for (float l : lifetimes) alive += age < l;
    EXPECT_EQ(ps.particleCount(), alive) << "at " << age << " s";
    EXPECT_FALSE(ps.isEmitting());  // a 0.1 s cycle that does not loop is over
  }
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isAlive());
  // A system that does not loop stops playing by itself; nothing here calls stop().
  EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, EmissionRateGivesThatManyParticlesASecond) {
  for (float rate : {1.0f, 7.0f, 30.0f, 100.0f}) {
    SCOPED_TRACE(rate);
    ParticleFixture f;
    ParticleSystem& ps = f.emitter();
    ps.emissionRate = rate;
    // Longer than the one-second run, so nothing dies and the number alive equals the number born.
    // The cap below is likewise out of reach.
    ps.startLifetime = {10, 10};
    ps.maxParticles = 1000;
    ps.play();
    f.frames(1, 1.0 / 60);  // the frame it starts in
    f.frames(60, 1.0 / 60);
    // At 7 a second a frame is owed about 0.12 of a particle, so the fractions have to carry over
    // between frames. Dropping them would give none at all. One particle of slack allows for the
    // remainder.
    EXPECT_NEAR(static_cast<float>(ps.particleCount()), rate, 1.0f);
    // Births are spread through each frame, not bunched at its end.
    if (rate >= 30) {
      const auto& all = ps.particles();
      for (std::size_t i = 1; i < all.size(); ++i) {
        // At 100 a second the gap is 0.01 s, shorter than the frame of 0.0167 s, so particles born
        // within one frame must still differ in age. The subtraction relies on the list running
        // from oldest to youngest.
        EXPECT_NEAR(all[i - 1].age - all[i].age, 1.0f / rate, 1e-3f);
      }
    }
  }
}

TEST(ParticleSystem, TheCapStopsEmissionAndLoopingCyclesBurstAgain) {
  ParticleFixture f;
  ParticleSystem& ps = f.emitter();
  ps.bursts = {{0, 3}};
  // One cycle is four frames of a quarter second.
  ps.duration = 1;
  ps.startLifetime = {10, 10};
  ps.maxParticles = 7;
  ps.play();
  f.frames();
  EXPECT_EQ(ps.particleCount(), 3u);
  f.frames(4);  // one whole cycle later: the burst again
  EXPECT_EQ(ps.particleCount(), 6u);
  // Two more cycles ask for six particles, but the cap of 7 leaves room for one.
  f.frames(8);
  EXPECT_EQ(ps.particleCount(), 7u);
  // A stall of many cycles (a slow load) neither spins nor stops a looping emitter.
  ps.duration = 0.01f;
  ps.startLifetime = {0.5f, 0.5f};
  // Empties the system first, so the old particles do not take up the cap.
  ps.clear();
  // Thirty seconds against a cycle of 0.01 s is about 3000 cycles in one step.
  f.frames(1, 30.0);
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_LT(ps.cycleTime(), 0.01);
}

TEST(ParticleSystem, GravityBendsAParticlesPath) {
  for (float g : {0.0f, -4.0f}) {
    SCOPED_TRACE(g);
    ParticleFixture f;
    ParticleSystem& ps = f.emitter();
    ps.bursts = {{0, 1}};
    ps.direction = 0;  // along +x
    ps.startSpeed = {2, 2};
    ps.startLifetime = {5, 5};
    ps.gravity = {0, g};
    ps.transform().setPosition({1, 1, 0});
    ps.play();
    // The particle is born in this frame at age 0, so t below counts from the next one.
    f.frames();
    for (int frame = 1; frame <= 6; ++frame) {
      f.frames();
      const float t = static_cast<float>(frame * kFrame);
      glm::vec3 at = ps.worldPositionOf(ps.particles().at(0));
      EXPECT_NEAR(at.x, 1 + 2 * t, 1e-4f);
      // Checks the exact curve, not a near one. At g = -4 and t = 1.5 the height is 1 - 4.5 =
      // -3.5; moving by the velocity and then updating it in quarter-second steps would be off by
      // 0.75, far beyond the tolerance.
      EXPECT_NEAR(at.y, 1 + 0.5f * g * t * t, 1e-4f);
    }
  }
}

TEST(ParticleSystem, ParticlesLeaveAlongTheEmittersTurn) {
  ParticleFixture f;
  ParticleSystem& ps = f.emitter();
  ps.bursts = {{0, 1}};
  ps.direction = 0;
  ps.startLifetime = {5, 5};
  // A quarter turn carries +x, the set direction, to +y. The expected length of 1 comes from the
  // default start speed, which the test leaves alone.
  ps.transform().setEulerAngles({0, 0, 90});
  ps.play();
  f.frames(2);
  glm::vec2 v = ps.particles().at(0).velocity;
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, 1.0f, 1e-5f);
}

TEST(ParticleSystem, WorldSpaceParticlesStayBehindAMovingEmitterAndLocalOnesFollow) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    SCOPED_TRACE(static_cast<int>(space));
    ParticleFixture f;
    ParticleSystem& ps = f.emitter();
    ps.simulationSpace = space;
    ps.bursts = {{0, 1}};
    // With no speed of its own, a particle can move only if the emitter takes it along.
    ps.startSpeed = {0, 0};
    ps.startLifetime = {5, 5};
    ps.play();
    f.frames();
    // The particle was born at the origin in the frame before, so this move separates the two
    // spaces: a World one stays at the origin, a Local one goes to (5, 2).
    ps.transform().setPosition({5, 2, 0});
    f.frames(3);
    glm::vec3 at = ps.worldPositionOf(ps.particles().at(0));
    glm::vec3 want = space == ParticleSpace::World ? glm::vec3(0, 0, 0) : glm::vec3(5, 2, 0);
    EXPECT_NEAR(glm::distance(at, want), 0.0f, 1e-5f);
  }
}

TEST(ParticleSystem, AMovingEmitterLeavesATrailNotAClump) {
  ParticleFixture f;
  ParticleSystem& ps = f.emitter();
  // A quarter-second frame is worth ten births.
  ps.emissionRate = 40;
  ps.startSpeed = {0, 0};
  ps.startLifetime = {10, 10};
  ps.play();
  // The system starts in this frame and has no steady births yet, so the ten counted below come
  // from the next one.
  f.frames();
  ps.transform().setPosition({1, 0, 0});
  f.frames();  // ten births while the emitter went from 0 to 1
  ASSERT_EQ(ps.particleCount(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    // Births are placed along the emitter's way in step with their time: the first at 0.1, the
    // fifth at 0.5, the last at 1.0. Using the final position for each would put the ten at 1.
    EXPECT_NEAR(ps.particles()[i].position.x, (i + 1) / 10.0f, 1e-4f) << i;
  }
}

// Builds a fresh engine for each call, so two runs share nothing but the seed. The particles are
// returned by value because the system dies with the fixture.
std::vector<ParticleSystem::Particle> seededRun(std::uint64_t seed) {
  ParticleFixture f;
  // Seeded before the system emits, so its first draw already depends on the seed.
  f.engine.random().seed(seed);
  ParticleSystem& ps = f.emitter();
  ps.emissionRate = 20;
  ps.bursts = {{0, 5}};
  // From here the ranges are wide, so direction, place, lifetime, speed, size and rotation have
  // something to draw. A fixed range would hide a draw made from another source.
  ps.spread = 120;
  ps.shapeRadius = 0.5f;
  ps.startLifetime = {0.5f, 2};
  ps.startSpeed = {1, 3};
  ps.startSize = {0.1f, 0.4f};
  ps.startRotation = {0, 360};
  ps.rotationSpeed = {-90, 90};
  ps.gravity = {0, -3};
  ps.play();
  f.frames(8, 1.0 / 60);
  return ps.particles();
}

TEST(ParticleSystem, SeededRunsGiveIdenticalParticles) {
  auto a = seededRun(7), b = seededRun(7), c = seededRun(8);
  ASSERT_EQ(a.size(), b.size());
  // More than the burst's five, so steady births are part of the comparison too.
  ASSERT_GT(a.size(), 5u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Exact equality on purpose: a repeat with the same seed must not differ even in the last bit.
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    EXPECT_EQ(a[i].size, b[i].size);
    EXPECT_EQ(a[i].rotation, b[i].rotation);
  }
  EXPECT_NE(a[0].position, c[0].position);  // and the seed does matter
}

TEST(ParticleSystem, StopEndsEmissionWhileLiveParticlesFinish) {
  ParticleFixture f;
  ParticleSystem& ps = f.emitter();
  ps.emissionRate = 8;
  ps.startLifetime = {0.6f, 0.6f};
  ps.play();
  f.frames(3);
  // Two births a frame, and none in the frame it starts in. Their ages are now 0.375, 0.25, 0.125
  // and 0.
  ASSERT_EQ(ps.particleCount(), 4u);
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  f.frames();
  // The ages have become 0.625, 0.5, 0.375 and 0.25, and the first is past the lifetime of 0.6.
  EXPECT_EQ(ps.particleCount(), 3u);  // the oldest died, none was born
  EXPECT_TRUE(ps.isAlive());
  f.frames(3);
  EXPECT_FALSE(ps.isAlive());
  ps.play();
  f.frames();
  // The restarted system gives 8 × 0.25 = 2 in this frame.
  EXPECT_EQ(ps.particleCount(), 2u);
  ps.clear();
  EXPECT_EQ(ps.particleCount(), 0u);
  // clear() takes away the particles but leaves the system playing, whereas stop() above did the
  // reverse.
  EXPECT_TRUE(ps.isPlaying());
}

TEST(ParticleSystem, ACopyOfAnInactiveTemplatePlaysWhenSwitchedOn) {
  // How a flapper fires its puff: the hidden template is copied, and the copy is switched on.
  ParticleFixture f;
  ParticleSystem& tpl = f.emitter("Puff");
  // emitter() woke the system with this off, so it has not played. Turning it on now affects the
  // next waking, which is the copy's.
  tpl.playOnAwake = true;
  tpl.bursts = {{0, 4}};
  tpl.looping = false;
  tpl.object().setActive(false);
  f.frames();
  // The copy starts out inactive like its template, so the burst waits for the line below.
  SceneObject& copy = f.scene().instantiate(tpl.object());
  copy.setActive(true);
  f.frames();
  auto* ps = copy.getComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->particleCount(), 4u);
  EXPECT_EQ(tpl.particleCount(), 0u);
}

TEST(ParticleSystem, DrawnParticlesCarryTheirColourAndSizeOverLife) {
  testing::RenderFixture f(200, 200);
  f.engine.system<AssetCatalog>().setRoot(PIECEPLAY_TEST_DATA);
  registerParticleComponents(f.engine.components());
  // Size 5 is half the visible height: 10 units over 200 pixels.
  f.camera("Main Camera", 5);  // 20 pixels per world unit
  SceneObject& o = f.scene().createObject("Sparks");
  auto& ps = o.addComponent<ParticleSystem>();  // plays on awake, at 10 a second
  // The object is active, so the system is already playing with its defaults. It is stopped, set
  // up and then played anew.
  ps.stop();
  ps.emissionRate = 0;
  ps.bursts = {{0, 3}};
  ps.startSpeed = {0, 0};
  ps.startLifetime = {1, 1};
  ps.startSize = {0.5f, 0.5f};
  ps.sizeOverLife = {1, 3};
  ps.startColor = {1, 0, 0, 1};
  ps.endColor = {0, 0, 1, 0};
  ps.sortingOrder = 4;
  // Twice as wide as tall, so width and height can be told apart in the drawn item.
  ps.sprite = Sprite::create(testing::solidTexture(8, 4, {1, 1, 1, 1}), {0, 0, 8, 4});
  ps.play();
  f.engine.frame(0.25);
  // The burst is born at age 0 in the first frame; this one brings it to 0.25, a quarter of its
  // one-second life.
  f.engine.frame(0.25);
  const DrawList& list = f.render.drawList();
  ASSERT_EQ(list.passes.size(), 1u);
  int mine = 0;
  for (const DrawItem& item : list.passes[0].items) {
    if (item.owner != &ps) continue;
    ++mine;
    // A quarter of the way from opaque red to clear blue: red 1 to 0.75, blue 0 to 0.25, alpha 1
    // to 0.75.
    EXPECT_TRUE(testing::colorNear(item.tint, {0.75f, 0, 0.25f, 0.75f}, 1e-5f));
    EXPECT_EQ(item.sortingOrder, 4);
    EXPECT_EQ(item.texture, ps.sprite->texture().get());
    // 0.5 units at birth, 1.5 at death: 0.75 units at a quarter of its life; half as tall.
    EXPECT_NEAR(glm::length(item.transform.xAxis), 0.75f * 20, 1e-3f);
    EXPECT_NEAR(glm::length(item.transform.yAxis), 0.375f * 20, 1e-3f);
    // (0.5, 0.5) is the middle of the item's unit square, and the emitter at the origin is the
    // middle of a 200-pixel screen.
    EXPECT_NEAR(item.transform.apply({0.5f, 0.5f}).x, 100.0f, 1e-3f);  // centred on the emitter
    EXPECT_NEAR(item.transform.apply({0.5f, 0.5f}).y, 100.0f, 1e-3f);
  }
  // The checks in the loop pass if no item belongs to the system, so the number has to be checked
  // as well.
  EXPECT_EQ(mine, 3);
}

TEST(ParticleSettings, AFileReplacesTheFieldsWhenTheComponentWakes) {
  ParticleFixture f;
  LoadedFile file = SceneLoader(f.engine).loadText(R"(version: 1
objects:
  - name: Puff
    components:
      - class: ParticleSystem
        emissionRate: 99
        settings: anim/sparkle.particles
  - name: Steady
    components:
      - class: ParticleSystem
        emissionRate: 3
        bursts: [[0.5, 2]]
        simulationSpace: Local
        startColor: "#00ff00"
)",
                                                   "level.yaml");
  ASSERT_TRUE(file.ok()) << file.errors.front();
  // Joining the scene wakes the components, which is when the settings file takes effect. The
  // checks below therefore need no frame to have run.
  f.scene().adoptAll(std::move(file.roots));
  auto* puff = f.scene().find("Puff")->getComponent<ParticleSystem>();
  auto* steady = f.scene().find("Steady")->getComponent<ParticleSystem>();
  // The scene text says 99, and the file's value wins. Steady names no file and keeps what its
  // text gave it.
  EXPECT_EQ(puff->emissionRate, 0.0f);
  EXPECT_FALSE(puff->looping);
  EXPECT_EQ(puff->bursts, (std::vector<glm::vec2>{{0, 24}, {0.25f, 8}}));
  EXPECT_EQ(puff->startSize, glm::vec2(0.3f, 0.6f));
  EXPECT_EQ(puff->endColor, (Color{1, 0x80 / 255.0f, 0, 0}));
  EXPECT_EQ(puff->sortingOrder, 5);
  EXPECT_NE(puff->sprite, nullptr);
  EXPECT_TRUE(puff->isPlaying());  // playOnAwake, left at its default
  EXPECT_EQ(steady->emissionRate, 3.0f);
  EXPECT_EQ(steady->bursts, (std::vector<glm::vec2>{{0.5f, 2}}));
  EXPECT_EQ(steady->simulationSpace, ParticleSpace::Local);
  EXPECT_EQ(steady->startColor, (Color{0, 1, 0, 1}));
  f.frames();
  // Only the burst at time 0 has fired; the eight particles due at 0.25 s are not born yet.
  EXPECT_EQ(puff->particleCount(), 24u);
}

TEST(ParticleSettings, ProblemsAreReportedWithFileAndLine) {
  struct Bad {
    const char* text;
    int line;
    const char* fragment;
  };
  const Bad cases[] = {
      {"duration: 1\nrate: 5\n", 2, "unknown particle setting 'rate'"},
      {"startSpeed: 3\n", 1, "startSpeed: expected [a, b]"},
      {"looping: yes\n", 1, "looping: expected true or false"},
      {"bursts: [[0, 3], 5]\n", 1, "bursts: expected [time, count]"},
      {"maxParticles: 2.5\n", 1, "expected a whole number"},
      {"\n\nsimulationSpace: Screen\n", 3, "expected World or Local"},
      {"endColor: red\n", 1, "expected a colour"},
      {"sprite: art/none.svg\n", 1, "no picture 'art/none.svg'"},
      {"- 1\n", 1, "expected particle settings"},
      // An empty file is a mistake, not a file of defaults: it would make an invisible effect.
      {"", 1, "the file holds no particle settings"},
      {"# to do: the sparkle\n\n", 1, "the file holds no particle settings"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.text);
    ParticleFixture f;
    ParticleSettingsLoad r = parseParticleSettings(f.engine, b.text, "particles/bad.particles");
    EXPECT_FALSE(r.ok());
    // Ends the test here if there is no error, because front() on an empty list is undefined.
    ASSERT_FALSE(r.errors.empty());
    const std::string prefix = "particles/bad.particles:" + std::to_string(b.line) + ": ";
    EXPECT_EQ(r.errors.front().rfind(prefix, 0), 0u) << r.errors.front();
    EXPECT_NE(r.errors.front().find(b.fragment), std::string::npos) << r.errors.front();
  }
  ParticleFixture f;
  LoadedFile file = SceneLoader(f.engine).loadText(
      "version: 1\nobjects:\n  - name: P\n    components:\n      - class: ParticleSystem\n"
      "        settings: particles/none.particles\n",
      "level.yaml");
  ASSERT_EQ(file.errors.size(), 1u);
  EXPECT_NE(file.errors[0].find("level.yaml:6:"), std::string::npos) << file.errors[0];
  EXPECT_NE(file.errors[0].find("no such particles file"), std::string::npos) << file.errors[0];
}

// A screen's pictures are made before it shows from what its drawables list: a burst's picture
// left out would be made by the very frame of the burst. What is listed, before the system ever
// woke, must be what its particles are drawn with once it has.
TEST(ParticleSettings, ASystemListsThePictureItsParticlesAreDrawnWith) {
  const struct {
    const char* what;
    const char* fields;
    const char* listed;  // the picture's file, or "" for none
  } cases[] = {
      {"its own sprite", "sprite: render/arrow.svg", "render/arrow.svg"},
      {"a settings file's sprite", "settings: anim/sparkle.particles", "render/tile.svg"},
      {"a settings file's over its own",
       "sprite: render/arrow.svg, settings: anim/sparkle.particles", "render/tile.svg"},
      {"no sprite at all", "emissionRate: 5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleFixture f;
    // Must come before the scene is loaded, or the "sprite" field would have no reader.
    f.engine.system<SpriteLibrary>();  // what reads the sprite fields of scene files
    LoadedFile file = SceneLoader(f.engine).loadText(
        std::string("version: 1\nobjects:\n  - name: Burst\n    active: false\n    components:\n"
                    "      - {class: ParticleSystem, ") +
            c.fields + "}\n",
        "level.yaml");
    ASSERT_TRUE(file.ok()) << file.errors.front();
    f.scene().adoptAll(std::move(file.roots));
    // The object is still inactive, so the search is told to include such objects.
    SceneObject* burst = f.scene().find("Burst", true);
    auto* ps = burst->getComponent<ParticleSystem>();
    std::vector<const Texture*> listed;
    // Asked before the system has woken, when a settings file has not yet replaced its fields. The
    // sprite that file will bring must be listed all the same.
    ps->pictures(listed);
    if (*c.listed == 0) {
      EXPECT_TRUE(listed.empty());
    } else {
      ASSERT_EQ(listed.size(), 1u);
      EXPECT_EQ(listed[0]->name(), c.listed);
    }
    burst->setActive(true);
    f.frames();
    const Texture* drawn = ps->sprite ? ps->sprite->texture().get() : nullptr;
    // Compares the texture objects, not their names: a second texture made from the same file
    // would still have to be prepared during the burst's frame.
    EXPECT_EQ(drawn, listed.empty() ? nullptr : listed[0]);
  }
}

}  // namespace
}  // namespace pp
