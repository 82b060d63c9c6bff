#pragma once
#include <string>

#include "app/options.h"
#include "backend/headless/headless_runner.h"
#include "platform/core/engine.h"

namespace pp::app {

/// Registers every component class the data files may name: the platform's and the game's.
void registerGameComponents(ComponentRegistry& registry);
/// Loads the scene and applies the command line's game settings; an empty string or what failed.
std::string startGame(Engine& engine, const Options& options);
/// Loads the whole game and checks its content; prints every problem, returns the exit code.
int validateGame(Engine& engine, const std::string& sceneFile);
/// What a scripted run needs of the game: object centres, the current state, screenshots.
headless::RunHooks gameRunHooks(Engine& engine);

}  // namespace pp::app
