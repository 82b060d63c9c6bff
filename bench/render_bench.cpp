// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture of a frame costs: building the draw list of a busy scene, and painting a
// 1280x720 frame in software (the headless path and every screenshot), and repainting in a
// window's surface what a frame changed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <SDL.h>

#include "backend/sdl/painter.h"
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

// A tap-action half left alone: an opaque backdrop larger than the screen, 60 props
// standing still and a dozen movers of 50x50 to 230x170 pixels swaying and bobbing a little each
// frame, painted into a surface in memory by the window's painter (what changed, and only that).
// The argument is the surface's format: the window's own in the rasteriser's byte order, in the
// reverse order of red and blue (what Xvfb gives), or one the painter converts into.
void BM_RepaintDozenMovers720p(benchmark::State& state) {
  const Uint32 formats[] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_XRGB8888,
                            SDL_PIXELFORMAT_RGB24};
  const Uint32 format = formats[state.range(0)];
  state.SetLabel(SDL_GetPixelFormatName(format));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, format);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  pp::EngineLog log;
  log.setEchoToStderr(false);
  auto painter = std::make_unique<pp::sdl::Painter>(renderer, log);
  painter->paintInto([surface] { return surface; });

  // The level's picture is painted past the screen on every side, at close to (never exactly)
  // one texel per pixel: the camera's fit leaves a fraction, so it is filtered everywhere.
  pp::Texture back(1728, 972, "back");
  for (int y = 0; y < 972; ++y)
    for (int x = 0; x < 1728; ++x)
      back.setTexel(x, y,
                    pp::premultipliedTexel(static_cast<std::uint8_t>(x / 5),
                                           static_cast<std::uint8_t>(y / 3), 200, 255));
  pp::Texture prop(128, 128, "prop");  // a soft-edged disc: opaque middle, blended rim
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float d = std::hypot(x - 63.5f, y - 63.5f);
      const float a = std::clamp(62.0f - d, 0.0f, 1.0f);
      prop.setTexel(x, y, pp::premultipliedTexel(pp::Color{0.9f, 0.5f, 0.2f, a}));
    }
  }
  auto item = [](const pp::Texture& t, glm::vec2 at, glm::vec2 size, float turn) {
    pp::DrawItem i;
    i.texture = &t;
    i.source = {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())};
    const float c = std::cos(turn), s = std::sin(turn);
    i.transform = {{size.x * c, size.x * s}, {-size.y * s, size.y * c}, at};
    return i;
  };
  pp::DrawList list;
  list.width = 1280;
  list.height = 720;
  list.passes.emplace_back();
  pp::CameraPass& pass = list.passes.back();
  pass.viewport = {0, 0, 1280, 720};
  pass.items.push_back(item(back, {-224.03f, -126.02f}, {1728.06f, 972.03f}, 0));
  pp::Random rnd(7);
  for (int i = 0; i < 60; ++i)
    pass.items.push_back(item(prop, {rnd.range(0.0f, 1200.0f), rnd.range(0.0f, 650.0f)},
                              glm::vec2(rnd.range(30.0f, 120.0f)), 0));
  struct Mover {
    std::size_t index;
    glm::vec2 at, size;
  };
  std::vector<Mover> movers;
  for (int i = 0; i < 12; ++i) {
    // Spread on a 4 x 3 grid, as a level spreads its animals and clouds over the picture.
    const glm::vec2 size{50.0f + 180.0f * (i % 4) / 3.0f, 50.0f + 120.0f * (i % 3) / 2.0f};
    const glm::vec2 at{60.0f + 310.0f * (i % 4), 40.0f + 230.0f * (i / 4)};
    movers.push_back({pass.items.size(), at, size});
    pass.items.push_back(item(prop, at, size, 0));
  }
  painter->draw(list);  // the first frame is painted whole
  double frame = 0, rects = 0, pixels = 0;
  for (auto _ : state) {
    frame += 1;
    for (std::size_t m = 0; m < movers.size(); ++m) {
      const float phase = static_cast<float>(frame) * 0.05f + static_cast<float>(m);
      const Mover& v = movers[m];
      pass.items[v.index] =
          item(prop, v.at + glm::vec2(0, 3.0f * std::sin(phase)), v.size, 0.05f * std::sin(phase));
    }
    for (const pp::PixelRect& r : painter->draw(list)) {
      rects += 1;
      pixels += static_cast<double>(r.w) * r.h;
    }
    benchmark::DoNotOptimize(surface->pixels);
  }
  state.counters["rects"] = benchmark::Counter(rects, benchmark::Counter::kAvgIterations);
  state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
  painter.reset();
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_RepaintDozenMovers720p)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
