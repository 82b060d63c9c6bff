// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "backend/headless/png_writer.h"
#include "debug/debug_console_overlay.h"
#include "platform/render/render_helpers.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/texture_loader.h"
#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_scroll_view.h"

namespace pp {
namespace {

constexpr int kW = 640, kH = 400;
constexpr Color kSky{0.55f, 0.80f, 0.95f, 1.0f};
// Button colours, one per level, as a menu designer might pick them.
constexpr Color kPalette[] = {{0.96f, 0.45f, 0.40f, 1},
                              {0.98f, 0.72f, 0.28f, 1},
                              {0.55f, 0.80f, 0.35f, 1},
                              {0.35f, 0.65f, 0.95f, 1},
                              {0.70f, 0.50f, 0.90f, 1}};

// The level selection as a test menu: a title, a scrolling grid of eleven numbered tiles, a back
// button, and the debug console in the corner. 40 pixels per world unit.
struct MenuScene : testing::UiFixture {
  std::shared_ptr<const Sprite> tile;
  SceneObject* view = nullptr;
  UiScrollView* scroll = nullptr;

  MenuScene() : UiFixture(kW, kH) {
    camera->orthographicSize = 5.0f;
    SceneObject& main = scene().createObject("Main Camera");
    main.transform().setPosition({0, 0, -10});
    auto& mainCam = main.addComponent<Camera>();
    mainCam.cullingMask = ~kUiLayerMask & ~kUiOverlayLayerMask;
    mainCam.backgroundColor = kSky;
    mainCam.depth = -1;

    TextureLoad t = loadSvgTexture(std::string(PIECEPLAY_TEST_DATA) + "/ui/level_tile.svg", 96, 72);
    EXPECT_TRUE(t.ok()) << t.error;
    tile = Sprite::create(t.texture, {0, 0, 96, 72}, {0.5f, 0.5f}, 40.0f);

    label(*root, "Title", "Choose a level", {0, 4.1f}, 44, {0.12f, 0.22f, 0.45f, 1});

    view = &scene().createObject("Levels", root);
    view->transform().setPosition({0, -0.5f, 0});
    scroll = &view->addComponent<UiScrollView>();
    scroll->viewSize = {12.0f, 5.0f};
    SceneObject& content = scene().createObject("Grid", view);
    content.transform().setLocalPosition({-5.8f, 2.5f, 0});
    auto& grid = content.addComponent<UiGrid>();
    grid.cellSize = {2.6f, 2.0f};
    grid.spacing = {0.4f, 0.4f};
    grid.columns = 4;
    for (int i = 1; i <= 11; ++i) {
      levelButton(content, std::to_string(i), kPalette[(i - 1) % 5]);
    }
    SceneObject& back = levelButton(*root, "Back", {0.85f, 0.85f, 0.85f, 1});
    back.transform().setLocalPosition({-6.6f, -4.2f, 0});
    back.getComponentInChildren<UiLabel>()->fontSize = 26;
    back.getComponentInChildren<UiLabel>()->color = {0.2f, 0.2f, 0.2f, 1};

    DebugConsole& console = engine.system<DebugConsole>();
    console.write("ads: ready");
    console.write("ads: frequency cap reached", "warning");
    console.write("ads: no fill", "error");
    installDebugConsoleOverlay(engine);
  }

  UiLabel& label(SceneObject& parent, const std::string& name, const std::string& text,
                 glm::vec2 pos, int size, Color c) {
    SceneObject& o = scene().createObject(name, &parent);
    o.transform().setLocalPosition({pos, 0});
    auto& l = o.addComponent<UiLabel>();
    l.text = text;
    l.fontSize = size;
    l.color = c;
    l.pixelsPerUnit = 40.0f;
    l.sortingOrder = 2;
    return l;
  }

  SceneObject& levelButton(SceneObject& parent, const std::string& name, Color c) {
    SceneObject& o = scene().createObject(name, &parent);
    auto& s = o.addComponent<UiSprite>();
    s.sprite = tile;
    s.sortingOrder = 1;
    addUiHitArea(o, {2.4f, 1.8f});
    auto& b = o.addComponent<UiButton>();
    b.normalColor = c;
    b.pressedColor = {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, 1};
    label(o, "Number", name, {0, 0.05f}, 40, {1, 1, 1, 1});
    auto& r = o.addComponent<testing::UiRecorder>();
    r.journal = &journal;
    return o;
  }

  /// Pixel (x, y from the top) of the finished frame.
  Framebuffer shoot() {
    Framebuffer fb;
    SoftwareRasterizer().render(engine.system<RenderSystem>().buildDrawList(kW, kH), fb);
    return fb;
  }
  /// Framebuffer pixel of a world point (rows from the top).
  glm::ivec2 at(glm::vec2 world) const {
    glm::vec2 p = px(world);
    return {static_cast<int>(p.x), kH - 1 - static_cast<int>(p.y)};
  }
};

TEST(UiMenuScreenshot, LevelMenuWithScrolledGridLabelsAndConsoleLooksRight) {
  MenuScene s;
  s.step();
  // Scroll the grid up by 32 pixels and let it settle.
  glm::vec2 start = s.px({0, -1.5f});
  s.down(start);
  for (int i = 1; i <= 8; ++i) s.moveTo(start + glm::vec2(0, 4.0f * i));
  for (int i = 0; i < 30; ++i) s.hold();
  s.up();
  s.step(120);
  EXPECT_TRUE(s.journal.empty()) << "the scroll clicked nothing";
  float scrolled = s.scroll->position() - s.scroll->limits().low;
  ASSERT_GT(scrolled, 0.7f);

  Framebuffer fb = s.shoot();
  std::vector<std::uint8_t> rgba = fb.straightRgba();
  std::string path = (std::filesystem::path(::testing::TempDir()) / "ui_menu.png").string();
  ASSERT_EQ(headless::writePng(path, kW, kH, rgba.data(), kW * 4), "");
  std::printf("screenshot: %s\n", path.c_str());

  auto pixel = [&](glm::ivec2 p) { return fb.colorAt(p.x, p.y); };
  // Sky in the empty bottom-right corner.
  EXPECT_TRUE(testing::colorNear(pixel({kW - 4, kH - 4}), kSky, 0.01f));
  // Button 6 (second row, second column): its colour on the tile's body, beside its number.
  glm::vec2 six = glm::vec2(s.scene().find("6")->transform().position());
  Color body = pixel(s.at(six + glm::vec2(0.8f, -0.3f)));
  Color want = kPalette[0];
  const float grey = 0xec / 255.0f;
  EXPECT_TRUE(testing::colorNear(body, {want.r * grey, want.g * grey, want.b * grey, 1}, 0.02f));
  // Its number is white ink around the tile's centre.
  int white = 0;
  for (int dy = -12; dy <= 12; ++dy) {
    for (int dx = -12; dx <= 12; ++dx) {
      white += testing::colorNear(pixel(s.at(six) + glm::ivec2(dx, dy)), {1, 1, 1, 1}, 0.02f);
    }
  }
  EXPECT_GT(white, 60);
  // The first row was pushed up out of the window: clipped at the window's top edge.
  glm::vec2 one = glm::vec2(s.scene().find("1")->transform().position());
  float windowTop = s.scroll->viewRect().max().y;
  ASSERT_GT(one.y + 0.9f, windowTop + 0.2f) << "part of button 1 lies above the window";
  EXPECT_TRUE(testing::colorNear(pixel(s.at({one.x + 0.8f, windowTop + 0.1f})), kSky, 0.01f));
  EXPECT_FALSE(testing::colorNear(pixel(s.at({one.x + 0.8f, windowTop - 0.1f})), kSky, 0.05f));
  // The console's backdrop darkens the top-left corner.
  Color corner = pixel({12, 12});
  EXPECT_LT(corner.r + corner.g + corner.b, 0.6f * (kSky.r + kSky.g + kSky.b));
}

}  // namespace
}  // namespace pp
