// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "levels/actions.h"
#include "levels/logic_state.h"
#include "levels/props.h"
#include "platform/physics/collider2d.h"
#include "puzzle/puzzle_state.h"
#include "shell/choose_level_state.h"
#include "shell/shell_fixture.h"

namespace leveltest {

/// A controller's scene object with a collider, and helpers to hang actions on it.
struct ControllerBuilder {
  pp::SceneObject* object;
  ActionController* controller;
  template <class A>
  A& action(int stage, float delay = 0, bool wait = true) {
    A& a = object->addComponent<A>();
    a.stageOrder = stage;
    a.delay = delay;
    a.waitForAction = wait;
    return a;
  }
};

/// The shell's scene plus a game world whose Levels hold Level1 to Level5, and a LogicState.
class LevelFixture : public shelltest::ShellFixture {
 public:
  void buildLevels(int count = 5) {
    build();
    pp::SceneObject* logic = scene().find("Logic");
    pp::SceneObject* levels = scene().findPath("GameWorld/Levels");
    for (int i = 2; i <= count; ++i) scene().createObject("Level" + std::to_string(i), levels);
    for (auto& slot : levels->children()) {
      scene().createObject("Back", slot.get());
      scene().createObject("Interaction", slot.get());
      scene().createObject("Puzzle", slot.get());
    }
    logicState = &logic->addComponent<LogicState>();
    logicState->gameTemplate = pp::ObjectRef(scene().find("GameWorld", true));
  }
  /// A controller under the template's level n, at a world position.
  ControllerBuilder controller(int level, const std::string& name, glm::vec2 at = {0, 0}) {
    pp::SceneObject* interaction =
        scene().findPath("GameWorld/Levels/Level" + std::to_string(level) + "/Interaction");
    pp::SceneObject& o = scene().createObject(name, interaction);
    o.transform().setPosition({at, 0});
    o.addComponent<pp::BoxCollider2D>().size = {1, 1};
    return {&o, &o.addComponent<ActionController>()};
  }
  /// The live copy of a template object in the current level (by its name).
  pp::SceneObject* live(const std::string& name) {
    return logicState->curLevelObject ? logicState->curLevelObject->find(name, true) : nullptr;
  }
  /// Touches a live controller as the input would: the press message.
  void touch(const std::string& name) {
    pp::SceneObject* o = live(name);
    ASSERT_NE(o, nullptr) << name;
    o->sendMessage("OnInputDown");
  }
  LogicState* logicState = nullptr;
};

}  // namespace leveltest
