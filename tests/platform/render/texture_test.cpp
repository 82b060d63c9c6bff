// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "backend/headless/png_writer.h"
#include "platform/render/render_helpers.h"
#include "platform/render/texture_loader.h"

namespace pp {
namespace {

using testing::colorNear;
using testing::renderData;

namespace fs = std::filesystem;

TEST(Texture, PngLoadsWithPremultipliedTexelsTopRowFirst) {
  const std::uint8_t rgba[] = {
      255, 0,   0,   255, /**/ 0,   255, 0,  255, /**/ 0, 0, 255, 255,  // top row
      255, 255, 255, 128, /**/ 200, 100, 50, 0,   /**/ 0, 0, 0,   255,
  };
  fs::path path = fs::path(::testing::TempDir()) / "texture_test.png";
  ASSERT_EQ(headless::writePng(path.string(), 3, 2, rgba, 12), "");
  TextureLoad load = loadPngTexture(path);
  ASSERT_TRUE(load.ok()) << load.error;
  const Texture& t = *load.texture;
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(t.texel(0, 0), 0xFF0000FFu);  // red, opaque: bytes R G B A = FF 00 00 FF
  EXPECT_EQ(t.texel(2, 0), 0xFFFF0000u);  // blue
  EXPECT_EQ(t.texel(0, 1), 0x80808080u);  // half-transparent white is stored as half grey
  EXPECT_EQ(t.texel(1, 1), 0u);           // colour under zero alpha is gone
  EXPECT_TRUE(colorNear(t.colorAt(0, 1), {1, 1, 1, 128 / 255.0f}, 1e-3f));
  EXPECT_EQ(t.straightRgba()[12 + 0], 255);  // and comes back straight for a PNG writer
  EXPECT_EQ(t.straightRgba()[12 + 3], 128);
  fs::remove(path);
}

TEST(Texture, SvgIsRasterisedAtTheAskedSize) {
  TextureLoad tile = loadSvgTexture(renderData("tile.svg"), 32, 32);
  ASSERT_TRUE(tile.ok()) << tile.error;
  EXPECT_EQ(tile.texture->width(), 32);
  EXPECT_EQ(tile.texture->height(), 32);
  EXPECT_TRUE(colorNear(tile.texture->colorAt(16, 16), {1, 1, 1, 1}, 1e-3f));  // white middle
  EXPECT_EQ(tile.texture->texel(0, 0) >> 24, 0u);  // the rounded corner leaves it clear

  TextureLoad atlas = loadSvgTexture(renderData("atlas.svg"), 256, 0);  // height from the aspect
  ASSERT_TRUE(atlas.ok()) << atlas.error;
  EXPECT_EQ(atlas.texture->width(), 256);
  EXPECT_EQ(atlas.texture->height(), 128);
  EXPECT_TRUE(colorNear(atlas.texture->colorAt(64, 64), {1, 0.5f, 0, 1}, 0.01f));   // ball
  EXPECT_TRUE(colorNear(atlas.texture->colorAt(136, 8), {0, 0.75f, 0, 1}, 0.01f));  // block

  TextureLoad fitted = loadSvgTexture(renderData("atlas.svg"), 64, 64);  // fits, keeps 2:1
  ASSERT_TRUE(fitted.ok()) << fitted.error;
  EXPECT_EQ(fitted.texture->width(), 64);
  EXPECT_EQ(fitted.texture->height(), 32);
}

TEST(Texture, LoadFailuresNameTheFile) {
  TextureLoad missingPng = loadPngTexture("no/such/picture.png");
  EXPECT_FALSE(missingPng.ok());
  EXPECT_EQ(missingPng.error.rfind("no/such/picture.png: ", 0), 0u) << missingPng.error;

  TextureLoad missingSvg = loadSvgTexture("no/such/picture.svg", 10, 10);
  EXPECT_FALSE(missingSvg.ok());
  EXPECT_EQ(missingSvg.error.rfind("no/such/picture.svg: ", 0), 0u) << missingSvg.error;

  // An SVG file is not a PNG.
  TextureLoad wrongKind = loadPngTexture(renderData("tile.svg"));
  EXPECT_FALSE(wrongKind.ok());
  EXPECT_NE(wrongKind.error.find("tile.svg: "), std::string::npos) << wrongKind.error;

  TextureLoad garbage = svgTextureFromText("this is no picture", 10, 10, "made-up.svg");
  EXPECT_FALSE(garbage.ok());
  EXPECT_EQ(garbage.error.rfind("made-up.svg: ", 0), 0u) << garbage.error;

  TextureLoad huge = svgTextureFromText("<svg/>", 100000, 10, "huge.svg");
  EXPECT_FALSE(huge.ok());
  EXPECT_EQ(huge.error.rfind("huge.svg: ", 0), 0u) << huge.error;
}

// A fill in pieces: piece i paints its band of rows with a colour made of the texture's
// label and the row, and counts how often it ran.
struct BandedFill {
  int parts;
  std::vector<std::atomic<int>> calls;
  explicit BandedFill(int n) : parts(n), calls(n) {}
  void install(Texture& t, std::uint8_t label) {
    t.setDeferredFill(
        [this, label](Texture& tex, int part) {
          ++calls[part];
          const int y0 = tex.height() * part / parts, y1 = tex.height() * (part + 1) / parts;
          for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < tex.width(); ++x)
              tex.setTexel(x, y, premultipliedTexel(label, static_cast<std::uint8_t>(y), 7, 255));
          }
        },
        parts);
  }
};

TEST(Texture, PiecesMadeTogetherOnWorkersMatchPiecesMadeOneByOne) {
  BandedFill threeParts(3), oneByOne(3), single(1);
  Texture a(40, 30, "a"), b(17, 64, "b"), c(5, 5, "c"), done(4, 4, "done"), reference(40, 30);
  threeParts.install(a, 1);
  single.install(b, 2);
  single.install(c, 3);  // the same fill object twice: each texture runs it once
  oneByOne.install(reference, 1);
  done.fill(0xFFFFFFFFu);
  const Texture* list[] = {&a, &b, &a, nullptr, &c, &done};  // repeats, gaps and a made one
  Texture::fillDeferred(list);
  for (const Texture* t : {&a, &b, &c}) EXPECT_TRUE(t->filled()) << t->name();
  for (auto& n : threeParts.calls) EXPECT_EQ(n.load(), 1);
  EXPECT_EQ(single.calls[0].load(), 2);
  EXPECT_EQ(done.texel(3, 3), 0xFFFFFFFFu);
  // Made by the first read, piece after piece, the picture is the very same.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(a.texel(x, y), reference.texel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(b.texel(16, 63), premultipliedTexel(2, 63, 7, 255));
  EXPECT_EQ(c.texel(0, 4), premultipliedTexel(3, 4, 7, 255));
  for (auto& n : oneByOne.calls) EXPECT_EQ(n.load(), 1);
}

// Every way a picture made ahead can next be read: each must find the very texels a first read
// would have made, made once, and made on another thread than the one that asked.
TEST(Texture, PicturesMadeAheadAreWholeHoweverTheyAreNextRead) {
  enum class Read { Texel, FillDeferred, Copy, Refill, Destroy };
  const struct {
    const char* what;
    Read read;
    int parts;
  } cases[] = {
      {"a texel, one piece", Read::Texel, 1},
      {"a texel, four pieces", Read::Texel, 4},
      {"the frame's own making", Read::FillDeferred, 3},
      {"a copy", Read::Copy, 2},
      {"a new deferred fill", Read::Refill, 2},
      {"never read, only dropped", Read::Destroy, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::thread::id asker = std::this_thread::get_id();
    std::atomic<int> onAsker{0};
    BandedFill fill(c.parts), reference(c.parts);
    auto made = std::make_unique<Texture>(33, 48, "made");
    Texture expected(33, 48, "expected");
    reference.install(expected, 9);
    // The reference's fill, watched for the thread it runs on.
    made->setDeferredFill(
        [&](Texture& t, int part) {
          if (std::this_thread::get_id() == asker) ++onAsker;
          ++fill.calls[part];
          const int y0 = t.height() * part / c.parts, y1 = t.height() * (part + 1) / c.parts;
          for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < t.width(); ++x)
              t.setTexel(x, y, premultipliedTexel(9, static_cast<std::uint8_t>(y), 7, 255));
          }
        },
        c.parts);
    const Texture* list[] = {made.get(), nullptr, made.get()};
    Texture::makeAhead(list);
    EXPECT_FALSE(made->filled());  // made or not, it is not taken in before it is read
    Texture::makeAhead(list);      // asked twice: still made once
    const Texture* shown = made.get();
    Texture copy;
    switch (c.read) {
      case Read::Texel:
        break;
      case Read::FillDeferred: {
        const Texture* frame[] = {made.get()};
        Texture::fillDeferred(frame);
        EXPECT_TRUE(made->filled());
        break;
      }
      case Read::Copy:
        copy = *made;
        shown = &copy;
        break;
      case Read::Refill:
        // The making ahead is over before the new fill takes its place, and the new one is
        // what the next read makes.
        made->setDeferredFill([](Texture& t, int) { t.setTexel(0, 0, 0x01020304u); }, 1);
        for (auto& n : fill.calls) EXPECT_EQ(n.load(), 1);
        EXPECT_EQ(made->texel(0, 0), 0x01020304u);
        EXPECT_EQ(made->texel(1, 1), 0u);
        continue;
      case Read::Destroy:
        made.reset();  // its workers finish or stop; nothing is left to touch the freed texture
        for (auto& n : fill.calls) EXPECT_LE(n.load(), 1);
        continue;
    }
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 33; ++x)
        ASSERT_EQ(shown->texel(x, y), expected.texel(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(shown->filled());
    for (auto& n : fill.calls) EXPECT_EQ(n.load(), 1);
    EXPECT_EQ(onAsker.load(), 0);
  }
}

// A picture the size of a screen: a gradient sky, a sun and two hills whose edges cross the
// bands it is cut into.
constexpr const char* kBigSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='960' height='540' viewBox='0 0 1280 720'>"
    "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' "
    "stop-color='#3080ff'/><stop offset='1' stop-color='#e0f0ff'/></linearGradient></defs>"
    "<rect width='1280' height='720' fill='url(#g)'/><circle cx='900' cy='180' r='150' "
    "fill='#ffd040'/><path d='M0 400 Q 400 250 800 420 T 1280 380 V720 H0 Z' fill='#40c060' "
    "stroke='#206030' stroke-width='6'/></svg>";

TEST(Texture, ScreenSizedSvgCutIntoBandsStacksUpToTheWholePicture) {
  const int parts = svgBandCount(kBigSvg, 960, 540);
  ASSERT_GT(parts, 1);
  TextureLoad whole = svgTextureFromText(kBigSvg, 960, 540, "whole");
  ASSERT_TRUE(whole.ok()) << whole.error;
  int differing = 0, worst = 0;
  for (int p = 0; p < parts; ++p) {
    const int y0 = 540 * p / parts, y1 = 540 * (p + 1) / parts;
    TextureLoad band = svgTextureFromText(svgBand(kBigSvg, 960, 540, y0, y1), 960, y1 - y0, "b");
    ASSERT_TRUE(band.ok()) << band.error;
    ASSERT_EQ(band.texture->width(), 960);
    ASSERT_EQ(band.texture->height(), y1 - y0);
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < 960; ++x) {
        const Texel w = whole.texture->texel(x, y), b = band.texture->texel(x, y - y0);
        if (w == b) continue;
        ++differing;
        for (int c = 0; c < 32; c += 8)
          worst = std::max(worst, std::abs(int((w >> c) & 0xFF) - int((b >> c) & 0xFF)));
      }
    }
  }
  // Only the anti-aliasing of a few edge texels may round differently.
  EXPECT_LT(differing, 960 * 540 / 200);
  EXPECT_LE(worst, 64);
}

TEST(Texture, OnlyLargeEvenlyScaledSvgsAtTheirOwnSizeAreCutIntoBands) {
  struct Case {
    const char* what;
    std::string svg;
    int width, height;
    bool banded;
  };
  const std::string big = kBigSvg;
  const std::string uneven =
      "<svg width='960' height='540' viewBox='0 0 1280 1000'><rect width='9' height='9'/></svg>";
  const std::string noBox = "<svg width='960' height='540'><rect width='9' height='9'/></svg>";
  const Case cases[] = {
      {"declared size", big, 960, 540, true},
      {"rescaled", big, 1920, 1080, false},
      {"small", "<svg width='200' height='100' viewBox='0 0 200 100'/>", 200, 100, false},
      {"uneven viewBox", uneven, 960, 540, false},
      {"no viewBox", noBox, 960, 540, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(svgBandCount(c.svg, c.width, c.height) > 1, c.banded) << c.what;
  }
  // A band keeps everything but the root's size and viewBox.
  const std::string band = svgBand(big, 960, 540, 135, 270);
  EXPECT_NE(band.find("width=\"960\" height=\"135\" viewBox=\"0 180 1280 180\""), std::string::npos)
      << band;
  EXPECT_EQ(band.find("height='540'"), std::string::npos);
  EXPECT_NE(band.find("stroke-width='6'"), std::string::npos);
  EXPECT_EQ(svgBand(noBox, 960, 540, 0, 100), noBox);
}

}  // namespace
}  // namespace pp
