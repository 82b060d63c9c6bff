#pragma once
#include <filesystem>
#include <string_view>

#include "platform/audio/pcm_buffer.h"
#include "platform/audio/recipe.h"

// The game's own synthesiser: turns a Recipe into samples. Every note is rendered on its own and
// added into the mix, so a note's sound never depends on what else plays. In a looping recipe a
// note that runs past the end is added onto the start instead, which is what keeps the seam
// silent: the loop then is one period of a signal that never jumps.

namespace pp::audio {

/// Lowest and highest sample rates synthesize accepts; others are clamped into this range.
inline constexpr int kMinSampleRate = 8000;
inline constexpr int kMaxSampleRate = 192000;

/// Renders a recipe at sampleRate frames per second. The same recipe and rate always give the
/// same samples (noise comes from the recipe's seed). Any thread.
PcmBuffer synthesize(const Recipe& recipe, int sampleRate = kDefaultSampleRate);

/// Parses recipe text and renders it; errors read "<fileName>:<line>: what is wrong".
Loaded<PcmBuffer> synthesizeText(std::string_view text, std::string_view fileName,
                                 int sampleRate = kDefaultSampleRate);

/// Reads a recipe file and renders it.
Loaded<PcmBuffer> synthesizeFile(const std::filesystem::path& path,
                                 int sampleRate = kDefaultSampleRate);

/// The number of frames synthesize would make of recipe at sampleRate, without making them.
std::size_t synthesizedFrameCount(const Recipe& recipe, int sampleRate);

}  // namespace pp::audio
