// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/render_helpers.h"
#include "platform/text/translations.h"
#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_label.h"

namespace pp {
namespace {

// Checks a text label through the texture it renders, the item it adds to the draw list and the
// size it reports. The fixture puts one label under the UI root, and the tests change its fields
// and ask again, without running a frame in between. Texture colours are judged by counting inked
// pixels, so no reference image is needed. Translation and shrinking are read back through
// shownText and shownFontSize, which may differ from the text and fontSize that were set.
struct LabelScene : testing::UiFixture {
  SceneObject& o = scene().createObject("Title", root);
  UiLabel& label = o.addComponent<UiLabel>();
  LabelScene() {
    label.text = "Hello";
    label.fontSize = 40;
    label.pixelsPerUnit = 24;  // one texel per screen pixel under the fixture's camera
  }
  // Finds the label's item in the first pass of a newly built draw list, or gives null when the
  // label draws nothing. The pointer leads into that list, so read it before building another.
  const DrawItem* item() {
    const DrawList& list = engine.system<RenderSystem>().buildDrawList(320, 240);
    for (const DrawItem& i : list.passes.at(0).items) {
      if (i.owner == &label) return &i;
    }
    return nullptr;
  }
};

// The pixels of a text texture that are fully inked, and their mean colour.
struct Ink {
  int solid = 0;
  // Counts the solid pixels too, along with the half-covered ones at the edges of strokes.
  int any = 0;
  Color mean{0, 0, 0, 0};
};
// Only pixels of at least 0.95 alpha enter the mean, so the soft edges of letters cannot pull the
// colour away from the label's.
Ink inkOf(const Texture& t) {
  Ink ink;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      Color c = t.colorAt(x, y);
      if (c.a <= 0.0f) continue;
      ++ink.any;
      if (c.a < 0.95f) continue;
      ++ink.solid;
      ink.mean.r += c.r, ink.mean.g += c.g, ink.mean.b += c.b, ink.mean.a += c.a;
    }
  }
  // Without a solid pixel the mean stays clear black, which avoids dividing by zero.
  if (ink.solid) {
    float n = static_cast<float>(ink.solid);
    ink.mean = {ink.mean.r / n, ink.mean.g / n, ink.mean.b / n, ink.mean.a / n};
  }
  return ink;
}

TEST(UiLabel, FontsAreFoundThroughFontconfigByName) {
  testing::EngineFixture f;
  std::string file = f.engine.system<UiFonts>().fileFor("DejaVu Sans:bold");
  ASSERT_FALSE(file.empty());
  // Fontconfig may substitute another font, so the test asks for a file that exists and not for a
  // certain file name.
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST(UiLabel, TextTextureHasInkInTheLabelsColourAndNothingElse) {
  LabelScene s;
  s.label.color = {0.9f, 0.2f, 0.1f, 1.0f};
  const Texture* t = s.label.textTexture();
  ASSERT_NE(t, nullptr);
  EXPECT_GE(t->height(), 40);
  EXPECT_GT(t->width(), 2 * t->height()) << "five letters are wider than tall";
  Ink ink = inkOf(*t);
  EXPECT_GT(ink.solid, 200) << "strokes of a bold 40 pixel font";
  EXPECT_LT(ink.any, t->width() * t->height() / 2) << "the background stays clear";
  EXPECT_TRUE(testing::colorNear(ink.mean, {0.9f, 0.2f, 0.1f, 1.0f}, 0.02f));
}

TEST(UiLabel, AlphaFadesThroughTheTintButANewColourRendersAgain) {
  LabelScene s;
  const Texture* first = s.label.textTexture();
  s.label.color.a = 0.5f;
  // The same pointer means that no new texture was made; the alpha goes into the draw item's tint
  // instead.
  EXPECT_EQ(s.label.textTexture(), first);
  const DrawItem* i = s.item();
  ASSERT_NE(i, nullptr);
  EXPECT_FLOAT_EQ(i->tint.a, 0.5f);
  s.label.color = {0, 1, 0, 1};
  const Texture* green = s.label.textTexture();
  ASSERT_NE(green, nullptr);
  // The ink itself is checked, since a different address would not prove a different colour.
  EXPECT_TRUE(testing::colorNear(inkOf(*green).mean, {0, 1, 0, 1}, 0.02f));
  s.label.text = "";
  EXPECT_EQ(s.label.textTexture(), nullptr);
  EXPECT_EQ(s.item(), nullptr) << "empty text draws nothing";
  EXPECT_GT(s.label.size().y, 0.0f) << "but still has a line's height";
}

TEST(UiLabel, AlignmentPutsTheTextAfterAroundOrBeforeItsPosition) {
  const struct {
    UiTextAlignment a;
    float leftOfWidth;  // where the text's left edge sits, in widths from the position
  } cases[] = {{UiTextAlignment::Left, 0.0f},
               {UiTextAlignment::Center, -0.5f},
               {UiTextAlignment::Right, -1.0f}};
  for (auto c : cases) {
    LabelScene s;
    // In pixels that is (184, 96), as 160 + 24 = 184 and 120 - 24 = 96: screen rows count
    // downwards while world y goes up.
    s.o.transform().setPosition({1, 1, 0});  // 24 pixels right of and above the centre
    s.label.alignment = c.a;
    const DrawItem* i = s.item();
    ASSERT_NE(i, nullptr);
    float w = static_cast<float>(s.label.textTexture()->width());
    float h = static_cast<float>(s.label.textTexture()->height());
    // For a text 100 pixels wide the left edge falls at 184, 134 or 84 for the three alignments.
    EXPECT_NEAR(i->transform.origin.x, 184.0f + c.leftOfWidth * w, 0.01f);
    EXPECT_NEAR(i->transform.origin.y, 96.0f - 0.5f * h, 0.01f) << "centred on the line";
    // The x axis of the item spans the whole texture, so its length in pixels equals the width in
    // texels when nothing is rescaled.
    EXPECT_NEAR(i->transform.xAxis.x, w, 0.01f) << "one texel per pixel";
  }
}

TEST(UiLabel, ShowsItsTextInTheChosenLanguageAndEnglishWithoutATranslation) {
  LabelScene s;
  s.label.text = "Easy mode";
  // Measured before any translation is loaded, to compare with both the Russian and the restored
  // English width.
  float english = s.label.size().x;
  s.engine.system<Translations>().use("ru", {{"Easy mode", "Лёгкий режим"}});
  EXPECT_EQ(s.label.shownText(), "Лёгкий режим");
  EXPECT_GT(s.label.size().x, english) << "the longer text is drawn";
  // The table has no entry for this text, so it is shown as written although Russian is in use.
  s.label.text = "Rate the game";
  EXPECT_EQ(s.label.shownText(), "Rate the game");
  s.engine.system<Translations>().use("en", {});
  s.label.text = "Easy mode";
  // An equal width also shows that the Russian texture is not reused for the same source text.
  EXPECT_FLOAT_EQ(s.label.size().x, english) << "back to English when the language changes";
}

TEST(UiLabel, ATextWiderThanItsRoomShrinksUntilItFits) {
  const struct {
    const char* text;
    float maxWidth;  // world units; the fixture's labels have 24 pixels per unit
    bool shrinks;
  } cases[] = {
      {"Easy mode", 0.0f, false},                      // no limit
      {"Easy mode", 50.0f, false},                     // room enough
      {"Leichter Modus", 6.0f, true},
      {"Makkelijke stand", 3.5f, true},
      {"Βαθμολόγησε το παιχνίδι", 9.0f, true},
      {"W trybie łatwym każdy element sam wskakuje na miejsce", 1.0f, true},  // down to the floor
  };
  for (const auto& c : cases) {
    LabelScene s;
    s.label.text = c.text;
    s.label.maxWidth = c.maxWidth;
    float width = s.label.size().x;
    // Size 6 is the floor of the shrinking. A label that stops there must still be too wide, or it
    // shrank further than it had to.
    if (c.shrinks && s.label.shownFontSize() == 6) {
      EXPECT_GT(width, c.maxWidth) << c.text << ": only a text that can never fit stops at the floor";
    } else if (c.shrinks) {
      EXPECT_LT(s.label.shownFontSize(), 40) << c.text;
      EXPECT_LE(width, c.maxWidth) << c.text;
      // The largest size that fits, not any smaller one: a size up would not fit.
      TextRender bigger = s.engine.system<UiFonts>().render(c.text, s.label.font,
                                                            s.label.shownFontSize() + 1, s.label.color);
      ASSERT_NE(bigger.texture, nullptr);
      // Dividing by 24 turns texels into world units. The factor 0.97 leaves some slack: with a
      // room of 6 units the next size up has to be wider than 5.82.
      EXPECT_GT(bigger.texture->width() / 24.0f, c.maxWidth * 0.97f) << c.text << " shrank too far";
    } else {
      EXPECT_EQ(s.label.shownFontSize(), 40) << c.text;
    }
  }
  // The limit is followed when it changes.
  LabelScene s;
  s.label.text = "Leichter Modus";
  float full = s.label.size().x;
  // Half the natural width forces a shrink whatever font the machine has.
  s.label.maxWidth = 0.5f * full;
  EXPECT_LE(s.label.size().x, 0.5f * full);
  s.label.maxWidth = 0.0f;
  // Getting the full width back shows that shrinking leaves the requested font size untouched.
  EXPECT_FLOAT_EQ(s.label.size().x, full);
}

}  // namespace
}  // namespace pp
