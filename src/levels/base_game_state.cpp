// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/base_game_state.h"

#include "levels/actions.h"
#include "platform/anim/animation_player.h"
#include "platform/data/resource_store.h"
#include "platform/particles/particle_system.h"
#include "shell/game.h"

// Builds a level inside a copy of the world template and hides the template. Load() takes the
// level from a slot below "Levels" or else from the resource store, and shownObjects() makes the
// same choice without building anything. EndState() destroys only the world of the last Load(), so
// it must run before the next one.
pp::ObjectRef BaseGameState::showHintHand(const pp::SceneObject& handTemplate,
                                          const glm::vec3& at) {
  pp::SceneObject& hand = scene().instantiate(handTemplate, at, glm::quat(1, 0, 0, 0));
  hand.setActive(true);
  return pp::ObjectRef(&hand);
}

void BaseGameState::Load(bool withInteraction) {
  if (!gameTemplate) return;
  pp::SceneObject& world = scene().instantiate(*gameTemplate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  gameWorldObject = pp::ObjectRef(&world);
  gameTemplate->setActive(false);
  world.setActive(true);
  pp::SceneObject* container = Game::getChildGameObject(&world, "Levels", true);
  // Cleared before the first way out, so that a world without the container does not keep the
  // previous level's values.
  levelCount = 0;
  curLevelObject.reset();
  if (!container) return;
  auto slots = Game::getChildrenInObject(container, true);
  // Counted before a level from the store joins the container, so that one is not included.
  levelCount = static_cast<std::int32_t>(slots.size());
  for (pp::Transform* t : slots) t->object().setActive(false);
  const std::string name = "Level" + std::to_string(levelIndex);
  pp::SceneObject* level = Game::getChildGameObject(container, name, true);
  if (!level) {
    engine().log().info("Loading from prefab level - " + name);
    if (const pp::SceneObject* tpl = engine().system<pp::ResourceStore>().load("Levels/" + name)) {
      level = &scene().instantiate(*tpl);
      level->setParent(container, true);
    }
  }
  curLevelObject = pp::ObjectRef(level);
  // A level that is nowhere is a content mistake the validator reports; the state stays empty.
  if (!level) {
    engine().log().warning("BaseGameState - no level " + name +
                           " in the world or the resource store");
    return;
  }
  level->setActive(true);
  // Only the "Back" branch is stripped below; the rest of the level keeps its components.
  if (withInteraction) return;
  pp::SceneObject* back = Game::getChildGameObject(level, "Back", true);
  if (!back) return;
  for (auto* c : back->getComponentsInChildren<pp::ParticleSystem>(true)) scene().destroy(*c);
  for (auto* c : back->getComponentsInChildren<pp::AnimationPlayer>(true)) scene().destroy(*c);
  for (auto* c : back->getComponentsInChildren<ActionController>(true)) scene().destroy(*c);
  for (auto* c : back->getComponentsInChildren<ActionBase>(true)) scene().destroy(*c);
}

// Must choose as Load() does, slot first, for levelIndex 3 "Level3" and then "Levels/Level3". It
// searches the template, so no world copy is needed yet.
void BaseGameState::shownObjects(std::vector<const pp::SceneObject*>& out) {
  BaseState::shownObjects(out);
  if (!gameTemplate) return;
  const std::string name = "Level" + std::to_string(levelIndex);
  pp::SceneObject* container = Game::getChildGameObject(gameTemplate.get(), "Levels", true);
  if (pp::SceneObject* level = Game::getChildGameObject(container, name, true)) {
    out.push_back(level);
    return;
  }
  // Read now rather than when the level begins (the store keeps it): a broken file is then
  // reported a transition earlier.
  if (const pp::SceneObject* tpl = engine().system<pp::ResourceStore>().load("Levels/" + name))
    out.push_back(tpl);
}

// The base state ends first, while the world still exists.
void BaseGameState::EndState() {
  BaseState::EndState();
  if (gameWorldObject) scene().destroy(*gameWorldObject);
  gameWorldObject.reset();
}
