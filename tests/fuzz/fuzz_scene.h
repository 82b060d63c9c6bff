// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <utility>

#include "platform/core/engine.h"
#include "platform/data/scene_loader.h"

namespace pp::fuzz {

/// What every scene target asks of a load: never half a tree; a good one joins the scene, runs
/// a frame and is taken away again, so the next input starts on an empty scene.
inline void playAndClear(Engine& engine, LoadedFile f) {
  if (!f.ok() && !f.roots.empty()) __builtin_trap();  // never half a tree
  if (f.ok()) engine.scene().adoptAll(std::move(f.roots));
  engine.frame(1.0 / 60);
  while (!engine.scene().roots().empty()) engine.scene().destroy(*engine.scene().roots().front());
  engine.scene().reclaim();
}

}  // namespace pp::fuzz
