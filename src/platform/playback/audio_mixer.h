// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/playback/sound_clip.h"

namespace pp {

/// Which sound source a mixer voice belongs to: fixed for the source's life, never 0.
using SoundSourceId = std::uint64_t;

/// The output of sound: what a backend (headless, SDL_mixer channels) implements. The
/// SoundSystem is its only caller, on the main thread, and plays at most one sound per source.
/// The mixer's own idea of what still plays never feeds back into the game: the game's playing
/// flags follow the frame clock, so a run without a device behaves the same.
class AudioMixer {
 public:
  virtual ~AudioMixer() = default;
  /// Starts clip from its beginning for source at volume (0..1), looping until stopped when
  /// loop is set. Keep the clip alive while it plays. A source that already plays is stopped
  /// first by the caller.
  virtual void start(SoundSourceId source, std::shared_ptr<const SoundClip> clip, bool loop,
                     float volume) = 0;
  /// Changes the volume (0..1) of the source's sound; ignored when it plays nothing.
  virtual void setVolume(SoundSourceId source, float volume) = 0;
  /// Silences the source's sound at once; ignored when it plays nothing (its sound may have
  /// ended by itself, and its channel may since serve another source).
  virtual void stop(SoundSourceId source) = 0;
  /// Whether the source's sound is still audible on this mixer.
  virtual bool isPlaying(SoundSourceId source) const = 0;

  /// The channel count of held samples that this mixer plays without a converted copy, so
  /// that sounds made ahead are made so; 0 when any will do.
  virtual int heldChannels() const { return 0; }
  /// Adds the clips whose sound the device still plays: a tail may outlast the game's own
  /// playing flag by the device's latency, and its samples must stay until it ends.
  virtual void addSoundingClips(std::vector<const SoundClip*>& out) const { (void)out; }
  /// Lets go of what the mixer keeps for clips whose samples were released (converted
  /// copies) or that are gone, and of the sounds that ended.
  virtual void forgetReleased() {}
};

}  // namespace pp
