// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/desktop_window.h"

#include <gtest/gtest.h>

#include "platform/render/texture_loader.h"

namespace pp::sdl {
namespace {

// Checks where the first window goes on a given usable area, and that the built-in icon can be
// drawn. The placement cases are plain rectangles passed to firstWindowPlace, so they need no
// window or screen. On the 1024 x 768 area nine tenths of the width is 921 after rounding down,
// the height follows as 921 * 720 / 1280 = 518, and half of what is left over gives (51, 125). An
// area with its own offset adds that offset to the centred place.
TEST(DesktopWindow, TheFirstWindowFitsNineTenthsOfTheUsableAreaInTheGamesShapeCentred) {
  const struct {
    const char* what;
    SDL_Rect usable;
    int width, height;
    bool fit;
    SDL_Rect want;
  } cases[] = {
      {"a 1024x768 screen: 921x518, the whole window on it",
       {0, 0, 1024, 768},
       1280,
       720,
       true,
       {51, 125, 921, 518}},
      {"room enough: as asked, centred",
       {0, 0, 1920, 1080},
       1280,
       720,
       true,
       {320, 180, 1280, 720}},
      {"a panel on the left and one at the top move the centre",
       {64, 32, 1856, 1048},
       1280,
       720,
       true,
       {352, 196, 1280, 720}},
      {"a 4K screen: grown to two thirds of it, the shape kept",
       {0, 0, 3840, 2160},
       1280,
       720,
       true,
       {640, 360, 2560, 1440}},
      {"a short wide screen: the height sets the size",
       {0, 0, 1600, 600},
       1280,
       720,
       true,
       {320, 30, 960, 540}},
      {"asked for by size: kept, centred all the same",
       {0, 0, 1024, 768},
       1280,
       720,
       false,
       {-128, 24, 1280, 720}},
      {"no usable area known: SDL centres it",
       {0, 0, 0, 0},
       1280,
       720,
       true,
       {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), 1280,
        720}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SDL_Rect got = firstWindowPlace(c.usable, c.width, c.height, c.fit);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
  }
}

// The icon built into the program is the desktop entry's drawing, and it draws.
TEST(DesktopWindow, TheIconIsTheDesktopEntrysDrawingAndDraws) {
  EXPECT_NE(windowIconSvg().find("<svg"), std::string_view::npos);
  // The drawing is rendered from text at the icon's own size.
  TextureLoad icon = svgTextureFromText(windowIconSvg(), kWindowIconSide, kWindowIconSide, "icon");
  // Stops here on failure, since the checks below read through the texture pointer.
  ASSERT_TRUE(icon.ok()) << icon.error;
  EXPECT_EQ(icon.texture->width(), kWindowIconSide);
  // A drawing that rendered to nothing could still have the right width, but its centre would be
  // clear; this one has to be opaque there.
  EXPECT_GT(icon.texture->colorAt(kWindowIconSide / 2, kWindowIconSide / 2).a, 0.99f);
}

}  // namespace
}  // namespace pp::sdl
