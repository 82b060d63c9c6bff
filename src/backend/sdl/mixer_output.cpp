#include "backend/sdl/mixer_output.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace pp::sdl {

namespace {

int mixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  // 1024 frames is about 23 ms at 44100 Hz: a tap is heard at once, and a busy frame does not
  // starve the device.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
      0) {
    error = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  return std::unique_ptr<MixerOutput>(new MixerOutput(rate, format, channels));
}

MixerOutput::MixerOutput(int rate, SDL_AudioFormat format, int channels)
    : rate_(rate), format_(format), deviceChannels_(channels) {
  voices_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)));
}

MixerOutput::~MixerOutput() {
  Mix_HaltChannel(-1);
  for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerOutput::forgetExpiredClips() {
  // A voice holds its clip until the channel is reused, so an expired clip plays nowhere.
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    Mix_FreeChunk(it->second.chunk);
    it = chunks_.erase(it);
  }
}

Mix_Chunk* MixerOutput::chunkFor(const std::shared_ptr<const SoundClip>& clip) {
  forgetExpiredClips();
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
  const audio::PcmBuffer* pcm = clip->pcm().get();
  if (!pcm || pcm->frameCount() == 0 || pcm->channels < 1 || pcm->channels > 2 ||
      pcm->sampleRate <= 0) {
    return nullptr;
  }
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(pcm->channels), pcm->sampleRate, format_,
                         static_cast<Uint8>(deviceChannels_), rate_);
  if (!stream) return nullptr;
  Converted c;
  c.clip = clip;
  const int bytesIn = static_cast<int>(pcm->samples.size() * sizeof(float));
  if (SDL_AudioStreamPut(stream, pcm->samples.data(), bytesIn) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    c.bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    int got = SDL_AudioStreamGet(stream, c.bytes.data(), static_cast<int>(c.bytes.size()));
    c.bytes.resize(static_cast<std::size_t>(std::max(got, 0)));
  }
  SDL_FreeAudioStream(stream);
  const int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * deviceChannels_;
  c.bytes.resize(c.bytes.size() / frameBytes * frameBytes);
  if (c.bytes.empty()) return nullptr;
  // The bytes stay ours: a quick-loaded chunk does not free them.
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
  if (!c.chunk) return nullptr;
  Mix_Chunk* chunk = c.chunk;
  chunks_.emplace(clip.get(), std::move(c));
  return chunk;
}

int MixerOutput::channelOf(SoundSourceId source) const {
  auto it = channelOf_.find(source);
  return it == channelOf_.end() ? -1 : it->second;
}

int MixerOutput::freeChannel() {
  for (std::size_t c = 0; c < voices_.size(); ++c) {
    if (voices_[c].source == 0 || !Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
  }
  if (static_cast<int>(voices_.size()) >= kMaxChannels) return -1;
  int first = static_cast<int>(voices_.size());
  int wanted = std::min(kMaxChannels, first * 2);
  voices_.resize(static_cast<std::size_t>(Mix_AllocateChannels(wanted)));
  return static_cast<int>(voices_.size()) > first ? first : -1;
}

void MixerOutput::start(SoundSourceId source, std::shared_ptr<const SoundClip> clip, bool loop,
                        float volume) {
  stop(source);
  if (!clip) return;
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return;
  int channel = freeChannel();
  if (channel < 0) return;
  Voice& v = voices_[static_cast<std::size_t>(channel)];
  if (v.source != 0) channelOf_.erase(v.source);  // that sound ended by itself
  Mix_Volume(channel, mixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    v = {};
    return;
  }
  v.source = source;
  v.clip = std::move(clip);
  channelOf_[source] = channel;
}

void MixerOutput::setVolume(SoundSourceId source, float volume) {
  if (int c = channelOf(source); c >= 0) Mix_Volume(c, mixVolume(volume));
}

void MixerOutput::stop(SoundSourceId source) {
  int c = channelOf(source);
  if (c < 0) return;
  Mix_HaltChannel(c);
  voices_[static_cast<std::size_t>(c)] = {};
  channelOf_.erase(source);
}

bool MixerOutput::isPlaying(SoundSourceId source) const {
  int c = channelOf(source);
  return c >= 0 && Mix_Playing(c) != 0;
}

}  // namespace pp::sdl
