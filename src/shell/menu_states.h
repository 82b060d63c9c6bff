// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/playback/sound_clip.h"
#include "shell/base_state.h"

/// The base of the menu screens: menu music, the menu background, and the two hold-to-open
/// gates that keep small children out (parents' area, more games).
class BaseMenuState : public BaseState {
 public:
  static void describe(pp::FieldTable& f) { BaseState::describe(f); }

  void EndState() override;
  void BeginState() override;
  void PoppedState() override;
  void ContinuedState() override;
  /// The menu and the menu background.
  void shownObjects(std::vector<const pp::SceneObject*>& out) override;

  void onParentsStart(pp::SceneObject* sender);
  void onParentsFinish(pp::SceneObject* sender);
  void onMoreGamesStart(pp::SceneObject* sender);
  void onMoreGamesFinish(pp::SceneObject* sender);

  PP_STATE_HANDLERS(BaseMenuState, BaseState, PP_HANDLER(BaseMenuState, onParentsStart),
                    PP_HANDLER(BaseMenuState, onParentsFinish),
                    PP_HANDLER(BaseMenuState, onMoreGamesStart),
                    PP_HANDLER(BaseMenuState, onMoreGamesFinish))

  /// How long a gate's button must be held, seconds of state time.
  static constexpr float kGateHoldTime = 3.0f;
  /// The more-games page in the build's store; empty without a store.
  std::string moreGamesAddress();

 protected:
  void HideProgress();
  void HideMoreGamesProgress();
  void ActivateMainCamera(bool active);
  void playOn(pp::SceneObject* widget, const std::string& state);
  /// A gate's press: its progress widget below sender shown and filling, its sequence begun anew.
  void beginHold(pp::SceneObject* sender, const std::string& widget, const std::string& state,
                 const std::string& sequenceName, pp::Sequence sequence);
  /// The rest of the edition's parents' gate, its hold held: `passed` runs at once when the
  /// hold is the whole gate, or after the question's right answer.
  void throughParentsGate(std::function<void()> passed);

 private:
  void refreshMoreGames();
  pp::Sequence ShowParentsWindow();
  pp::Sequence ShowMoreGamesTimer();

  std::string parentsProgressName = "Progress";
  std::string moreGamesName = "TimerProgress";
  std::string progressState = "ParentsProgress";
  std::string progressStateEmpty = "ParentsProgressEmpty";
  std::string timerState = "TimerProgress";
  std::string timerStateEmpty = "TimerProgressEmpty";
};

/// The start-up logo: the music starts, and after `time` seconds the main menu follows.
class LogoState : public BaseState {
  PP_COMPONENT(LogoState)
  float time = 3;
  pp::ObjectRef logo;
  static void describe(pp::FieldTable& f) {
    BaseState::describe(f);
    f.add("time", &LogoState::time);
    f.add("logo", &LogoState::logo);
  }
  void EndState() override;
  void BeginState() override;
  /// The logo menu and the logo.
  void shownObjects(std::vector<const pp::SceneObject*>& out) override;

 private:
  pp::Sequence WiatGoToNextLevel();
  pp::Sequence MakeMenuAhead();
};

/// The main menu. Its X leaves the game: at one touch, or, while the parents' switch "Hold to
/// leave" is on, only after the parents' gate's hold, a shorter touch giving a soft sound.
class MenuState : public BaseMenuState {
  PP_COMPONENT(MenuState)
  /// The soft sound of a touch on the X too short to leave.
  std::shared_ptr<const pp::SoundClip> audioQuitTap;
  static void describe(pp::FieldTable& f) {
    BaseMenuState::describe(f);
    f.add("audioQuitTap", &MenuState::audioQuitTap);
  }
  void BeginState() override;
  void onStartGame(pp::SceneObject* sender);
  void onQuit(pp::SceneObject* sender);
  /// The X pressed: with hold to leave, its ring fills and the hold begins.
  void onQuitStart(pp::SceneObject* sender);
  /// The X let go: the ring empties and the hold ends.
  void onQuitFinish(pp::SceneObject* sender);
  PP_STATE_HANDLERS(MenuState, BaseMenuState, PP_HANDLER(MenuState, onStartGame),
                    PP_HANDLER(MenuState, onQuit), PP_HANDLER(MenuState, onQuitStart),
                    PP_HANDLER(MenuState, onQuitFinish))

 private:
  bool holdToLeave();
  void hideQuitProgress();
  pp::Sequence ShowQuitTimer();
  bool leaving_ = false;  // the hold was long enough: the click that ends it plays nothing
};

/// The pause overlay, pushed over a level.
class PauseState : public BaseState {
  PP_COMPONENT(PauseState)
  void BeginState() override;
  /// Pushed over a level.
  bool overlay() const override { return true; }
  void onBack(pp::SceneObject* sender);
  void onMenu(pp::SceneObject* sender);
  void onRetry(pp::SceneObject* sender);
  PP_STATE_HANDLERS(PauseState, BaseState, PP_HANDLER(PauseState, onBack),
                    PP_HANDLER(PauseState, onMenu), PP_HANDLER(PauseState, onRetry))
};
