// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace pp {

/// What a component on a UI hit area's object implements to hear the pointer. The UI system
/// calls every live component of the hit object that implements it, in component order, on the
/// main thread during its step (before the frame's start and per-frame hooks). It calls disabled
/// components too, as engine messages do: a receiver that must stay quiet while disabled checks
/// `enabled()` itself.
class UiEventReceiver {
 public:
  virtual ~UiEventReceiver() = default;
  /// The finger went down and came up on this object without scrolling anything.
  virtual void onUiClick() {}
  /// The finger (or a hovering mouse) moved onto (true) or off (false) this object.
  virtual void onUiHover(bool isOver) { (void)isOver; }
  /// The finger went down on this object (true), or that press ended (false): lifted anywhere,
  /// cancelled, or taken over by a scroll view's drag.
  virtual void onUiPress(bool isPressed) { (void)isPressed; }
};

}  // namespace pp
