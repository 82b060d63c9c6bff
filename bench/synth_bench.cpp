// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/synth/synth.h"

namespace {

// A minute of looping menu-style music: 128 beats at 128 BPM, four parts.
const char* kMinuteTune = R"(
tempo 128
loop yes
stereo yes

pattern tune
  notes C5 E5 G5 E5 D5 F5 A5 F5 E5 G5 C6 G5 D5:2 B4:2
pattern chords
  notes C4+E4+G4:4 F4+A4+C5:4 E4+G4+C5:4 G3+B3+D4:4

voice lead
  wave triangle
  step 1/2
  vibrato 5 0.15 delay 0.2
  envelope attack 0.01 decay 0.1 sustain 0.6 release 0.2
  volume 0.25
  pan -0.2
  notes [tune r:6]x8
voice pad
  wave square
  duty 0.3
  lowpass 600 to 1800 over 2 resonance 1.2
  envelope attack 0.3 release 0.8
  volume 0.08
  pan 0.3
  notes chords x8
voice bass
  wave saw
  lowpass 500
  transpose -24
  step 2
  envelope attack 0.01 decay 0.3 sustain 0.5 release 0.2
  volume 0.25
  notes [C4 C4 F4 F4 E4 E4 G4 G4]x8
voice hats
  wave noise
  highpass 6000
  step 1/2
  envelope attack 0.001 decay 0.05 sustain 0 release 0.02
  volume 0.06
  notes [C8 C8 C8 r]x64
)";

// Parses once, outside the loop, so the figure is the cost of synthesize alone: each pass renders
// the whole tune into a new buffer and destroys it again.
void BM_SynthesizeMinuteOfStereoMusic(benchmark::State& state) {
  auto recipe = pp::synth::parseRecipe(kMinuteTune, "bench.recipe");
  // SkipWithError does not leave the function; the return is what keeps recipe.value from being
  // dereferenced after a failed parse.
  if (!recipe.ok()) {
    state.SkipWithError(recipe.error.c_str());
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    pp::synth::PcmBuffer pcm = pp::synth::synthesize(*recipe.value);
    seconds = pcm.lengthSeconds();
    benchmark::DoNotOptimize(pcm.samples.data());
  }
  state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_SynthesizeMinuteOfStereoMusic)->Unit(benchmark::kMillisecond);

// The same minute played as the sound device asks for it: 1024 frames a call on the audio thread.
// The figure to watch is the worst call against the 23 ms a call may take.
void BM_StreamMinuteInDevicePieces(benchmark::State& state) {
  auto recipe = pp::synth::parseRecipe(kMinuteTune, "bench.recipe");
  if (!recipe.ok()) {
    state.SkipWithError(recipe.error.c_str());
    return;
  }
  constexpr std::size_t kPiece = 1024;
  // Two floats a frame for stereo, 2048 in all, allocated before the loop so that no pass pays for
  // it.
  std::vector<float> piece(kPiece * 2);
  double worst = 0;
  std::size_t held = 0;
  for (auto _ : state) {
    // A new stream for each pass, so playing starts from frame 0 again. Its construction counts in
    // the time per pass but not in worst.
    pp::synth::SynthStream stream(*recipe.value, pp::synth::kDefaultSampleRate);
    // The last call may ask for more frames than remain: with 2500 frames the calls start at 0,
    // 1024 and 2048, and the third still asks for 1024.
    for (std::size_t at = 0; at < stream.frameCount(); at += kPiece) {
      const auto begin = std::chrono::steady_clock::now();
      stream.read(at, piece.data(), kPiece);
      // Only read() is clocked here. The maximum runs across all passes, since an average would
      // hide a single slow call.
      worst = std::max(
          worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                     .count());
      held = std::max(held, stream.heldNotes());
      benchmark::DoNotOptimize(piece.data());
    }
  }
  state.counters["worst_call_ms"] = worst;
  state.counters["most_notes_held"] = static_cast<double>(held);
}
BENCHMARK(BM_StreamMinuteInDevicePieces)->Unit(benchmark::kMillisecond);

// The recipe is built and destroyed inside the loop, so both count in the time.
void BM_ParseMinuteTune(benchmark::State& state) {
  for (auto _ : state) {
    auto recipe = pp::synth::parseRecipe(kMinuteTune, "bench.recipe");
    benchmark::DoNotOptimize(recipe.value);
  }
}
BENCHMARK(BM_ParseMinuteTune)->Unit(benchmark::kMicrosecond);

}  // namespace
