// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/mixer_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include <SDL.h>

namespace pp::sdl {
namespace {

// SDL's dummy audio driver plays to nowhere in real time, so channels end when their clip does.
struct DummyDevice : ::testing::Test {
  std::unique_ptr<MixerOutput> mixer;
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    mixer = MixerOutput::open(error);
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
    if (!mixer) GTEST_SKIP() << error;
  }
};

std::shared_ptr<const SoundClip> tone(double seconds, int channels = 1, int rate = 22050) {
  synth::PcmBuffer pcm;
  pcm.sampleRate = rate;
  pcm.channels = channels;
  pcm.samples.assign(static_cast<std::size_t>(seconds * rate) * channels, 0.25f);
  return SoundClip::create("tone", std::move(pcm));
}

// Waits up to a second for a source to fall silent.
bool fallsSilent(const MixerOutput& m, SoundSourceId s) {
  for (int i = 0; i < 100 && m.isPlaying(s); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !m.isPlaying(s);
}

TEST_F(DummyDevice, ASoundPlaysUntilItsClipEndsOrItIsStopped) {
  auto shortClip = tone(0.05), longClip = tone(5.0, 2, 44100);
  mixer->start(1, shortClip, false, 1.0f);
  mixer->start(2, longClip, false, 0.5f);
  EXPECT_TRUE(mixer->isPlaying(1));
  EXPECT_TRUE(mixer->isPlaying(2));
  EXPECT_TRUE(fallsSilent(*mixer, 1));
  EXPECT_TRUE(mixer->isPlaying(2));
  mixer->stop(2);
  EXPECT_FALSE(mixer->isPlaying(2));
  EXPECT_FALSE(mixer->isPlaying(3));  // never started
}

TEST_F(DummyDevice, APrefetchedClipPlaysFromIts16BitSamples) {
  std::atomic<int> renders{0};
  auto clip = SoundClip::createDeferred("prefetched", 0.05, [&] {
    ++renders;
    synth::PcmBuffer pcm;
    pcm.sampleRate = 22050;
    pcm.samples.assign(1102, 0.25f);
    return pcm;
  });
  {
    SoundWorker worker;
    clip->prefetch(worker);
  }  // the worker finishes its queue before it goes
  ASSERT_NE(clip->compact(), nullptr);
  mixer->start(1, clip, false, 1.0f);
  EXPECT_TRUE(mixer->isPlaying(1));
  EXPECT_TRUE(fallsSilent(*mixer, 1));
  EXPECT_EQ(renders.load(), 1);
}

TEST_F(DummyDevice, ALoopOutlivesItsClip) {
  mixer->start(1, tone(0.03), true, 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(mixer->isPlaying(1));
  mixer->stop(1);
  EXPECT_FALSE(mixer->isPlaying(1));
}

TEST_F(DummyDevice, StoppingASourceWhoseChannelServesAnotherLeavesTheOtherPlaying) {
  auto shortClip = tone(0.03), longClip = tone(5.0);
  mixer->start(1, shortClip, false, 1.0f);
  ASSERT_TRUE(fallsSilent(*mixer, 1));
  // Every channel is free now; fill them all, so one of them is the channel source 1 had.
  for (SoundSourceId s = 2; s < 2 + MixerOutput::kInitialChannels; ++s)
    mixer->start(s, longClip, false, 1.0f);
  mixer->stop(1);
  mixer->setVolume(1, 0.0f);
  for (SoundSourceId s = 2; s < 2 + MixerOutput::kInitialChannels; ++s)
    EXPECT_TRUE(mixer->isPlaying(s)) << s;
  EXPECT_EQ(mixer->convertedCount(), 2u);  // each clip converted once
}

TEST_F(DummyDevice, ChannelsAreAddedWhenAllAreBusy) {
  auto clip = tone(5.0);
  const int n = MixerOutput::kInitialChannels + 5;
  for (int s = 1; s <= n; ++s) mixer->start(static_cast<SoundSourceId>(s), clip, false, 1.0f);
  EXPECT_GE(mixer->channelCount(), n);
  for (int s = 1; s <= n; ++s) EXPECT_TRUE(mixer->isPlaying(static_cast<SoundSourceId>(s))) << s;
}

TEST_F(DummyDevice, RestartingASourceReplacesItsSound) {
  auto clip = tone(5.0);
  mixer->start(1, clip, false, 1.0f);
  mixer->start(1, clip, false, 1.0f);
  mixer->stop(1);
  EXPECT_FALSE(mixer->isPlaying(1));
  for (int c = 0; c < mixer->channelCount(); ++c) EXPECT_EQ(Mix_Playing(c), 0) << c;
}

TEST_F(DummyDevice, AClipWithoutSamplesPlaysNothing) {
  mixer->start(1, SoundClip::create("silence", synth::PcmBuffer{}), false, 1.0f);
  EXPECT_FALSE(mixer->isPlaying(1));
  EXPECT_EQ(mixer->convertedCount(), 0u);
}

// The loudest sample the device was given since the last reset, over every channel mixed.
std::atomic<int> loudest{0};
void listen(void*, Uint8* bytes, int length) {
  const auto* s = reinterpret_cast<const Sint16*>(bytes);
  for (int i = 0; i < length / 2; ++i) loudest = std::max(loudest.load(), std::abs(int{s[i]}));
}

std::shared_ptr<const SoundClip> streamedTune(const std::string& settings) {
  auto recipe = synth::parseRecipe(
      settings + "voice v\n  wave square\n  volume 0.5\n  notes C5:1/4 C5:1/4\n", "tune.recipe");
  EXPECT_TRUE(recipe.ok()) << recipe.error;
  auto shared = std::make_shared<const synth::Recipe>(*recipe.value);
  const double seconds = static_cast<double>(synth::synthesizedFrameCount(*shared, 44100)) / 44100;
  return SoundClip::createStreamed(
      "tune", seconds,
      [shared](int rate) { return std::make_unique<synth::SynthStream>(*shared, rate); },
      [shared] { return synth::synthesize(*shared, 44100); });
}

TEST_F(DummyDevice, AStreamedTuneSoundsLoopsUntilStoppedAndLetsGoOfItsStream) {
  Uint16 format = 0;
  Mix_QuerySpec(nullptr, &format, nullptr);
  if (format != AUDIO_S16SYS) GTEST_SKIP() << "the device took another sample format";
  Mix_SetPostMix(&listen, nullptr);
  // Two quarter beats at 240 beats a minute: an eighth of a second a pass.
  auto tune = streamedTune("tempo 240\nloop yes\n");
  loudest = 0;
  mixer->start(1, tune, true, 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(mixer->isPlaying(1));
  // The tune's own loudest sample, not the silent chunk under it.
  float peak = 0;
  for (float x : tune->pcm()->samples) peak = std::max(peak, std::fabs(x));
  EXPECT_NEAR(loudest.load(), peak * 32767, 0.02 * 32767);
  EXPECT_EQ(mixer->streamCount(), 1u);
  EXPECT_EQ(mixer->convertedCount(), 0u);  // nothing held whole
  mixer->stop(1);
  EXPECT_FALSE(mixer->isPlaying(1));
  EXPECT_EQ(mixer->streamCount(), 0u);

  // Without the loop it ends by itself, and the next start on its channel lets go of it.
  mixer->start(2, streamedTune("tempo 240\n"), false, 1.0f);
  EXPECT_TRUE(mixer->isPlaying(2));
  EXPECT_TRUE(fallsSilent(*mixer, 2));
  mixer->start(3, tone(0.05), false, 1.0f);
  EXPECT_EQ(mixer->streamCount(), 0u);
  Mix_SetPostMix(nullptr, nullptr);
}

TEST_F(DummyDevice, AClipThatIsGoneIsFreedAtTheNextStart) {
  auto keep = tone(0.02);
  {
    auto gone = tone(0.02);
    mixer->start(1, gone, false, 1.0f);
    ASSERT_TRUE(fallsSilent(*mixer, 1));
    mixer->stop(1);  // the voice lets go of the clip
  }
  EXPECT_EQ(mixer->convertedCount(), 1u);
  mixer->start(2, keep, false, 1.0f);
  EXPECT_EQ(mixer->convertedCount(), 1u);
}

// A clip made from a recipe, so that its samples can be let go of and made again.
std::shared_ptr<const SoundClip> made(std::atomic<int>& renders, int channels, int rate) {
  return SoundClip::createDeferred("made", 0.05, [&renders, channels, rate] {
    ++renders;
    synth::PcmBuffer pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    pcm.samples.assign(static_cast<std::size_t>(rate / 20 * channels), 0.25f);
    return pcm;
  });
}

TEST_F(DummyDevice, SamplesInTheDevicesLayoutPlayWithoutASecondCopy) {
  struct Case {
    const char* name;
    bool deviceLayout;  // made ahead in the layout the mixer asks for, at the device's rate
    bool copied;
  };
  for (const Case& c :
       {Case{"made for the device", true, false}, Case{"made at another rate", false, true}}) {
    std::atomic<int> renders{0};
    const int rate = c.deviceLayout ? mixer->sampleRate() : mixer->sampleRate() / 2;
    auto clip = made(renders, 1, rate);
    {
      SoundWorker worker;
      clip->prefetch(worker, mixer->heldChannels());
    }
    mixer->start(1, clip, false, 1.0f);
    EXPECT_TRUE(mixer->isPlaying(1)) << c.name;
    EXPECT_EQ(mixer->convertedCount(), 1u) << c.name;
    EXPECT_EQ(mixer->convertedBytes() > 0, c.copied) << c.name;
    mixer->stop(1);
    clip->release();
    mixer->forgetReleased();
    EXPECT_EQ(mixer->convertedCount(), 0u) << c.name;
  }
}

TEST_F(DummyDevice, AReleasedClipLosesItsCopyOnceItsSoundEndsAndIsMadeAgainForItsNextPlay) {
  std::atomic<int> renders{0};
  auto clip = made(renders, 1, 22050);  // never the device's layout: the mixer copies it
  mixer->start(1, clip, false, 1.0f);
  ASSERT_EQ(mixer->convertedCount(), 1u);
  // Released while it sounds: the copy stays until the sound is over.
  clip->release();
  std::vector<const SoundClip*> sounding;
  mixer->addSoundingClips(sounding);
  EXPECT_EQ(sounding, std::vector<const SoundClip*>{clip.get()});
  mixer->forgetReleased();
  EXPECT_TRUE(mixer->isPlaying(1));
  ASSERT_TRUE(fallsSilent(*mixer, 1));
  sounding.clear();
  mixer->addSoundingClips(sounding);
  EXPECT_TRUE(sounding.empty());
  mixer->forgetReleased();
  EXPECT_EQ(mixer->convertedCount(), 0u);
  EXPECT_EQ(mixer->convertedBytes(), 0u);
  // Played again, it is made again (not silent) and copied afresh.
  mixer->start(2, clip, false, 1.0f);
  EXPECT_TRUE(mixer->isPlaying(2));
  EXPECT_EQ(renders.load(), 2);
  EXPECT_EQ(mixer->convertedCount(), 1u);
  EXPECT_GT(mixer->convertedBytes(), 0u);
}

}  // namespace
}  // namespace pp::sdl
