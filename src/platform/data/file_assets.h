#pragma once
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/data_node.h"

namespace pp {

/// Reads the text of a file under the asset folder; false with "path: no such <kind> file".
bool readAssetText(Engine& engine, const std::string& path, std::string_view kind,
                   std::string& text, std::string& error);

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
