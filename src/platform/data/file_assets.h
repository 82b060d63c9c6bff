// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/engine.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/data_node.h"

namespace pp {

/// Reads the text of a file under the asset folder; false with "path: no such <kind> file".
bool readAssetText(Engine& engine, const std::string& path, std::string_view kind,
                   std::string& text, std::string& error);

/// Data files of one kind by asset path, each read and parsed on its first use and kept. A file
/// that cannot be read or has problems is kept too, with them, so it is read and reported once
/// per run. Load is a result with `errors`.
template <class Load>
class CachedDataFiles {
 public:
  /// The result for the file at that path under the asset folder: parse(engine, text, path)
  /// makes it from the file's text; a missing file is "path: no such <kind> file".
  template <class Parse>
  const Load& load(Engine& engine, std::string_view assetPath, std::string_view kind,
                   Parse&& parse) {
    auto it = cache_.find(assetPath);
    if (it != cache_.end()) return it->second;
    std::string path(assetPath), text, error;
    Load result;
    if (readAssetText(engine, path, kind, text, error)) {
      ++filesRead_;
      result = std::invoke(std::forward<Parse>(parse), engine, text, path);
    } else {
      result.errors.push_back(error);
    }
    return cache_.emplace(std::move(path), std::move(result)).first->second;
  }
  /// How many files were read so far.
  int filesRead() const { return filesRead_; }
  /// Forgets every result; the next load of a path reads its file again.
  void clear() { cache_.clear(); }

 private:
  std::map<std::string, Load, std::less<>> cache_;
  int filesRead_ = 0;
};

/// Registers the data-file loader of an asset kind whose files a Library loads once and keeps:
/// the data names the file by path; Library::load(path) gives a result with `ok()` and `errors`,
/// and pick(result) is what the field holds. An empty path leaves the field empty.
template <class Library, class Field, class Pick>
void addCachedFileLoader(Engine& engine, std::string_view typeName, std::string_view kind,
                         Pick pick) {
  // Through the engine, not the library: the catalog may outlive the library at shut-down.
  engine.system<AssetCatalog>().addLoader(
      typeName,
      [&engine, kind = std::string(kind), pick](void* value, const DataNode& entry) -> std::string {
        auto& field = *static_cast<Field*>(value);
        if (entry.isScalar() && entry.scalar.empty()) {
          field = nullptr;
          return {};
        }
        if (!entry.isScalar())
          return "expected the path of " + kind + " file, found " + entry.describe();
        const auto& got = engine.system<Library>().load(entry.scalar);
        if (!got.ok()) {
          std::string what =
              got.errors.empty() ? entry.scalar + ": cannot be read" : got.errors.front();
          if (got.errors.size() > 1)
            what += " (and " + std::to_string(got.errors.size() - 1) + " more)";
          return what;
        }
        field = pick(got);
        return {};
      });
}

}  // namespace pp
