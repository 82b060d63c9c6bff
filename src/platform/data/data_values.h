// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/fields.h"
#include "platform/data/data_node.h"

// The readers of the small values that scene, animation and particle files all hold, so that a
// number, a flag or a colour is written the same way everywhere in the game's data. Each returns
// an empty string when the node held the value, otherwise what is wrong ("expected a number,
// found 'lots'"); the caller puts its file, line and field before it.
//
// Quotes only tell text from nothing (`""` is an empty text, a bare `key:` is none): a value read
// as a number, a flag or a colour reads the same quoted or not. Colours need the quotes ("#" would
// start a comment), so no other rule could hold for every kind alike.

namespace pp {

/// A finite number: digits with an optional sign, point and exponent.
std::string readDataNumber(const DataNode& node, double& out);
/// A whole number in the range of the type, without a point ("3", not "3.0").
std::string readDataWhole(const DataNode& node, int& out);
std::string readDataWhole(const DataNode& node, unsigned& out);
std::string readDataWhole(const DataNode& node, long& out);
std::string readDataWhole(const DataNode& node, long long& out);
/// true or false.
std::string readDataBool(const DataNode& node, bool& out);
/// A colour: "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] with parts 0 to 1 (alpha 1 when
/// left out).
std::string readDataColor(const DataNode& node, Color& out);
/// A point [x, y] or [x, y, z]: from minCount to maxCount numbers, the parts left out 0.
std::string readDataVector(const DataNode& node, glm::vec3& out, std::size_t minCount,
                           std::size_t maxCount);

}  // namespace pp
