// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/singleton.h"

/// The saved preferences: easy mode (the puzzle's magnet), whether the rate prompt showed, the
/// launch count, the parents' switches of the family computer, and the levels won (the stickers).
class UserPref : public Singleton<UserPref> {
  PP_COMPONENT(UserPref)
  bool easyMode = true;
  bool rateUsShow = true;
  int playCount = 0;
  /// The menus' music plays.
  bool musicOn = true;
  /// The sound effects play (the music apart).
  bool soundsOn = true;
  /// The window fills the screen (a desktop's; remembered from the parents' switch and F11).
  bool fullScreen = false;
  /// The main menu's X needs the parents' three-second hold: a child's tap never ends the game.
  bool holdToLeave = true;
  /// The levels won at least once, bit n - 1 for level n: the sticker page's stickers.
  int levelsWon = 0;
  /// The highest level a sticker can be kept for (the bits of `levelsWon`).
  static constexpr int kMaxStickerLevel = 30;

  /// Whether level `level` was won at least once.
  bool hasWon(int level) const;
  /// Keeps level `level`'s sticker; saves when it is new.
  void markWon(int level);

  /// Reads all values, counts this launch and saves.
  void Load();
  /// Reads all values again from the store, as another copy of the game saved them.
  void Read();
  /// Writes all values and flushes the store.
  void Save();
  /// Puts the sound and full-screen switches into effect.
  void Apply();
};
