// What the picture of a frame costs: building the draw list of a busy scene, and painting a
// 1280x720 frame in software (the headless path and every screenshot).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture_loader.h"

namespace {

constexpr const char* kTileSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
    "<rect x='2' y='2' width='60' height='60' rx='10' fill='#ffffff' stroke='#606060' "
    "stroke-width='4'/></svg>";

struct Scene {
  pp::Engine engine;
  pp::RenderSystem& render;
  std::shared_ptr<const pp::Texture> texture;
  std::vector<pp::SpriteRenderer*> sprites;

  Scene() : render(engine.system<pp::RenderSystem>()) {
    engine.log().setEchoToStderr(false);
    render.sortingLayers().add("Level", 1);
    render.sortingLayers().add("UI", 2);
    texture = pp::svgTextureFromText(kTileSvg, 256, 256, "tile").texture;
    pp::SceneObject& cam = engine.scene().createObject("Main Camera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<pp::Camera>().orthographicSize = 5;
  }
  // n sprites spread over the view, some nested, on three layers with mixed orders.
  void populate(int n, float minPixels, float maxPixels) {
    auto sprite = pp::Sprite::create(texture, {0, 0, 256, 256}, {0.5f, 0.5f}, 256);
    pp::Random& rnd = engine.random();
    pp::SceneObject* group = nullptr;
    const char* layers[] = {"Default", "Level", "UI"};
    for (int i = 0; i < n; ++i) {
      if (i % 10 == 0) group = &engine.scene().createObject("Group");
      pp::SceneObject& o = engine.scene().createObject("S", group);
      o.transform().setPosition(
          {rnd.range(-8.0f, 8.0f), rnd.range(-4.5f, 4.5f), rnd.range(-1.0f, 1.0f)});
      o.transform().setLocalEulerAngles({0, 0, rnd.range(0.0f, 360.0f)});
      float side = rnd.range(minPixels, maxPixels) / 72.0f;  // 72 pixels per unit at 720 rows
      o.transform().setLocalScale({side, side, 1});
      auto& r = o.addComponent<pp::SpriteRenderer>();
      r.sprite = sprite;
      r.color = {rnd.range(0.3f, 1.0f), rnd.range(0.3f, 1.0f), rnd.range(0.3f, 1.0f), 1};
      r.sortingLayerName = layers[rnd.range(0, 3)];
      r.sortingOrder = rnd.range(-5, 5);
      sprites.push_back(&r);
    }
  }
};

// 2,000 sprites standing still: the walk, the projection and the sort of one frame.
void BM_BuildDrawList2000(benchmark::State& state) {
  Scene s;
  s.populate(2000, 20, 60);
  for (auto _ : state) {
    const pp::DrawList& list = s.render.buildDrawList(1280, 720);
    benchmark::DoNotOptimize(list.passes.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_BuildDrawList2000)->Unit(benchmark::kMicrosecond);

// The same with every sprite moved each frame (in x and y), so every world matrix is made anew.
void BM_BuildDrawList2000Moving(benchmark::State& state) {
  Scene s;
  s.populate(2000, 20, 60);
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    for (auto* r : s.sprites) r->transform().setLocalPosition({t, 0, 0});
    const pp::DrawList& list = s.render.buildDrawList(1280, 720);
    benchmark::DoNotOptimize(list.passes.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_BuildDrawList2000Moving)->Unit(benchmark::kMicrosecond);

// The worst case: every sprite changes depth each frame, so the order must be sorted anew.
void BM_BuildDrawList2000Reordered(benchmark::State& state) {
  Scene s;
  s.populate(2000, 20, 60);
  float t = 0;
  for (auto _ : state) {
    t += 0.37f;
    int i = 0;
    for (auto* r : s.sprites) {
      glm::vec3 p = r->transform().localPosition();
      r->transform().setLocalPosition({p.x, p.y, std::sin(t + static_cast<float>(i++))});
    }
    const pp::DrawList& list = s.render.buildDrawList(1280, 720);
    benchmark::DoNotOptimize(list.passes.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_BuildDrawList2000Reordered)->Unit(benchmark::kMicrosecond);

// A 1280x720 frame: a full-screen backdrop and 49 turned, tinted sprites of 150 to 300 pixels.
void BM_Rasterize720p50Sprites(benchmark::State& state) {
  Scene s;
  auto backdrop = pp::Sprite::create(s.texture, {8, 8, 240, 240}, {0.5f, 0.5f}, 240);
  pp::SceneObject& back = s.engine.scene().createObject("Backdrop");
  back.transform().setLocalScale({1280 / 72.0f, 720 / 72.0f, 1});
  back.addComponent<pp::SpriteRenderer>().sprite = backdrop;
  s.populate(49, 150, 300);
  const pp::DrawList& list = s.render.buildDrawList(1280, 720);
  double covered = 0;  // pixels painted per frame, for the cost per pixel
  for (const pp::DrawItem& i : list.passes[0].items) covered += std::abs(i.transform.determinant());
  pp::Framebuffer fb;
  pp::SoftwareRasterizer raster;
  for (auto _ : state) {
    raster.render(list, fb);
    benchmark::DoNotOptimize(fb.data());
  }
  state.counters["pixels"] = covered;
  state.counters["pixel_rate"] = benchmark::Counter(
      covered * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Rasterize720p50Sprites)->Unit(benchmark::kMillisecond);

// A level as it shows behind the transition: its opaque full-screen background drawn one texel
// per pixel, a side panel, 20 upright pieces, and the veil of the transition (a small white
// picture stretched over the screen, half-transparent).
void BM_Rasterize720pLevelUnderVeil(benchmark::State& state) {
  Scene s;
  auto backTexture = std::make_shared<pp::Texture>(1280, 720, "back");
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      backTexture->setTexel(x, y,
                            pp::premultipliedTexel(static_cast<std::uint8_t>(x / 5),
                                                   static_cast<std::uint8_t>(y / 3), 200, 255));
    }
  }
  auto white = std::make_shared<pp::Texture>(16, 16, "white");
  white->fill(0xFFFFFFFFu);
  auto place = [&](std::shared_ptr<const pp::Texture> tex, glm::vec3 at, float ppu) {
    auto sprite = pp::Sprite::create(
        tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
        {0.5f, 0.5f}, ppu);
    pp::SceneObject& o = s.engine.scene().createObject("Item");
    o.transform().setPosition(at);
    auto& r = o.addComponent<pp::SpriteRenderer>();
    r.sprite = sprite;
    return &r;
  };
  place(backTexture, {0, 0, 10}, 72)->sortingOrder = -50;
  place(s.texture, {-7.2f, 0, 0}, 25.6f)->sortingOrder = -10;  // 2.5 by 10 units: the panel
  for (int i = 0; i < 20; ++i)
    place(s.texture, {-4.0f + (i % 5) * 2.5f, -3.5f + (i / 5) * 2.2f, 0}, 160);
  pp::SpriteRenderer* veil = place(white, {0, 0, -1}, 1);
  veil->transform().setLocalScale({1280 / 72.0f / 16, 720 / 72.0f / 16, 1});
  veil->color = {0.56f, 0.83f, 1, 0.6f};
  veil->sortingOrder = 100;
  const pp::DrawList& list = s.render.buildDrawList(1280, 720);
  pp::Framebuffer fb;
  pp::SoftwareRasterizer raster;
  for (auto _ : state) {
    raster.render(list, fb);
    benchmark::DoNotOptimize(fb.data());
  }
}
BENCHMARK(BM_Rasterize720pLevelUnderVeil)->Unit(benchmark::kMillisecond);

}  // namespace
