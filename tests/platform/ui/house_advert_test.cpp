// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "backend/headless/png_writer.h"

#include "platform/render/render_helpers.h"
#include "platform/render/software_rasterizer.h"
#include "platform/services/advertising.h"
#include "platform/ui/house_advert.h"
#include "platform/ui/ui_fixture.h"

namespace pp {
namespace {

using Journal = std::vector<std::string>;

constexpr Color kMagenta{1, 0, 1, 1};

// A menu with one magenta "Play" button over the whole screen, and the house advert.
struct AdvertScene : testing::UiFixture {
  Advertising& ads = engine.system<Advertising>();
  AdvertScene() {
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    SceneObject& play = button("Play", {0, 0}, {14, 10}, 5);  // the whole screen
    play.getComponent<UiSprite>()->color = kMagenta;
    installHouseAdvert(engine);
    step();
  }
  glm::vec2 centre() const { return {160, 120}; }
  // Draws the scene as it stands into a new framebuffer; it does not step the engine itself.
  Framebuffer shoot() {
    Framebuffer fb;
    SoftwareRasterizer().render(engine.system<RenderSystem>().buildDrawList(320, 240), fb);
    return fb;
  }
  Color pixelAt(glm::vec2 screen) {
    // Screen points count y from the bottom, framebuffer rows from the top: y = 0 is row 239 and y
    // = 120 is row 119.
    return shoot().colorAt(static_cast<int>(screen.x), 239 - static_cast<int>(screen.y));
  }
  // Has to find the card while it is inactive too, as the test reads it after closing. The result
  // is dereferenced at once, so the card must exist by then.
  SceneObject& card() { return *scene().find(kHouseAdvertName, true); }
  // Goes through the advert's own camera, not the menu's, because the button's place on the screen
  // depends on the camera that shows it.
  glm::vec2 closeButtonPixel() {
    Camera* cam = card().find("AdvertCamera")->getComponent<Camera>();
    return glm::vec2(
        cam->worldToScreenPoint(card().find(kHouseAdvertCloseName)->transform().position()));
  }
};

TEST(HouseAdvert, CoversTheScreenAndBlocksEveryOtherButtonUntilItsCloseButtonIsTapped) {
  AdvertScene s;
  s.ads.showDefault();
  s.step();
  ASSERT_TRUE(s.ads.showing());
  EXPECT_EQ(s.engine.system<UiSystem>().frontmostAt(s.centre()).object->name(), "AdvertBackdrop");
  Framebuffer fb = s.shoot();
  std::vector<std::uint8_t> rgba = fb.straightRgba();
  std::string path = (std::filesystem::path(::testing::TempDir()) / "house_advert.png").string();
  // An empty string means success. The last argument is the length of a row: 320 pixels of 4
  // bytes, 1280.
  ASSERT_EQ(headless::writePng(path, 320, 240, rgba.data(), 320 * 4), "");
  std::printf("screenshot: %s\n", path.c_str());
  EXPECT_FALSE(testing::colorNear(fb.colorAt(160, 120), kMagenta, 0.1f)) << "the card is in front";
  EXPECT_FALSE(testing::colorNear(fb.colorAt(2, 2), kMagenta, 0.1f)) << "over the whole screen";
  s.down(s.centre());
  s.up();
  EXPECT_EQ(s.take(), Journal{}) << "the menu below hears nothing";
  EXPECT_TRUE(s.ads.showing()) << "a tap on the card itself does not close it";

  // The close button is small and in the top-right corner, out of a child's way.
  glm::vec2 x = s.closeButtonPixel();
  // Screen y grows upwards, so the top-right corner means x above 256 and y above 180.
  EXPECT_GT(x.x, 0.8f * 320);
  EXPECT_GT(x.y, 0.75f * 240);
  Bounds b = s.card().find(kHouseAdvertCloseName)->getComponent<UiSprite>()->bounds();
  EXPECT_LT(b.size().y, 0.15f * 240) << "pixels tall";
  EXPECT_EQ(s.engine.system<UiSystem>().frontmostAt(x).object->name(), kHouseAdvertCloseName);

  s.down(x);
  s.up();
  EXPECT_FALSE(s.ads.showing());
  EXPECT_FALSE(s.card().activeSelf());
  EXPECT_EQ(s.engine.system<UiSystem>().modalRoot(), nullptr);
  EXPECT_TRUE(testing::colorNear(s.pixelAt(s.centre()), kMagenta, 0.01f));
  s.down(s.centre());
  s.up();
  // Three entries come before the click. The tap on the close button must have added none, or this
  // index would be off.
  EXPECT_EQ(s.take().at(3), "Play:click") << "the menu takes touches again";

  // The card is made once and shown again.
  s.ads.showDefault();
  s.step();
  EXPECT_TRUE(s.card().activeSelf());
  int cards = 0;
  // A destroyed object may still be in the list of roots, so alive() is asked first.
  for (auto& r : s.scene().roots()) cards += r->alive() && r->name() == kHouseAdvertName;
  EXPECT_EQ(cards, 1);
}

// The advert appears while the finger is down on Play. The button gets its release and unhover but
// no click, and lifting the finger later adds nothing to the journal, which take() has emptied.
TEST(HouseAdvert, ShownDuringAPressEndsThatPressWithoutAClick) {
  AdvertScene s;
  s.down(s.centre());
  s.ads.showDefault();
  s.hold();
  EXPECT_EQ(s.take(), (Journal{"Play:hover", "Play:press", "Play:release", "Play:unhover"}));
  s.up();
  EXPECT_EQ(s.take(), Journal{});
  s.ads.close();
  s.down(s.centre());
  s.up();
  EXPECT_EQ(s.take().at(3), "Play:click");
}

}  // namespace
}  // namespace pp
