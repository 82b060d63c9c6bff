// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pp {

/// One sorting layer: the name the data files use and the identifier renderers report.
struct SortingLayer {
  std::string name;
  int id = 0;
};

/// The sorting layers in drawing order, the first drawn first (behind the others). The order
/// decides drawing; the identifier is only a stable name-like number, compared as a signed int
/// by the frontmost-hit rule, so it need not follow the order. "Default" (id 0) always exists.
class SortingLayers {
 public:
  /// Name of the layer that always exists.
  static constexpr std::string_view kDefaultName = "Default";
  /// Its identifier.
  static constexpr int kDefaultId = 0;

  SortingLayers();

  /// Adds a layer at the end of the order (drawn over every other); false, and nothing changes,
  /// when the name or the identifier is already taken or the name is empty.
  bool add(std::string name, int id);
  /// Adds a layer before the one now at position index (clamped to 0..count); same refusals.
  bool insert(std::size_t index, std::string name, int id);

  /// Layers in drawing order.
  const std::vector<SortingLayer>& layers() const { return layers_; }
  /// The identifier of the layer of that name, if there is one.
  std::optional<int> idOf(std::string_view name) const;
  /// The name of the layer with that identifier, or null.
  const std::string* nameOf(int id) const;
  /// Position in the drawing order of the layer with that identifier; an unknown identifier
  /// draws where "Default" does.
  int rankOf(int id) const;
  /// Grows whenever a layer is added, so callers can cache lookups.
  std::uint32_t generation() const { return generation_; }

 private:
  std::vector<SortingLayer> layers_;
  std::uint32_t generation_ = 0;
};

}  // namespace pp
