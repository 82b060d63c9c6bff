// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "levels/base_game_state.h"
#include "platform/playback/sound_clip.h"
#include "puzzle/puzzle_settings.h"
#include "tween/tween.h"

/// Marks a piece of a level's picture; the set-up numbers the pieces.
class PuzzleItem : public pp::Component {
  PP_COMPONENT(PuzzleItem)
  std::int32_t id = 0;
  /// Degrees the piece waits turned in the panel (counter-clockwise; at most
  /// PuzzleSettings::kMaxTurn either way); it turns upright as it snaps home.
  float turn = 0;
  /// Whether the piece waits mirrored in the panel; it turns the right way round as it snaps.
  bool mirror = false;
  // The number is in the table so that the dragged copy of a piece keeps it.
  static void describe(pp::FieldTable& f);
  void dataProblems(std::vector<DataProblem>& out) const override;
};

/// Marks a slot of the puzzle panel; the set-up gives it its piece's number and picture scale.
class ItemLocation : public pp::Component {
  PP_COMPONENT(ItemLocation)
  std::int32_t id = 0;
  float scaleRatio = 1;
  static void describe(pp::FieldTable& f) {
    f.add("id", &ItemLocation::id);
    f.add("scaleRatio", &ItemLocation::scaleRatio);
  }
};

/// The puzzle half of a level: pieces wait in a panel; dragged to their place they snap in,
/// otherwise they fly back; the last piece leads on to the tap-action half.
class PuzzleState : public BaseGameState {
  PP_COMPONENT(PuzzleState)
 public:
  enum class EIngameState { Wait = 0, ItemTaken = 1, ItemPaste = 2, ItemBack = 3 };

  /// Seconds a piece released away from its place takes to fly back; its slot shows again only
  /// once it is home, so the flight and the wait are one length.
  static constexpr float kFlyBackTime = 0.5f;

  pp::ObjectRef handNotifyTemplate;
  pp::ObjectRef itemOnPlaceParticle;
  std::shared_ptr<const pp::SoundClip> audioTakeItem;
  std::shared_ptr<const pp::SoundClip> audioPutItem;
  std::shared_ptr<const pp::SoundClip> audioBackItem;
  std::shared_ptr<const pp::SoundClip> audioPuzzleFinish;
  float maxDistanceToItem = 0.05f;
  std::int32_t score = 0;
  float gameTime = 0;

  static void describe(pp::FieldTable& f);

  void BeginState() override;
  void EndState() override;
  void PoppedState() override { BaseGameState::PoppedState(); }
  void ContinuedState() override { BaseGameState::ContinuedState(); }
  void onUpdate() override;
  void onKeyBack() override;

  void onPause(pp::SceneObject* sender);
  void onItemTake(pp::SceneObject* sender);
  void OnItemTake(ItemLocation* holderItem);
  PuzzleItem* FindItemByID(std::int32_t id);
  ItemLocation* FindHolderItemByID(std::int32_t id);
  bool GetTouchDown(std::int32_t touchID) const;
  glm::vec3 GetGameWorldPoint(std::int32_t touchID) const;

  PP_STATE_HANDLERS(PuzzleState, BaseGameState, PP_HANDLER(PuzzleState, onPause),
                    PP_HANDLER(PuzzleState, onItemTake))

  /// For tests and the automatic player: where the puzzle stands.
  EIngameState ingameState() const { return curState; }
  int piecesLeft() const { return itemToPlace; }
  bool magnetOn() const { return useMagnet; }
  void setMagnet(bool on) { useMagnet = on; }
  pp::SceneObject* grabbed() const { return grabbedItem.get(); }
  /// The level's rules as this puzzle plays them (its PuzzleSettings, or the defaults).
  float snapDistance() const { return levelSnap_.value_or(maxDistanceToItem); }
  float hintDelay() const { return hintDelay_; }
  PlaceLook placeLook() const { return placeLook_; }
  /// Whether the hint hand is on show.
  bool hintShown() const { return handNotifyObject && handNotifyObject->activeSelf(); }

 private:
  void SetPuzzleState(EIngameState st) {
    curState = st;
    stateTime = 0;
  }
  void ShowNotify();
  pp::Sequence FinishPuzzle();
  void dragStep();
  void landing();
  void flyBackEnd();
  // The finger that took the piece this frame, by its id; null once it has left the screen.
  const pp::Touch* grabbingFinger() const;

  void readSettings(pp::SceneObject* puzzle);
  float timeNotifyWait = 8;
  float timeToPaste = 0.2f;
  // A turned or mirrored piece lands a little slower, so that the child sees it turn right.
  static constexpr float kTurnToPaste = 0.35f;
  // The level's own snap distance; without one the state's maxDistanceToItem holds.
  std::optional<float> levelSnap_;
  float hintDelay_ = 8;
  PlaceLook placeLook_ = PlaceLook::filled;
  float pasteTime_ = 0.2f;
  float timeToNotify = 0;
  pp::ObjectRef handNotifyObject;
  bool useMagnet = true;
  pp::ObjectRef grabbedItem;
  glm::vec3 grabOffset{0.0f};
  glm::vec2 touchPos{0.0f};
  int grabFinger = 0;  // id of the touch that took the piece
  Tween grabbedItemTween;
  EIngameState curState = EIngameState::Wait;
  float stateTime = 0;
  std::int32_t itemToPlace = 0;
};

template <>
struct pp::EnumNames<PuzzleState::EIngameState> {
  static constexpr pp::EnumEntry entries[] = {
      {"Wait", 0}, {"ItemTaken", 1}, {"ItemPaste", 2}, {"ItemBack", 3}};
};
