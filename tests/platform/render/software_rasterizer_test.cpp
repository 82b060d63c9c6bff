// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "backend/headless/png_writer.h"
#include "platform/render/render_helpers.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/texture_loader.h"

namespace pp {
namespace {

using testing::colorNear;
using testing::renderData;
using testing::RenderFixture;
using testing::solidTexture;

constexpr float kByte = 1.5f / 255;  // rounding of one 8-bit step, and a half to spare

DrawList oneItemList(int w, int h, const DrawItem& item, Color background = {0, 0, 0, 0}) {
  DrawList list;
  list.width = w;
  list.height = h;
  CameraPass pass;
  pass.background = background;
  pass.viewport = {0, 0, w, h};
  pass.items.push_back(item);
  list.passes.push_back(pass);
  return list;
}

int coveredPixels(const Framebuffer& fb) {
  int n = 0;
  for (int y = 0; y < fb.height(); ++y) {
    for (int x = 0; x < fb.width(); ++x) n += fb.texel(x, y) != 0;
  }
  return n;
}

TEST(SoftwareRasterizer, QuadCoversExactlyThePixelsWhoseCentresLieInside) {
  DrawItem item;
  item.tint = {1, 0, 0, 1};
  item.transform = {{4, 0}, {0, 3}, {2, 1}};
  Framebuffer fb;
  SoftwareRasterizer().render(oneItemList(10, 6, item), fb);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
      EXPECT_EQ(fb.texel(x, y), inside ? 0xFF0000FFu : 0u) << x << "," << y;
    }
  }

  // A turned, sheared quad: every painted pixel has its centre inside, and the count is its area.
  item.transform = {{30, 12}, {-9, 25}, {20, 3}};
  SoftwareRasterizer().render(oneItemList(64, 48, item), fb);
  Affine2 inv = item.transform.inverse();
  for (int y = 0; y < fb.height(); ++y) {
    for (int x = 0; x < fb.width(); ++x) {
      if (!fb.texel(x, y)) continue;
      glm::vec2 u = inv.apply({x + 0.5f, y + 0.5f});
      EXPECT_TRUE(u.x >= -1e-4f && u.x <= 1 + 1e-4f && u.y >= -1e-4f && u.y <= 1 + 1e-4f)
          << x << "," << y;
    }
  }
  EXPECT_NEAR(coveredPixels(fb), item.transform.determinant(), 0.03f * 858);
}

// Opaque quads and the camera's clear are filled several texels at a time: every width and
// start, across the runs of eight and four and the texels left over, fills its own pixels and
// not one beside them.
TEST(SoftwareRasterizer, SolidFillsOfEveryWidthAndStartCoverTheirPixelsOnly) {
  constexpr int kWidth = 28;
  const Texel background = premultipliedTexel(0, 0, 255, 255);
  for (int start = 0; start < 4; ++start) {
    for (int w = 1; w <= 19; ++w) {
      SCOPED_TRACE("start " + std::to_string(start) + ", width " + std::to_string(w));
      DrawItem item;
      item.tint = {1, 0, 0, 1};
      item.transform = {{static_cast<float>(w), 0}, {0, 1}, {static_cast<float>(start), 1}};
      Framebuffer fb;
      SoftwareRasterizer().render(oneItemList(kWidth, 3, item, {0, 0, 1, 1}), fb);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const bool inside = y == 1 && x >= start && x < start + w;
          ASSERT_EQ(fb.texel(x, y), inside ? 0xFF0000FFu : background) << x << "," << y;
        }
      }
    }
  }
}

TEST(SoftwareRasterizer, ClipRectanglesKeepTheirOutsideUntouched) {
  DrawItem item;
  item.tint = {1, 1, 1, 1};
  item.transform = {{8, 0}, {0, 8}, {0, 0}};
  item.clip = PixelRect{3, 2, 2, 10};
  Framebuffer fb;
  SoftwareRasterizer().render(oneItemList(8, 8, item), fb);
  EXPECT_EQ(coveredPixels(fb), 2 * 6);
  EXPECT_NE(fb.texel(3, 2), 0u);
  EXPECT_EQ(fb.texel(2, 2), 0u);
  EXPECT_EQ(fb.texel(3, 1), 0u);
}

TEST(SoftwareRasterizer, TextureDrawnOneToOneCopiesTexelsExactly) {
  Texture tex(4, 2, "grid");
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      tex.setTexel(x, y,
                   premultipliedTexel(static_cast<std::uint8_t>(60 * x),
                                      static_cast<std::uint8_t>(200 * y), 90, 255));
    }
  }
  DrawItem item;
  item.texture = &tex;
  item.source = {0, 0, 4, 2};
  item.transform = {{4, 0}, {0, 2}, {3, 1}};
  Framebuffer fb;
  SoftwareRasterizer().render(oneItemList(10, 4, item), fb);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(fb.texel(3 + x, 1 + y), tex.texel(x, y)) << x << y;
  }
}

TEST(SoftwareRasterizer, MagnifiedCutSpriteNeverBleedsItsNeighbourIn) {
  Texture tex(4, 1, "atlas");
  Texel red = premultipliedTexel(255, 0, 0, 255), green = premultipliedTexel(0, 255, 0, 255);
  tex.setTexel(0, 0, red);
  tex.setTexel(1, 0, red);
  tex.setTexel(2, 0, green);
  tex.setTexel(3, 0, green);
  DrawItem item;
  item.texture = &tex;
  item.source = {2, 0, 2, 1};  // the green half only
  item.transform = {{16, 0}, {0, 8}, {0, 0}};
  Framebuffer fb;
  SoftwareRasterizer().render(oneItemList(16, 8, item), fb);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) EXPECT_EQ(fb.texel(x, y), green) << x << "," << y;
  }
}

TEST(SoftwareRasterizer, TintAndAlphaBlendOverWhatIsThere) {
  auto white = solidTexture(2, 2, {1, 1, 1, 1});
  DrawItem item;
  item.texture = white.get();
  item.source = {0, 0, 2, 2};
  item.transform = {{4, 0}, {0, 4}, {0, 0}};
  item.tint = {1, 0, 0, 0.5f};
  Framebuffer fb;
  SoftwareRasterizer().render(oneItemList(4, 4, item, {0, 0, 1, 1}), fb);
  EXPECT_TRUE(colorNear(fb.colorAt(1, 1), {0.5f, 0, 0.5f, 1}, kByte));
  // A solid quad blends the same way.
  item.texture = nullptr;
  SoftwareRasterizer().render(oneItemList(4, 4, item, {0, 0, 1, 1}), fb);
  EXPECT_TRUE(colorNear(fb.colorAt(2, 2), {0.5f, 0, 0.5f, 1}, kByte));
}

TEST(SoftwareRasterizer, DepthOnlyCameraDrawsOverThePassBeforeIt) {
  DrawItem item;
  item.tint = {1, 1, 1, 1};
  item.transform = {{2, 0}, {0, 2}, {0, 0}};
  DrawList list = oneItemList(4, 4, item, {0, 1, 0, 1});
  CameraPass top;
  top.clearFlags = CameraClearFlags::Depth;
  top.viewport = {0, 0, 4, 4};
  item.transform.origin = {2, 2};
  item.tint = {1, 0, 0, 1};
  top.items.push_back(item);
  list.passes.push_back(top);
  Framebuffer fb;
  SoftwareRasterizer().render(list, fb);
  EXPECT_EQ(fb.texel(0, 0), 0xFFFFFFFFu);  // first pass's quad survives
  EXPECT_EQ(fb.texel(3, 0), 0xFF00FF00u);  // first pass's background
  EXPECT_EQ(fb.texel(3, 3), 0xFF0000FFu);  // second pass's quad
  list.passes[1].clearFlags = CameraClearFlags::SolidColor;
  list.passes[1].background = {0, 0, 1, 1};
  SoftwareRasterizer().render(list, fb);
  EXPECT_EQ(fb.texel(0, 0), 0xFFFF0000u);  // a clearing camera wipes what came before
}

// Straight "over" on premultiplied bytes, rounded: what one texel drawn over another gives.
Texel over(Texel s, Texel d) {
  Texel out = 0;
  const std::uint32_t inv = 255 - (s >> 24);
  for (int c = 0; c < 4; ++c) {
    const std::uint32_t sv = (s >> (8 * c)) & 0xFF, dv = (d >> (8 * c)) & 0xFF;
    out |= (sv + (dv * inv + 127) / 255) << (8 * c);
  }
  return out;
}

TEST(SoftwareRasterizer, OneToOneRowsBlendEveryKindOfTexelOverTheBackground) {
  // Runs of opaque, clear and half-transparent texels, of lengths that do and do not fill whole
  // groups of four, in one row: each must come out as that texel over the background.
  const Texel kinds[] = {premultipliedTexel(250, 20, 30, 255), 0u,
                         premultipliedTexel(10, 200, 90, 128), premultipliedTexel(0, 0, 255, 1)};
  const int runs[] = {5, 3, 8, 1, 4, 7, 2, 9};
  Texture tex(39, 3, "runs");
  for (int y = 0; y < 3; ++y) {
    int x = 0, k = y;
    for (int run : runs) {
      for (int i = 0; i < run; ++i) tex.setTexel(x++, y, kinds[k % 4]);
      ++k;
    }
  }
  DrawItem item;
  item.texture = &tex;
  item.source = {0, 0, 39, 3};
  item.transform = {{39, 0}, {0, 3}, {3, 2}};
  const Color background{0.3f, 0.6f, 0.9f, 1};
  Framebuffer fb;
  SoftwareRasterizer().render(oneItemList(45, 6, item, background), fb);
  const Texel bg = premultipliedTexel(background);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 39; ++x) {
      ASSERT_EQ(fb.texel(3 + x, 2 + y), over(tex.texel(x, y), bg)) << x << "," << y;
    }
  }
  EXPECT_EQ(fb.texel(2, 2), bg);
  EXPECT_EQ(fb.texel(42, 4), bg);
}

TEST(SoftwareRasterizer, AOneColourPictureStretchedPaintsLikeASolidQuadOfItsTintedColour) {
  auto white = solidTexture(16, 16, {1, 1, 1, 1});
  const Affine2 shapes[] = {{{60, 0}, {0, 40}, {2, 3}}, {{50, 20}, {-12, 35}, {20, 1}}};
  for (const Affine2& shape : shapes) {
    DrawItem item;
    item.texture = white.get();
    item.source = {0, 0, 16, 16};
    item.transform = shape;
    item.tint = {0.56f, 0.83f, 1, 0.6f};
    Framebuffer fb, solidFb;
    SoftwareRasterizer().render(oneItemList(72, 48, item, {0.2f, 0.1f, 0, 1}), fb);
    item.texture = nullptr;  // the same quad with no picture: the pixels it covers
    SoftwareRasterizer().render(oneItemList(72, 48, item, {0.2f, 0.1f, 0, 1}), solidFb);
    const Color want{0.6f * 0.56f + 0.4f * 0.2f, 0.6f * 0.83f + 0.4f * 0.1f, 0.6f, 1};
    int covered = 0;
    for (int y = 0; y < fb.height(); ++y) {
      for (int x = 0; x < fb.width(); ++x) {
        const bool inside = solidFb.texel(x, y) != solidFb.texel(0, 0);
        covered += inside;
        if (inside) {
          ASSERT_TRUE(colorNear(fb.colorAt(x, y), want, kByte)) << x << "," << y;
        } else {
          ASSERT_EQ(fb.texel(x, y), solidFb.texel(0, 0)) << x << "," << y;
        }
      }
    }
    EXPECT_GT(covered, 1000);
  }
}

TEST(SoftwareRasterizer, UprightMagnifiedSpriteFiltersEvenlyBetweenItsTexelRows) {
  // Red over blue, blown up four times: the top rows repeat red, the bottom ones blue, and the
  // rows between mix them the same from either end.
  Texture tex(2, 2, "rows");
  const Texel red = premultipliedTexel(255, 0, 0, 255), blue = premultipliedTexel(0, 0, 255, 255);
  tex.setTexel(0, 0, red);
  tex.setTexel(1, 0, red);
  tex.setTexel(0, 1, blue);
  tex.setTexel(1, 1, blue);
  DrawItem item;
  item.texture = &tex;
  item.source = {0, 0, 2, 2};
  item.transform = {{8, 0}, {0, 8}, {0, 0}};
  Framebuffer fb;
  SoftwareRasterizer().render(oneItemList(8, 8, item), fb);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(fb.texel(x, 0), red);
    EXPECT_EQ(fb.texel(x, 1), red);
    EXPECT_EQ(fb.texel(x, 6), blue);
    EXPECT_EQ(fb.texel(x, 7), blue);
    for (int y = 2; y < 6; ++y) {
      const Texel t = fb.texel(x, y), mirror = fb.texel(x, 7 - y);
      EXPECT_EQ(t & 0xFF, (mirror >> 16) & 0xFF) << x << "," << y;  // red here is blue there
      EXPECT_EQ(t >> 24, 255u);
      EXPECT_GT(t & 0xFF, y < 4 ? 127u : 0u);
      EXPECT_LT(t & 0xFF, y < 4 ? 255u : 128u);
    }
  }
}

// What a scaled upright sprite must paint at pixel (x, y), worked out from the filter's rules
// alone: the pixel centre in texel space in 16.16 fixed point, the four taps clamped to the
// sprite's rectangle, 8-bit weights across then down, each channel (a * (256 - w) + b * w) >> 8,
// then the tint's 0..256 factors. The cases below keep every step exact in binary.
Texel filteredTexel(const Texture& tex, const DrawItem& item, int x, int y) {
  const Rect& s = item.source;
  const glm::vec2 size{item.transform.xAxis.x, item.transform.yAxis.y};
  const double u = s.x - 0.5 + (x + 0.5 - item.transform.origin.x) * s.w / size.x;
  const double v = s.y - 0.5 + (y + 0.5 - item.transform.origin.y) * s.h / size.y;
  const auto fu = static_cast<std::int32_t>(std::llround(u * 65536));
  const auto fv = static_cast<std::int32_t>(std::llround(v * 65536));
  const int x0 = static_cast<int>(s.x), x1 = static_cast<int>(s.x + s.w) - 1;
  const int y0 = static_cast<int>(s.y), y1 = static_cast<int>(s.y + s.h) - 1;
  const int xa = std::clamp(fu >> 16, x0, x1), xb = std::clamp((fu >> 16) + 1, x0, x1);
  const int ya = std::clamp(fv >> 16, y0, y1), yb = std::clamp((fv >> 16) + 1, y0, y1);
  const std::uint32_t wx = (static_cast<std::uint32_t>(fu) >> 8) & 0xFF;
  const std::uint32_t wy = (static_cast<std::uint32_t>(fv) >> 8) & 0xFF;
  const float a = std::clamp(item.tint.a, 0.0f, 1.0f);
  const float factors[4] = {item.tint.r * a, item.tint.g * a, item.tint.b * a, a};
  Texel out = 0;
  for (int c = 0; c < 4; ++c) {
    auto ch = [&](int tx, int ty) { return (tex.texel(tx, ty) >> (8 * c)) & 0xFF; };
    const std::uint32_t top = (ch(xa, ya) * (256 - wx) + ch(xb, ya) * wx) >> 8;
    const std::uint32_t bottom = (ch(xa, yb) * (256 - wx) + ch(xb, yb) * wx) >> 8;
    std::uint32_t value = (top * (256 - wy) + bottom * wy) >> 8;
    const auto f =
        static_cast<std::uint32_t>(std::lround(std::clamp(factors[c], 0.0f, 1.0f) * 256.0f));
    value = (value * f) >> 8;
    out |= value << (8 * c);
  }
  return out;
}

TEST(SoftwareRasterizer, ScaledUprightSpritesFilterEveryPixelAsTheRulesSay) {
  // Colours and coverage that change from every texel to the next, so a weight or a tap off by
  // one shows in some byte.
  Texture tex(16, 12, "ramp");
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int alpha = 40 + (x * 13 + y * 29) % 216;
      tex.setTexel(x, y,
                   premultipliedTexel(static_cast<std::uint8_t>((x * 47 + y * 5) % 256),
                                      static_cast<std::uint8_t>((x * 11 + y * 61) % 256),
                                      static_cast<std::uint8_t>((x * y * 7 + 3) % 256),
                                      static_cast<std::uint8_t>(alpha)));
    }
  }
  struct Case {
    const char* what;
    Rect source;
    glm::vec2 at, size;
    Color tint;
  };
  const Case cases[] = {
      {"magnified four times", {0, 0, 16, 12}, {1.25f, 2.75f}, {64, 48}, {1, 1, 1, 1}},
      {"magnified across only", {0, 0, 16, 12}, {0.5f, 3}, {64, 12}, {1, 1, 1, 1}},
      {"magnified down only", {0, 0, 16, 12}, {2, 1.75f}, {16, 48}, {1, 1, 1, 1}},
      {"half a pixel off at its own size", {0, 0, 16, 12}, {3.5f, 0.5f}, {16, 12}, {1, 1, 1, 1}},
      {"halved", {0, 0, 16, 12}, {5, 4.25f}, {8, 6}, {1, 1, 1, 1}},
      {"a cut of it, magnified twice", {4, 2, 8, 8}, {0.75f, 0.25f}, {16, 16}, {1, 1, 1, 1}},
      {"tinted and see-through", {0, 0, 16, 12}, {1.25f, 2.75f}, {32, 24}, {0.75f, 0.5f, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawItem item;
    item.texture = &tex;
    item.source = c.source;
    item.transform = {{c.size.x, 0}, {0, c.size.y}, c.at};
    item.tint = c.tint;
    const DrawList list = oneItemList(72, 56, item);
    Framebuffer whole, cut;
    SoftwareRasterizer().render(list, whole);
    SoftwareRasterizer().render(list, cut);
    // Painted again from an odd column, so the pixels fall differently into any runs of them.
    const PixelRect window{3, 1, 61, 50};
    SoftwareRasterizer().renderWithin(list, window, cut);
    int wrong = 0;
    for (int y = 0; y < 56; ++y) {
      for (int x = 0; x < 72; ++x) {
        const bool inside = x + 0.5f >= c.at.x && x + 0.5f < c.at.x + c.size.x &&
                            y + 0.5f >= c.at.y && y + 0.5f < c.at.y + c.size.y;
        const Texel want = inside ? filteredTexel(tex, item, x, y) : 0;
        if (whole.texel(x, y) != want || cut.texel(x, y) != want) {
          if (wrong++ < 3)
            ADD_FAILURE() << "at (" << x << ", " << y << ") want " << std::hex << want << " got "
                          << whole.texel(x, y) << " and " << cut.texel(x, y);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SoftwareRasterizer, EveryFrameStartsFromTheClearNotFromTheLastOne) {
  DrawItem item;
  item.tint = {1, 0, 0, 0.5f};
  item.transform = {{4, 0}, {0, 4}, {0, 0}};
  struct Case {
    PixelRect viewport;
    CameraClearFlags clear;
    Texel outside;  // what a pixel the camera does not clear holds
  };
  const Case cases[] = {
      {{0, 0, 8, 8}, CameraClearFlags::SolidColor, 0xFFFF0000u},
      {{0, 0, 8, 4}, CameraClearFlags::SolidColor, 0u},
      {{0, 0, 8, 8}, CameraClearFlags::Depth, 0u},
  };
  for (const Case& c : cases) {
    DrawList list = oneItemList(8, 8, item, {0, 0, 1, 1});
    list.passes[0].viewport = c.viewport;
    list.passes[0].clearFlags = c.clear;
    Framebuffer fb(8, 8);
    fb.fill(0xFF00FF00u);  // last frame's picture: must not show through anywhere
    SoftwareRasterizer().render(list, fb);
    const Texel cleared = c.clear == CameraClearFlags::SolidColor ? 0xFFFF0000u : 0u;
    EXPECT_EQ(fb.texel(7, 0), cleared);
    EXPECT_EQ(fb.texel(7, 7), c.outside);
    EXPECT_EQ(fb.texel(1, 1), over(premultipliedTexel(item.tint), cleared));
  }
}

// The scene of the headless screenshot: background, tinted and turned sprites on several
// sorting layers, a half-transparent one and a skewed child, drawn by two cameras.
struct RenderScreenshot : ::testing::Test, RenderFixture {
  RenderScreenshot() : RenderFixture(320, 240) {}  // size 5: 24 pixels per unit
};

TEST_F(RenderScreenshot, TestSceneLooksAsDrawnAtKnownPoints) {
  render.sortingLayers().insert(0, "Background", 3);
  render.sortingLayers().add("Level", 1);
  render.sortingLayers().add("UI", 2);
  TextureLoad tile = loadSvgTexture(renderData("tile.svg"), 64, 64);
  TextureLoad arrow = loadSvgTexture(renderData("arrow.svg"), 64, 64);
  TextureLoad atlas = loadSvgTexture(renderData("atlas.svg"), 128, 64);
  ASSERT_TRUE(tile.ok() && arrow.ok() && atlas.ok());
  auto tileSprite = Sprite::create(tile.texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 32);  // 2 units
  auto arrowSprite = Sprite::create(arrow.texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 32);
  auto block = Sprite::create(atlas.texture, {64, 0, 64, 64}, {0.5f, 0.5f}, 32);  // right half
  auto ball = Sprite::create(atlas.texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 32);

  Camera& main = camera("Main Camera");
  main.backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  main.cullingMask = ~(1 << 5);
  Camera& ui = camera("UI Camera", 5, {100, 0, -10});
  ui.depth = 1;
  ui.clearFlags = CameraClearFlags::Depth;
  ui.cullingMask = 1 << 5;

  // A red tile, grown by half.
  SpriteRenderer& red = sprite("Red", tileSprite, {-4.5f, 2.2f, 0});
  red.color = {1, 0, 0, 1};
  red.transform().setLocalScale({1.5f, 1.5f, 1});
  // Overlap: blue sits on a higher sorting layer than green, though green is nearer and has
  // the higher order in its layer. Blue must win.
  SpriteRenderer& blue = sprite("Blue", tileSprite, {-0.6f, 1.6f, 2});
  blue.color = {0, 0, 1, 1};
  blue.sortingLayerName = "Level";
  SpriteRenderer& green = sprite("Green", tileSprite, {0.6f, 2.4f, -2});
  green.color = {0, 1, 0, 1};
  green.sortingOrder = 50;
  // Half-transparent yellow over the background.
  SpriteRenderer& ghost = sprite("Ghost", tileSprite, {4.5f, 2.2f, 0});
  ghost.color = {1, 1, 0, 0.5f};
  // A turned orange arrow, and a mirrored one beside it.
  SpriteRenderer& turned = sprite("Turned", arrowSprite, {-5, -2.5f, 0});
  turned.color = {1, 0.6f, 0.1f, 1};
  turned.transform().setLocalEulerAngles({0, 0, 30});
  SpriteRenderer& upside = sprite("Upside", arrowSprite, {-2.2f, -2.5f, 0});
  upside.flipY = true;
  // A turned arrow inside a stretched parent: sheared.
  SceneObject& stretch = scene().createObject("Stretch");
  stretch.transform().setPosition({1.6f, -2.5f, 0});
  stretch.transform().setLocalScale({1.8f, 0.9f, 1});
  SpriteRenderer& sheared = sprite("Sheared", arrowSprite, {0, 0, 0}, &stretch);
  sheared.transform().setLocalEulerAngles({0, 0, 40});
  sheared.color = {0.6f, 0.9f, 1, 1};
  // Sprites cut from the two halves of one atlas, behind everything else on Background.
  SpriteRenderer& blockR = sprite("Block", block, {5, -2.5f, 0});
  blockR.sortingLayerName = "Background";
  SpriteRenderer& ballR = sprite("Ball", ball, {5.6f, -1.6f, 0});
  ballR.sortingLayerName = "Background";
  ballR.transform().setLocalScale({0.6f, 0.6f, 1});
  // On the UI layer, seen only by the UI camera, which sits 100 units to the right.
  SpriteRenderer& badge = sprite("Badge", tileSprite, {100, 4.2f, 0});
  badge.layer = 5;
  badge.color = {1, 1, 1, 1};
  badge.transform().setLocalScale({0.4f, 0.4f, 1});
  // On the UI layer but in the world: the main camera's mask leaves it out.
  sprite("NotShown", tileSprite, {-4.5f, 2.2f, -5}).layer = 5;

  Framebuffer fb;
  SoftwareRasterizer().render(render.buildDrawList(320, 240), fb);

  auto shot = std::filesystem::path(PIECEPLAY_BINARY).parent_path() / "screenshots";
  std::filesystem::create_directories(shot);
  std::vector<std::uint8_t> rgba = fb.straightRgba();
  EXPECT_EQ(headless::writePng((shot / "render_scene.png").string(), fb.width(), fb.height(),
                               rgba.data(), fb.width() * 4),
            "");

  // The colour under a world point, as camera c sees it.
  auto px = [&](glm::vec3 world, const Camera& c) {
    glm::vec3 s = c.worldToScreenPoint(world);
    return fb.colorAt(static_cast<int>(s.x), fb.height() - 1 - static_cast<int>(s.y));
  };
  EXPECT_TRUE(colorNear(px({0, -0.2f, 0}, main), main.backgroundColor, kByte)) << "background";
  // Also proves the main camera's mask: the nearer white "NotShown" would cover this point.
  EXPECT_TRUE(colorNear(px({-4.5f, 2.2f, 0}, main), {1, 0, 0, 1}, kByte)) << "tinted centre";
  EXPECT_TRUE(colorNear(px({0, 2, 0}, main), {0, 0, 1, 1}, kByte)) << "higher layer wins";
  EXPECT_TRUE(colorNear(px({1.2f, 2.9f, 0}, main), {0, 1, 0, 1}, kByte)) << "green outside";
  Color half{0.5f * 1 + 0.5f * 0.2f, 0.5f * 1 + 0.5f * 0.4f, 0.5f * 0 + 0.5f * 0.6f, 1};
  EXPECT_TRUE(colorNear(px({4.5f, 2.2f, 0}, main), half, kByte)) << "half-transparent";
  EXPECT_TRUE(colorNear(px({5, -2.5f, 0}, main), {0, 96 / 255.0f, 0, 1}, kByte)) << "block";
  EXPECT_TRUE(colorNear(px({100, 4.2f, 0}, ui), {1, 1, 1, 1}, kByte)) << "UI camera's badge";
}

}  // namespace
}  // namespace pp

namespace pp {
namespace {

// A window keeps what a list's still opening paints and repaints only the rest over a copy of
// it; wherever the opening ends, and over the whole frame or part of it, the pixels must be the
// ones a whole render paints. The middle pass clears, so an opening that ends after it must not
// bring back what the pass before it painted.
TEST(SoftwareRasterizer, AnOpeningPaintedApartThenTheRestFromItPaintsTheWholePicture) {
  Texture stripes;
  stripes.resize(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      stripes.setTexel(x, y,
                       premultipliedTexel(Color{x / 4.0f, y / 2.0f, 0.5f, 0.25f + x * 0.15f}));
  auto item = [&](glm::vec2 at, glm::vec2 size, Color tint, const Texture* t) {
    DrawItem i;
    i.texture = t;
    if (t) i.source = {0, 0, 5, 3};
    i.transform = {{size.x, 0.3f * size.y}, {-0.2f * size.x, size.y}, at};
    i.tint = tint;
    return i;
  };
  DrawList list;
  list.width = 40;
  list.height = 30;
  CameraPass back, middle, front;
  back.background = {0.1f, 0.2f, 0.3f, 1};
  back.viewport = {0, 0, 40, 30};
  back.items = {item({-3, -2}, {46, 34}, {1, 1, 1, 1}, &stripes),
                item({5, 4}, {12, 9}, {1, 0.5f, 0.2f, 0.7f}, nullptr),
                item({14, 6}, {17, 13}, {0.6f, 1, 1, 1}, &stripes)};
  middle.clearFlags = CameraClearFlags::SolidColor;
  middle.background = {0.9f, 0.8f, 0.1f, 1};
  middle.viewport = {8, 5, 20, 15};
  middle.items = {item({9, 6}, {10, 10}, {1, 1, 1, 0.5f}, &stripes)};
  front.clearFlags = CameraClearFlags::Depth;
  front.viewport = {0, 0, 40, 30};
  front.items = {item({20, 12}, {15, 14}, {1, 1, 1, 1}, &stripes),
                 item({1, 20}, {9, 8}, {0.2f, 0.9f, 0.4f, 0.8f}, nullptr)};
  list.passes = {back, middle, front};
  Framebuffer whole;
  SoftwareRasterizer().render(list, whole);

  const DrawPosition ends[] = {{0, 0}, {0, 1}, {0, 3}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 0}};
  const PixelRect rects[] = {{0, 0, 40, 30}, {6, 3, 19, 14}, {30, 25, 10, 5}};
  for (const DrawPosition& end : ends) {
    for (const PixelRect& r : rects) {
      SCOPED_TRACE(::testing::Message() << "opening ends at pass " << end.pass << " item "
                                        << end.item << ", rectangle at " << r.x << "," << r.y);
      Framebuffer opening;
      SoftwareRasterizer().renderUntil(list, end, opening);
      Framebuffer target = opening;  // holds the opening everywhere, as a kept copy would
      SoftwareRasterizer().renderWithinFrom(list, end, r, viewOf(target));
      int differing = 0;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) differing += target.texel(x, y) != whole.texel(x, y);
      EXPECT_EQ(differing, 0);
    }
  }
}

}  // namespace
}  // namespace pp
