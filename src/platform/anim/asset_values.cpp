#include "platform/anim/asset_values.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/core/engine.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/number_text.h"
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
    cache_.emplace(path, sprite);
    out = std::move(sprite);
    return {};
  }

  void onShutdown() override { cache_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache_;
};

}  // namespace

bool readDataNumber(const DataNode& node, double& out) {
  if (!node.isScalar() || node.scalar.empty()) return false;
  const char* b = node.scalar.data();
  const char* e = b + node.scalar.size();
  if (*b == '+') ++b;
  auto [p, ec] = readNumber(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

bool readDataBool(const DataNode& node, bool& out) {
  if (!node.isScalar() || node.quoted) return false;
  if (node.scalar == "true") {
    out = true;
    return true;
  }
  if (node.scalar == "false") {
    out = false;
    return true;
  }
  return false;
}

bool readDataColor(const DataNode& node, Color& out) {
  if (node.isScalar() && node.scalar.size() > 1 && node.scalar[0] == '#') {
    const std::string hex = node.scalar.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    unsigned value = 0;
    auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (ec != std::errc() || p != hex.data() + hex.size()) return false;
    if (hex.size() == 6) value = (value << 8) | 0xffu;
    out = {((value >> 24) & 0xff) / 255.0f, ((value >> 16) & 0xff) / 255.0f,
           ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f};
    return true;
  }
  if (!node.isList() || node.items.size() < 3 || node.items.size() > 4) return false;
  float parts[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < node.items.size(); ++i) {
    double x;
    if (!readDataNumber(node.items[i], x)) return false;
    parts[i] = static_cast<float>(x);
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

std::string loadSpriteFromData(Engine& engine, const DataNode& entry,
                               std::shared_ptr<const Sprite>& out) {
  if (const AssetLoader* loader = engine.system<AssetCatalog>().loader("sprite")) {
    return (*loader)(&out, entry);
  }
  if (!entry.isScalar() || entry.scalar.empty()) return "expected the path of a picture";
  return engine.system<FallbackSprites>().load(entry.scalar, out);
}

}  // namespace pp
