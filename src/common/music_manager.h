// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/playback/sound_clip.h"

/// The menus' background music: a random track, looped, faded in when it starts and faded out
/// when it stops. A component on "Music", beside the sound source it drives.
class MusicManager : public pp::Component {
  PP_COMPONENT(MusicManager)
  /// The component on the active object "Music".
  static MusicManager* Instance(pp::Engine& engine);

  std::vector<std::shared_ptr<const pp::SoundClip>> tracks;
  static void describe(pp::FieldTable& f) { f.add("tracks", &MusicManager::tracks); }

  static constexpr float kFadeInVolume = 1.0f;
  static constexpr float kFadeInTime = 2.5f;
  static constexpr float kFadeOutVolume = 0.0f;
  static constexpr float kFadeOutTime = 1.5f;
  static constexpr float kNewTrackVolume = 0.0f;

  /// Starts a random track with a fade-in.
  void PlayMusic();
  /// Fades the music out and then stops it.
  void StopMusic();
  /// Whether the source plays (during a fade-out too).
  bool IsMusicPlaying() const;
  void onApplicationQuit() override { instance = nullptr; }

 private:
  pp::Sequence FadeSound(float targetVolume, float seconds);
  static inline MusicManager* instance = nullptr;
};
