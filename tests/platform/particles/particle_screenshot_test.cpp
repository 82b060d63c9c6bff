// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "backend/headless/png_writer.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/scene_loader.h"
#include "platform/particles/particle_system.h"
#include "platform/render/render_helpers.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/texture_loader.h"

namespace pp {
namespace {

using testing::RenderFixture;

// A soft white dot: particles take their colour from the tint.
constexpr const char* kDot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
  <circle cx="16" cy="16" r="15" fill="#ffffff" fill-opacity="0.5"/>
  <circle cx="16" cy="16" r="10" fill="#ffffff"/>
</svg>)";

// A fountain of warm drops arching over a grey tile, and a sparkle burst read from its
// settings file, after a second and a third of a seeded run.
TEST(ParticleScreenshot, FountainAndSparklesAreDrawnWithTheirColours) {
  RenderFixture f(320, 240);  // camera size 5: 24 pixels per unit
  f.engine.system<AssetCatalog>().setRoot(PIECEPLAY_TEST_DATA);
  registerParticleAssets(f.engine);
  registerParticleComponents(f.engine.components());
  f.engine.random().seed(2024);
  Camera& cam = f.camera("Main Camera");
  cam.backgroundColor = {0.08f, 0.1f, 0.25f, 1};

  TextureLoad tile = loadSvgTexture(testing::renderData("tile.svg"), 64, 64);
  TextureLoad dot = svgTextureFromText(kDot, 32, 32, "dot");
  ASSERT_TRUE(tile.ok() && dot.ok());
  SpriteRenderer& ground = f.sprite(
      "Ground", Sprite::create(tile.texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 16), {-3, -3.2f, 0});
  ground.color = {0.5f, 0.5f, 0.55f, 1};

  SceneObject& fountainObject = f.scene().createObject("Fountain");
  fountainObject.setActive(false);
  fountainObject.transform().setPosition({-3, -1.2f, 0});
  auto& fountain = fountainObject.addComponent<ParticleSystem>();
  fountain.emissionRate = 60;
  fountain.startLifetime = {1.4f, 1.8f};
  fountain.startSpeed = {5.5f, 6.5f};
  fountain.direction = 65;
  fountain.spread = 16;
  fountain.gravity = {0, -8};
  fountain.startSize = {0.25f, 0.45f};
  fountain.sizeOverLife = {1, 0.4f};
  fountain.startColor = {1, 0.95f, 0.3f, 1};
  fountain.endColor = {1, 0.2f, 0.1f, 0.2f};
  fountain.maxParticles = 200;
  fountain.sprite = Sprite::create(dot.texture, {0, 0, 32, 32});
  fountainObject.setActive(true);

  LoadedFile file = SceneLoader(f.engine).loadText(R"(version: 1
objects:
  - name: Sparkle
    position: [3, 1, 0]
    active: false
    components:
      - class: ParticleSystem
        settings: anim/sparkle.particles
)",
                                                   "shot.yaml");
  ASSERT_TRUE(file.ok()) << file.errors.front();
  f.scene().adoptAll(std::move(file.roots));
  SceneObject* sparkleObject = f.scene().find("Sparkle", true);
  ASSERT_NE(sparkleObject, nullptr);
  auto* sparkle = sparkleObject->getComponent<ParticleSystem>();
  ASSERT_NE(sparkle, nullptr);

  // The sparkle is switched on later, as a flapper switches on its copy of a burst.
  for (int i = 0; i < 60; ++i) f.engine.frame(1.0 / 60);
  sparkleObject->setActive(true);
  for (int i = 0; i < 20; ++i) f.engine.frame(1.0 / 60);
  ASSERT_GT(fountain.particleCount(), 30u);
  ASSERT_GT(sparkle->particleCount(), 10u);

  Framebuffer fb;
  SoftwareRasterizer().render(f.render.buildDrawList(320, 240), fb);
  auto shot = std::filesystem::path(PIECEPLAY_BINARY).parent_path() / "screenshots";
  std::filesystem::create_directories(shot);
  std::vector<std::uint8_t> rgba = fb.straightRgba();
  EXPECT_EQ(headless::writePng((shot / "particles.png").string(), fb.width(), fb.height(),
                               rgba.data(), fb.width() * 4),
            "");

  // Where the newest drop of the fountain is, the picture is warm: much more red than blue.
  auto at = [&](glm::vec3 world) {
    glm::vec3 s = cam.worldToScreenPoint(world, 320, 240);
    return fb.colorAt(static_cast<int>(s.x), 239 - static_cast<int>(s.y));
  };
  Color newest = at(fountain.worldPositionOf(fountain.particles().back()));
  EXPECT_GT(newest.r, 0.8f);
  EXPECT_LT(newest.b, 0.5f);
  // Sparkles take the colour of their sprite (the tile, grey rim and all) times their tint.
  int warm = 0, sparkleWarm = 0;
  for (int y = 0; y < fb.height(); ++y) {
    for (int x = 0; x < fb.width(); ++x) {
      Color c = fb.colorAt(x, y);
      if (c.r > 0.6f && c.b < 0.35f) (x < 160 ? warm : sparkleWarm) += 1;
    }
  }
  EXPECT_GT(warm, 400);
  EXPECT_GT(sparkleWarm, 100);
  // Far from both, the background shows.
  EXPECT_TRUE(testing::colorNear(fb.colorAt(310, 230), cam.backgroundColor, 2.0f / 255));
}

}  // namespace
}  // namespace pp
