// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/synth/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace pp::synth {
namespace {

constexpr int kRate = 44100;

PcmBuffer render(const std::string& text, int rate = kRate) {
  auto r = synthesizeText(text, "test.recipe", rate);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.ok() ? *r.value : PcmBuffer{};
}

// Sign changes of channel 0 between two times, counted from non-zero sample to non-zero sample.
int crossings(const PcmBuffer& pcm, double from, double to) {
  auto a = static_cast<std::size_t>(from * pcm.sampleRate);
  auto b = std::min(pcm.frameCount(), static_cast<std::size_t>(to * pcm.sampleRate));
  int count = 0;
  float last = 0;
  for (std::size_t i = a; i < b; ++i) {
    float s = pcm.sample(i, 0);
    if (s == 0) continue;
    if (last != 0 && (s > 0) != (last > 0)) ++count;
    last = s;
  }
  return count;
}

double frequencyAround(const PcmBuffer& pcm, double centre, double halfWidth) {
  return crossings(pcm, centre - halfWidth, centre + halfWidth) / (2.0 * 2.0 * halfWidth);
}

TEST(SynthRender, EachWaveSoundsAtItsPitchForItsLength) {
  struct Case {
    const char* wave;
    double hz;
  };
  const Case cases[] = {{"sine", 440}, {"triangle", 220}, {"square", 330}, {"saw", 550}};
  for (const auto& c : cases) {
    PcmBuffer pcm =
        render(std::string("voice v\n  wave ") + c.wave + "\n  pitch " + std::to_string(c.hz) +
               "\n  length 1\n  envelope attack 0.001 release 0.1\n  volume 0.5\n");
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.sampleRate, kRate);
    // One second held plus a tenth of a second of release.
    EXPECT_NEAR(pcm.lengthSeconds(), 1.1, 1.0 / kRate) << c.wave;
    EXPECT_NEAR(crossings(pcm, 0, 1.0) / 2.0, c.hz, 1.5) << c.wave;
  }
}

TEST(SynthRender, PitchFollowsGlidesBendsAndTransposition) {
  struct Case {
    const char* text;
    double at;
    double hz;
  };
  const char* glide = "voice v\n  pitch 200 to 800 over 1\n  length 1\n";
  const Case cases[] = {
      // An exponential glide: 200 * 4^t Hz.
      {glide, 0.1, 200 * std::pow(4.0, 0.1)},
      {glide, 0.5, 400},
      {glide, 0.9, 200 * std::pow(4.0, 0.9)},
      // A note an octave up, then bent up another octave over one second.
      {"voice v\n  transpose 12\n  gate 1\n  notes A4:2\n", 0.5, 880},
      {"voice v\n  bend 12 over 1\n  gate 1\n  notes A3:4\n", 0.1, 220 * std::pow(2.0, 0.1)},
      {"voice v\n  bend 12 over 1\n  gate 1\n  notes A3:4\n", 1.5, 440},
      // Tempo turns beats into seconds: at 60 BPM the second note starts after one second.
      {"tempo 60\nvoice v\n  gate 1\n  notes A4 E5\n", 1.5, midiToHz(76)},
  };
  for (const auto& c : cases) {
    PcmBuffer pcm = render(c.text);
    EXPECT_NEAR(frequencyAround(pcm, c.at, 0.05), c.hz, c.hz * 0.03) << c.text << " at " << c.at;
  }
  // And the glide rises the whole way.
  PcmBuffer pcm = render(glide);
  double last = 0;
  for (double t = 0.1; t < 1.0; t += 0.2) {
    double f = frequencyAround(pcm, t, 0.05);
    EXPECT_GT(f, last) << t;
    last = f;
  }
}

TEST(SynthRender, EnvelopeRisesDecaysHoldsAndReleasesOnTime) {
  // A 1 Hz square is +1 for its first half second, so the samples show the envelope itself.
  const std::string base =
      "voice v\n  wave square\n  pitch 1\n  volume 1\n  length 0.3\n"
      "  envelope attack 0.1 decay 0.1 sustain 0.5 release 0.1";
  struct Case {
    double t, linear, curved;
  };
  const Case cases[] = {
      {0.05, 0.5, 0.5},                 // half way up the attack
      {0.1, 1.0, 1.0},                  // top of the attack
      {0.15, 0.75, 0.5 + 0.5 * 0.125},  // half way down the decay
      {0.25, 0.5, 0.5},                 // sustain
      {0.35, 0.25, 0.5 * 0.125},        // half way through the release
      {0.399, 0.005, 0.5 * 1e-6},       // nearly silent at the end
  };
  PcmBuffer linear = render(base + "\n");
  PcmBuffer curved = render(base + " curve exp\n");
  ASSERT_NEAR(linear.lengthSeconds(), 0.4, 1.0 / kRate);
  for (const auto& c : cases) {
    auto i = static_cast<std::size_t>(std::lround(c.t * kRate));
    EXPECT_NEAR(linear.sample(i), c.linear, 2e-3) << "t=" << c.t;
    EXPECT_NEAR(curved.sample(i), c.curved, 2e-3) << "t=" << c.t;
  }
}

TEST(SynthRender, VoicesStartAtTheirOffsetAndPanAcrossChannels) {
  PcmBuffer pcm = render(
      "stereo\nvoice left\n  pan -1\n  length 0.2\nvoice right\n  pan 1\n  start 0.5\n"
      "  length 0.2\n");
  ASSERT_EQ(pcm.channels, 2);
  auto peak = [&](int ch, double from, double to) {
    float p = 0;
    for (auto i = static_cast<std::size_t>(from * kRate); i < static_cast<std::size_t>(to * kRate);
         ++i)
      p = std::max(p, std::fabs(pcm.sample(i, ch)));
    return p;
  };
  EXPECT_GT(peak(0, 0.0, 0.2), 0.4f);
  EXPECT_EQ(peak(1, 0.0, 0.5), 0.0f);  // the right voice waits its half second
  EXPECT_EQ(peak(0, 0.3, 0.7), 0.0f);
  EXPECT_GT(peak(1, 0.5, 0.7), 0.4f);
}

TEST(SynthRender, ASoundCutShortByItsLengthFadesOut) {
  PcmBuffer pcm = render("length 0.5\nvoice v\n  wave square\n  pitch 1\n  length 2\n");
  ASSERT_NEAR(pcm.lengthSeconds(), 0.5, 1.0 / kRate);
  EXPECT_NEAR(pcm.sample(pcm.frameCount() / 2), 0.5f, 1e-3);
  EXPECT_LT(std::fabs(pcm.sample(pcm.frameCount() - 1)), 1e-3);
}

TEST(SynthRender, SameRecipeGivesTheSameSamplesAndTheSeedChangesTheNoise) {
  const std::string text =
      "stereo\nvoice hiss\n  wave noise\n  length 0.3\n  pan 0.3\nvoice rumble\n  wave noise\n"
      "  pitch 200\n  lowpass 400 to 4000 over 0.3\n  length 0.3\nvoice tune\n  wave saw\n"
      "  vibrato 5 0.5\n  notes C4 E4 G4\n";
  PcmBuffer a = render(text);
  PcmBuffer b = render(text);
  ASSERT_FALSE(a.samples.empty());
  EXPECT_EQ(a.samples, b.samples);
  PcmBuffer c = render("seed 2\n" + text);
  EXPECT_EQ(a.samples.size(), c.samples.size());
  EXPECT_NE(a.samples, c.samples);
}

// ---- Seamless loops ----

// A tune whose last chord and bass note ring on past the end of its 16 beats.
const char* kLoopTune = R"(
tempo 120
loop yes
stereo yes
pattern arp
  notes C4 E4 G4 E4
voice lead
  wave triangle
  envelope attack 0.01 decay 0.1 sustain 0.7 release 0.3
  volume 0.3
  pan -0.3
  notes [arp]x3 C4+E4+G4:4
voice bass
  step 2
  transpose -12
  envelope attack 0.02 release 0.6
  volume 0.3
  notes [C4 G3]x4
)";

struct Steps {
  float wrap = 0;     // largest jump from the last frame to the first, over the channels
  float largest = 0;  // largest jump between neighbouring frames inside the track
};

Steps steps(const PcmBuffer& pcm) {
  Steps s;
  const std::size_t n = pcm.frameCount();
  for (int ch = 0; ch < pcm.channels; ++ch) {
    s.wrap = std::max(s.wrap, std::fabs(pcm.sample(0, ch) - pcm.sample(n - 1, ch)));
    for (std::size_t i = 1; i < n; ++i)
      s.largest = std::max(s.largest, std::fabs(pcm.sample(i, ch) - pcm.sample(i - 1, ch)));
  }
  return s;
}

TEST(SynthLoop, ALoopIsExactlyItsBeatsLongAndWrapsWithoutAClick) {
  PcmBuffer pcm = render(kLoopTune);
  // 16 beats at 120 BPM.
  ASSERT_EQ(pcm.frameCount(), static_cast<std::size_t>(8 * kRate));
  Steps s = steps(pcm);
  EXPECT_GT(s.largest, 0.0f);
  EXPECT_LE(s.wrap, s.largest);

  // The measure is not toothless: the same tune cut at 16 beats without wrapping its tails jumps
  // at the seam far more than anywhere inside.
  std::string once = kLoopTune;
  once.replace(once.find("loop yes"), 8, "loop no");
  PcmBuffer cut = render(once);
  cut.samples.resize(pcm.samples.size());
  Steps c = steps(cut);
  EXPECT_GT(c.wrap, 2 * c.largest);
}

TEST(SynthLoop, TailsPastTheEndAreAddedOntoTheStart) {
  std::string once = kLoopTune;
  once.replace(once.find("loop yes"), 8, "loop no");
  PcmBuffer looped = render(kLoopTune);
  PcmBuffer full = render(once);  // the tails played out after the 16 beats
  const std::size_t n = looped.frameCount();
  ASSERT_GT(full.frameCount(), n + kRate / 4);
  for (std::size_t i = 0; i < full.frameCount(); ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      float want = full.sample(i, ch) + (i + n < full.frameCount() ? full.sample(i + n, ch) : 0.0f);
      if (i >= n) break;
      ASSERT_NEAR(looped.sample(i, ch), want, 1e-5) << "frame " << i << " channel " << ch;
    }
  }
}

// ---- Played piece by piece ----

// Reads a whole pass (and a bit more) of a stream in pieces of the given sizes, cycling.
std::vector<float> readInPieces(SynthStream& stream, std::size_t frames,
                                const std::vector<std::size_t>& pieces) {
  const auto ch = static_cast<std::size_t>(stream.channels());
  std::vector<float> out(frames * ch);
  std::size_t done = 0;
  for (std::size_t i = 0; done < frames; ++i) {
    const std::size_t n = std::min(pieces[i % pieces.size()], frames - done);
    stream.read(done, out.data() + done * ch, n);
    done += n;
  }
  return out;
}

TEST(SynthStream, PiecesGiveTheVerySamplesOfTheWholeRender) {
  std::string cut = kLoopTune;
  cut.replace(cut.find("loop yes"), 8, "loop no\nlength 7.9");
  const std::string echoing =
      "loop yes\ntempo 140\nvoice bell\n  wave sine\n  echo 0.3 0.5\n  envelope release 0.8\n"
      "  notes C5 E5 G5 C6 r:4\n";
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"a loop whose tails wrap", kLoopTune},
      {"a sound the end cuts short", cut},
      {"echoes that wrap past the seam", echoing},
      {"a mono sound effect", "voice v\n  wave square\n  pitch 440 to 220\n  length 0.4\n"}};
  for (const Case& c : cases) {
    auto recipe = parseRecipe(c.text, "test.recipe");
    ASSERT_TRUE(recipe.ok()) << c.name << ": " << recipe.error;
    const PcmBuffer whole = synthesize(*recipe.value, kRate);
    for (const std::vector<std::size_t>& pieces :
         {std::vector<std::size_t>{1024}, {1, 4093, 77, 30000}, {whole.frameCount()}}) {
      SynthStream stream(*recipe.value, kRate);
      ASSERT_EQ(stream.frameCount(), whole.frameCount()) << c.name;
      ASSERT_EQ(stream.channels(), whole.channels) << c.name;
      const std::vector<float> got = readInPieces(stream, whole.frameCount(), pieces);
      ASSERT_EQ(got, whole.samples) << c.name << ", first piece " << pieces[0];
    }
  }
}

TEST(SynthStream, ALoopWrapsOnAndASoundThatEndsFallsSilent) {
  auto loop = parseRecipe(kLoopTune, "loop.recipe");
  ASSERT_TRUE(loop.ok());
  const PcmBuffer whole = synthesize(*loop.value, kRate);
  SynthStream stream(*loop.value, kRate);
  const std::size_t n = whole.frameCount();
  // Across the seam: the last 100 frames, then the first 100 again.
  std::vector<float> seam(200 * 2);
  stream.read(n - 100, seam.data(), 200);
  for (std::size_t i = 0; i < 200; ++i) {
    const std::size_t f = (n - 100 + i) % n;
    ASSERT_EQ(seam[2 * i], whole.sample(f, 0)) << i;
    ASSERT_EQ(seam[2 * i + 1], whole.sample(f, 1)) << i;
  }
  // The third pass reads as the first.
  std::vector<float> later(64 * 2);
  stream.read(2 * n + 5000, later.data(), 64);
  EXPECT_EQ(later[0], whole.sample(5000, 0));
  EXPECT_EQ(later[127], whole.sample(5063, 1));

  auto once = parseRecipe("voice v\n  wave sine\n  length 0.2\n", "once.recipe");
  ASSERT_TRUE(once.ok());
  SynthStream ending(*once.value, kRate);
  std::vector<float> tail(4000, 1.0f);
  ending.read(ending.frameCount() - 1000, tail.data(), 4000);
  EXPECT_NE(*std::max_element(tail.begin(), tail.begin() + 900), 0.0f);
  EXPECT_TRUE(std::all_of(tail.begin() + 1000, tail.end(), [](float x) { return x == 0.0f; }));
}

TEST(SynthStream, HoldsOnlyTheNotesStillSounding) {
  // Sixty-four short notes one after another: at any moment one or two of them sound.
  auto recipe = parseRecipe(
      "tempo 240\nloop yes\nvoice v\n  envelope release 0.05\n  notes [C4 D4 E4 F4]x16\n",
      "run.recipe");
  ASSERT_TRUE(recipe.ok());
  SynthStream stream(*recipe.value, kRate);
  std::vector<float> piece(1024);
  std::size_t most = 0;
  for (std::size_t at = 0; at < stream.frameCount(); at += 1024) {
    stream.read(at, piece.data(), 1024);
    most = std::max(most, stream.heldNotes());
  }
  EXPECT_GE(most, 1u);
  EXPECT_LE(most, 3u);
}

// ---- The example recipes shipped with the game ----

TEST(SynthAssets, EveryExampleRecipeRendersAnAudibleUnclippedSound) {
  const std::filesystem::path dir = std::filesystem::path(PIECEPLAY_ASSETS_DIR) / "sounds";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".recipe") continue;
    ++seen;
    auto r = synthesizeFile(entry.path());
    ASSERT_TRUE(r.ok()) << r.error;
    const PcmBuffer& pcm = *r.value;
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.2f) << entry.path();
    EXPECT_LT(peak, 0.99f) << entry.path() << " clips";
    EXPECT_GT(pcm.lengthSeconds(), 0.03) << entry.path();
    EXPECT_LT(pcm.lengthSeconds(), 5.0) << entry.path();
  }
  EXPECT_GE(seen, 4);
}

}  // namespace
}  // namespace pp::synth
