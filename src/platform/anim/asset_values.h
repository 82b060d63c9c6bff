#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/fields.h"
#include "platform/data/data_node.h"

// Readers of the small values that animation and particle files share with scene files, so a
// number, a colour or a picture is written the same way everywhere in the game's data.

namespace pp {

class Engine;
class Sprite;

/// Reads a finite number written as a plain scalar; false when the node is anything else.
bool readDataNumber(const DataNode& node, double& out);
/// Reads true or false; false when the node is anything else.
bool readDataBool(const DataNode& node, bool& out);
/// Reads a colour: "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] with parts 0 to 1 (alpha 1
/// when left out); false when the node is none of these.
bool readDataColor(const DataNode& node, Color& out);

/// Fills a sprite from its description in a data file (a path under the asset folder, or a map
/// the render system's sprite loader understands). Uses the asset catalog's "sprite" loader when
/// one is registered; without it the picture file (PNG, or SVG at its own size) becomes one whole
/// sprite with its pivot in the middle at 100 pixels per world unit, read once per path. Returns
/// an empty string on success, otherwise what is wrong. Any time outside a draw.
std::string loadSpriteFromData(Engine& engine, const DataNode& entry,
                               std::shared_ptr<const Sprite>& out);

}  // namespace pp
