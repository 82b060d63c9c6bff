#include "app/game_setup.h"

#include <cstdio>
#include <filesystem>

#include "platform/data/asset_catalog.h"
#include "platform/data/scene_loader.h"

namespace pp::app {

void registerGameComponents(ComponentRegistry& registry) {
  (void)registry;  // each subsystem adds its register call here as it lands
}

std::string startGame(Engine& engine, const Options& options) {
  auto& catalog = engine.system<AssetCatalog>();
  if (!std::filesystem::exists(catalog.resolve(options.scene))) {
    // Until the game's own scene exists, a run without one is an empty scene; a scene asked for
    // by name must be there.
    if (options.scene == Options{}.scene) return {};
    return options.scene + ": no such scene under " + catalog.root().string();
  }
  std::vector<std::string> errors = loadScene(engine, options.scene);
  if (errors.empty()) return {};
  std::string all;
  for (auto& e : errors) all += (all.empty() ? "" : "\n") + e;
  return all;
}

int validateGame(Engine& engine, const std::string& sceneFile) {
  LoadedFile f = SceneLoader(engine).loadFile(sceneFile);
  for (auto& e : f.errors) std::fprintf(stdout, "%s\n", e.c_str());
  if (!f.ok()) return 1;
  std::fprintf(stdout, "%s: no problems found\n", sceneFile.c_str());
  return 0;
}

headless::RunHooks gameRunHooks(Engine& engine) {
  (void)engine;
  return {};
}

}  // namespace pp::app
