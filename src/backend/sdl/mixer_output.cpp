// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/mixer_output.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/playback/sound_system.h"

namespace pp::sdl {

namespace {

// Frames of the silent chunk under a stream: how often SDL_mixer loops it is of no consequence,
// and a non-looping stream may run on silent for at most this long after its end.
constexpr int kSilentFrames = 2048;

int mixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// One play of a streamed clip, as the audio thread sees it. The feeder renders into `fed`
// ahead of time; the effect only takes from it and converts. The main thread halts the channel
// (which waits for the device) before it lets go.
struct MixerOutput::Stream {
  std::shared_ptr<StreamFeeder::Stream> fed;
  SDL_AudioFormat format = AUDIO_S16SYS;
  int deviceChannels = 2;
  std::vector<float> scratch;
};

void MixerOutput::writeStream(int, void* bytes, int length, void* data) {
  auto& s = *static_cast<Stream*>(data);
  const int sampleBytes = SDL_AUDIO_BITSIZE(s.format) / 8;
  const auto frames = static_cast<std::size_t>(length / (sampleBytes * s.deviceChannels));
  const auto in = static_cast<std::size_t>(s.fed->channels());
  const auto out = static_cast<std::size_t>(s.deviceChannels);
  s.scratch.resize(frames * in);
  // Behind or ended: silence for what the ring does not hold, never stale samples.
  const std::size_t got = s.fed->take(s.scratch.data(), frames);
  std::fill(s.scratch.begin() + static_cast<std::ptrdiff_t>(got * in), s.scratch.end(), 0.0f);
  // The clip's one or two channels onto the device's: mono to every channel, stereo to the
  // first two (a mono device hears their mean).
  auto sample = [&](std::size_t f, std::size_t c) {
    const float* frame = s.scratch.data() + f * in;
    if (in == 1) return out >= 2 && c >= 2 ? 0.0f : frame[0];
    if (out == 1) return 0.5f * (frame[0] + frame[1]);
    return c < 2 ? frame[c] : 0.0f;
  };
  if (s.format == AUDIO_F32SYS) {
    auto* dst = static_cast<float*>(bytes);
    for (std::size_t f = 0; f < frames; ++f)
      for (std::size_t c = 0; c < out; ++c) dst[f * out + c] = sample(f, c);
  } else if (s.format == AUDIO_S16SYS) {
    auto* dst = static_cast<Sint16*>(bytes);
    for (std::size_t f = 0; f < frames; ++f)
      for (std::size_t c = 0; c < out; ++c)
        dst[f * out + c] =
            static_cast<Sint16>(std::lround(std::clamp(sample(f, c), -1.0f, 1.0f) * 32767.0f));
  } else {
    std::fill_n(static_cast<Uint8*>(bytes), length, Uint8{0});  // a format we never ask for
  }
}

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

bool MixerOutput::attach(Engine& engine, std::string& error) {
  auto mixer = open(error);
  if (!mixer) return false;
  if (auto* library = engine.findSystem<SoundLibrary>())
    library->setSampleRate(mixer->sampleRate());
  engine.system<SoundSystem>().setMixer(std::move(mixer));
  return true;
}

MixerOutput::MixerOutput(int rate, SDL_AudioFormat format, int channels)
    : rate_(rate), format_(format), deviceChannels_(channels) {
  voices_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)));
}

std::size_t MixerOutput::streamCount() const {
  std::size_t n = 0;
  for (const Voice& v : voices_) n += v.stream ? 1 : 0;
  return n;
}

void MixerOutput::release(int channel) {
  Voice& v = voices_[static_cast<std::size_t>(channel)];
  // Halting waits for the device, so the audio thread is done with the stream after it.
  if (v.stream) {
    Mix_HaltChannel(channel);
    feeder_.remove(v.stream->fed);
  }
  if (v.source != 0) channelOf_.erase(v.source);
  v = {};
}

bool MixerOutput::startStream(int channel, const std::shared_ptr<const SoundClip>& clip,
                              bool loop) {
  if (!silentChunk_) {
    const int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * deviceChannels_;
    silence_.assign(static_cast<std::size_t>(kSilentFrames * frameBytes), Uint8{0});
    silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
    if (!silentChunk_) return false;
  }
  auto stream = std::make_shared<Stream>();
  auto synth = clip->openStream(rate_);
  const std::size_t frames = synth ? synth->frameCount() : 0;
  stream->fed = feeder_.add(std::move(synth));
  if (!stream->fed) return false;
  stream->format = format_;
  stream->deviceChannels = deviceChannels_;
  stream->scratch.reserve(4096 * 2);
  if (Mix_RegisterEffect(channel, &MixerOutput::writeStream, nullptr, stream.get()) == 0) {
    feeder_.remove(stream->fed);
    return false;
  }
  const int loops = loop ? -1 : static_cast<int>((frames + kSilentFrames - 1) / kSilentFrames) - 1;
  if (Mix_PlayChannel(channel, silentChunk_, loops) < 0) {
    Mix_UnregisterAllEffects(channel);
    feeder_.remove(stream->fed);
    return false;
  }
  voices_[static_cast<std::size_t>(channel)].stream = std::move(stream);
  return true;
}

MixerOutput::~MixerOutput() {
  Mix_HaltChannel(-1);
  voices_.clear();
  chunks_.clear();
  if (silentChunk_) Mix_FreeChunk(silentChunk_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerOutput::Converted::~Converted() {
  if (chunk) Mix_FreeChunk(chunk);
}

bool MixerOutput::Converted::stale() const {
  auto c = clip.lock();
  return !c || c->releases() != releases;
}

void MixerOutput::forgetExpiredClips() {
  // A voice keeps what it plays, so a copy let go here lives on until its sound ends.
  std::erase_if(chunks_, [](const auto& entry) { return entry.second->stale(); });
}

void MixerOutput::forgetReleased() {
  for (std::size_t c = 0; c < voices_.size(); ++c) {
    const Voice& v = voices_[c];
    if (v.source != 0 && !v.stream && !Mix_Playing(static_cast<int>(c)))
      release(static_cast<int>(c));
  }
  forgetExpiredClips();
}

void MixerOutput::addSoundingClips(std::vector<const SoundClip*>& out) const {
  for (std::size_t c = 0; c < voices_.size(); ++c) {
    if (voices_[c].clip && Mix_Playing(static_cast<int>(c))) out.push_back(voices_[c].clip.get());
  }
}

int MixerOutput::heldChannels() const {
  return format_ == AUDIO_S16SYS ? deviceChannels_ : 0;
}

std::size_t MixerOutput::convertedBytes() const {
  std::size_t n = 0;
  for (const auto& [clip, c] : chunks_) n += c->bytes.size();
  return n;
}

std::shared_ptr<const MixerOutput::Converted> MixerOutput::chunkFor(
    const std::shared_ptr<const SoundClip>& clip) {
  forgetExpiredClips();
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second;
  // Held in 16 bits, made now if nothing made them ahead: floats would take twice the memory
  // for the clip's whole life.
  const synth::Pcm16* small = clip->compactNow(heldChannels()).get();
  const synth::PcmBuffer* pcm = small ? nullptr : clip->pcm().get();
  const int channels = small ? small->channels : pcm ? pcm->channels : 0;
  const int rate = small ? small->sampleRate : pcm ? pcm->sampleRate : 0;
  const std::size_t count = small ? small->samples.size() : pcm ? pcm->samples.size() : 0;
  if (count == 0 || channels < 1 || channels > 2 || rate <= 0) return nullptr;
  auto c = std::make_shared<Converted>();
  c->clip = clip;
  c->releases = clip->releases();
  const int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * deviceChannels_;
  if (small && format_ == AUDIO_S16SYS && channels == deviceChannels_ && rate == rate_) {
    // The device plays these samples as they are: a second copy would only double them.
    c->direct = clip->compact();
    // SDL_mixer only reads a quick-loaded chunk's bytes, never writes them.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(c->direct->samples.data()));
    const auto size = c->direct->samples.size() * sizeof(std::int16_t) /
                      static_cast<std::size_t>(frameBytes) * static_cast<std::size_t>(frameBytes);
    if (size == 0) return nullptr;
    c->chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(size));
  } else {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(small ? AUDIO_S16SYS : AUDIO_F32SYS, static_cast<Uint8>(channels), rate,
                           format_, static_cast<Uint8>(deviceChannels_), rate_);
    if (!stream) return nullptr;
    const int bytesIn = static_cast<int>(count * (small ? sizeof(std::int16_t) : sizeof(float)));
    const void* data = small ? static_cast<const void*>(small->samples.data())
                             : static_cast<const void*>(pcm->samples.data());
    if (SDL_AudioStreamPut(stream, data, bytesIn) == 0 && SDL_AudioStreamFlush(stream) == 0) {
      c->bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
      int got = SDL_AudioStreamGet(stream, c->bytes.data(), static_cast<int>(c->bytes.size()));
      c->bytes.resize(static_cast<std::size_t>(std::max(got, 0)));
    }
    SDL_FreeAudioStream(stream);
    c->bytes.resize(c->bytes.size() / frameBytes * frameBytes);
    if (c->bytes.empty()) return nullptr;
    // The bytes stay ours: a quick-loaded chunk does not free them.
    c->chunk = Mix_QuickLoad_RAW(c->bytes.data(), static_cast<Uint32>(c->bytes.size()));
  }
  if (!c->chunk) return nullptr;
  chunks_.emplace(clip.get(), c);
  return c;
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
  std::shared_ptr<const Converted> held = clip->streams() ? nullptr : chunkFor(clip);
  if (!held && !clip->streams()) return;
  int channel = freeChannel();
  if (channel < 0) return;
  release(channel);  // that sound ended by itself
  Mix_Volume(channel, mixVolume(volume));
  const bool playing = held ? Mix_PlayChannel(channel, held->chunk, loop ? -1 : 0) >= 0
                            : startStream(channel, clip, loop);
  if (!playing) return;
  Voice& v = voices_[static_cast<std::size_t>(channel)];
  v.source = source;
  v.clip = std::move(clip);
  v.held = std::move(held);
  channelOf_[source] = channel;
}

void MixerOutput::setVolume(SoundSourceId source, float volume) {
  if (int c = channelOf(source); c >= 0) Mix_Volume(c, mixVolume(volume));
}

void MixerOutput::stop(SoundSourceId source) {
  int c = channelOf(source);
  if (c < 0) return;
  Mix_HaltChannel(c);
  release(c);
}

bool MixerOutput::isPlaying(SoundSourceId source) const {
  int c = channelOf(source);
  return c >= 0 && Mix_Playing(c) != 0;
}

}  // namespace pp::sdl
