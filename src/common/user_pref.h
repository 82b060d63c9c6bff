// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/singleton.h"

/// The saved preferences: easy mode (the puzzle's magnet), whether the rate prompt showed, the
/// launch count, and the parents' switches of the family computer.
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

  /// Reads all values, counts this launch and saves.
  void Load();
  /// Reads all values again from the store, as another copy of the game saved them.
  void Read();
  /// Writes all values and flushes the store.
  void Save();
  /// Puts the sound and full-screen switches into effect.
  void Apply();
};
