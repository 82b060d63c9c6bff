// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <optional>

#include "app/game_setup.h"
#include "app/options.h"
#include "backend/core/backend.h"

namespace pp::app {

/// The driver the command line asks for, wrapped in the game's start (see GameStart): the
/// automatic player, the free-play player, the random-touch soak, the frame budget, or none
/// but the start. window says whether a window shows the run. An exit code (with the reason
/// printed) when it cannot be made.
std::optional<int> chooseDriver(Engine& engine, const Options& options, bool window,
                                HeldBackLevels* levels, std::unique_ptr<Driver>& driver);

}  // namespace pp::app
