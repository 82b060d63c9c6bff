// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "backend/headless/headless_backend.h"
#include "platform/core/engine.h"

namespace pp::app {

/// Registers every component class the data files may name: the platform's and the game's.
void registerGameComponents(ComponentRegistry& registry);
/// The levels of the world that a window's start-up leaves until its first frame is up: the
/// logo shows none of them, and reading all eleven would double the wait for it.
class HeldBackLevels {
 public:
  /// Whether any level is still to be loaded.
  bool waiting() const { return next_ < files_.size(); }
  /// How many levels were held back.
  std::size_t count() const { return files_.size(); }
  /// Loads the next level held back (every one left when all is set) into its place among the
  /// world's levels, hidden, as it stood once the scene was loaded whole; "" or what is wrong.
  std::string loadNext(Engine& engine, bool all = false);

 private:
  friend std::string startGame(Engine&, const Options&, HeldBackLevels*, int*);
  std::vector<std::string> files_;
  std::size_t next_ = 0;
};

/// Loads the scene and applies the command line's game settings; an empty string or what failed.
/// Given heldBack, the world's levels are left to it when the scene names them by file alone
/// (and no --level-file is to take a level's place); without, everything is loaded now.
/// A --start-level of no level is refused before anything wakes (so nothing is counted or
/// saved), with exitCode, when given, set to 2: a mistake of the command line.
std::string startGame(Engine& engine, const Options& options, HeldBackLevels* heldBack = nullptr,
                      int* exitCode = nullptr);
/// The scene text with the files of its world's levels taken out, their lines left empty (so
/// that every other line keeps its number), and those files in order; the text as it was and no
/// files when GameWorld/Levels holds anything but includes. Pure.
std::string withoutLevelFiles(std::string_view scene, std::vector<std::string>& files);
/// Loads the whole game and checks its content; prints every problem, returns the exit code.
int validateGame(Engine& engine, const std::string& sceneFile);
/// What a scripted run needs of the game: object centres, the current state, screenshots.
headless::RunHooks gameRunHooks(Engine& engine);

}  // namespace pp::app
