// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace pp {

/// Where a grid's cells start: its top-left corner at the grid's position (rows grow down,
/// columns right), or the whole block centred on it.
enum class UiGridOrigin { TopLeft, Center };

template <>
struct EnumNames<UiGridOrigin> {
  static constexpr EnumEntry entries[] = {{"TopLeft", 0}, {"Center", 1}};
};

/// Lays out its active children in rows of `columns` cells, in sibling order, left to right and
/// then top to bottom: each child's local x and y become its cell's centre (z is kept). It lays
/// out before the first frame and again in any frame after children were added, removed,
/// reordered, activated or deactivated; inactive children keep no cell.
class UiGrid : public Component {
  PP_COMPONENT(UiGrid)
  /// Width and height of a cell, world units in the grid's space.
  glm::vec2 cellSize{1.0f, 1.0f};
  /// Gap between neighbouring cells, world units.
  glm::vec2 spacing{0.0f, 0.0f};
  /// Cells per row; values below 1 count as 1.
  int columns = 1;
  /// Where the first cell goes.
  UiGridOrigin origin = UiGridOrigin::TopLeft;

  static void describe(FieldTable& f) {
    f.add("cellSize", &UiGrid::cellSize);
    f.add("spacing", &UiGrid::spacing);
    f.add("columns", &UiGrid::columns);
    f.add("origin", &UiGrid::origin);
  }

  void start() override { layout(); }
  /// Lays out again when the set of active children changed.
  void update() override;

  /// Places every active child in its cell now.
  void layout();
  /// The local centre of cell index (0 first) in a grid holding count cells.
  glm::vec2 cellCentre(int index, int count) const;
  /// Rows that count cells fill.
  int rowsFor(int count) const;

 private:
  std::vector<const SceneObject*> activeChildren() const;
  std::vector<const SceneObject*> laidOut_;
  glm::vec2 laidCell_{0.0f}, laidSpacing_{0.0f};
  int laidColumns_ = 0;
  UiGridOrigin laidOrigin_ = UiGridOrigin::TopLeft;
};

}  // namespace pp
