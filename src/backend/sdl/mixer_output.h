// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_mixer.h>

#include "backend/sdl/stream_feeder.h"
#include "platform/core/engine.h"
#include "platform/playback/audio_mixer.h"

namespace pp::sdl {

/// The sound device, through SDL_mixer: one mixer channel per playing source. A held clip's
/// 16-bit samples in the device's layout are played as they are; any other is converted to the
/// device's format once, on first play, and the copy kept until the clip's samples are
/// released (or the clip goes). A streamed clip (a tune) plays on its channel as a silent looping
/// chunk whose sound an effect writes from a ring the StreamFeeder renders ahead, so a minute of
/// music costs a few notes and a third of a second of memory. SDL_mixer is one per process, so at
/// most one MixerOutput may exist at a time.
class MixerOutput : public AudioMixer {
 public:
  /// Mixer channels made at the start; more are added (up to kMaxChannels) when all are busy.
  static constexpr int kInitialChannels = 32;
  static constexpr int kMaxChannels = 256;

  /// Opens the default audio device at 44100 Hz stereo (or what the device insists on); null
  /// when there is none, with the reason in error.
  static std::unique_ptr<MixerOutput> open(std::string& error);
  /// Opens the device and makes it engine's sound output, with recipes loaded from then on made
  /// at its rate; false, with the reason in error, when there is none.
  static bool attach(Engine& engine, std::string& error);
  /// Stops everything, frees the converted clips and closes the device.
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  /// See AudioMixer; a sound is dropped when all kMaxChannels channels are busy.
  void start(SoundSourceId source, std::shared_ptr<const SoundClip> clip, bool loop,
             float volume) override;
  /// See AudioMixer.
  void setVolume(SoundSourceId source, float volume) override;
  /// See AudioMixer.
  void stop(SoundSourceId source) override;
  /// Whether the source's channel is still playing its sound on the device.
  bool isPlaying(SoundSourceId source) const override;
  /// The device's channel count when it takes 16-bit samples (they then need no copy), else 0.
  int heldChannels() const override;
  /// See AudioMixer: the clips of the channels still playing.
  void addSoundingClips(std::vector<const SoundClip*>& out) const override;
  /// See AudioMixer: frees the copies of released or gone clips, and lets go of the voices
  /// whose sound ended (they held their clip and its samples until their channel was reused).
  void forgetReleased() override;

  /// The device's rate in frames per second.
  int sampleRate() const { return rate_; }
  /// Mixer channels allocated now.
  int channelCount() const { return static_cast<int>(voices_.size()); }
  /// Clips ready to play (converted or played as they are) and kept.
  std::size_t convertedCount() const { return chunks_.size(); }
  /// Bytes of the copies converted for the device (not counting samples played as they are).
  std::size_t convertedBytes() const;
  /// Streamed clips playing (or ended but not yet cleared) now.
  std::size_t streamCount() const;

 private:
  MixerOutput(int rate, SDL_AudioFormat format, int channels);
  struct Stream;
  // A held clip ready for the device: a chunk over the clip's own samples, or over a copy.
  struct Converted {
    std::weak_ptr<const SoundClip> clip;
    unsigned releases = 0;                       // the clip's count when these were made
    std::shared_ptr<const synth::Pcm16> direct;  // the samples played as they are, or null
    std::vector<Uint8> bytes;                    // else the converted copy
    Mix_Chunk* chunk = nullptr;
    Converted() = default;
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    ~Converted();  // the chunk goes; a channel playing it is halted by SDL_mixer
    bool stale() const;
  };
  struct Voice {
    SoundSourceId source = 0;  // 0: free
    std::shared_ptr<const SoundClip> clip;
    std::shared_ptr<const Converted> held;  // what the channel plays, kept while it plays
    std::shared_ptr<Stream> stream;         // read by the audio thread while the channel plays
  };
  std::shared_ptr<const Converted> chunkFor(const std::shared_ptr<const SoundClip>& clip);
  bool startStream(int channel, const std::shared_ptr<const SoundClip>& clip, bool loop);
  void release(int channel);
  static void writeStream(int channel, void* bytes, int length, void* stream);
  int channelOf(SoundSourceId source) const;
  int freeChannel();
  void forgetExpiredClips();

  int rate_;
  SDL_AudioFormat format_;
  int deviceChannels_;
  std::vector<Voice> voices_;
  std::unordered_map<SoundSourceId, int> channelOf_;
  std::unordered_map<const SoundClip*, std::shared_ptr<const Converted>> chunks_;
  StreamFeeder feeder_;         // renders the streamed plays ahead; stops after the device closes
  std::vector<Uint8> silence_;  // the silent chunk's bytes, shared by every stream
  Mix_Chunk* silentChunk_ = nullptr;
};

}  // namespace pp::sdl
