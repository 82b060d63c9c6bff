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

/// The size an SVG text would be rasterised at for an asked size (the rule of loadSvgTexture),
/// read from its declared width and height without rasterising; {0, 0} when it declares none.
std::pair<int, int> svgRasterSize(std::string_view svg, int width, int height);

/// The same for SVG text in memory; name labels the texture and its messages.
TextureLoad svgTextureFromText(std::string_view svg, int width, int height, std::string_view name);

}  // namespace pp
