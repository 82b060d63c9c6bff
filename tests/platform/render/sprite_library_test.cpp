// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/headless/png_writer.h"
#include "platform/core/core_fixture.h"
#include "platform/data/asset_catalog.h"
#include "platform/render/sprite_library.h"
#include "platform/render/texture_loader.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// A picture at the size it declares, large enough to be made in bands side by side, and a small
// one made whole: the two ways the library makes an SVG's texels.
constexpr const char* kScreenSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='1280' height='720' viewBox='0 0 640 360'>"
    "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' "
    "stop-color='#3080ff'/><stop offset='1' stop-color='#e0f0ff'/></linearGradient></defs>"
    "<rect width='640' height='360' fill='url(#g)'/><circle cx='450' cy='90' r='75' "
    "fill='#ffd040' fill-opacity='0.7'/><path d='M0 200 Q 200 125 400 210 T 640 190 V360 H0 Z' "
    "fill='#40c060' stroke='#206030' stroke-width='3'/></svg>";
constexpr const char* kIconSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='40' viewBox='0 0 48 40'>"
    "<circle cx='24' cy='20' r='17' fill='#e04030' stroke='#601010' stroke-width='2'/></svg>";

struct LibraryFixture : testing::EngineFixture {
  fs::path folder;
  SpriteLibrary& sprites;
  LibraryFixture()
      : folder(fs::temp_directory_path() /
               ("pp-sprites-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
        sprites(engine.system<SpriteLibrary>()) {
    fs::create_directories(folder);
    std::ofstream(folder / "screen.svg") << kScreenSvg;
    std::ofstream(folder / "icon.svg") << kIconSvg;
    const std::vector<std::uint8_t> rgba(4 * 4 * 4, 0x80);
    EXPECT_EQ(headless::writePng((folder / "photo.png").string(), 4, 4, rgba.data(), 16), "");
    engine.system<AssetCatalog>().setRoot(folder);
  }
  ~LibraryFixture() { fs::remove_all(folder); }
  std::shared_ptr<const Texture> picture(const std::string& file) {
    std::string error;
    auto t = sprites.texture(file, 0, 0, error);
    EXPECT_NE(t, nullptr) << error;
    return t;
  }
};

// A screen's pictures let go of while it is not on show come back when it does: made again
// whichever way is first (the frame's own read, the frame's making of all it shows, or the
// making ahead behind another screen), they must be the very texels made the first time.
TEST(SpriteLibrary, AReleasedPictureIsMadeAgainPixelForPixel) {
  enum class Remake { Read, Frame, Ahead };
  const struct {
    const char* what;
    const char* file;
    Remake remake;
  } cases[] = {
      {"in bands, read", "screen.svg", Remake::Read},
      {"in bands, by the frame", "screen.svg", Remake::Frame},
      {"in bands, ahead", "screen.svg", Remake::Ahead},
      {"whole, read", "icon.svg", Remake::Read},
      {"whole, ahead", "icon.svg", Remake::Ahead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LibraryFixture f;
    auto t = f.picture(c.file);
    ASSERT_NE(t, nullptr);
    (void)t->texel(0, 0);  // shown once
    ASSERT_TRUE(t->filled());
    const Texture first = *t;
    const std::size_t bytes = static_cast<std::size_t>(t->width()) * t->height() * sizeof(Texel);
    EXPECT_EQ(f.sprites.releasePicturesExcept({}), bytes);
    EXPECT_FALSE(t->filled());
    EXPECT_FALSE(t->releasable());
    EXPECT_EQ(f.sprites.releasePicturesExcept({}), 0u);  // nothing left to let go
    const Texture* list[] = {t.get()};
    switch (c.remake) {
      case Remake::Read:
        break;
      case Remake::Frame:
        Texture::fillDeferred(list);
        EXPECT_TRUE(t->filled());
        break;
      case Remake::Ahead:
        Texture::makeAhead(list);
        EXPECT_FALSE(t->filled());
        EXPECT_EQ(f.sprites.releasePicturesExcept({}), 0u);  // not while it is being made
        break;
    }
    ASSERT_EQ(t->width(), first.width());
    ASSERT_EQ(t->height(), first.height());
    for (int y = 0; y < first.height(); ++y) {
      for (int x = 0; x < first.width(); ++x)
        ASSERT_EQ(t->texel(x, y), first.texel(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(t->releasable());  // and it can go again
  }
}

TEST(SpriteLibrary, ReleasingKeepsWhatIsListedAndWhatCannotBeMadeAgain) {
  LibraryFixture f;
  auto screen = f.picture("screen.svg");
  auto icon = f.picture("icon.svg");
  auto photo = f.picture("photo.png");
  auto unread = f.picture("icon.svg");  // the same picture: one texture
  ASSERT_EQ(unread, icon);
  std::string error;
  auto neverMade = f.sprites.texture("icon.svg", 96, 0, error);  // another size: its own texture
  ASSERT_NE(neverMade, nullptr) << error;
  for (auto& t : {screen, icon, photo}) EXPECT_NE(t->texel(0, 0) + 1, 0u);  // all made now
  const Texture iconBefore = *icon;
  const Texture* keep[] = {icon.get()};
  EXPECT_EQ(f.sprites.releasePicturesExcept(keep), std::size_t{1280} * 720 * sizeof(Texel));
  EXPECT_FALSE(screen->filled());
  EXPECT_TRUE(icon->filled());
  EXPECT_TRUE(photo->filled());  // read from a file once: nothing would make it again
  EXPECT_EQ(photo->texel(3, 3), premultipliedTexel(0x80, 0x80, 0x80, 0x80));
  EXPECT_FALSE(neverMade->filled());
  EXPECT_EQ(icon->texel(24, 20), iconBefore.texel(24, 20));
  // Given a budget, each call lets one whole picture go, the next call the next.
  (void)screen->texel(0, 0);
  const std::size_t sizes = (std::size_t{1280} * 720 + 48 * 40) * sizeof(Texel);
  const std::size_t one = f.sprites.releasePicturesExcept({}, 1);
  EXPECT_EQ(screen->filled() + icon->filled(), 1);
  const std::size_t other = f.sprites.releasePicturesExcept({}, 1);
  EXPECT_EQ(one + other, sizes);
  EXPECT_FALSE(screen->filled() || icon->filled());
  EXPECT_EQ(f.sprites.releasePicturesExcept({}, 1), 0u);
}

// A texture whose texels were put there by hand, or are not made yet, has nothing to let go or
// nothing to make them again with.
TEST(Texture, OnlyAMadeDeferredPictureCanBeReleased) {
  constexpr Texel kFilled = 0x11223344u, kByHand = 0xFF0000FFu;
  const struct {
    const char* what;
    void (*before)(Texture&);
    bool released;
    Texel read;  // texel (1, 1) read afterwards
  } cases[] = {
      {"made by its fill", [](Texture& t) { (void)t.texel(0, 0); }, true, kFilled},
      {"never made", [](Texture&) {}, false, kFilled},
      {"filled by hand once made", [](Texture& t) { t.fill(kByHand); }, false, kByHand},
      {"resized once made",
       [](Texture& t) {
         (void)t.texel(0, 0);
         t.resize(3, 3);
       },
       false, 0u},
      {"released already",
       [](Texture& t) {
         (void)t.texel(0, 0);
         t.release();
       },
       false, kFilled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Texture t = *Texture::deferred(
        4, 4, "t", [](Texture& tex, int) { tex.setTexel(1, 1, kFilled); }, 1);
    c.before(t);
    EXPECT_EQ(t.release(), c.released);
    EXPECT_EQ(t.texel(1, 1), c.read);  // released or not, what is read is what would be shown
  }
  Texture plain(4, 4, "plain");
  plain.fill(kByHand);
  EXPECT_FALSE(plain.release());
  EXPECT_EQ(plain.texel(0, 0), kByHand);
}

}  // namespace
}  // namespace pp
