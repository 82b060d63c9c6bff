// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ui_button.h"

#include "platform/core/scene_object.h"
#include "platform/ui/ui_system.h"

namespace pp {

SpriteRenderer* UiButton::picture() const {
  if (SpriteRenderer* t = target.get()) return t;
  return object().getComponent<SpriteRenderer>();
}

void UiButton::start() {
  applyLook();
}

void UiButton::update() {
  // A greyed-out button hears nothing, not even the end of a press it had; nor does one that was
  // hidden while held. Either way the finger holds it no longer.
  if (pressed_) {
    const UiSystem* ui = engine().findSystem<UiSystem>();
    if (!interactable || !ui || ui->pressedObject() != &object()) pressed_ = false;
  }
  if (!lookApplied_ || lookPressed_ != pressed_ || lookInteractable_ != interactable) applyLook();
}

void UiButton::onUiPress(bool isPressed) {
  pressed_ = isPressed && interactable;
  applyLook();
}

void UiButton::applyLook() {
  lookApplied_ = true;
  lookPressed_ = pressed_;
  lookInteractable_ = interactable;
  SpriteRenderer* p = picture();
  if (!p) return;
  p->color = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

}  // namespace pp
