// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "levels/sticker_page.h"

namespace leveltest {
namespace {

// The card finds each level's place by its name alone; the card itself ("Stickers") and the
// level buttons ("3") are no places, or the card would show a sticker for a level never won.
TEST(StickerPage, APlaceIsNamedStickerAndALevelsNumberAndNothingElseIsOne) {
  struct Case {
    const char* name;
    std::optional<int> level;
  } cases[] = {
      {"Sticker1", 1},
      {"Sticker11", 11},
      {"Stickers", std::nullopt},
      {"Sticker", std::nullopt},
      {"Sticker0", std::nullopt},
      {"Sticker-2", std::nullopt},
      {"Sticker3a", std::nullopt},
      {"3", std::nullopt},
      {"sticker3", std::nullopt},
      {"Sticker 3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StickerPage::levelOf(c.name), c.level) << c.name;
}

}  // namespace
}  // namespace leveltest
