// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/engine.h"

namespace pp {

/// Makes an engine ready for data: registers every platform component class with the loader
/// and makes the asset libraries (pictures, sounds, animations, particle settings), which
/// register their asset kinds. Call once, before any scene loads.
void installPlatform(Engine& engine);

}  // namespace pp
