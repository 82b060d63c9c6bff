// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/playback/audio_mixer.h"
#include "platform/playback/sound_clip.h"

namespace pp {

class SoundSystem;

/// Plays one clip at a time, not positioned in space. Sound runs on the real clock (a paused
/// game still finishes its sounds): a play lasts the clip's length, to within one frame, or
/// until stopped when looping. The playing flag follows that clock, with or without a mixer.
class SoundSource : public Component {
  PP_COMPONENT(SoundSource)
  /// What play() plays; read when play() is called.
  std::shared_ptr<const SoundClip> clip;
  /// Play until stopped rather than once; read when play() is called.
  bool loop = false;
  /// Loudness 0..1 (values outside are clamped on the way to the mixer); changes reach the
  /// mixer in the frame they are made.
  float volume = 1;
  /// Play as soon as the source is first active in the scene.
  bool playOnAwake = false;
  /// Music rather than an effect: heard while the effects are switched off. Set by the music's
  /// owner in code, not by the data.
  bool music = false;

  static void describe(FieldTable& f) {
    f.add("clip", &SoundSource::clip);
    f.add("loop", &SoundSource::loop);
    f.add("volume", &SoundSource::volume);
    f.add("playOnAwake", &SoundSource::playOnAwake);
  }

  /// Silences the source's sound if it still plays.
  ~SoundSource() override;

  /// Starts clip from its beginning (restarting it if it plays). Without a clip, or with an
  /// empty one, it only stops. Any time while the source is alive.
  void play();
  /// Stops the sound at once; nothing happens when it plays nothing.
  void stop();
  /// Whether a play is under way: false once a non-looping clip has played out, once stopped,
  /// and at once when the source is destroyed.
  bool isPlaying() const;
  /// Seconds into the clip of the current play (wrapped when looping), 0 when not playing.
  float time() const;
  /// The id the source's sound has on the mixer (0 until it first plays).
  SoundSourceId soundId() const { return id_; }

  /// Plays when playOnAwake is set.
  void awake() override;

 private:
  friend class SoundSystem;
  // The current play, written only by the SoundSystem.
  SoundSystem* system_ = nullptr;  // set while a play is on its books; it outlives every source
  SoundSourceId id_ = 0;
  std::shared_ptr<const SoundClip> playing_;  // the clip of the current play, null when none
  bool playingLoop_ = false;
  double startedAt_ = 0;  // real clock of the play's start
  float sentVolume_ = 0;  // the volume the mixer has
  double elapsed() const;
};

/// Registers the sound components (SoundSource) for the scene loader.
void registerSoundComponents(ComponentRegistry& registry);

}  // namespace pp
