#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace pp
