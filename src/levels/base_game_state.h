// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/base_state.h"

/// The base of both level states: builds the level to play inside a fresh copy of the game world.
class BaseGameState : public BaseState {
 public:
  /// The level to build; levels are numbered from 1.
  std::int32_t levelIndex = 1;
  void setLevel(std::int32_t level) override { levelIndex = level; }
  /// The game world template; holds a "Levels" container somewhere below it.
  pp::ObjectRef gameTemplate;
  /// The world copy of the last Load, owned by this state.
  pp::ObjectRef gameWorldObject;
  /// The level object shown by the last Load.
  pp::ObjectRef curLevelObject;
  /// Number of level slots in the "Levels" container at the last Load.
  std::int32_t levelCount = 0;

  static void describe(pp::FieldTable& f) {
    BaseState::describe(f);
    f.add("levelIndex", &BaseGameState::levelIndex);
    f.add("gameTemplate", &BaseGameState::gameTemplate);
  }

  void EndState() override;
  bool keepsScreenAwake() const override { return true; }
  /// The level to play, as it stands in the world template or the resource store.
  void shownObjects(std::vector<const pp::SceneObject*>& out) override;

 protected:
  /// Builds the level: a fresh world copy with only this level's slot shown (or the level from
  /// the resource store); without interaction, the background is made still.
  void Load(bool withInteraction);
  /// Shows a hint: a copy of the hand template at a world position, upright, at the scene root.
  /// The caller keeps the copy, to take it away once the child has done what it points at.
  pp::ObjectRef showHintHand(const pp::SceneObject& handTemplate, const glm::vec3& at);
};
