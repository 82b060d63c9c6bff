// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/core_fixture.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/scene_loader.h"
#include "platform/platform_setup.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture_loader.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// A picture's own size is limited as an asked one is: whatever would be drawn larger than
// kMaxTextureSide a side is refused before the reader is asked for the memory.
TEST(SvgSize, APictureTooLargeToDrawIsRefusedBeforeItIsRasterised) {
  struct Case {
    const char* what;
    const char* svg;
    int width, height;
    const char* problem;  // a fragment of the refusal, or empty when it may be drawn
  };
  const Case cases[] = {
      {"declared huge", R"(<svg width="100000" height="100000" viewBox="0 0 10 10"/>)", 0, 0,
       "declares a size of 100000x100000 pixels"},
      {"declared huge, asked small", R"(<svg width="100000" height="100000"/>)", 256, 256,
       "declares a size of 100000x100000"},
      {"one side over", R"(<svg width="8193" height="16"/>)", 0, 0, "8193x16"},
      {"only a huge viewBox", R"(<svg viewBox="0 0 30000 30000"/>)", 0, 0, "30000x30000"},
      {"width with a tall viewBox", R"(<svg width="100" viewBox="0 0 1 100"/>)", 0, 0, "100x10000"},
      {"scaled up by an asked side", R"(<svg width="10" height="1000"/>)", 8192, 0,
       "would be 8192x819200"},
      {"asked too large", R"(<svg width="10" height="10"/>)", 9000, 9000, "asked size 9000x9000"},
      {"at the limit", R"(<svg width="8192" height="8192"/>)", 0, 0, ""},
      {"a screen's picture", R"(<svg width="1280" height="720" viewBox="0 0 1280 720"/>)", 0, 0,
       ""},
      {"no size at all", "<svg/>", 64, 64, ""},
  };
  for (const Case& c : cases) {
    const std::string problem = svgSizeProblem(c.svg, c.width, c.height);
    if (c.problem[0] == '\0') {
      EXPECT_EQ(problem, "") << c.what;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
      EXPECT_NE(problem.find("at most 8192"), std::string::npos) << c.what << ": " << problem;
    }
  }
}

TEST(SvgSize, TheRefusalNamesTheLineOfTheRootElement) {
  const std::string svg =
      "<?xml version=\"1.0\"?>\n<!-- a comment -->\n<svg width=\"30000\" "
      "height=\"30000\"><rect width=\"1\" height=\"1\"/></svg>\n";
  EXPECT_EQ(svgRootLine(svg), 3);
  EXPECT_EQ(svgRootLine("no picture"), 1);
  TextureLoad load = svgTextureFromText(svg, 0, 0, "art/huge.svg");
  ASSERT_FALSE(load.ok());
  EXPECT_EQ(load.error.rfind("art/huge.svg: line 3: the picture declares a size of 30000x30000", 0),
            0u)
      << load.error;
}

// In the game a picture too large to draw is skipped with one warning, whatever names it and
// however often; the rest of the scene loads and the validator gets the file and line.
TEST(SvgSize, TheSpriteLibrarySkipsAnOversizedPictureWithOneWarning) {
  const fs::path root = fs::path(::testing::TempDir()) / "svg_size_assets";
  fs::create_directories(root / "art");
  std::ofstream(root / "art" / "huge.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\"\n     width=\"100000\" height=\"100000\">\n"
         "<rect width=\"10\" height=\"10\"/></svg>\n";
  std::ofstream(root / "art" / "small.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
         "<rect width=\"16\" height=\"16\"/></svg>\n";
  testing::EngineFixture f;
  installPlatform(f.engine);
  f.engine.system<AssetCatalog>().setRoot(root);
  LogCapture log(f.engine.log());
  LoadedFile loaded = SceneLoader(f.engine).loadText(R"(version: 1
objects:
  - name: Huge
    components:
      - {class: SpriteRenderer, sprite: art/huge.svg}
  - name: AgainAtAnotherSize
    components:
      - {class: SpriteRenderer, sprite: {svg: art/huge.svg, size: [64, 64]}}
  - name: Small
    components:
      - {class: SpriteRenderer, sprite: art/small.svg}
)",
                                                     "skip.yaml");
  ASSERT_TRUE(loaded.ok()) << loaded.errors.front();
  ASSERT_EQ(loaded.roots.size(), 3u);
  EXPECT_EQ(loaded.roots[0]->getComponent<SpriteRenderer>()->sprite, nullptr);
  EXPECT_EQ(loaded.roots[1]->getComponent<SpriteRenderer>()->sprite, nullptr);
  ASSERT_NE(loaded.roots[2]->getComponent<SpriteRenderer>()->sprite, nullptr);
  EXPECT_EQ(log.count(LogLevel::Warning, "art/huge.svg:1: the picture declares"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  const auto& skipped = f.engine.system<SpriteLibrary>().skippedPictures();
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].rfind("art/huge.svg:1: the picture declares a size of 100000x100000", 0), 0u)
      << skipped[0];
  f.engine.scene().adoptAll(std::move(loaded.roots));
  f.step();  // drawing what loaded must not ask for the skipped picture's memory
  fs::remove_all(root);
}

}  // namespace
}  // namespace pp
