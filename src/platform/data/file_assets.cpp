/*
 * Finds a text asset through the catalog and reads it whole.
 */
#include "platform/data/file_assets.h"

#include <fstream>
#include <sstream>

namespace pp {

bool readAssetText(Engine& engine, const std::string& path, std::string_view kind,
                   std::string& text, std::string& error) {
  std::filesystem::path file = engine.system<AssetCatalog>().resolve(path);
  std::ifstream in(file, std::ios::binary);
  // A path the catalog refuses comes back empty and gets the same message as a file that cannot be
  // opened.
  if (file.empty() || !in) {
    error = path + ": no such " + std::string(kind) + " file";
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace pp
