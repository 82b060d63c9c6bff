// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reading of an SVG root's size (width, height, viewBox) and the
// band cutting built on it, with asked sizes taken from the input: a picture that passes the
// size check must never come out larger than a texture may be.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/render/texture_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // The last four bytes ask for a size (0 to 16383 a side, past the limit on purpose), so that a
  // shipped picture as a seed keeps its root element whole.
  const std::uint8_t* tail = data + size - 4;
  const int width = (tail[0] | (tail[1] << 8)) & 0x3FFF;
  const int height = (tail[2] | (tail[3] << 8)) & 0x3FFF;
  const std::string_view svg(reinterpret_cast<const char*>(data), size - 4);

  const auto [dw, dh] = pp::svgDeclaredSize(svg);
  if (dw < 0 || dh < 0 || (dw == 0) != (dh == 0)) __builtin_trap();
  const std::string problem = pp::svgSizeProblem(svg, width, height);
  const auto [rw, rh] = pp::svgRasterSize(svg, width, height);
  if (rw < 0 || rh < 0) __builtin_trap();
  if (problem.empty()) {
    if (dw > pp::kMaxTextureSide || dh > pp::kMaxTextureSide) __builtin_trap();
    if (rw > pp::kMaxTextureSide || rh > pp::kMaxTextureSide) __builtin_trap();
  }
  if (pp::svgRootLine(svg) < 1) __builtin_trap();
  if (problem.empty() && rw > 0 && rh > 0) {
    const int bands = pp::svgBandCount(svg, rw, rh);
    if (bands < 1 || bands > rh) __builtin_trap();
    for (int b = 0; b < bands; ++b) {
      const std::string band = pp::svgBand(svg, rw, rh, rh * b / bands, rh * (b + 1) / bands);
      if (band.empty() != svg.empty()) __builtin_trap();
    }
  }
  return 0;
}
