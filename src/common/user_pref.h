#pragma once
#include "common/singleton.h"

/// The three saved preferences: easy mode (the puzzle's magnet), whether the rate prompt showed,
/// and the launch count.
class UserPref : public Singleton<UserPref> {
  PP_COMPONENT(UserPref)
  bool easyMode = true;
  bool rateUsShow = true;
  int playCount = 0;

  /// Reads all values, counts this launch and saves.
  void Load();
  /// Reads all values again from the store, as another copy of the game saved them.
  void Read();
  /// Writes all values and flushes the store.
  void Save();
};
