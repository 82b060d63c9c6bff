// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "platform/anim/animation_controller.h"
#include "platform/core/engine.h"
#include "platform/data/file_assets.h"

namespace pp {

/// Animation controller files by asset path, each read once and shared by every player that
/// names it. Made, it registers the "animation" asset loader with the asset catalog, so scene
/// files can name controllers in `controller:` fields.
class AnimationLibrary : public EngineSystem {
 public:
  /// Registers the "animation" loader with the engine's asset catalog.
  explicit AnimationLibrary(Engine& engine);

  /// The controller at that path under the asset folder, read on first use and kept (a broken
  /// file is remembered with its problems too, so it is read and reported once per run).
  const AnimationLoad& load(std::string_view assetPath);
  /// How many controller files were read so far.
  int filesRead() const { return files_.filesRead(); }
  /// Forgets every controller (players keep the ones they hold).
  void clear() { files_.clear(); }

  /// Lets go of every controller at shut-down.
  void onShutdown() override { files_.clear(); }

 private:
  CachedDataFiles<AnimationLoad> files_;
};

/// Makes the animation library of an engine, so the scene loader can read controller fields.
/// Call once at start-up, before loading a scene.
void registerAnimationAssets(Engine& engine);

}  // namespace pp
