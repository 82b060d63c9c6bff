// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/data/data_node.h"

namespace pp {

/// Fills a field of one asset type from its description in a data file. Returns an empty
/// string on success, otherwise what is wrong (the loader adds file and line).
using AssetLoader = std::function<std::string(void* value, const DataNode& spec)>;

/// The game's data folder and the loaders of every asset kind that fields can name (pictures,
/// sounds, animations, particle settings). Asset systems register their loader under the name of
/// their field type; the scene loader calls it for every asset field.
class AssetCatalog : public EngineSystem {
 public:
  explicit AssetCatalog(Engine& engine);

  /// The folder all asset paths are relative to (by default the build's own `assets/`).
  const std::filesystem::path& root() const { return root_; }
  void setRoot(std::filesystem::path root) { root_ = std::move(root); }
  /// An asset path made absolute, or an empty path when it would leave the asset folder
  /// (absolute paths and `..` are refused: data files may only name files of the game).
  std::filesystem::path resolve(std::string_view assetPath) const;

  /// Registers the loader of an asset field type, by the field type's name ("sprite", ...).
  void addLoader(std::string_view typeName, AssetLoader loader);
  /// The loader of a field type name, or null.
  const AssetLoader* loader(std::string_view typeName) const;

 private:
  std::filesystem::path root_;
  std::map<std::string, AssetLoader, std::less<>> loaders_;
};

}  // namespace pp
