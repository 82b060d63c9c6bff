// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/texture.h"

namespace pp {

/// What a texture loader gives back: the texture, or a message "file: what is wrong".
struct TextureLoad {
  std::shared_ptr<const Texture> texture;
  std::string error;
  /// True when texture holds the result.
  bool ok() const { return texture != nullptr; }
};

/// Reads a PNG file (any colour type; converted to RGBA8, then premultiplied). Any thread.
TextureLoad loadPngTexture(const std::filesystem::path& path);

/// Reads an SVG file and rasterises it to fit inside width x height pixels keeping its aspect
/// ratio, so one side may come out shorter; 0 for one side derives it from the other, 0 for both
/// takes the size the file declares. Any thread; needs no display.
TextureLoad loadSvgTexture(const std::filesystem::path& path, int width, int height);

/// Largest side of any texture in pixels, asked for or declared by a picture: 8192 square is
/// already a quarter of a gigabyte of texels.
inline constexpr int kMaxTextureSide = 8192;

/// The size an SVG text declares for itself: its root's width and height, or where those are
/// missing its viewBox's (what the reader would draw at); {0, 0} when it declares neither.
/// Doubles, so that a typo of any size reads as what it says. Pure.
std::pair<double, double> svgDeclaredSize(std::string_view svg);

/// What is wrong with rasterising SVG text at an asked width x height (0 for a side as in
/// loadSvgTexture); empty when the size it declares and the asked size both lie within
/// kMaxTextureSide a side. Pure.
std::string svgSizeProblem(std::string_view svg, int width, int height);
/// What keeps an SVG text from being a whole picture the reader can size: no <svg> root, a
/// root whose width or height is written but is no size above 0 ("nan"), or a text that ends
/// before the root's closing tag (a file cut short). Empty when none of these.
std::string svgRootProblem(std::string_view svg);

/// The 1-based line of the root <svg> element in SVG text (1 when there is none), where its
/// size is declared. Pure.
int svgRootLine(std::string_view svg);

/// The size an SVG text would be rasterised at for an asked size (the rule of loadSvgTexture),
/// read from its declared width and height without rasterising; {0, 0} when it declares none.
std::pair<int, int> svgRasterSize(std::string_view svg, int width, int height);

/// How many horizontal bands an SVG text rasterised at width x height pixels is best made in
/// (see svgBand): 1 unless the picture is large and drawn at the very size it declares with an
/// evenly scaled viewBox, the case where bands come out as the rows of the whole would.
int svgBandCount(std::string_view svg, int width, int height);

/// The SVG text of rows [y0, y1) of the picture rasterised at width x height pixels: the same
/// drawing with its root's size and viewBox narrowed to the band. Meant for sizes where
/// svgBandCount says more than 1; the text is returned unchanged when it cannot be cut.
std::string svgBand(std::string_view svg, int width, int height, int y0, int y1);

/// The same for SVG text in memory; name labels the texture and its messages.
TextureLoad svgTextureFromText(std::string_view svg, int width, int height, std::string_view name);

/// Rasterises SVG text at width x height straight into the rows of out from row y0 on (what
/// does not fit is cut), with no texture in between; the error, or empty when it worked.
std::string svgRasterInto(std::string_view svg, int width, int height, Texture& out, int y0);

}  // namespace pp
