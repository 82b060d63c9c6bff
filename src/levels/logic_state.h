// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <vector>

#include "levels/actions.h"
#include "levels/base_game_state.h"

class LevelFinale;

/// The tap-action half of a level: every touch on a controller plays its actions of the current
/// stage; when no stage has anything left and the last wait ends, the level is won.
class LogicState : public BaseGameState {
  PP_COMPONENT(LogicState)
 public:
  enum class EIngameState { Active = 0, Wait = 1, Win = 2 };

  /// How many levels a player can go through from level 1 on: the cards of the level selection
  /// that start a level, numbered 1, 2, ... without a gap. The data's, not the code's: a level
  /// file and its card added make one more.
  static int LevelCount(pp::Engine& engine);
  /// First hint after this long; later hints after kNotifyRepeat.
  static constexpr float kFirstNotify = 5;
  static constexpr float kNotifyRepeat = 15;
  /// Touches in a row that move the level on no further, after which a hint shows at once.
  static constexpr int kMissesBeforeHint = 4;

  pp::ObjectRef handNotifyTemplate;
  pp::ObjectRef handNotifyObject;
  pp::ObjectRef winScreenTemplate;
  pp::ObjectRef winScreenObject;
  std::vector<pp::ObjectRef> baloonsObject;
  float baloonsRespaunTimeMin = 1;
  float baloonsRespaunTimeMax = 3;
  float timeToNextLevel = 10;
  float timeToNewBaloon = 0;
  std::shared_ptr<const pp::SoundClip> audioWin;
  /// The soft voice of a touch the level does not play, for a thing that has no voice of its own.
  std::shared_ptr<const pp::SoundClip> audioAnswer;
  EIngameState curState = EIngameState::Active;
  float stateTime = 0;
  float waitTime = 0;
  std::int32_t curStageOrder = 0;
  float timeToNotify = 0;
  std::vector<pp::ComponentRef<ActionController>> activeControllers;
  /// Touches since the last one that moved the level on.
  int missedTouches = 0;

  static void describe(pp::FieldTable& f);

  void BeginState() override;
  void EndState() override;
  void onUpdate() override;
  void onKeyBack() override;
  void onPause(pp::SceneObject* sender);
  /// A touch on a controller.
  void OnAction(ActionController* actionController);

  PP_STATE_HANDLERS(LogicState, BaseGameState, PP_HANDLER(LogicState, onPause))

 private:
  void setIngameState(EIngameState s) {
    curState = s;
    stateTime = 0;
  }
  void UpdateActiveControllers();
  std::shared_ptr<const pp::SoundClip> voiceOf(ActionController& controller);
  void WinLevel();
  void UpdateWinScreen();
  pp::Sequence GoToNextLevel();
  /// The level's finale, if its win is one.
  LevelFinale* finale() const;
  pp::Sequence PlayFinaleTune(std::shared_ptr<const pp::SoundClip> tune, float after);
  /// Says in the trace which level was won, with what cheer, and which guests stand where.
  void TraceWin(const LevelFinale* f, const std::shared_ptr<const pp::SoundClip>& cheer);
  /// The finale's tune while it plays, cut short when the level is left.
  pp::ObjectRef finaleTuneObject;
  bool levelExists(std::int32_t n);
};

template <>
struct pp::EnumNames<LogicState::EIngameState> {
  static constexpr pp::EnumEntry entries[] = {{"Active", 0}, {"Wait", 1}, {"Win", 2}};
};
