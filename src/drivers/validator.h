// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace pp::drivers {

/// Checks what the game's content must meet beyond loading: the names the shell looks up, the
/// shape of every level, puzzle pieces with slots, big enough on both sides for a small hand and
/// no two of a level alike in silhouette, tap-action levels that can be won and whose
/// touches hold the level no longer than a small child waits, animation states that exist and
/// are played for their own length. It reads the objects as loaded, before anything runs or
/// wakes. Each problem is "file:line: what is wrong".
std::vector<std::string> checkContent(Engine& engine,
                                      const std::vector<std::unique_ptr<SceneObject>>& roots);
std::vector<std::string> checkContent(Engine& engine);

}  // namespace pp::drivers
