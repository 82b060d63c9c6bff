// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace pp {

/// What a data file gave: its top-level objects, built outside the scene, or the list of
/// problems, each "file:line: what is wrong". Never half of both: on any error there are no
/// objects.
struct LoadedFile {
  std::vector<std::unique_ptr<SceneObject>> roots;
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

/// The version of the data format this build reads.
inline constexpr int kSceneFormatVersion = 1;
/// What one load may read, its first file and every include (each time it is included): the
/// game's scene is 12 files and 300 KB, and includes that include each other several times
/// would otherwise multiply without end.
inline constexpr int kMaxSceneFiles = 256;
/// The same in bytes.
inline constexpr std::size_t kMaxSceneBytes = std::size_t{4} << 20;

/// Reads scene and template files: a versioned YAML tree of objects with their components and
/// field values, read through each component class's field table, with `include:` of another
/// file's objects and `template:` uses of a template file's object with its slots filled (see
/// "Templates" in `assets/README.md`).
class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}

  /// Loads a file by its path under the asset folder.
  LoadedFile loadFile(std::string_view assetPath);
  /// Loads text as if it were the named file (includes are still read from the asset folder).
  LoadedFile loadText(std::string_view text, std::string_view fileName);

 private:
  Engine& engine_;
};

/// Loads a scene file and puts its objects into the engine's scene, all or nothing. Returns the
/// problems found; the scene is untouched when there are any.
std::vector<std::string> loadScene(Engine& engine, std::string_view assetPath);

}  // namespace pp
