// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_receiver.h"

#include "shell/game.h"

// Filters the toolkit's click, hover and press reports by the one trigger set in the data and
// passes a match to InvokeMessage(), which finds the handler on the game's current state. A
// disabled receiver ignores all three reports, but InvokeMessage() itself does not check for that.
void InputReceiver::onUiClick() {
  if (enabled() && trigger == Trigger::OnClick) InvokeMessage(message);
}

void InputReceiver::onUiHover(bool isOver) {
  if (!enabled()) return;
  if (trigger == Trigger::OnHover && isOver)
    InvokeMessage(message);
  else if (trigger == Trigger::OnUnhover && !isOver)
    InvokeMessage(message);
}

void InputReceiver::onUiPress(bool isPressed) {
  if (!enabled()) return;
  if (trigger == Trigger::OnPress && isPressed)
    InvokeMessage(message);
  else if (trigger == Trigger::OnUnpress && !isPressed)
    InvokeMessage(message);
}

void InputReceiver::InvokeMessage(std::string_view name) {
  Game* game = Game::Instance(engine());
  BaseState* state = game ? game->GetState() : nullptr;
  // No current state happens only between scenes; there is nobody to tell.
  if (!state) return;
  // Looked up at each event, so the same name can reach a different handler after the state
  // changes.
  const StateHandler* handler = state->findHandler(name);
  if (!handler) {
    engine().log().warning("InputReceiver - InvokeMessage. Method not found - " +
                           std::string(name));
    return;
  }
  (*handler)(*state, &object());
}
