// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/data/data_node.h"

// Pictures as animation and particle files name them, the same way as scene files do. The other
// values those files hold are read by platform/data/data_values.h.

namespace pp {

class Engine;
class Sprite;

/// Fills a sprite from its description in a data file (a path under the asset folder, or a map
/// the render system's sprite loader understands). Uses the asset catalog's "sprite" loader when
/// one is registered; without it the picture file (PNG, or SVG at its own size) becomes one whole
/// sprite with its pivot in the middle at 100 pixels per world unit, read once per path. Returns
/// an empty string on success, otherwise what is wrong. Any time outside a draw.
std::string loadSpriteFromData(Engine& engine, const DataNode& entry,
                               std::shared_ptr<const Sprite>& out);

}  // namespace pp
