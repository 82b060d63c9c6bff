/*
 * Loads animation controller files by asset path and keeps each result, so players naming the same
 * path share one controller.
 */
#include "platform/anim/animation_library.h"

#include "platform/data/file_assets.h"

namespace pp {

AnimationLibrary::AnimationLibrary(Engine& engine) : EngineSystem(engine) {
  addCachedFileLoader<AnimationLibrary, std::shared_ptr<const AnimationController>>(
      engine, "animation", "an animation", [](const AnimationLoad& got) { return got.controller; });
}

const AnimationLoad& AnimationLibrary::load(std::string_view assetPath) {
  // Failed loads are cached as well, so a missing or faulty file is not read again on the next
  // request.
  auto it = cache_.find(assetPath);
  if (it != cache_.end()) return it->second;
  std::string path(assetPath), text, error;
  AnimationLoad result;
  if (readAssetText(engine(), path, "animation", text, error)) {
    // Counts files whose text was read, even if parsing then finds errors; cache hits do not
    // count.
    ++filesRead_;
    result = parseAnimationController(engine(), text, path);
  } else {
    result.errors.push_back(error);
  }
  return cache_.emplace(std::move(path), std::move(result)).first->second;
}

void registerAnimationAssets(Engine& engine) {
  engine.system<AnimationLibrary>();
}

}  // namespace pp
