// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/component.h"
#include "platform/render/editor_overlays.h"

/// Draws the reference frames of a level picture (full width, the 3:2 area and the panel strip)
/// around its object as editor overlays. No behaviour in the game.
class DebugLevel : public pp::Component, public pp::OverlayDrawer {
  PP_COMPONENT(DebugLevel)
  /// Whether the overlays are drawn.
  bool show = true;

  static void describe(pp::FieldTable& f) { f.add("show", &DebugLevel::show); }

  /// The four reference boxes, 10.1 units beyond the object, when show is set.
  void drawOverlay(pp::OverlaySink& sink) const override;
};
