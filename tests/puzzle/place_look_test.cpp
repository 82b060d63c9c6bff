// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "puzzle/place_look.h"

namespace {

// A shadow as the art makes them: a round silhouette 50 px across, its outer 5 px in the dark
// rim ink, the rest in the lighter shadow colour.
pp::Texture roundShadow() {
  pp::Texture t(64, 64, "shadow");
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float r = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
      if (r > 25) continue;
      t.setTexel(x, y,
                 r > 20 ? pp::premultipliedTexel(31, 24, 51, 255)
                        : pp::premultipliedTexel(91, 79, 122, 255));
    }
  }
  return t;
}

// Alpha round the silhouette, 3 px inside its edge, at each degree.
std::vector<float> rimAlphas(const pp::Texture& t) {
  std::vector<float> out;
  for (int deg = 0; deg < 360; ++deg) {
    const float a = deg * 3.14159265f / 180;
    out.push_back(
        t.colorAt(static_cast<int>(32 + 22 * std::cos(a)), static_cast<int>(32 + 22 * std::sin(a)))
            .a);
  }
  return out;
}

TEST(PlaceLook, EachLookShowsTheSilhouettesRimAndInsideItsOwnWay) {
  const pp::Texture shadow = roundShadow();
  struct Case {
    PlaceLook look;
    float middle;  // alpha in the middle of the place: 0 shows the picture through
    bool dashed;   // the rim has gaps along it
  } cases[] = {
      {PlaceLook::filled, 1.0f, false},
      {PlaceLook::outline, 0.32f, false},
      {PlaceLook::dashed, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.look));
    auto made = placeLookTexture(shadow, c.look, 100);
    ASSERT_EQ(made->width(), 64);
    EXPECT_NEAR(made->colorAt(32, 32).a, c.middle, 0.01);
    EXPECT_EQ(made->colorAt(1, 1).a, 0.0f);  // outside stays clear
    const std::vector<float> rim = rimAlphas(*made);
    int on = 0, gapsStart = 0;
    for (std::size_t i = 0; i < rim.size(); ++i) {
      on += rim[i] > 0.8f;
      gapsStart += rim[i] < 0.05f && rim[(i + rim.size() - 1) % rim.size()] >= 0.05f;
    }
    if (!c.dashed) {
      EXPECT_EQ(on, 360);
      EXPECT_EQ(gapsStart, 0);
      continue;
    }
    // About 138 px round at that depth: four dashes of 22 px with gaps of 12 between them.
    EXPECT_GE(gapsStart, 3);
    EXPECT_LE(gapsStart, 5);
    EXPECT_GT(on, 360 * 0.45);
    EXPECT_LT(on, 360 * 0.8);
  }
}

// The rim is a width in world units: a shadow drawn at twice the pixels has it twice as wide.
TEST(PlaceLook, TheRimKeepsItsWidthInWorldUnits) {
  const pp::Texture shadow = roundShadow();
  for (float ppu : {100.0f, 200.0f}) {
    auto made = placeLookTexture(shadow, PlaceLook::outline, ppu);
    int rim = 0;
    for (int x = 7; x < 32; ++x) rim += made->colorAt(x, 32).a > 0.8f;
    EXPECT_NEAR(rim, 9 * ppu / 100, 1.5) << ppu;
  }
}

}  // namespace
