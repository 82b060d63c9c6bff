// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/ui_events.h"

/// Sits on a UI button and, when the toolkit reports the event of its trigger, calls the public
/// handler named `message` on the current screen state, with the button's object as the sender.
class InputReceiver : public pp::Component, public pp::UiEventReceiver {
  PP_COMPONENT(InputReceiver)
 public:
  enum class Trigger { OnClick = 0, OnHover = 1, OnUnhover = 2, OnPress = 3, OnUnpress = 4 };

  Trigger trigger = Trigger::OnClick;
  std::string message;

  static void describe(pp::FieldTable& f) {
    f.add("trigger", &InputReceiver::trigger);
    f.add("message", &InputReceiver::message);
  }

  void onUiClick() override;
  void onUiHover(bool isOver) override;
  void onUiPress(bool isPressed) override;
  /// Calls the named handler on the current state; warns when the state publishes none.
  void InvokeMessage(std::string_view name);
};

template <>
struct pp::EnumNames<InputReceiver::Trigger> {
  static constexpr pp::EnumEntry entries[] = {
      {"OnClick", 0}, {"OnHover", 1}, {"OnUnhover", 2}, {"OnPress", 3}, {"OnUnpress", 4}};
};
