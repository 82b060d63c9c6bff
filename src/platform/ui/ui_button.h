// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/component.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_events.h"

namespace pp {

/// A button: the hit area (a UI collider) on its object, and optionally a picture that it tints
/// while pressed or not interactable. Other receivers on the same object (the game's input
/// receivers) hear the same events; while the button is not interactable its object hears none,
/// yet it still covers what lies below it.
class UiButton : public Component, public UiEventReceiver {
  PP_COMPONENT(UiButton)
  /// Whether the button takes touches.
  bool interactable = true;
  /// The picture to tint; none: the sprite renderer on the button's own object, if any.
  ComponentRef<SpriteRenderer> target;
  /// Tints of the picture at rest, while pressed, and while not interactable.
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

  static void describe(FieldTable& f) {
    f.add("interactable", &UiButton::interactable);
    f.add("target", &UiButton::target);
    f.add("normalColor", &UiButton::normalColor);
    f.add("pressedColor", &UiButton::pressedColor);
    f.add("disabledColor", &UiButton::disabledColor);
  }

  /// Puts on the look of the current state.
  void start() override;
  /// Follows changes of `interactable` made since the last frame.
  void update() override;
  void onUiPress(bool isPressed) override;

  /// Whether a finger holds the button down now.
  bool pressed() const { return pressed_; }
  /// The picture tinted: target, or the sprite renderer on this object; null when none.
  SpriteRenderer* picture() const;

 private:
  void applyLook();
  bool pressed_ = false;
  bool lookPressed_ = false;
  bool lookInteractable_ = true;
  bool lookApplied_ = false;
};

}  // namespace pp
