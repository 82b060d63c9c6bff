// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data/file_assets.h"

#include "platform/core/regular_file.h"

namespace pp {

// Resolves an asset path through the engine's AssetCatalog and reads the file into `text`, turning
// a failure into an `error` that starts with the asset path, not the resolved one.
bool readAssetText(Engine& engine, const std::string& path, std::string_view kind,
                   std::string& text, std::string& error) {
  const FileRead read =
      readRegularFile(engine.system<AssetCatalog>().resolve(path), kMaxDataFileBytes, text);
  if (read.status == FileRead::Status::Missing) {
    error = path + ": no such " + std::string(kind) + " file";
    return false;
  }
  if (!read.ok()) {
    error = path + ": " + read.what;
    return false;
  }
  return true;
}

}  // namespace pp
