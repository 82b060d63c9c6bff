// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/sprite_library.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/core/regular_file.h"

#include "platform/data/asset_catalog.h"
#include "platform/data/number_text.h"
#include "platform/render/texture_loader.h"

namespace pp {

namespace {

// Turns picture descriptions from data files into sprites, sharing textures between them. The
// catalog calls read, which parses and checks the description, asks texture for the pixels and
// cuts the sprite; errors travel back as text, with an empty string meaning success. SVGs are
// normally handed out as deferred textures that draw themselves later, while other files are
// decoded at once. The texture cache also serves releasePicturesExcept, which frees texels but
// leaves the entries in place.
bool number(const DataNode* n, float& out) {
  if (!n || !n->isScalar()) return false;
  const std::string& s = n->scalar;
  auto [p, ec] = readNumber(s.data(), s.data() + s.size(), out);
  // Both tests are needed: a number followed by leftover text, such as 12px, must be refused.
  return ec == std::errc() && p == s.data() + s.size();
}

// The list must have exactly count entries. Entries before a bad one have already been written to
// out, so its contents mean nothing after false.
bool numbers(const DataNode* n, float* out, std::size_t count) {
  if (!n || !n->isList() || n->items.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!number(&n->items[i], out[i])) return false;
  }
  return true;
}

}  // namespace

SpriteLibrary::SpriteLibrary(Engine& engine) : EngineSystem(engine) {
  // The cast is unchecked, so value must point to a std::shared_ptr<const Sprite>. The lambda
  // keeps this, so the loader may run only while the library lives.
  engine.system<AssetCatalog>().addLoader("sprite", [this](void* value, const DataNode& spec) {
    return read(*static_cast<std::shared_ptr<const Sprite>*>(value), spec);
  });
}

std::shared_ptr<const Texture> SpriteLibrary::texture(std::string_view assetPath, int width,
                                                      int height, std::string& error) {
  // The key holds the size as requested, not as rasterised: [256, 0] and [256, 128] are separate
  // textures even if both come out 256 by 128.
  auto key = std::make_tuple(std::string(assetPath), width, height);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  // A picture skipped before returns its stored message without reading the file or logging again.
  if (auto skipped = skippedIndex_.find(assetPath); skipped != skippedIndex_.end()) {
    error = skipped_[skipped->second];
    return nullptr;
  }
  auto& catalog = engine().system<AssetCatalog>();
  std::filesystem::path file = catalog.resolve(assetPath);
  if (file.empty()) {
    error = "'" + std::string(assetPath) + "' is not a path inside the game's data";
    return nullptr;
  }
  if (!std::filesystem::exists(file)) {
    error = "no picture '" + std::string(assetPath) + "'";
    return nullptr;
  }
  const bool svg = file.extension() == ".svg";
  if (svg) {
    // Rasterised when first drawn: start-up pays only for what the first screens show.
    std::string source;
    if (const FileRead read = readRegularFile(file, kMaxPictureFileBytes, source); !read.ok()) {
      error = std::string(assetPath) + ": " + read.what;
      return nullptr;
    }
    std::string problem = svgRootProblem(source);
    if (problem.empty()) problem = svgSizeProblem(source, width, height);
    if (!problem.empty()) {
      // Drawn, it would end the game for want of memory or show a part of a picture; the rest of
      // the scene can do without.
      error = std::string(assetPath) + ":" + std::to_string(svgRootLine(source)) + ": " + problem;
      engine().log().warning(error + "; the picture is skipped");
      // The index is taken before the push below, so it is the position the message is about to
      // get.
      skippedIndex_.emplace(std::string(assetPath), skipped_.size());
      skipped_.push_back(error);
      return nullptr;
    }
    const auto size = svgRasterSize(source, width, height);
    const int w = size.first, h = size.second;
    // An SVG that fails this test is not given up: it falls through to loadSvgTexture below and is
    // rasterised at once.
    if (w > 0 && h > 0 && source.find("<svg") != std::string::npos) {
      // A big picture is rasterised in horizontal bands that can be made side by side.
      const int parts = svgBandCount(source, w, h);
      // The closure takes over the source text, so drawing later does not need the file. The band
      // count has to be worked out before this move empties source.
      auto tex = Texture::deferred(
          w, h, std::string(assetPath),
          [source = std::move(source), w, h, parts](Texture& t, int part) {
            // Each band ends where the next begins, by the same integer formula, so no row is
            // missed or drawn twice: 100 rows in 3 parts give 0-33, 33-66 and 66-100.
            const int y0 = h * part / parts, y1 = h * (part + 1) / parts;
            // A failure leaves the rows transparent; the picture was checked to be an SVG.
            if (parts == 1)
              svgRasterInto(source, w, h, t, 0);
            else
              svgRasterInto(svgBand(source, w, h, y0, y1), w, y1 - y0, t, y0);
          },
          parts);
      textures_.emplace(key, tex);
      return tex;
    }
  }
  TextureLoad load = svg ? loadSvgTexture(file, width, height) : loadPngTexture(file);
  // Unlike a skipped SVG, a failed load is not remembered, so a later request tries the file
  // again.
  if (!load.ok()) {
    error = std::string(assetPath) + ": " + load.error;
    return nullptr;
  }
  textures_.emplace(key, std::const_pointer_cast<Texture>(load.texture));
  return load.texture;
}

std::size_t SpriteLibrary::releasePicturesExcept(std::span<const Texture* const> keep,
                                                 std::size_t atMostBytes) {
  std::vector<const Texture*> kept(keep.begin(), keep.end());
  // Sorted because the binary search in the loop depends on it.
  std::sort(kept.begin(), kept.end());
  std::size_t bytes = 0;
  for (auto& [key, texture] : textures_) {
    if (!texture->releasable() || std::binary_search(kept.begin(), kept.end(), texture.get()))
      continue;
    const std::size_t size =
        static_cast<std::size_t>(texture->width()) * texture->height() * sizeof(Texel);
    if (texture->release()) bytes += size;
    // Tested after each release, so the total can pass the limit by part of a picture: with a
    // limit of 3 MB and pictures of 2 MB, two go and 4 MB is returned.
    if (bytes >= atMostBytes) break;
  }
  return bytes;
}

std::string SpriteLibrary::read(std::shared_ptr<const Sprite>& out, const DataNode& spec) {
  std::string path;
  const DataNode* opts = nullptr;
  if (spec.isScalar()) {
    path = spec.scalar;
  } else if (spec.isMap()) {
    opts = &spec;
    // When both keys are present, svg wins and png is ignored.
    const DataNode* file = spec.get("svg") ? spec.get("svg") : spec.get("png");
    if (!file || !file->isScalar()) return "a picture is a path, or a map with 'svg' or 'png'";
    path = file->scalar;
    // Unknown keys are errors, so a misspelt option is reported instead of quietly leaving its
    // default in force.
    for (const auto& e : spec.fields) {
      if (e.key != "svg" && e.key != "png" && e.key != "size" && e.key != "ppu" &&
          e.key != "pivot" && e.key != "rect")
        return "a picture has no key '" + e.key + "' (svg, png, size, ppu, pivot, rect)";
    }
  } else {
    return "expected a picture path or a map";
  }
  // These defaults stand for a bare path and for every key the map leaves out.
  float size[2] = {0, 0}, pivot[2] = {0.5f, 0.5f}, rect[4] = {0, 0, 0, 0};
  float ppu = 100;
  if (opts) {
    if (opts->get("size") && !numbers(opts->get("size"), size, 2))
      return "'size' is [width, height] in pixels";
    // The negated comparison also refuses NaN.
    if (opts->get("ppu") && (!number(opts->get("ppu"), ppu) || !(ppu > 0)))
      return "'ppu' is a number above 0";
    if (opts->get("pivot") && !numbers(opts->get("pivot"), pivot, 2))
      return "'pivot' is [x, y] from 0 to 1";
    if (opts->get("rect") && !numbers(opts->get("rect"), rect, 4))
      return "'rect' is [x, y, width, height] in pixels";
  }
  // Tested before the casts to int below, which drop any fraction: 256.9 asks for 256.
  if (size[0] < 0 || size[1] < 0 || size[0] > 8192 || size[1] > 8192)
    return "'size' must lie from 0 to 8192 pixels";
  std::string error;
  auto tex = texture(path, static_cast<int>(size[0]), static_cast<int>(size[1]), error);
  if (!tex && skippedIndex_.contains(path)) {
    out = nullptr;  // warned about once; the validator lists it
    return {};
  }
  if (!tex) return error;
  Rect r{rect[0], rect[1], rect[2], rect[3]};
  // A missing rect is still all zeros and so selects the whole picture. A given one whose width or
  // height is not above 0 does the same, and its x and y are dropped too.
  if (r.w <= 0 || r.h <= 0)
    r = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  // A picture more than a few screens across is a slip of its scale (ppu 0.5 for 50): drawn,
  // it fills the screen with one corner of itself.
  const float across = std::max(r.w, r.h) / ppu;
  // Measured on the longer side of the cut, not of the whole picture: at ppu 100, 7200 pixels make
  // exactly 72 units and pass, while 7300 are refused.
  if (across > kMaxSpriteWorldUnits) {
    char what[200];
    // A long path is cut off to fit the buffer, never written past it.
    std::snprintf(what, sizeof what,
                  "'%s' at ppu %g is %.0f world units across, over the %.0f a picture may span "
                  "(the screen is 17.8)",
                  path.c_str(), static_cast<double>(ppu), static_cast<double>(across),
                  static_cast<double>(kMaxSpriteWorldUnits));
    return what;
  }
  // The texture and ppu were checked above, so a null here is put down to the rectangle.
  out = Sprite::create(tex, r, {pivot[0], pivot[1]}, ppu);
  if (!out) return "the rectangle does not lie inside the picture '" + path + "'";
  return {};
}

}  // namespace pp
