// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/data_node.h"
#include "platform/render/sprite.h"

namespace pp {

/// Pictures for the data files: textures loaded once per file and raster size, and sprites cut
/// from them. Making it registers the "sprite" loader with the AssetCatalog, so scene files can
/// name pictures:
///
///     sprite: art/cow.svg                      # the whole picture at the size the file declares
///     sprite: {svg: art/cow.svg, size: [256, 0], ppu: 100, pivot: [0.5, 0], rect: [0, 0, 128,
///     128]} sprite: {png: art/photo.png}
///
/// `size` is the raster size in pixels (0 for one side keeps the aspect), `ppu` pixels per world
/// unit (100), `pivot` normalised from the bottom-left (centre), `rect` the part of the texture
/// in pixels, y from the top (all of it).
class SpriteLibrary : public EngineSystem {
 public:
  /// The widest a sprite may be, in world units (its picture's size over its ppu): about four
  /// screens; the game's widest, the backgrounds, are 24.
  static constexpr float kMaxSpriteWorldUnits = 72.0f;
  explicit SpriteLibrary(Engine& engine);

  /// The texture of a picture file under the asset folder at a raster size; cached.
  std::shared_ptr<const Texture> texture(std::string_view assetPath, int width, int height,
                                         std::string& error);
  /// Fills a sprite from its description in a data file; "" or what is wrong.
  std::string read(std::shared_ptr<const Sprite>& out, const DataNode& spec);
  /// Textures loaded so far.
  std::size_t textureCount() const { return textures_.size(); }
  /// Lets go of the texels of every picture drawn from an SVG that keep does not list (see
  /// Texture::release): the pictures of screens no longer on show. Each is made again, the
  /// same, when next made ahead or drawn. Stops once atMostBytes or more are let go (a picture
  /// goes whole), so that the work can be spread over frames. Returns the bytes let go. Main
  /// thread.
  std::size_t releasePicturesExcept(std::span<const Texture* const> keep,
                                    std::size_t atMostBytes = SIZE_MAX);
  /// One "file:line: what" for every picture that was skipped, each warned about once: a
  /// picture too large to draw leaves its sprite empty instead of failing the whole load.
  const std::vector<std::string>& skippedPictures() const { return skipped_; }

 private:
  // Held changeable so that their texels can be let go; everyone else reads them.
  std::map<std::tuple<std::string, int, int>, std::shared_ptr<Texture>> textures_;
  std::map<std::string, std::size_t, std::less<>> skippedIndex_;  // path -> its entry in skipped_
  std::vector<std::string> skipped_;
};

}  // namespace pp
