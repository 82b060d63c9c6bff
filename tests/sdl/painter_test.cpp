#include "backend/sdl/painter.h"

#include <gtest/gtest.h>

#include <memory>

namespace pp::sdl {
namespace {

// SDL's software renderer on a surface in memory: the painter's straight-alpha path, no window.
struct SurfacePainter {
  EngineLog log;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::unique_ptr<Painter> painter;
  SurfacePainter() {
    log.setEchoToStderr(false);
    if (renderer) painter = std::make_unique<Painter>(renderer, log);
  }
  ~SurfacePainter() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // The colour at a pixel as 0..255 bytes r, g, b.
  std::array<int, 3> at(int x, int y) const {
    Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }
};

::testing::AssertionResult near(std::array<int, 3> got, std::array<int, 3> want, int tol = 3) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(got[i] - want[i]) > tol) {
      return ::testing::AssertionFailure()
             << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ") want (" << want[0]
             << ", " << want[1] << ", " << want[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

DrawList listWith(std::vector<DrawItem> items, Color background = {0, 0, 1, 1}) {
  DrawList list;
  list.width = 64;
  list.height = 48;
  CameraPass pass;
  pass.background = background;
  pass.viewport = {0, 0, 64, 48};
  pass.items = std::move(items);
  list.passes.push_back(std::move(pass));
  return list;
}

DrawItem quad(const Texture* t, glm::vec2 at, glm::vec2 size, Color tint = {1, 1, 1, 1}) {
  DrawItem i;
  i.texture = t;
  if (t) i.source = {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  i.transform = {{size.x, 0}, {0, size.y}, at};
  i.tint = tint;
  return i;
}

TEST(Painter, SoftwareRendererBlendsPremultipliedTexturesAsTheRasteriserDoes) {
  SurfacePainter s;
  ASSERT_TRUE(s.painter) << SDL_GetError();
  EXPECT_FALSE(s.painter->premultiplied());
  Texture halfRed(4, 4, "half red");
  halfRed.fill(premultipliedTexel(Color{1, 0, 0, 0.5f}));
  Texture green(4, 4, "green");
  green.fill(premultipliedTexel(Color{0, 1, 0, 1}));
  DrawList list =
      listWith({quad(&halfRed, {0, 0}, {32, 48}), quad(&green, {40, 0}, {16, 16}, {1, 1, 1, 0.25f}),
                quad(nullptr, {40, 30}, {16, 16}, {1, 1, 0, 1})});
  s.painter->draw(list);
  EXPECT_TRUE(near(s.at(10, 10), {128, 0, 127}));  // half red over blue
  EXPECT_TRUE(near(s.at(60, 10), {0, 0, 255}));    // the background itself
  EXPECT_TRUE(near(s.at(48, 8), {0, 64, 191}));    // green faded by its tint
  EXPECT_TRUE(near(s.at(48, 38), {255, 255, 0}));  // a solid quad
}

TEST(Painter, AClipRectKeepsAnItemInsideIt) {
  SurfacePainter s;
  ASSERT_TRUE(s.painter);
  DrawItem wide = quad(nullptr, {0, 0}, {64, 48}, {1, 1, 1, 1});
  wide.clip = PixelRect{10, 10, 20, 20};
  s.painter->draw(listWith({wide}));
  EXPECT_TRUE(near(s.at(15, 15), {255, 255, 255}));
  EXPECT_TRUE(near(s.at(5, 15), {0, 0, 255}));
  EXPECT_TRUE(near(s.at(35, 15), {0, 0, 255}));
}

TEST(Painter, APassWithoutClearKeepsWhatTheOneBeforeDrew) {
  SurfacePainter s;
  ASSERT_TRUE(s.painter);
  DrawList list = listWith({});
  CameraPass overlay;
  overlay.clearFlags = CameraClearFlags::Depth;
  overlay.viewport = {0, 0, 64, 48};
  overlay.items = {quad(nullptr, {0, 0}, {8, 8}, {1, 0, 0, 1})};
  list.passes.push_back(overlay);
  s.painter->draw(list);
  EXPECT_TRUE(near(s.at(4, 4), {255, 0, 0}));
  EXPECT_TRUE(near(s.at(20, 20), {0, 0, 255}));
}

TEST(Painter, ATextureChangedInPlaceIsUploadedAgain) {
  SurfacePainter s;
  ASSERT_TRUE(s.painter);
  Texture t(4, 4, "changing");
  t.fill(premultipliedTexel(Color{1, 0, 0, 1}));
  DrawList list = listWith({quad(&t, {0, 0}, {64, 48})});
  s.painter->draw(list);
  EXPECT_TRUE(near(s.at(30, 30), {255, 0, 0}));
  t.fill(premultipliedTexel(Color{0, 1, 0, 1}));
  s.painter->draw(list);
  EXPECT_TRUE(near(s.at(30, 30), {0, 255, 0}));
  EXPECT_EQ(s.painter->uploadedCount(), 1u);
}

TEST(Painter, TexturesLeftUndrawnForAWhileAreFreed) {
  SurfacePainter s;
  ASSERT_TRUE(s.painter);
  Texture kept(2, 2, "kept"), dropped(2, 2, "dropped");
  s.painter->draw(listWith({quad(&kept, {0, 0}, {8, 8}), quad(&dropped, {8, 0}, {8, 8})}));
  EXPECT_EQ(s.painter->uploadedCount(), 2u);
  DrawList onlyKept = listWith({quad(&kept, {0, 0}, {8, 8})});
  for (std::uint64_t i = 0; i < Painter::kEvictAfterFrames; ++i) s.painter->draw(onlyKept);
  EXPECT_EQ(s.painter->uploadedCount(), 2u);  // not yet: a menu hidden briefly keeps its pictures
  for (int i = 0; i < 60; ++i) s.painter->draw(onlyKept);
  EXPECT_EQ(s.painter->uploadedCount(), 1u);
}

TEST(Painter, FingerprintsTellTexturesOfTheSameSizeApart) {
  Texture a(16, 16, "label"), b(16, 16, "label");
  EXPECT_NE(textureFingerprint(a), textureFingerprint(b));  // pixels stored elsewhere
  std::uint64_t before = textureFingerprint(a);
  a.setTexel(2, 2, premultipliedTexel(Color{1, 1, 1, 1}));  // a sampled texel
  EXPECT_NE(textureFingerprint(a), before);
  before = textureFingerprint(a);
  a.setName("label 2");
  EXPECT_NE(textureFingerprint(a), before);
}

}  // namespace
}  // namespace pp::sdl
