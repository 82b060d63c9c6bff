#include "backend/sdl/mixer_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
  audio::PcmBuffer pcm;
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
  mixer->start(1, SoundClip::create("silence", audio::PcmBuffer{}), false, 1.0f);
  EXPECT_FALSE(mixer->isPlaying(1));
  EXPECT_EQ(mixer->convertedCount(), 0u);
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

}  // namespace
}  // namespace pp::sdl
