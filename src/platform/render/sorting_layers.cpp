// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/sorting_layers.h"

#include <algorithm>

namespace pp {

// Keeps the layers in a vector whose order is the drawing order, seeded with the default layer so
// that lookups of unknown layers have something to fall back on. Each successful insertion bumps
// the generation, which is how SpriteRenderer notices that its cached identifier may be stale.
SortingLayers::SortingLayers() {
  layers_.push_back({std::string(kDefaultName), kDefaultId});
}

bool SortingLayers::add(std::string name, int id) {
  return insert(layers_.size(), std::move(name), id);
}

bool SortingLayers::insert(std::size_t index, std::string name, int id) {
  if (name.empty() || idOf(name) || nameOf(id)) return false;
  index = std::min(index, layers_.size());
  layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(index), {std::move(name), id});
  ++generation_;
  return true;
}

std::optional<int> SortingLayers::idOf(std::string_view name) const {
  for (auto& l : layers_) {
    if (l.name == name) return l.id;
  }
  return std::nullopt;
}

const std::string* SortingLayers::nameOf(int id) const {
  for (auto& l : layers_) {
    if (l.id == id) return &l.name;
  }
  return nullptr;
}

int SortingLayers::rankOf(int id) const {
  int defaultRank = 0;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].id == id) return static_cast<int>(i);
    if (layers_[i].id == kDefaultId) defaultRank = static_cast<int>(i);
  }
  // With identifiers 5, 0, 7 in order, 7 ranks 2 and an unknown 9 gets 1, the default's rank.
  return defaultRank;
}

}  // namespace pp
