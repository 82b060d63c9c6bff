#include "platform/anim/animation_library.h"

#include <fstream>
#include <sstream>

#include "platform/data/asset_catalog.h"

namespace pp {

AnimationLibrary::AnimationLibrary(Engine& engine) : EngineSystem(engine) {
  // The loader finds the library through the engine rather than holding `this`: the catalog
  // may outlive this system at shut-down.
  engine.system<AssetCatalog>().addLoader(
      "animation", [&engine](void* value, const DataNode& entry) -> std::string {
        auto& field = *static_cast<std::shared_ptr<const AnimationController>*>(value);
        if (entry.isScalar() && entry.scalar.empty()) {
          field = nullptr;
          return {};
        }
        if (!entry.isScalar())
          return "expected the path of an animation file, found " + entry.describe();
        const AnimationLoad& got = engine.system<AnimationLibrary>().load(entry.scalar);
        if (!got.ok()) {
          std::string what =
              got.errors.empty() ? entry.scalar + ": cannot be read" : got.errors.front();
          if (got.errors.size() > 1)
            what += " (and " + std::to_string(got.errors.size() - 1) + " more)";
          return what;
        }
        field = got.controller;
        return {};
      });
}

const AnimationLoad& AnimationLibrary::load(std::string_view assetPath) {
  auto it = cache_.find(assetPath);
  if (it != cache_.end()) return it->second;
  std::string path(assetPath);
  AnimationLoad result;
  std::filesystem::path file = engine().system<AssetCatalog>().resolve(path);
  std::ifstream in(file, std::ios::binary);
  if (file.empty() || !in) {
    result.errors.push_back(path + ": no such animation file");
  } else {
    ++filesRead_;
    std::stringstream text;
    text << in.rdbuf();
    result = parseAnimationController(engine(), text.str(), path);
  }
  return cache_.emplace(std::move(path), std::move(result)).first->second;
}

void registerAnimationAssets(Engine& engine) {
  engine.system<AnimationLibrary>();
}

}  // namespace pp
