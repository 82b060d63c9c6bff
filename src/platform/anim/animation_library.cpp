// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/animation_library.h"

#include "platform/data/file_assets.h"

namespace pp {

// Ties the controller parser to a cache of files by asset path, and registers an asset loader
// whose lambda takes the controller out of a load result, which is null for a broken file.
AnimationLibrary::AnimationLibrary(Engine& engine) : EngineSystem(engine) {
  addCachedFileLoader<AnimationLibrary, std::shared_ptr<const AnimationController>>(
      engine, "animation", "an animation", [](const AnimationLoad& got) { return got.controller; });
}

const AnimationLoad& AnimationLibrary::load(std::string_view assetPath) {
  return files_.load(engine(), assetPath, "animation", parseAnimationController);
}

void registerAnimationAssets(Engine& engine) {
  engine.system<AnimationLibrary>();
}

}  // namespace pp
