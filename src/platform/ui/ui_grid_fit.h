// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace pp {

/// Lays a scrolling grid out for the screen it is on: sits on a UiScrollView whose content (its
/// first child) carries a UiGrid. Every frame the window fills the main camera's view less the
/// margins, is centred in what is left, and the grid takes as many columns as fit its width
/// (between minColumns and maxColumns), centred across it. When the layout changes the content
/// goes back to its top (or left) edge.
class UiGridFit : public Component {
  PP_COMPONENT(UiGridFit)
  /// World units kept free at the left and right edges of the view.
  float side = 0.5f;
  /// World units kept free above (a title) and below (a back button's row) the window.
  float top = 1.0f;
  float bottom = 0.5f;
  /// The fewest and the most columns.
  int minColumns = 1;
  int maxColumns = 8;

  static void describe(FieldTable& f) {
    f.add("side", &UiGridFit::side);
    f.add("top", &UiGridFit::top);
    f.add("bottom", &UiGridFit::bottom);
    f.add("minColumns", &UiGridFit::minColumns);
    f.add("maxColumns", &UiGridFit::maxColumns);
  }

  void start() override { apply(); }
  void update() override { apply(); }
  /// Lays out for the view as it is now.
  void apply();

 private:
  glm::vec2 laidView_{-1.0f, -1.0f};
};

}  // namespace pp
