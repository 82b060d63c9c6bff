// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data/asset_catalog.h"

namespace pp {

// Joins relative asset paths onto one root folder, and keeps one loader per type name for later
// lookup.
AssetCatalog::AssetCatalog(Engine& engine) : EngineSystem(engine), root_(PIECEPLAY_ASSETS_DIR) {}

std::filesystem::path AssetCatalog::resolve(std::string_view assetPath) const {
  std::filesystem::path p(assetPath);
  if (assetPath.empty() || p.is_absolute() || p.has_root_name()) return {};
  // Compares whole path parts, so "a/../b" is refused even though it stays inside the root, while
  // "a..b" passes.
  for (const auto& part : p) {
    if (part == "..") return {};
  }
  return root_ / p;
}

void AssetCatalog::addLoader(std::string_view typeName, AssetLoader loader) {
  // Registering a name again replaces its loader in place, so pointers from loader() stay valid.
  loaders_[std::string(typeName)] = std::move(loader);
}

const AssetLoader* AssetCatalog::loader(std::string_view typeName) const {
  auto it = loaders_.find(typeName);
  return it == loaders_.end() ? nullptr : &it->second;
}

}  // namespace pp
