// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sound as the mixers see it: plain float frames, nothing tied to a device. Both the headless and
// the SDL mixer take clips in this shape, whether they came from a WAV file or from a recipe.

namespace pp::synth {

/// The rate every clip is made at unless a caller asks otherwise, in frames per second.
inline constexpr int kDefaultSampleRate = 44100;

/// A clip in memory: interleaved float samples in [-1, 1], one or two channels.
struct PcmBuffer {
  /// Frames per second.
  int sampleRate = kDefaultSampleRate;
  /// 1 (mono) or 2 (stereo, left first).
  int channels = 1;
  /// frameCount() * channels samples, frame after frame.
  std::vector<float> samples;

  /// Number of frames (one sample per channel each).
  std::size_t frameCount() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  /// Length in seconds; 0 for an empty buffer.
  double lengthSeconds() const {
    return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
  }
  /// One sample; frame < frameCount() and channel < channels.
  float sample(std::size_t frame, int channel = 0) const {
    return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
  }
};

/// A clip kept as a sound device plays it: interleaved 16-bit samples, half the memory of floats
/// and all a 16-bit device can sound anyway.
struct Pcm16 {
  /// Frames per second.
  int sampleRate = kDefaultSampleRate;
  /// 1 (mono) or 2 (stereo, left first).
  int channels = 1;
  /// Samples scaled from [-1, 1] to [-32767, 32767], frame after frame.
  std::vector<std::int16_t> samples;

  /// The samples of pcm, rounded to the nearest step and clamped.
  static Pcm16 from(const PcmBuffer& pcm) {
    Pcm16 out{pcm.sampleRate, pcm.channels, {}};
    out.samples.resize(pcm.samples.size());
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
      const float v = std::clamp(pcm.samples[i], -1.0f, 1.0f) * 32767.0f;
      out.samples[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return out;
  }
  /// The same sound as floats in [-1, 1].
  PcmBuffer toFloat() const {
    PcmBuffer out{sampleRate, channels, {}};
    out.samples.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) out.samples[i] = samples[i] / 32767.0f;
    return out;
  }
};

/// What a loader gives back: the value, or a message of the form "file:line: what is wrong".
template <typename T>
struct Loaded {
  /// The result; empty when loading failed.
  std::optional<T> value;
  /// Why loading failed; empty on success.
  std::string error;

  /// True when value holds the result.
  bool ok() const { return value.has_value(); }
  /// A failed result carrying message.
  static Loaded failure(std::string message) { return Loaded{std::nullopt, std::move(message)}; }
  /// A successful result.
  static Loaded success(T v) { return Loaded{std::move(v), {}}; }
};

/// Outcome of an action that yields nothing but may fail: empty error means it worked.
struct Status {
  /// Why it failed; empty on success.
  std::string error;

  /// True when nothing went wrong.
  bool ok() const { return error.empty(); }
};

}  // namespace pp::synth
