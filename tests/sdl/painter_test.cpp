// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/painter.h"

#include "platform/render/software_rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace pp::sdl {
namespace {

// SDL's software renderer on a surface in memory: the painter's straight-alpha path, no window.
struct SurfacePainter {
  // Members are initialised in the order they are declared here, whatever the constructor lists.
  // The renderer's initialiser reads surface, so surface has to stay above it.
  EngineLog log;
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  std::unique_ptr<Painter> painter;
  // The default size is the one listWith() gives its lists. If the surface or the renderer can't
  // be made, painter stays null, which is why the tests assert on it before they draw.
  explicit SurfacePainter(int w = 64, int h = 48)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {
    log.setEchoToStderr(false);
    if (renderer) painter = std::make_unique<Painter>(renderer, log);
  }
  ~SurfacePainter() {
    // The painter goes first because its textures belong to the renderer. The surface goes last,
    // since SDL's software renderer draws into it without owning it.
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // The colour at a pixel as 0..255 bytes r, g, b.
  std::array<int, 3> at(int x, int y) const {
    // The pitch is in bytes, so a quarter of it is the row's length in 32-bit pixels, which may be
    // more than the width. Row 0 is the top of the picture.
    Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }
};

::testing::AssertionResult near(std::array<int, 3> got, std::array<int, 3> want, int tol = 3) {
  for (int i = 0; i < 3; ++i) {
    // The tolerance leaves room for the rounding of blends done in 8-bit steps, which may land a
    // little beside the exact value.
    if (std::abs(got[i] - want[i]) > tol) {
      return ::testing::AssertionFailure()
             << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ") want (" << want[0]
             << ", " << want[1] << ", " << want[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// The default background is opaque blue, so a pixel no item covers reads (0, 0, 255). The tests
// lean on that to tell bare background from drawn items.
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
  // The source is the whole texture, stretched to size. Without a texture it keeps its default and
  // the quad is a plain area of the tint.
  if (t) i.source = {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  i.transform = {{size.x, 0}, {0, size.y}, at};
  i.tint = tint;
  return i;
}

TEST(Painter, SoftwareRendererBlendsPremultipliedTexturesAsTheRasteriserDoes) {
  SurfacePainter s;
  ASSERT_TRUE(s.painter) << SDL_GetError();
  // Pins down which path is under test: here the painter must turn premultiplied texels into what
  // straight-alpha blending expects, and the colours below would prove little about that on the
  // other path.
  EXPECT_FALSE(s.painter->premultiplied());
  Texture halfRed(4, 4, "half red");
  halfRed.fill(premultipliedTexel(Color{1, 0, 0, 0.5f}));
  Texture green(4, 4, "green");
  green.fill(premultipliedTexel(Color{0, 1, 0, 1}));
  DrawList list =
      listWith({quad(&halfRed, {0, 0}, {32, 48}), quad(&green, {40, 0}, {16, 16}, {1, 1, 1, 0.25f}),
                quad(nullptr, {40, 30}, {16, 16}, {1, 1, 0, 1})});
  // Expected blends over blue: half red gives 0.5 x 255 = 128 red and leaves 127 blue; green at a
  // quarter gives 0.25 x 255 = 64 green and leaves 191 blue. Pixel (60, 10) lies right of the
  // green quad, which ends at x 56.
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
  // The clip covers columns and rows 10 to 29, while the quad covers the whole surface. Pixels 5
  // and 35 in the same row test both sides of it.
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
  // Clearing depth alone leaves the colours in place. The first pass has no items but does lay
  // down the blue that must survive at (20, 20).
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
  // The list holds a pointer to the texture, so after the second fill the very same list stands
  // for a different picture, and the painter has to notice the change from the texture itself.
  DrawList list = listWith({quad(&t, {0, 0}, {64, 48})});
  s.painter->draw(list);
  EXPECT_TRUE(near(s.at(30, 30), {255, 0, 0}));
  t.fill(premultipliedTexel(Color{0, 1, 0, 1}));
  s.painter->draw(list);
  EXPECT_TRUE(near(s.at(30, 30), {0, 255, 0}));
  // The new pixels replace the old upload; a second entry for the same texture would make this 2.
  EXPECT_EQ(s.painter->uploadedCount(), 1u);
}

// With the renderer a frame is drawn whole or not at all: its back buffer after a present is
// undefined, so only a frame where nothing changed may be left undrawn (and unpresented).
TEST(Painter, TheRendererDrawsAWholeFrameWhenAnythingChangedAndNothingWhenNothingDid) {
  SurfacePainter s;
  ASSERT_TRUE(s.painter);
  // Never filled: this test looks at which rectangles are reported as painted, not at colours.
  Texture a(2, 2, "a");
  const DrawList first = listWith({quad(&a, {0, 0}, {8, 8})});
  const DrawList moved = listWith({quad(&a, {4, 0}, {8, 8})});
  const DrawList bigger = [&] {
    DrawList l = listWith({quad(&a, {4, 0}, {8, 8})});
    l.width = 32;
    l.passes.front().viewport = {0, 0, 32, 48};
    return l;
  }();
  enum class Before { Nothing, Invalidate };
  // The rows run in order on one painter, and each is judged against the frame before it, so
  // moving or removing a row changes what the ones after it mean.
  const struct {
    const char* what;
    const DrawList* list;
    Before before;
    bool whole;
  } frames[] = {
      {"the first frame", &first, Before::Nothing, true},
      {"the same again", &first, Before::Nothing, false},
      {"and again", &first, Before::Nothing, false},
      {"a sprite moved", &moved, Before::Nothing, true},
      {"still after the move", &moved, Before::Nothing, false},
      {"the window's pixels lost", &moved, Before::Invalidate, true},
      {"a new size", &bigger, Before::Nothing, true},
      {"still at the new size", &bigger, Before::Nothing, false},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(f.what);
    if (f.before == Before::Invalidate) s.painter->invalidate();
    const std::vector<PixelRect>& painted = s.painter->draw(*f.list);
    if (f.whole) {
      ASSERT_EQ(painted.size(), 1u);
      // The rectangle follows the list's size, not the surface's: at the new size it is 32 x 48,
      // although the surface stays 64 wide.
      EXPECT_EQ(painted.front(), (PixelRect{0, 0, f.list->width, f.list->height}));
    } else {
      EXPECT_TRUE(painted.empty());
    }
  }
}

TEST(Painter, TexturesLeftUndrawnForAWhileAreFreed) {
  SurfacePainter s;
  ASSERT_TRUE(s.painter);
  Texture kept(2, 2, "kept"), dropped(2, 2, "dropped");
  s.painter->draw(listWith({quad(&kept, {0, 0}, {8, 8}), quad(&dropped, {8, 0}, {8, 8})}));
  EXPECT_EQ(s.painter->uploadedCount(), 2u);
  DrawList onlyKept = listWith({quad(&kept, {0, 0}, {8, 8})});
  // From the second round on the list is unchanged and nothing is painted, yet those frames must
  // count: the texture in the list stays in use and the other one grows older.
  for (std::uint64_t i = 0; i < Painter::kEvictAfterFrames; ++i) s.painter->draw(onlyKept);
  EXPECT_EQ(s.painter->uploadedCount(), 2u);  // not yet: a menu hidden briefly keeps its pictures
  // The extra 60 frames are slack, so the test demands that the texture goes soon after the limit
  // without fixing the exact frame.
  for (int i = 0; i < 60; ++i) s.painter->draw(onlyKept);
  EXPECT_EQ(s.painter->uploadedCount(), 1u);
}

TEST(Painter, FingerprintsTellTexturesOfTheSameSizeApart) {
  Texture a(16, 16, "label"), b(16, 16, "label");
  EXPECT_NE(textureFingerprint(a), textureFingerprint(b));  // pixels stored elsewhere
  std::uint64_t before = textureFingerprint(a);
  a.setTexel(2, 2, premultipliedTexel(Color{1, 1, 1, 1}));  // a sampled texel
  EXPECT_NE(textureFingerprint(a), before);
  // Taken afresh, so the next comparison shows the effect of the new name alone and not that of
  // the changed texel.
  before = textureFingerprint(a);
  a.setName("label 2");
  EXPECT_NE(textureFingerprint(a), before);
}

// A picture whose every texel differs from its neighbours, so a sprite sampled a fraction of a
// texel off shows it.
Texture gradient(int w, int h, const std::string& name, int seed) {
  Texture t(w, h, name);
  // The steps of 37 and 53, wrapped at 256, make neighbours differ strongly. Alpha starts at 128
  // and grows with x + y, so these pictures are partly see-through: the 37 x 23 one reaches 128 +
  // 58 = 186 at most.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.setTexel(x, y,
                 premultipliedTexel(static_cast<std::uint8_t>((x * 37 + seed * 11) & 0xFF),
                                    static_cast<std::uint8_t>((y * 53 + x * 7) & 0xFF),
                                    static_cast<std::uint8_t>((x * y + seed) & 0xFF),
                                    static_cast<std::uint8_t>(128 + (x + y) % 128)));
  return t;
}

// A scene like the game's: a stretched background picture, sprites (one turned, one clipped,
// one see-through) and an overlay camera's pass on top.
struct PaintedScene {
  // Larger than the default surface, so tests that paint this scene pass these sizes to
  // SurfacePainter.
  static constexpr int kW = 320, kH = 240;
  Texture background = gradient(37, 23, "background", 1);
  Texture sprite = gradient(13, 17, "sprite", 2);
  Texture other = gradient(9, 9, "other", 3);
  // Builds a new list on each call, equal in value as long as nothing in the scene changed. The
  // items point at the scene's textures, so the scene must outlive its lists.
  DrawList list() const {
    DrawList l;
    l.width = kW;
    l.height = kH;
    CameraPass world;
    world.background = {0.2f, 0.3f, 0.5f, 1};
    world.viewport = {0, 0, kW, kH};
    DrawItem turned = quad(&sprite, {0, 0}, {1, 1});
    // Replaces the placeholder placement from quad(). The corners are (200, 40), (230, 52), (220,
    // 92) and (190, 80), so the box around the sprite holds pixels that the sprite doesn't cover.
    turned.transform = {{30, 12}, {-10, 40}, {200, 40}};
    DrawItem clipped = quad(&other, {20, 150}, {90, 60});
    clipped.clip = PixelRect{30, 160, 50, 30};
    // The change cases below address these items by index: 0 the backdrop, 1 the upright sprite, 2
    // the turned one, 3 the clipped one, 4 the solid quad. Keep the order, or the cases change
    // something other than they say. The sprite's fractional place tests sampling between pixels.
    world.items = {quad(&background, {0, 0}, {kW, kH}), quad(&sprite, {40.3f, 30.6f}, {41, 55}),
                   turned, clipped, quad(nullptr, {150, 120}, {60, 30}, {1, 0.5f, 0, 0.6f})};
    CameraPass ui;
    // Keeps the world's colours beneath this pass, so a repaint here has to restore the world's
    // part of the picture as well.
    ui.clearFlags = CameraClearFlags::Depth;
    ui.viewport = {0, 0, kW, kH};
    ui.items = {quad(&other, {270, 10}, {36, 36}),
                quad(nullptr, {10, 200}, {24, 24}, {1, 1, 1, 1})};
    l.passes = {world, ui};
    return l;
  }
};

struct ChangeCase {
  const char* what;
  // Takes the scene too, because a change to a picture's texels happens in the scene's texture and
  // leaves the list as it was.
  std::function<void(DrawList&, PaintedScene&)> change;
  bool partly;  // only part of the screen need be painted again
};

// Whether an ARGB surface shows exactly what a headless run paints from list (the screenshots),
// naming the first pixel that differs and how many do.
::testing::AssertionResult showsHeadlessPicture(const SDL_Surface* surface, const DrawList& list) {
  Framebuffer full;
  SoftwareRasterizer().render(list, full);
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < full.height(); ++y) {
    for (int x = 0; x < full.width(); ++x) {
      const Uint32 got = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
      const Texel want = full.texel(x, y);
      // A texel has red in its lowest byte and the surface has blue there, so the two swap places:
      // 0xFF332211 becomes 0x112233. Alpha is dropped on both sides.
      const Uint32 wantArgb = (want & 0xFF) << 16 | (want & 0xFF00) | (want >> 16 & 0xFF);
      // The count goes up for each differing pixel, because the increment runs whenever the
      // colours differ. It is 0 just for the first of them, whose place is then remembered.
      if ((got & 0xFFFFFF) != wantArgb && differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
}

TEST(Painter, APartlyRepaintedFrameIsPixelForPixelTheHeadlessPicture) {
  const std::vector<ChangeCase> cases = {
      {"a sprite moves a little",
       [](DrawList& l, PaintedScene&) {
         l.passes[0].items[1].transform.origin += glm::vec2(3.4f, -1.2f);
       },
       true},
      {"a sprite goes",
       [](DrawList& l, PaintedScene&) { l.passes[0].items.erase(l.passes[0].items.begin() + 1); },
       true},
      {"a sprite comes in front",
       [](DrawList& l, PaintedScene& s) {
         l.passes[0].items.push_back(quad(&s.other, {100.5f, 60.25f}, {20, 33}));
       },
       true},
      {"a sprite fades", [](DrawList& l, PaintedScene&) { l.passes[0].items[4].tint.a = 0.3f; },
       true},
      {"a picture is redrawn in place",
       [](DrawList&, PaintedScene& s) {
         s.other.fill(premultipliedTexel(Color{0, 1, 0, 0.5f}));
       },
       true},
      {"two overlapping sprites swap their order",
       [](DrawList& l, PaintedScene&) { std::swap(l.passes[0].items[2], l.passes[0].items[4]); },
       true},
      {"a turned sprite turns further",
       [](DrawList& l, PaintedScene&) {
         l.passes[0].items[2].transform.xAxis = {28, 16};
       },
       true},
      {"a scroll view's clip grows",
       [](DrawList& l, PaintedScene&) {
         l.passes[0].items[3].clip = PixelRect{25, 155, 70, 40};
       },
       true},
      {"sprites at opposite corners change at once",
       [](DrawList& l, PaintedScene&) {
         // The two changes lie far apart. One box around both would span about 296 x 214 = 63344
         // pixels, over half the screen, so this case passes the area check only if they are
         // painted as separate rectangles.
         l.passes[1].items[0].tint = {1, 0.5f, 0.5f, 1};
         l.passes[1].items[1].transform.origin.y -= 5;
       },
       true},
      {"a sprite leaves the screen",
       [](DrawList& l, PaintedScene&) {
         // Nothing of the sprite is left to draw, but the place it came from must be painted
         // again.
         l.passes[0].items[1].transform.origin = {-500, -500};
       },
       true},
      {"the background colour changes",
       [](DrawList& l, PaintedScene&) {
         // The backdrop covers the screen but is see-through, so the new colour shows all over and
         // no small repaint would do.
         l.passes[0].background = {0.5f, 0.1f, 0.1f, 1};
       },
       false},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, since a case may refill one of its textures and would spoil the
    // ones after it.
    PaintedScene scene;
    SurfacePainter partial(PaintedScene::kW, PaintedScene::kH);
    ASSERT_TRUE(partial.painter) << SDL_GetError();
    // With a surface to paint into, the painter may keep the last frame's pixels and repaint just
    // parts, which the renderer path doesn't allow.
    partial.painter->paintInto([&] { return partial.surface; });
    DrawList before = scene.list();
    ASSERT_EQ(partial.painter->draw(before).size(), 1u);  // the first frame is painted whole
    // Built again rather than copied, so what differs from the first list is the case's change and
    // nothing else.
    DrawList after = scene.list();
    c.change(after, scene);
    const std::vector<PixelRect> painted = partial.painter->draw(after);
    ASSERT_FALSE(painted.empty());
    long area = 0;
    // Overlapping rectangles would be counted twice, so the sum is an upper bound on the pixels
    // painted.
    for (const PixelRect& r : painted) area += static_cast<long>(r.w) * r.h;
    if (c.partly) {
      // Half the screen is 320 x 240 / 2 = 38400 pixels. Without this limit, repainting everything
      // would pass the picture check too.
      EXPECT_LT(area, PaintedScene::kW * PaintedScene::kH / 2);
    }
    // The whole surface is compared, not just the painted part: a rectangle that is too small
    // shows up as stale pixels outside it.
    EXPECT_TRUE(showsHeadlessPicture(partial.surface, after));
  }
}

TEST(Painter, EveryKindOfSurfaceShowsTheHeadlessPictureWhetherPaintedStraightOrCopied) {
  struct FormatCase {
    Uint32 format;
    Painter::SurfaceOrder order;
  };
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  // The format names count from the highest bits down, so on a little-endian machine ABGR8888 lies
  // in memory as R, G, B, A, and ARGB8888 as B, G, R, A.
  const Painter::SurfaceOrder kRgbaFirst = Painter::SurfaceOrder::Rgba;
  const Painter::SurfaceOrder kBgraFirst = Painter::SurfaceOrder::Bgra;
#else
  // On a big-endian machine the same formats begin with the alpha or unused byte, so neither of
  // the two direct orders fits.
  const Painter::SurfaceOrder kRgbaFirst = Painter::SurfaceOrder::Other;
  const Painter::SurfaceOrder kBgraFirst = Painter::SurfaceOrder::Other;
#endif
  const FormatCase cases[] = {
      {SDL_PIXELFORMAT_XRGB8888, kBgraFirst},  // what an X server of depth 24 gives
      {SDL_PIXELFORMAT_ARGB8888, kBgraFirst},
      {SDL_PIXELFORMAT_ABGR8888, kRgbaFirst},
      {SDL_PIXELFORMAT_XBGR8888, kRgbaFirst},
      {SDL_PIXELFORMAT_RGBA8888, Painter::SurfaceOrder::Other},
      {SDL_PIXELFORMAT_RGB24, Painter::SurfaceOrder::Other},
      {SDL_PIXELFORMAT_RGB565, Painter::SurfaceOrder::Other},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, PaintedScene::kW, PaintedScene::kH, 32, c.format);
    ASSERT_TRUE(surface) << SDL_GetError();
    // The order tells apart the layouts named Rgba and Bgra from the rest, so a wrong answer here
    // would send a format down the wrong path before any pixel is compared.
    EXPECT_EQ(Painter::surfaceOrder(surface), c.order);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer) << SDL_GetError();
    EngineLog log;
    log.setEchoToStderr(false);
    {
      // The inner block ends the painter's life before the renderer and the surface below are
      // destroyed.
      Painter painter(renderer, log);
      painter.paintInto([&] { return surface; });
      PaintedScene scene;
      DrawList list = scene.list();
      painter.draw(list);
      // Two frames of change: the second repaints over what the first left, swapped or not.
      for (int step = 0; step < 2; ++step) {
        list.passes[0].items[1].transform.origin += glm::vec2(7.3f, 2.1f);
        // The tint's green is 0 in the first step and 0.5 in the second, so the overlay changes in
        // both frames along with the moving sprite.
        list.passes[1].items[0].tint = {1, 0.5f * step, 0.5f, 1};
        EXPECT_FALSE(painter.draw(list).empty());
      }
      Framebuffer full;
      SoftwareRasterizer().render(list, full);
      // The headless picture put through SDL's own conversion into the surface's format.
      std::vector<std::uint8_t> want(static_cast<std::size_t>(surface->pitch) * surface->h);
      // RGBA32 means the bytes R, G, B, A in memory on any machine, which is how the framebuffer
      // is read here. Converting the expected picture too makes the comparison fair for RGB565,
      // which can't hold all 8 bits of a channel.
      ASSERT_EQ(SDL_ConvertPixels(full.width(), full.height(), SDL_PIXELFORMAT_RGBA32, full.data(),
                                  full.width() * 4, c.format, want.data(), surface->pitch),
                0);
      const int bytes = surface->format->BytesPerPixel;
      int differing = 0;
      for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
          Uint32 got = 0, expected = 0;
          // Pixels here are 2, 3 or 4 bytes wide, so the bytes are copied out rather than read
          // through a wider pointer. Starting from 0 keeps the bytes not copied from adding noise.
          std::memcpy(&got,
                      static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes,
                      bytes);
          std::memcpy(&expected, want.data() + y * surface->pitch + x * bytes, bytes);
          Uint8 r0, g0, b0, r1, g1, b1;
          // Unpacking to r, g, b leaves out alpha and the unused byte of the X formats, whose
          // content doesn't matter on screen.
          SDL_GetRGB(got, surface->format, &r0, &g0, &b0);
          SDL_GetRGB(expected, surface->format, &r1, &g1, &b1);
          differing += r0 != r1 || g0 != g1 || b0 != b1;
        }
      }
      EXPECT_EQ(differing, 0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}

TEST(Painter, AStillFramePaintsNothingAndAnInvalidatedOnePaintsEverything) {
  PaintedScene scene;
  SurfacePainter s(PaintedScene::kW, PaintedScene::kH);
  ASSERT_TRUE(s.painter);
  s.painter->paintInto([&] { return s.surface; });
  const DrawList list = scene.list();
  EXPECT_EQ(s.painter->draw(list).size(), 1u);
  EXPECT_TRUE(s.painter->draw(list).empty());
  // Sameness is judged by what the list says and not by which object it is, as a game that builds
  // its list anew each frame needs.
  EXPECT_TRUE(s.painter->draw(scene.list()).empty());  // an equal list built again
  s.painter->invalidate();
  const std::vector<PixelRect> again = s.painter->draw(list);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again.front(), (PixelRect{0, 0, PaintedScene::kW, PaintedScene::kH}));
  DrawList resized = scene.list();
  // Narrower than the surface: a changed size makes the frame count as new, and the rectangle
  // reported is the list's 200 columns, not the surface's 320.
  resized.width = 200;
  const std::vector<PixelRect> resizedRects = s.painter->draw(resized);
  ASSERT_EQ(resizedRects.size(), 1u);
  EXPECT_EQ(resizedRects.front(), (PixelRect{0, 0, 200, PaintedScene::kH}));
}

}  // namespace
}  // namespace pp::sdl

namespace pp::sdl {
namespace {

// A level's movers sway over a still backdrop for as long as it is on show: the painter then
// keeps what the still opening paints and starts each repaint from it, and every frame must
// still be the headless picture (also when something in the kept opening changes at last);
// a screen left still gives the kept pixels back.
TEST(Painter, MoversOverAStillBackdropRepaintFromAKeptOpeningAndStayTheHeadlessPicture) {
  PaintedScene scene;
  SurfacePainter partial(PaintedScene::kW, PaintedScene::kH);
  ASSERT_TRUE(partial.painter) << SDL_GetError();
  partial.painter->paintInto([&] { return partial.surface; });
  DrawList list = scene.list();
  // Enough frames for the painter to decide that the opening is still, then 20 more that are
  // repainted from the kept pixels.
  const int frames = Painter::kOpeningAfterFrames + 20;
  for (int f = 0; f < frames; ++f) {
    // Item 0 is never touched in this loop. The first thing to move is item 1, so the still
    // opening is what is painted before it: the background colour and the backdrop picture.
    list.passes[0].items[1].transform.origin.x += 0.7f;  // the backdrop stays, a sprite sways
    // Green swings between 0.1 and 0.9, so the overlay pass changes as well and has to be laid
    // over the repainted world each time.
    list.passes[1].items[0].tint.g = 0.5f + 0.4f * std::sin(f * 0.3f);
    partial.painter->draw(list);
  }
  EXPECT_TRUE(partial.painter->keepsOpening());
  // The sprite has moved in each frame so far, so a trail left by a faulty restore would still be
  // on the surface now.
  EXPECT_TRUE(showsHeadlessPicture(partial.surface, list));
  // The backdrop itself changes: the kept opening no longer holds, and nothing shows it.
  list.passes[0].items[0].tint = {0.8f, 0.9f, 1, 1};
  // The sprite goes on moving in the same frame, so the painter meets a mover and a changed
  // backdrop together and must not start from the old opening.
  list.passes[0].items[1].transform.origin.x += 0.7f;
  partial.painter->draw(list);
  EXPECT_TRUE(showsHeadlessPicture(partial.surface, list));
  // The list no longer changes, so these are still frames, two more than the limit. The kept
  // pixels are given back because nothing is being repainted from them.
  for (std::uint64_t f = 0; f <= Painter::kForgetOpeningAfterFrames + 1; ++f)
    partial.painter->draw(list);
  EXPECT_FALSE(partial.painter->keepsOpening());
  // Giving the kept pixels back must leave what is already on the surface untouched.
  EXPECT_TRUE(showsHeadlessPicture(partial.surface, list));
}

}  // namespace
}  // namespace pp::sdl
