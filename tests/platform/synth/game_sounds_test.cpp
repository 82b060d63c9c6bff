// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "platform/synth/recipe.h"
#include "platform/synth/synth.h"

// The game's own sounds and menu music, rendered exactly as the game renders them. Each must
// parse, last about as long as it was written to, be clearly audible and stay well clear of
// clipping: these play for small children, so nothing may come out harsh or too loud.

namespace pp::synth {
namespace {

const std::filesystem::path kAssets = PIECEPLAY_ASSETS_DIR;

// Quiet enough to leave headroom when several sounds overlap, loud enough to hear.
constexpr float kMaxPeak = 0.9f;
constexpr float kMinPeak = 0.05f;

struct Clip {
  const char* file;   // under assets/
  double minSeconds;  // the rendered length must fall within [min, max]
  double maxSeconds;
};

// Animal and object calls are all meant to take half a second to two seconds.
constexpr double kCallMin = 0.5;
constexpr double kCallMax = 2.0;

constexpr Clip kSounds[] = {
    {"sounds/take.recipe", 0.15, 0.3},
    {"sounds/put.recipe", 0.2, 0.4},
    {"sounds/back.recipe", 0.3, 0.5},
    {"sounds/finish.recipe", 1.0, 1.5},
    {"sounds/win.recipe", 2.0, 3.0},
    {"sounds/tap.recipe", 0.05, 0.15},
    {"sounds/whoosh.recipe", 0.6, 1.0},
    {"sounds/sparkle.recipe", 0.6, 1.0},
    {"sounds/cow.recipe", kCallMin, kCallMax},
    {"sounds/sheep.recipe", kCallMin, kCallMax},
    {"sounds/duck.recipe", kCallMin, kCallMax},
    {"sounds/pig.recipe", kCallMin, kCallMax},
    {"sounds/hen.recipe", kCallMin, kCallMax},
    {"sounds/horse.recipe", kCallMin, kCallMax},
    {"sounds/dog.recipe", kCallMin, kCallMax},
    {"sounds/cat.recipe", kCallMin, kCallMax},
    {"sounds/frog.recipe", kCallMin, kCallMax},
    {"sounds/bird.recipe", kCallMin, kCallMax},
    {"sounds/fish.recipe", kCallMin, kCallMax},
    {"sounds/whale.recipe", kCallMin, kCallMax},
    {"sounds/crab.recipe", kCallMin, kCallMax},
    {"sounds/seagull.recipe", kCallMin, kCallMax},
    {"sounds/bee.recipe", kCallMin, kCallMax},
    {"sounds/boat.recipe", kCallMin, kCallMax},
    {"sounds/bell.recipe", kCallMin, kCallMax},
    {"sounds/drum.recipe", kCallMin, kCallMax},
    {"sounds/splash.recipe", kCallMin, kCallMax},
    {"sounds/wind.recipe", kCallMin, kCallMax},
    {"sounds/flower.recipe", kCallMin, kCallMax},
    {"sounds/butterfly.recipe", kCallMin, kCallMax},
    {"sounds/tractor.recipe", kCallMin, kCallMax},
    // The finale's cheer and the tune after it, and the sticker page's two answers.
    {"sounds/level11_cheer.recipe", 2.5, 4.0},
    {"sounds/stickers_page.recipe", 0.8, 2.0},
    {"sounds/stickers_soon.recipe", 0.2, 0.8},
};

constexpr Clip kMusic[] = {
    {"music/menu_a.recipe", 50.0, 75.0},
    {"music/menu_b.recipe", 50.0, 75.0},
};

// Tunes played once, not looped: the finale's, after its cheer.
constexpr Clip kTunes[] = {
    {"music/level11_party.recipe", 12.0, 15.0},
};

float peakOf(const PcmBuffer& pcm) {
  float peak = 0;
  for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Checks what every clip must satisfy; returns false (with failures recorded) if it did not
// render at all.
bool checkClip(const Clip& clip, PcmBuffer& out) {
  auto r = synthesizeFile(kAssets / clip.file);
  EXPECT_TRUE(r.ok()) << r.error;
  if (!r.ok()) return false;
  out = std::move(*r.value);
  const float peak = peakOf(out);
  EXPECT_GT(peak, kMinPeak) << clip.file << " is nearly silent";
  EXPECT_LT(peak, kMaxPeak) << clip.file << " is too loud";
  EXPECT_GE(out.lengthSeconds(), clip.minSeconds) << clip.file;
  EXPECT_LE(out.lengthSeconds(), clip.maxSeconds) << clip.file;
  return true;
}

TEST(GameSounds, EverySoundRendersAudibleBelowClippingAndAsLongAsMeant) {
  for (const Clip& clip : kSounds) {
    PcmBuffer pcm;
    checkClip(clip, pcm);
  }
}

TEST(GameSoundMusic, MenuTracksLastAboutAMinuteAndLoopWithoutAClick) {
  for (const Clip& clip : kMusic) {
    auto recipe = loadRecipeFile(kAssets / clip.file);
    ASSERT_TRUE(recipe.ok()) << recipe.error;
    EXPECT_TRUE(recipe.value->loop) << clip.file << " must be marked 'loop yes'";

    PcmBuffer pcm;
    if (!checkClip(clip, pcm)) continue;
    ASSERT_GT(pcm.frameCount(), 1u);
    // The jump from the last frame back to the first must be no bigger than any step the track
    // takes inside itself; a bigger one is heard as a click every time the menu music wraps.
    float seam = 0, largest = 0;
    const std::size_t n = pcm.frameCount();
    for (int ch = 0; ch < pcm.channels; ++ch) {
      seam = std::max(seam, std::fabs(pcm.sample(0, ch) - pcm.sample(n - 1, ch)));
      for (std::size_t i = 1; i < n; ++i)
        largest = std::max(largest, std::fabs(pcm.sample(i, ch) - pcm.sample(i - 1, ch)));
    }
    EXPECT_LE(seam, largest) << clip.file;
  }
}

TEST(GameSoundMusic, TunesPlayedOnceRenderAudibleAndEndWithoutALoop) {
  for (const Clip& clip : kTunes) {
    auto recipe = loadRecipeFile(kAssets / clip.file);
    ASSERT_TRUE(recipe.ok()) << recipe.error;
    // A loop would fold its last bar's tail onto its first note.
    EXPECT_FALSE(recipe.value->loop) << clip.file;
    PcmBuffer pcm;
    checkClip(clip, pcm);
  }
}

TEST(GameSoundMusic, EveryTrackInTheMusicFolderIsChecked) {
  std::set<std::string> listed;
  for (const Clip& clip : kMusic)
    listed.insert(std::filesystem::path(clip.file).filename().string());
  for (const Clip& clip : kTunes)
    listed.insert(std::filesystem::path(clip.file).filename().string());
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "music")) {
    if (entry.path().extension() != ".recipe") continue;
    EXPECT_TRUE(listed.count(entry.path().filename().string()))
        << entry.path() << " is not in the music table of this test";
  }
}

}  // namespace
}  // namespace pp::synth
