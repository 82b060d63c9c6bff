// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ui_grid.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace pp {

// Keeps active children in their cells by remembering the child list and settings last laid out:
// update() compares them with the current ones and calls layout() on a difference, which stores
// the new copy and then moves each child to its cellCentre(). Row counts round up, so 7 cells in 3
// columns fill (7 + 2) / 3 = 3 rows.
int UiGrid::rowsFor(int count) const {
  int cols = std::max(1, columns);
  return count <= 0 ? 0 : (count + cols - 1) / cols;
}

glm::vec2 UiGrid::cellCentre(int index, int count) const {
  int cols = std::max(1, columns);
  glm::vec2 pitch = cellSize + spacing;
  glm::vec2 first = {0.5f * cellSize.x, -0.5f * cellSize.y};
  if (origin == UiGridOrigin::Center) {
    // A single short row is centred on the cells it has: 2 cells of width 1 in 4 columns without
    // spacing get centres at x -0.5 and 0.5.
    int usedCols = std::min(cols, std::max(count, 1));
    int rows = std::max(rowsFor(count), 1);
    glm::vec2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x,
                    rows * cellSize.y + (rows - 1) * spacing.y};
    first += glm::vec2(-0.5f * block.x, 0.5f * block.y);
  }
  int col = index % cols;
  int row = index / cols;
  return {first.x + col * pitch.x, first.y - row * pitch.y};
}

std::vector<const SceneObject*> UiGrid::activeChildren() const {
  std::vector<const SceneObject*> out;
  for (auto& child : object().children()) {
    if (child->alive() && child->activeSelf()) out.push_back(child.get());
  }
  return out;
}

void UiGrid::update() {
  // Pointers kept from an earlier frame are only compared here, not followed, as their objects may
  // be gone.
  if (activeChildren() != laidOut_ || laidCell_ != cellSize || laidSpacing_ != spacing ||
      laidColumns_ != columns || laidOrigin_ != origin) {
    layout();
  }
}

void UiGrid::layout() {
  laidOut_ = activeChildren();
  laidCell_ = cellSize;
  laidSpacing_ = spacing;
  laidColumns_ = columns;
  laidOrigin_ = origin;
  int count = static_cast<int>(laidOut_.size());
  for (int i = 0; i < count; ++i) {
    Transform& t = const_cast<SceneObject*>(laidOut_[i])->transform();
    glm::vec2 c = cellCentre(i, count);
    t.setLocalPosition({c.x, c.y, t.localPosition().z});
  }
}

}  // namespace pp
