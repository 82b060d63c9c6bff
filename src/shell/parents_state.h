#pragma once
#include <string>

#include "shell/base_state.h"

/// The parents' area: the rate link and the easy-mode switch, pushed over a menu by its hold gate.
class ParentsState : public BaseState {
  PP_COMPONENT(ParentsState)
  void BeginState() override;
  void EndState() override;
  /// Pushed over a menu by its hold gate.
  bool overlay() const override { return true; }
  void onKeyBack() override;
  void onBack(pp::SceneObject* sender);
  void onRate(pp::SceneObject* sender);
  void EasyModeSwitch(pp::SceneObject* sender);
  void UpdateButtons();
  PP_STATE_HANDLERS(ParentsState, BaseState, PP_HANDLER(ParentsState, onBack),
                    PP_HANDLER(ParentsState, onRate), PP_HANDLER(ParentsState, EasyModeSwitch))
  /// The address of this game's rate page.
  static std::string rateAddress();
};
