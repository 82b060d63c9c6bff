// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/props.h"

#include "input/input_manager.h"
#include "levels/touch_answer.h"
#include "shell/game.h"

// Drives the touchable props: balloons climb each frame and burst on a click, flappers fire copies
// of a particle object, child colliders hand touches upward, and state objects run a callback per
// frame. Touches arrive as message names in onMessage, while update advances movement, cooldowns
// and state times. A balloon's riseFactor must be set before start runs, because the speed is
// worked out once there.
void Baloon::start() {
  speed = engine().random().range(0.3f, 0.5f) * riseFactor;
}

void Baloon::update() {
  glm::vec3 p = transform().position();
  p.y += speed * engine().clock().deltaTime();
  transform().setPosition(p);
}

void Baloon::onMessage(std::string_view message, const std::any&) {
  // A balloon pops when the finger lifts; the press is answered in its own frame all the same,
  // as every touch of the game is.
  if (message == InputManager::kInputDown) TouchAnswer::answer(object(), pressSound);
  if (message != InputManager::kInputClick) return;
  const glm::vec3 where = transform().position();
  scene().destroy(object());
  if (destroyParticle) {
    pp::SceneObject& burst = scene().instantiate(*destroyParticle, where, glm::quat(1, 0, 0, 0));
    burst.setActive(true);
  }
  if (destroySound) {
    if (Game* game = Game::Instance(engine())) game->Play2dSound(destroySound);
  }
}

void Flapper::start() {
  startSequence(WaitAndFire(), "WaitAndFire");
  // The particle object serves as a template: it stays hidden, and Fire shows a fresh copy at its
  // place.
  if (particleObject) particleObject->setActive(false);
}

void Flapper::update() {
  cooldown -= engine().clock().deltaTime();
}

pp::Sequence Flapper::WaitAndFire() {
  Game* game = Game::Instance(engine());
  if (BaseState* s = game ? game->GetState() : nullptr) {
    co_await s->StateWaitForSeconds(1.0f);
  } else {
    co_await pp::WaitSeconds{1.0};
  }
  // This shot obeys the cooldown too: after a tap at 0.5 s about 0.5 s is still left here, so
  // nothing fires.
  Fire();
}

void Flapper::onMessage(std::string_view message, const std::any&) {
  if (message == InputManager::kInputClick) Fire();
}

void Flapper::Fire() {
  if (cooldown > 0) return;
  cooldown = 1;
  if (particleObject) {
    pp::SceneObject& burst =
        scene().instantiate(*particleObject, particleObject->transform().position(),
                            particleObject->transform().rotation());
    burst.setActive(true);
  }
  if (fireSound) {
    if (Game* game = Game::Instance(engine())) game->Play2dSound(fireSound);
  }
}

void ChildCollider::onMessage(std::string_view message, const std::any&) {
  if (!enabled()) return;
  if (message != InputManager::kInputDown && message != InputManager::kInputClick) return;
  if (pp::SceneObject* parent = object().parent()) parent->sendMessage(message);
}

void StateObject::AddState(std::int32_t state, State::StateCallback callback) {
  // The count check comes first because operator[] would insert an empty state for an unknown key.
  // Adding other keys leaves curState valid, since map elements do not move; replacing the current
  // state restarts its time at 0.
  const bool wasCurrent = curState && states.count(state) && &states[state] == curState;
  states[state] = State{std::move(callback), 0};
  if (wasCurrent) curState = &states[state];
}

void StateObject::SetState(std::int32_t cur) {
  auto it = states.find(cur);
  // An unknown key runs nothing rather than a stale state.
  if (it == states.end()) {
    curState = nullptr;
    return;
  }
  curState = &it->second;
  curState->stateTime = 0;
}

void StateObject::update() {
  if (!curState) return;
  // Time is added before the call, so a state's first callback gets one frame's time, not 0.
  curState->stateTime += engine().clock().deltaTime();
  if (curState->stateCallback) curState->stateCallback(curState->stateTime);
}
