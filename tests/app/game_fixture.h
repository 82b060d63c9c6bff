// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "shell/game.h"

namespace pp::app {

/// Starts the whole game in engine as a headless run does, its log kept off the terminal.
/// Returns the controller, or null (with a failed check naming why) when the scene did not load.
inline Game* startHeadlessGame(Engine& engine) {
  engine.log().setEchoToStderr(false);
  Options options;
  options.headless = true;
  const std::string problem = startGame(engine, options);
  EXPECT_EQ(problem, "");
  return problem.empty() ? Game::Instance(engine) : nullptr;
}

}  // namespace pp::app
