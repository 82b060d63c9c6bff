// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/synth/pcm_buffer.h"
#include "platform/synth/recipe.h"

// The game's own synthesiser: turns a Recipe into samples. Every note is rendered on its own and
// added into the mix, so a note's sound never depends on what else plays. In a looping recipe a
// note that runs past the end is added onto the start instead, which is what keeps the seam
// silent: the loop then is one period of a signal that never jumps.

namespace pp::synth {

/// Lowest and highest sample rates synthesize accepts; others are clamped into this range.
inline constexpr int kMinSampleRate = 8000;
inline constexpr int kMaxSampleRate = 192000;

/// Renders a recipe at sampleRate frames per second. The same recipe and rate always give the
/// same samples (noise comes from the recipe's seed). Any thread.
PcmBuffer synthesize(const Recipe& recipe, int sampleRate = kDefaultSampleRate);

/// A recipe rendered piece by piece as it plays, for tunes too long to hold whole: it gives the
/// very samples synthesize would, holding only the notes that sound in the piece asked for.
/// Read it from one thread at a time.
class SynthStream {
 public:
  /// Prepares recipe at sampleRate (clamped as synthesize clamps it); renders nothing yet.
  SynthStream(Recipe recipe, int sampleRate);
  ~SynthStream();
  SynthStream(const SynthStream&) = delete;
  SynthStream& operator=(const SynthStream&) = delete;

  /// 1 or 2.
  int channels() const;
  /// Frames per second.
  int sampleRate() const;
  /// Frames of one pass, the same as synthesizedFrameCount.
  std::size_t frameCount() const;
  /// Whether the recipe loops: reads past the end then wrap to the start; otherwise they are
  /// silence.
  bool loops() const;
  /// Notes held rendered for the next read (what the stream keeps in memory).
  std::size_t heldNotes() const;
  /// Writes frames [first, first + count) into out, count * channels() interleaved floats.
  /// Reading on from where the last read ended is the cheap way; any frame may be asked for.
  void read(std::size_t first, float* out, std::size_t count);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Parses recipe text and renders it; errors read "<fileName>:<line>: what is wrong".
Loaded<PcmBuffer> synthesizeText(std::string_view text, std::string_view fileName,
                                 int sampleRate = kDefaultSampleRate);

/// Reads a recipe file and renders it.
Loaded<PcmBuffer> synthesizeFile(const std::filesystem::path& path,
                                 int sampleRate = kDefaultSampleRate);

/// The number of frames synthesize would make of recipe at sampleRate, without making them.
std::size_t synthesizedFrameCount(const Recipe& recipe, int sampleRate);

}  // namespace pp::synth
