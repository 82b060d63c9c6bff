// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/music_manager.h"

#include <algorithm>

#include "common/singleton.h"
#include "common/user_pref.h"

#include "platform/playback/sound_source.h"

// Plays a random looping track through the sound source on the same object. PlayMusic readies the
// source at volume 0 and StopMusic leaves it as it is; both then hand over to FadeSound, which
// starts or stops playback itself.
MusicManager* MusicManager::Instance(pp::Engine& engine) {
  return FindKeptInstance(engine, "Music", instance);
}

void MusicManager::PlayMusic() {
  if (tracks.empty()) return;
  // Switched off in the parents' area: every call that would start the music finds it so.
  if (UserPref* prefs = UserPref::Instance(engine()); prefs && !prefs->musicOn) return;
  const int index = engine().random().range(0, static_cast<int>(tracks.size()));
  if (auto* source = object().getComponent<pp::SoundSource>()) {
    source->music = true;  // heard when the sound effects are switched off
    source->clip = tracks[static_cast<std::size_t>(index)];
    source->loop = true;
    source->volume = kNewTrackVolume;
  }
  // Two fades at once would both write the volume every frame, so the running one ends first.
  stopSequence("FadeSound");
  startSequence(FadeSound(kFadeInVolume, kFadeInTime), "FadeSound");
}

void MusicManager::StopMusic() {
  stopSequence("FadeSound");
  startSequence(FadeSound(kFadeOutVolume, kFadeOutTime), "FadeSound");
}

bool MusicManager::IsMusicPlaying() const {
  auto* source = object().getComponent<pp::SoundSource>();
  return source && source->isPlaying();
}

pp::Sequence MusicManager::FadeSound(float targetVolume, float seconds) {
  pp::ComponentRef<pp::SoundSource> source(object().getComponent<pp::SoundSource>());
  if (!source) co_return;
  // Starting from the present volume avoids a jump: stopped at 0.4, the music is at 0.2 after 0.75
  // of the 1.5 seconds.
  const float v = source->volume;
  const double s = engine().clock().gameTime();
  const double e = s + seconds;
  if (targetVolume != 0.0f) source->play();
  while (source) {
    const float p =
        static_cast<float>(std::clamp((engine().clock().gameTime() - s) / (e - s), 0.0, 1.0));
    source->volume = v + (targetVolume - v) * p;
    // At p = 1 a rise from 0 to 1 or a fall to 0 lands exactly on the target, so this comparison
    // ends the loop.
    if (source->volume == targetVolume) {
      if (targetVolume == 0.0f) source->stop();
      co_return;
    }
    co_await pp::NextFrame{};
  }
}
