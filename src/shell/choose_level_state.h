// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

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
  /// The level a button of the selection starts: its name, a number from 1; none for any other.
  static std::optional<int> levelOf(const pp::SceneObject& button);
  PP_STATE_HANDLERS(ChooseLevelState, BaseMenuState, PP_HANDLER(ChooseLevelState, onChooseLevel),
                    PP_HANDLER(ChooseLevelState, onBack))
};
