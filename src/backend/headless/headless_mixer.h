// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/playback/audio_mixer.h"

namespace pp {

/// A mixer without a device: plays nothing, but keeps each sound's time on the engine's real
/// clock and ends non-looping sounds after their clip's length, as a device would. Headless runs
/// and tests ask it what plays and how loud.
class HeadlessMixer : public AudioMixer {
 public:
  /// One sound as it stands now.
  struct Voice {
    SoundSourceId source = 0;
    std::string clip;  // the clip's asset name
    float volume = 0;  // 0..1
    bool loop = false;
    float time = 0;  // seconds into the clip
  };

  /// Keeps time on clock's real time; clock must outlive the mixer.
  explicit HeadlessMixer(const Clock& clock) : clock_(clock) {}

  /// See AudioMixer; the sound's time starts at the clock's real time now.
  void start(SoundSourceId source, std::shared_ptr<const SoundClip> clip, bool loop,
             float volume) override;
  /// See AudioMixer.
  void setVolume(SoundSourceId source, float volume) override;
  /// See AudioMixer.
  void stop(SoundSourceId source) override;
  /// Whether the source's sound is started, not stopped, and looping or short of its length.
  bool isPlaying(SoundSourceId source) const override;

  /// Every sound audible now, in the order started.
  std::vector<Voice> playing() const;
  /// The source's sound if it is audible now.
  std::optional<Voice> voice(SoundSourceId source) const;
  /// Sounds started since the mixer was made.
  std::size_t startCount() const { return startCount_; }

 private:
  struct Channel {
    SoundSourceId source;
    std::shared_ptr<const SoundClip> clip;
    bool loop;
    float volume;
    double startedAt;  // real clock
  };
  const Clock& clock_;
  std::vector<Channel> channels_;
  std::size_t startCount_ = 0;
  const Channel* find(SoundSourceId source) const;
  bool audible(const Channel& c) const;
  Voice describe(const Channel& c) const;
};

}  // namespace pp
