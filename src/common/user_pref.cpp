// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/user_pref.h"

#include <limits>

#include "common/music_manager.h"
#include "platform/playback/sound_system.h"
#include "platform/services/services.h"

void UserPref::Load() {
  Read();
  // A stored count at the top of its range stays there: one more would wrap it negative, and
  // the menus would take a child who played for ever for one who never did.
  if (playCount < std::numeric_limits<int>::max()) playCount += 1;
  Save();
  // The window's own key for full screen is a parent's choice as much as the switch is.
  engine().system<pp::Services>().setFullScreenListener(
      [self = pp::ComponentRef<UserPref>(this)](bool on) {
        if (!self) return;  // the game has quit; the window has nothing to save into
        self->fullScreen = on;
        self->Save();
      });
}

void UserPref::Read() {
  pp::PreferenceStore& store = engine().system<pp::Services>().preferences();
  easyMode = store.getInt("easyMode", 1) == 1;
  rateUsShow = store.getInt("rateUsShow", 0) == 1;
  playCount = store.getInt("playCount", 0);
  // Files from before a switch existed have no key for it and read its default.
  musicOn = store.getInt("musicOn", 1) == 1;
  soundsOn = store.getInt("soundsOn", 1) == 1;
  fullScreen = store.getInt("fullScreen", 0) == 1;
  holdToLeave = store.getInt("holdToLeave", 1) == 1;
  // A file from before the stickers has none won; bits no level can have are dropped.
  levelsWon = store.getInt("levelsWon", 0) & ((1 << kMaxStickerLevel) - 1);
  // What another tab of the page saved reaches the music, the sounds and the window too.
  Apply();
}

void UserPref::Save() {
  pp::PreferenceStore& store = engine().system<pp::Services>().preferences();
  store.setInt("easyMode", easyMode ? 1 : 0);
  store.setInt("rateUsShow", rateUsShow ? 1 : 0);
  store.setInt("playCount", playCount);
  store.setInt("musicOn", musicOn ? 1 : 0);
  store.setInt("soundsOn", soundsOn ? 1 : 0);
  store.setInt("fullScreen", fullScreen ? 1 : 0);
  store.setInt("holdToLeave", holdToLeave ? 1 : 0);
  store.setInt("levelsWon", levelsWon);
  store.flush();
}

void UserPref::Apply() {
  engine().system<pp::SoundSystem>().setEffectsOn(soundsOn);
  // The logo starts the music before the preferences are read: switched off, it fades from the
  // silence it begins in.
  if (MusicManager* music = MusicManager::Instance(engine()); music && !musicOn)
    if (music->IsMusicPlaying()) music->StopMusic();
  pp::Services& services = engine().system<pp::Services>();
  if (services.fullScreen() != fullScreen) services.setFullScreen(fullScreen);
}

bool UserPref::hasWon(int level) const {
  return level >= 1 && level <= kMaxStickerLevel && (levelsWon >> (level - 1) & 1) != 0;
}

void UserPref::markWon(int level) {
  if (level < 1 || level > kMaxStickerLevel || hasWon(level)) return;
  levelsWon |= 1 << (level - 1);
  Save();
}
