#pragma once
#include "shell/menu_states.h"

/// The level selection: one button per level, named by its number.
class ChooseLevelState : public BaseMenuState {
  PP_COMPONENT(ChooseLevelState)
  void BeginState() override;
  void ContinuedState() override;
  void EndState() override;
  void onKeyBack() override;
  void onChooseLevel(pp::SceneObject* sender);
  void onBack(pp::SceneObject* sender);
  PP_STATE_HANDLERS(ChooseLevelState, BaseMenuState, PP_HANDLER(ChooseLevelState, onChooseLevel),
                    PP_HANDLER(ChooseLevelState, onBack))
};
