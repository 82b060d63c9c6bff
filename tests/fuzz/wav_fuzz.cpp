// Feeds arbitrary bytes to the WAV decoder (a designer's .wav sound goes through it): every size
// field is untrusted, and whatever it decodes must encode and decode back to the same shape.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pp::audio::Loaded<pp::audio::PcmBuffer> pcm =
      pp::audio::decodeWav(std::span<const std::uint8_t>(data, size), "fuzz.wav");
  if (!pcm.ok()) return 0;
  const pp::audio::PcmBuffer& p = *pcm.value;
  if (p.channels < 1 || p.channels > 2 || p.sampleRate <= 0) __builtin_trap();
  if (p.samples.size() % static_cast<std::size_t>(p.channels) != 0) __builtin_trap();
  if (p.samples.size() > size) __builtin_trap();  // no sample without at least a byte behind it
  for (float s : p.samples) {
    if (!std::isfinite(s)) __builtin_trap();
  }
  const std::vector<std::uint8_t> again = pp::audio::encodeWav16(p);
  pp::audio::Loaded<pp::audio::PcmBuffer> back = pp::audio::decodeWav(again, "again.wav");
  if (!back.ok() || back.value->channels != p.channels || back.value->sampleRate != p.sampleRate ||
      back.value->frameCount() != p.frameCount())
    __builtin_trap();
  return 0;
}
