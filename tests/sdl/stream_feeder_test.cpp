// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/stream_feeder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace pp::sdl {
namespace {

// Three beats of a looping arpeggio with tails that wrap over the seam: 0.75 s a pass.
const char* kLoop =
    "tempo 240\nloop yes\nstereo yes\nvoice v\n  wave triangle\n  envelope release 0.2\n"
    "  pan 0.4\n  notes C5 E5 G5\n";

synth::Recipe recipe(const std::string& text) {
  auto r = synth::parseRecipe(text, "test.recipe");
  EXPECT_TRUE(r.ok()) << r.error;
  return r.ok() ? *r.value : synth::Recipe{};
}

// Waits up to two seconds for the feeder to have frames ready.
bool waitReady(const StreamFeeder::Stream& s, std::size_t frames) {
  for (int i = 0; i < 200 && s.ready() < frames; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return s.ready() >= frames;
}

TEST(StreamFeeder, APlayIsTakenInOrderAcrossTheRingAndTheLoopSeam) {
  const synth::Recipe r = recipe(kLoop);
  const synth::PcmBuffer whole = synth::synthesize(r, 44100);
  // A ring far smaller than a pass, so it wraps many times.
  StreamFeeder feeder(4096);
  auto play = feeder.add(std::make_unique<synth::SynthStream>(r, 44100));
  ASSERT_NE(play, nullptr);
  const std::size_t n = whole.frameCount();
  std::vector<float> piece(1000 * 2);
  for (std::size_t at = 0; at < 5 * n / 2; at += 1000) {
    ASSERT_TRUE(waitReady(*play, 1000)) << at;
    ASSERT_EQ(play->take(piece.data(), 1000), 1000u);
    for (std::size_t i = 0; i < 1000; ++i) {
      ASSERT_EQ(piece[2 * i], whole.sample((at + i) % n, 0)) << at + i;
      ASSERT_EQ(piece[2 * i + 1], whole.sample((at + i) % n, 1)) << at + i;
    }
  }
  EXPECT_FALSE(play->finished());
  EXPECT_EQ(feeder.count(), 1u);
  feeder.remove(play);
  EXPECT_EQ(feeder.count(), 0u);
}

TEST(StreamFeeder, ASoundThatEndsIsFinishedOnceTakenAndABehindRingGivesOnlyWhatItHolds) {
  std::string once = kLoop;
  once.replace(once.find("loop yes"), 8, "loop no");
  const synth::Recipe r = recipe(once);
  const std::size_t frames = synth::synthesizedFrameCount(r, 44100);
  StreamFeeder feeder(4096);
  auto play = feeder.add(std::make_unique<synth::SynthStream>(r, 44100));
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(waitReady(*play, 4096));
  std::vector<float> big(10000 * 2);
  // More than the ring holds: only what it holds, never stale samples.
  EXPECT_EQ(play->take(big.data(), 10000), 4096u);
  std::size_t taken = 4096;
  while (taken < frames) {
    ASSERT_TRUE(waitReady(*play, std::min<std::size_t>(1024, frames - taken)));
    taken += play->take(big.data(), 1024);
  }
  EXPECT_EQ(taken, frames);
  EXPECT_TRUE(play->finished());
  EXPECT_EQ(play->take(big.data(), 100), 0u);
}

}  // namespace
}  // namespace pp::sdl
