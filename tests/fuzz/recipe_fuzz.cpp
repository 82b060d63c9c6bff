// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the sound recipe reader, then renders what it accepts at a low sample
// rate: no recipe, however broken, may crash the reader or make the synthesiser write a sample
// that is not a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/synth/recipe.h"
#include "platform/synth/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pp::synth::Loaded<pp::synth::Recipe> recipe = pp::synth::parseRecipe(text, "fuzz.recipe");
  if (!recipe.ok()) {
    if (recipe.error.rfind("fuzz.recipe:", 0) != 0) __builtin_trap();  // errors name the file
    return 0;
  }
  // The reader caps a recipe at minutes of sound; render only the short ones so that the
  // fuzzer spends its time on the reader rather than on long notes.
  constexpr int kRate = pp::synth::kMinSampleRate;
  const std::size_t frames = pp::synth::synthesizedFrameCount(*recipe.value, kRate);
  if (frames > static_cast<std::size_t>(kRate) * 20) return 0;
  const pp::synth::PcmBuffer pcm = pp::synth::synthesize(*recipe.value, kRate);
  if (pcm.frameCount() != frames) __builtin_trap();
  for (float s : pcm.samples) {
    if (!std::isfinite(s)) __builtin_trap();
  }
  return 0;
}
