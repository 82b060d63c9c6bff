// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace pp {

/// Templates by path ("Levels/Level4" is `assets/resources/Levels/Level4.yaml`), loaded on first
/// use and kept, outside the scene, for the life of the engine. Copy them with
/// `Scene::instantiate`.
class ResourceStore : public EngineSystem {
 public:
  explicit ResourceStore(Engine& engine) : EngineSystem(engine) {}

  /// The template at that path, or null when there is none or its file is broken; a broken
  /// file is reported once in the log as an error with its file and line, and the game goes on.
  const SceneObject* load(std::string_view path);
  /// How many template files were read so far (a cached template is read once).
  int filesRead() const { return filesRead_; }
  /// The file a template path stands for, relative to the asset folder.
  static std::string fileOf(std::string_view path);
  /// Forgets every template (tests; the scene must hold no references into them).
  void clear() { cache_.clear(); }

  void onShutdown() override { cache_.clear(); }

 private:
  std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> cache_;  // null: broken file
  int filesRead_ = 0;
};

}  // namespace pp
