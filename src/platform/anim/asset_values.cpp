// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/asset_values.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/data/asset_catalog.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_loader.h"

namespace pp {

namespace {

// Stands in for the render system's sprite loader while none is registered, so that animation
// and particle files can name pictures either way. Keeps what it read: a picture named by many
// keys is decoded once.
class FallbackSprites : public EngineSystem {
 public:
  explicit FallbackSprites(Engine& engine) : EngineSystem(engine) {}

  std::string load(const std::string& path, std::shared_ptr<const Sprite>& out) {
    auto it = cache_.find(path);
    if (it != cache_.end()) {
      out = it->second;
      return {};
    }
    std::filesystem::path file = engine().system<AssetCatalog>().resolve(path);
    if (file.empty()) return "'" + path + "' is not a path inside the asset folder";
    if (!std::filesystem::exists(file)) return "no picture '" + path + "'";
    // Compared exactly, so an extension in capitals such as ".PNG" is refused.
    std::string ext = file.extension().string();
    TextureLoad tex;
    if (ext == ".png") {
      tex = loadPngTexture(file);
    } else if (ext == ".svg") {
      tex = loadSvgTexture(file, 0, 0);
    } else {
      return "'" + path + "' is neither a .png nor an .svg picture";
    }
    if (!tex.ok()) return tex.error;
    const Texture& t = *tex.texture;
    auto sprite = Sprite::create(
        tex.texture, {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())});
    if (!sprite) return "'" + path + "' has no pixels";
    // Stored under the path as written, and after success alone: a failed picture is tried again
    // at its next use. The cache takes its copy before the sprite is moved out.
    cache_.emplace(path, sprite);
    out = std::move(sprite);
    return {};
  }

  void onShutdown() override { cache_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache_;
};

}  // namespace

std::string loadSpriteFromData(Engine& engine, const DataNode& entry,
                               std::shared_ptr<const Sprite>& out) {
  if (const AssetLoader* loader = engine.system<AssetCatalog>().loader("sprite")) {
    // The loader receives the address of the shared pointer and must fill in exactly that type,
    // std::shared_ptr<const Sprite>.
    return (*loader)(&out, entry);
  }
  if (!entry.isScalar() || entry.scalar.empty()) return "expected the path of a picture";
  return engine.system<FallbackSprites>().load(entry.scalar, out);
}

}  // namespace pp
