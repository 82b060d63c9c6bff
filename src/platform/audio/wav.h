#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/pcm_buffer.h"

// WAV files in and out. Reading accepts 8-, 16- and 24-bit integer PCM and 32-bit float, mono or
// stereo (plain or "extensible" headers). File bytes are untrusted: every size field is checked
// against the bytes that are really there before anything is read.

namespace pp::audio {

/// Largest WAV file readWavFile accepts, in bytes.
inline constexpr std::uintmax_t kMaxWavFileBytes = 256u << 20;

/// Decodes WAV bytes; errors read "<name>: what is wrong". Any thread.
Loaded<PcmBuffer> decodeWav(std::span<const std::uint8_t> bytes, std::string_view name);

/// Reads and decodes a WAV file; errors name the file.
Loaded<PcmBuffer> readWavFile(const std::filesystem::path& path);

/// The clip as a 16-bit PCM WAV file (samples clamped to [-1, 1] and rounded).
std::vector<std::uint8_t> encodeWav16(const PcmBuffer& pcm);

/// Writes the clip as a 16-bit PCM WAV file, replacing any file at path.
Status writeWavFile(const std::filesystem::path& path, const PcmBuffer& pcm);

}  // namespace pp::audio
