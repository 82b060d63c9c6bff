// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "debug/debug_console_overlay.h"
#include "platform/render/render_helpers.h"
#include "platform/render/software_rasterizer.h"
#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_label.h"

namespace pp {
namespace {

// Checks how the debug console's lines appear on screen. Text goes in through DebugConsole::write,
// a frame carries it to the UiTextOverlay, and a test then reads either the labels shown or the
// pixels drawn by the software rasterizer. A step is therefore needed after each change to the
// console, before looking at the result.
struct ConsoleScene : testing::UiFixture {
  DebugConsole& console = engine.system<DebugConsole>();
  ConsoleScene() { installDebugConsoleOverlay(engine); }
  UiTextOverlay& overlay() {
    return *scene().find(kDebugConsoleOverlayName, true)->getComponent<UiTextOverlay>();
  }
};

TEST(DebugConsoleOverlay, ShowsOnlyTheMostRecentLinesEachInItsColour) {
  ConsoleScene s;
  const char* colours[] = {"normal", "warning", "error"};
  for (int i = 1; i <= 20; ++i) s.console.write("line " + std::to_string(i), colours[i % 3]);
  s.step();
  std::vector<UiLabel*> shown = s.overlay().shownLines();
  ASSERT_EQ(shown.size(), DebugConsole::kMaxLines);
  // The number of the oldest line still shown: with room for 5 lines it would be 16, leaving 16 to
  // 20.
  int first = 20 - static_cast<int>(DebugConsole::kMaxLines) + 1;
  float lastY = 1e9f;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    int i = first + static_cast<int>(k);
    EXPECT_EQ(shown[k]->text, "line " + std::to_string(i));
    EXPECT_EQ(shown[k]->color, DebugConsole::colourOf(colours[i % 3])) << shown[k]->text;
    float y = shown[k]->transform().position().y;
    EXPECT_LT(y, lastY) << "oldest at the top";
    lastY = y;
  }
}

TEST(DebugConsoleOverlay, DrawsInTheTopLeftCornerInTheLinesColourAndHidesWithTheConsole) {
  ConsoleScene s;
  s.console.write("advert failed", "error");
  s.step();
  Framebuffer fb;
  SoftwareRasterizer().render(s.engine.system<RenderSystem>().buildDrawList(320, 240), fb);
  const Color red = DebugConsole::colourOf("error");
  int inked = 0, elsewhere = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The narrow tolerance counts only pixels close to the full error colour, not the blended
      // edges of the letters.
      if (!testing::colorNear(fb.colorAt(x, y), red, 0.05f)) continue;
      (x < 160 && y < 60 ? inked : elsewhere)++;
    }
  }
  EXPECT_GT(inked, 30) << "the error line's ink, in the top-left corner";
  EXPECT_EQ(elsewhere, 0);

  s.console.setVisible(false);
  s.step();
  EXPECT_TRUE(s.overlay().shownLines().empty());
  const DrawList& list = s.engine.system<RenderSystem>().buildDrawList(320, 240);
  // Hiding must also take the overlay's camera out of the draw list, so each pass left lies below
  // the overlay's depth.
  for (const CameraPass& p : list.passes) EXPECT_LT(p.camera->depth, kUiOverlayDepth);
}

}  // namespace
}  // namespace pp
