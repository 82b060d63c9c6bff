// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "backend/sdl/painter.h"
#include "platform/render/software_rasterizer.h"

namespace pp::sdl {
namespace {

// Checks that redrawing only the changed parts of a frame leaves the same pixels as drawing it
// whole, and tests the rectangle arithmetic by itself. The helpers build a backdrop with movers on
// it as a DrawList. A Painter draws that list once, the movers are changed, and the second draw
// returns the rectangles it painted. These are compared with the items' bounds, and the surface
// with a full render by SoftwareRasterizer. Draw items point at textures they do not own, so the
// scene has to outlive its lists.
constexpr int kW = 640, kH = 360;

// A disc with a soft rim in a picture with clear margins all round, as the levels' animals and
// clouds are drawn: what an item can change is smaller than its quad.
Texture disc(int w, int h) {
  Texture t(w, h, "disc");
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f - 6),
                  dy = (y + 0.5f - h / 2.0f) / (h / 2.0f - 4);
      // Alpha is 0 from the ellipse's edge outwards and reaches 1 at seven eighths of its radius.
      // For the 60 x 44 mover the half-axes are 24 and 18, which leaves 6 clear columns at each
      // side and 4 clear rows above and below.
      const float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 8.0f, 0.0f, 1.0f);
      t.setTexel(x, y,
                 premultipliedTexel(Color{0.2f + 0.6f * x / w, 0.8f, 0.3f + 0.5f * y / h, a}));
    }
  }
  return t;
}

Texture backdrop() {
  Texture t(kW / 2 + 3, kH / 2 + 3, "backdrop");
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      t.setTexel(
          x, y,
          premultipliedTexel(static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 5),
                             static_cast<std::uint8_t>((x ^ y) & 0xFF), 255));
  return t;
}

// The axes carry the full size in pixels, so an unturned item has axes (size.x, 0) and (0,
// size.y). The turn is in radians about the origin corner. Only the texture's address is kept.
DrawItem place(const Texture& t, glm::vec2 at, glm::vec2 size, float turn = 0) {
  DrawItem i;
  i.texture = &t;
  i.source = {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())};
  const float c = std::cos(turn), s = std::sin(turn);
  i.transform = {{size.x * c, size.x * s}, {-size.y * s, size.y * c}, at};
  return i;
}

// A level's tap-action half: a picture larger than the screen and a dozen movers on a grid.
struct MoverScene {
  Texture back = backdrop();
  Texture mover = disc(60, 44);
  DrawList list() const {
    DrawList l;
    l.width = kW;
    l.height = kH;
    CameraPass pass;
    pass.viewport = {0, 0, kW, kH};
    // It spans from (-3.3, -2.7) to (642.8, 363.2), past all four screen edges, so every pixel has
    // the backdrop under it. The fractional place and size make a repaint that samples from a
    // shifted start show up as differing pixels.
    pass.items.push_back(place(back, {-3.3f, -2.7f}, {kW + 6.1f, kH + 5.9f}));
    // Columns are 155 apart and rows 115, while the largest mover is 80 x 52. The quads therefore
    // stay well clear of each other, and twelve changed movers can be expected as twelve
    // rectangles.
    for (int i = 0; i < 12; ++i)
      pass.items.push_back(place(mover, {20.0f + 155.0f * (i % 4), 15.0f + 115.0f * (i / 4)},
                                 {60.0f + 10 * (i % 3), 44.0f + 8 * (i % 2)}));
    l.passes.push_back(pass);
    return l;
  }
};

long area(const PixelRect& r) {
  return static_cast<long>(r.w) * r.h;
}

struct MoveCase {
  const char* what;
  std::function<void(DrawItem&, int)> move;  // the item and its number among the movers
  std::size_t rects;                         // as many rectangles as this are painted
};

TEST(DamageTracker, ADozenSmallMoversRepaintAsADozenSmallRectanglesPixelForPixel) {
  const std::vector<MoveCase> cases = {
      {"each bobs by a fraction of a pixel",
       [](DrawItem& d, int i) { d.transform.origin.y += 0.3f + 0.1f * i; }, 12},
      {"each sways a little",
       [](DrawItem& d, int i) {
         // Turns of 0.02 to 0.1 radians. Both axes are rotated by the same angle and the origin
         // stays, so the item keeps its size and pivots on its corner.
         const float turn = 0.02f * (i % 5 + 1), c = std::cos(turn), s = std::sin(turn);
         const glm::vec2 x = d.transform.xAxis, y = d.transform.yAxis;
         d.transform.xAxis = {x.x * c - x.y * s, x.x * s + x.y * c};
         d.transform.yAxis = {y.x * c - y.y * s, y.x * s + y.y * c};
       },
       12},
      {"each grows a little", [](DrawItem& d, int) { d.transform.xAxis *= 1.04f; }, 12},
      {"each fades", [](DrawItem& d, int i) { d.tint.a = 0.5f + 0.03f * i; }, 12},
      {"one moves", [](DrawItem& d, int i) { d.transform.origin.x += i == 5 ? 2.5f : 0.0f; }, 1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    MoverScene scene;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_TRUE(surface) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer) << SDL_GetError();
    EngineLog log;
    log.setEchoToStderr(false);
    {
      // The inner block ends the painter's life before the renderer and the surface it uses are
      // freed below.
      Painter painter(renderer, log);
      painter.paintInto([&] { return surface; });
      DrawList list = scene.list();
      // The first draw puts the starting frame on the surface. The second changes only part of it,
      // so whatever that one wrongly skips is still there as stale pixels for the comparison.
      painter.draw(list);
      const DrawList before = list;
      // Item 0 is the backdrop and stays as it is; mover i - 1 is item i.
      for (std::size_t i = 1; i < list.passes[0].items.size(); ++i)
        c.move(list.passes[0].items[i], static_cast<int>(i - 1));
      const std::vector<PixelRect> painted = painter.draw(list);
      EXPECT_EQ(painted.size(), c.rects);
      for (std::size_t a = 0; a < painted.size(); ++a)
        for (std::size_t b = a + 1; b < painted.size(); ++b)
          EXPECT_TRUE(painted[a].intersect(painted[b]).empty()) << a << " overlaps " << b;
      // No more than the movers' quads, old and new, and less than them: their margins are clear.
      long quads = 0, total = 0;
      // Only changed movers count, each with its old and new quad. The tint has to be compared as
      // well: a fade leaves the bounds equal, and without that test the sum would be 0 and no
      // painted area could be less.
      for (std::size_t i = 1; i < list.passes[0].items.size(); ++i) {
        const PixelRect screen{0, 0, kW, kH};
        const PixelRect was = itemBounds(before.passes[0].items[i], screen);
        const PixelRect is = itemBounds(list.passes[0].items[i], screen);
        if (!(was == is) || before.passes[0].items[i].tint.a != list.passes[0].items[i].tint.a)
          quads += area(was) + area(is);
      }
      for (const PixelRect& r : painted) total += area(r);
      EXPECT_LT(total, quads);
      Framebuffer full;
      SoftwareRasterizer().render(list, full);
      int differing = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          // The pitch is in bytes and a pixel takes four, hence the division. A Texel has red in
          // its low byte where the surface has blue, so the two are swapped: 0xFF332211 becomes
          // 0x112233. The surface's top byte is unused and masked off.
          const Uint32 got =
              static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
          const Texel want = full.texel(x, y);
          const Uint32 wantRgb = (want & 0xFF) << 16 | (want & 0xFF00) | (want >> 16 & 0xFF);
          differing += (got & 0xFFFFFF) != wantRgb;
        }
      }
      EXPECT_EQ(differing, 0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}

TEST(DamageTracker, ShownTexelsAreTheBoxOfWhatIsNotClear) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> set;  // texels made opaque in a clear 8x6 picture
    PixelRect want;
  };
  const Case cases[] = {
      {"all clear", {}, {}},
      {"one texel", {{3, 2}}, {3, 2, 1, 1}},
      {"a corner and the middle", {{0, 0}, {4, 3}}, {0, 0, 5, 4}},
      {"the last column and row", {{7, 1}, {2, 5}}, {2, 1, 6, 5}},
      {"all four corners", {{0, 0}, {7, 0}, {0, 5}, {7, 5}}, {0, 0, 8, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texture t(8, 6, "box");
    for (auto [x, y] : c.set) t.setTexel(x, y, 0xFF0000FFu);
    const PixelRect got = shownTexels(t);
    // Emptiness is compared first, and the exact rectangle only when one is expected, so an
    // all-clear picture may give an empty rectangle at any position.
    EXPECT_EQ(got.empty(), c.want.empty());
    if (!c.want.empty()) {
      EXPECT_EQ(got, c.want);
    }
  }
}

TEST(DamageTracker, OverlappingRectanglesThatWouldWasteTheirBoxAreCutApart) {
  // A long bar across a tall one: their box is mostly neither.
  const PixelRect bar{0, 100, 600, 20}, tall{290, 0, 20, 300};
  // Their common box is 600 x 300, or 180000 pixels, of which the two cover 17600.
  EXPECT_FALSE(worthMerging(bar, tall));
  std::vector<PixelRect> pieces;
  subtractRect(tall, bar, pieces);
  long covered = 0;
  for (const PixelRect& p : pieces) {
    EXPECT_TRUE(p.intersect(bar).empty());
    covered += area(p);
  }
  // The crossing is 20 x 20, so 6000 - 400 = 5600 must remain: 2000 above the bar and 3600 below
  // it. A lost strip makes the sum too small, one counted twice too large.
  EXPECT_EQ(covered, area(tall) - area(tall.intersect(bar)));
  // Two that nearly coincide (a mover's old and new place) are one rectangle.
  EXPECT_TRUE(worthMerging({10, 10, 100, 80}, {11, 10, 100, 81}));
}

}  // namespace
}  // namespace pp::sdl
