// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/base_state.h"

#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "shell/game.h"

// Each beginning makes a new copy and overwrites rootMenuInstance, so EndState has to run between
// two beginnings or the earlier copy stays in the scene with no reference to it.
void BaseState::BeginState() {
  if (!rootMenu) return;
  pp::SceneObject& tpl = *rootMenu;
  pp::SceneObject& copy =
      scene().instantiate(tpl, tpl.transform().position(), glm::quat(1, 0, 0, 0));
  rootMenuInstance = pp::ObjectRef(&copy);
  // Read before the reparenting and written back after it, so the copy keeps this local scale
  // whatever setParent does to it.
  const glm::vec3 scale = copy.transform().localScale();
  copy.setParent(tpl.parent(), true);
  copy.transform().setLocalScale(scale);
  copy.setActive(true);
  // Must follow setActive(true), because ActivateUI reaches only hit areas that are active.
  ActivateUI(true);
}

void BaseState::EndState() {
  if (rootMenu && rootMenuInstance) scene().destroy(*rootMenuInstance);
  if (rootMenu) rootMenuInstance.reset();
  stopAllSequences();
}

void BaseState::PoppedState() {
  if (rootMenu && rootMenuInstance) rootMenuInstance->setActive(false);
}

void BaseState::ContinuedState() {
  if (rootMenu && rootMenuInstance) rootMenuInstance->setActive(true);
}

void BaseState::shownObjects(std::vector<const pp::SceneObject*>& out) {
  if (rootMenu) out.push_back(rootMenu.get());
}

// A state covered by pushState is on the stack, not current, so this is false for it and its waits
// stand still.
bool BaseState::IsStateActive() const {
  Game* game = Game::Instance(engine());
  return game && game->GetState() == this;
}

pp::Sequence BaseState::StateWaitForSeconds(float timeToWait) {
  // Keep a handle, not the state itself: the wait may run on another component than the state.
  pp::ComponentRef<BaseState> self(this);
  float remaining = timeToWait;
  while (true) {
    // A zero or negative wait ends at once without giving up a frame; a destroyed state ends it
    // too.
    if (!(remaining > 0.0f) || !self) co_return;
    // The frame of the call counts as well: 0.5 s at 0.2 s a frame goes 0.3, 0.1, -0.1 and ends on
    // the third frame after the call.
    if (self->IsStateActive()) remaining -= self->engine().clock().deltaTime();
    co_await pp::NextFrame{};
  }
}

void BaseState::ActivateUI(bool activate) {
  if (!rootMenu || !rootMenuInstance) return;
  for (pp::Collider2D* c : rootMenuInstance->getComponentsInChildren<pp::Collider2D>(false))
    c->setEnabled(activate);
}

void BaseState::SaveVelocities() {
  savedVelocities.clear();
  for (pp::Rigidbody2D* body : engine().system<pp::Physics2D>().bodiesOnActiveObjects()) {
    savedVelocities.push_back(body->velocity());
    body->sleep();
  }
}

void BaseState::RetroreVelocities() {
  auto bodies = engine().system<pp::Physics2D>().bodiesOnActiveObjects();
  // Velocities are matched by position in the list, so this relies on the bodies coming in the
  // order SaveVelocities saw.
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    bodies[i]->wakeUp();
    // More bodies than were saved: the newcomers keep their own motion.
    if (i < savedVelocities.size()) bodies[i]->setVelocity(savedVelocities[i]);
  }
}

glm::vec2 BaseState::GetTouchPosition(int touchID) const {
  return engine().input().touchPosition(touchID);
}

glm::vec3 BaseState::worldPoint(const pp::SceneObject* cameraObject, glm::vec2 screen) {
  // Every conversion of the game looks 10 units ahead, so the point lies in front of the level.
  constexpr float kDepth = 10.0f;
  const pp::Camera* cam = cameraObject ? cameraObject->getComponent<pp::Camera>() : nullptr;
  if (!cam) return {screen, kDepth};
  return cam->screenToWorldPoint({screen.x, screen.y, kDepth});
}

glm::vec3 BaseState::GetMenuWorldPoint(int touchID) const {
  return worldPoint(rootMenu.get(), GetTouchPosition(touchID));
}

const StateHandler* BaseState::findHandler(std::string_view name) const {
  static const HandlerEntry table[] = {
      {"startGame", [](BaseState& s, pp::SceneObject*) { s.startGame(); }},
  };
  for (const HandlerEntry& e : table) {
    // Points into the static table, so the result stays valid after the call.
    if (e.name == name) return &e.fn;
  }
  return nullptr;
}
