// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "common/user_pref.h"
#include "shell/base_state.h"

/// The parents' area: the easy-mode switch and the family computer's switches (music, sounds,
/// full screen, hold to leave), the rate link in a store's build and a kiosk's way out, pushed
/// over a menu by its gate.
class ParentsState : public BaseState {
  PP_COMPONENT(ParentsState)
  void BeginState() override;
  void EndState() override;
  /// Pushed over a menu by its hold gate.
  bool overlay() const override { return true; }
  void onKeyBack() override;
  void onBack(pp::SceneObject* sender);
  void onRate(pp::SceneObject* sender);
  /// A kiosk's way out: leaves the game at once, the grown-up being past the gate already.
  void onLeave(pp::SceneObject* sender);
  void EasyModeSwitch(pp::SceneObject* sender);
  /// Music on or off, saved at once; the music stops or starts with it.
  void MusicSwitch(pp::SceneObject* sender);
  /// Sound effects on or off, saved at once.
  void SoundsSwitch(pp::SceneObject* sender);
  /// Full screen on or off, saved at once (a desktop's window only).
  void FullScreenSwitch(pp::SceneObject* sender);
  /// Whether the main menu's X needs the parents' hold, saved at once.
  void HoldToLeaveSwitch(pp::SceneObject* sender);
  void UpdateButtons();
  PP_STATE_HANDLERS(ParentsState, BaseState, PP_HANDLER(ParentsState, onBack),
                    PP_HANDLER(ParentsState, onRate), PP_HANDLER(ParentsState, onLeave),
                    PP_HANDLER(ParentsState, EasyModeSwitch), PP_HANDLER(ParentsState, MusicSwitch),
                    PP_HANDLER(ParentsState, SoundsSwitch),
                    PP_HANDLER(ParentsState, FullScreenSwitch),
                    PP_HANDLER(ParentsState, HoldToLeaveSwitch))
  /// This game's page in the build's store; empty without a store.
  std::string rateAddress();

 private:
  void flip(bool UserPref::*value);
  void layOut();
};
