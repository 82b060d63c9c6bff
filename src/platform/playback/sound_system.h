// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/playback/audio_mixer.h"
#include "platform/playback/sound_source.h"

namespace pp {

/// Keeps the books of every source that plays and drives the mixer, if one is set. Sources
/// start and stop their sounds through it at once; its frame step (after timed sequences, so a
/// fade's volume of this frame is heard this frame) retires sources whose clip has played out
/// or that were destroyed, and sends changed volumes. Each start is recorded in the trace as
/// kind "sound" with the clip's name.
class SoundSystem : public EngineSystem {
 public:
  /// Made on first use; without a mixer until setMixer.
  explicit SoundSystem(Engine& engine) : EngineSystem(engine) {}
  /// Lets go of any source still on the books.
  ~SoundSystem() override;

  /// After timed sequences, before destroyed objects are reclaimed.
  FrameStage stage() const override { return FrameStage::AfterSequences; }
  /// Retires what ended, stops what was destroyed, sends volume changes.
  void step() override;
  /// Stops every sound and lets go of the mixer.
  void onShutdown() override;

  /// Sends sound to mixer from now on (null: silence). Sounds playing at the change are
  /// stopped on the old mixer and start again from their beginning on the new one; their
  /// playing flags go on as before. Set it at start-up.
  void setMixer(std::unique_ptr<AudioMixer> mixer);
  /// The mixer in use, or null.
  AudioMixer* mixer() const { return mixer_.get(); }
  /// Number of sources on the books (playing, or ended and not yet retired by a step).
  std::size_t activeCount() const { return active_.size(); }
  /// Adds the clips that play now: those of the sources on the books and those the mixer
  /// still sounds.
  void addPlayingClips(std::vector<const SoundClip*>& out) const;
  /// Switches the sound effects (every source but music) on or off; off, their plays keep their
  /// time and playing flags but reach neither the mixer nor the trace, and those sounding stop.
  void setEffectsOn(bool on);
  /// Whether the sound effects are heard.
  bool effectsOn() const { return effectsOn_; }

 private:
  friend class SoundSource;
  std::unique_ptr<AudioMixer> mixer_;
  std::vector<SoundSource*> active_;
  SoundSourceId nextId_ = 1;
  bool effectsOn_ = true;
  void play(SoundSource& source);
  void stop(SoundSource& source);
  void retire(SoundSource& source, bool silence);
};

}  // namespace pp
