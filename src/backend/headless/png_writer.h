// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pp::headless {

/// Writes an 8-bit RGBA image (straight alpha, sRGB) to a PNG file, replacing it.
/// rgba points at the first byte of the TOP row; stride is the byte step from one row to the row
/// below it (at least 4 * width in size; negative for a bottom-up buffer). Returns an empty string
/// on success, otherwise "path: what went wrong" (no partial file is left behind).
[[nodiscard]] std::string writePng(const std::string& path, int width, int height,
                                   const std::uint8_t* rgba, std::ptrdiff_t stride);

}  // namespace pp::headless
