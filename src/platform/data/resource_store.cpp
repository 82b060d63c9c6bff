// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data/resource_store.h"

#include <filesystem>

#include "platform/data/asset_catalog.h"
#include "platform/data/scene_loader.h"

namespace pp {

std::string ResourceStore::fileOf(std::string_view path) {
  return "resources/" + std::string(path) + ".yaml";
}

const SceneObject* ResourceStore::load(std::string_view path) {
  // A hit may hold null: a path that was missing or broken stays so until clear(), even if its
  // file appears later.
  if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
  std::unique_ptr<SceneObject> tpl;
  const std::string file = fileOf(path);
  // A template that does not exist is a normal answer (the caller decides); say nothing.
  if (std::filesystem::exists(engine().system<AssetCatalog>().resolve(file))) {
    // Counted before parsing, so a broken file counts too, but a missing one does not.
    ++filesRead_;
    LoadedFile loaded = SceneLoader(engine()).loadFile(file);
    if (!loaded.ok()) {
      for (auto& e : loaded.errors) engine().log().error(e);
    } else if (loaded.roots.size() != 1) {
      // Roots are counted after includes expand: one entry including a file of two objects gives 2
      // and is refused.
      engine().log().error(file + ":1: a template file holds exactly one top-level object, not " +
                           std::to_string(loaded.roots.size()));
    } else {
      tpl = std::move(loaded.roots.front());
    }
  }
  // Taken before the move empties `tpl`; the object itself stays put, so the pointer holds until
  // the cache is cleared.
  const SceneObject* result = tpl.get();
  cache_.emplace(std::string(path), std::move(tpl));
  return result;
}

}  // namespace pp
