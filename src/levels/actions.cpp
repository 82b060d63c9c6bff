// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/actions.h"

#include <algorithm>

#include "input/input_manager.h"
#include "levels/logic_state.h"
#include "levels/touch_answer.h"
#include "platform/anim/animation_player.h"
#include "platform/particles/particle_system.h"
#include "platform/playback/sound_source.h"
#include "shell/game.h"

// Arms, times and performs what a tapped object does. A press on an ActionController goes to the
// current LogicState; once Action() has armed an action, update() counts its delay down and calls
// DoActionInternal(). The effect never runs inside Action(), so even a zero delay waits for an
// update. An effect whose references are still empty after any fallback is skipped.
bool ActionBase::Action() {
  // playTimeLeft_ is set when the effect is performed, so a repeated call during the delay starts
  // the countdown again.
  if (stageOrder == -1 && playTimeLeft_ > 0) return false;
  started_ = true;
  timeToStart_ = delay;
  return true;
}

void ActionBase::update() {
  const float dt = engine().clock().deltaTime();
  if (started_) {
    timeToStart_ -= dt;
    if (timeToStart_ <= 0) {
      started_ = false;
      DoActionInternal();
      playTimeLeft_ = delay + GetPlayTimeInternal();
    }
  }
  // Runs on below zero while idle; only a value above zero counts as still playing.
  playTimeLeft_ -= dt;
}

void ActionActivateObject::DoActionInternal() {
  if (target) target->setActive(activate);
}

void ActionActivateParticle::describe(pp::FieldTable& f) {
  ActionBase::describe(f);
  f.add("activate", &ActionActivateParticle::activate);
  f.add("target", &ActionActivateParticle::target);
}

void ActionActivateParticle::DoActionInternal() {
  if (!target) return;
  if (activate)
    target->play();
  else
    target->stop();
}

void ActionAttachObject::DoActionInternal() {
  // Both objects are the content's to give; a missing one skips the effect (the validator
  // reports it).
  if (!attachedObject || !parentObject) return;
  // A squash under way on either side would be baked into the copy's scale for good.
  TouchAnswer::settle(*attachedObject);
  TouchAnswer::settle(*parentObject);
  pp::SceneObject& original = *attachedObject;
  const glm::vec3 p = original.transform().position();
  const glm::vec3 s = original.transform().lossyScale();
  pp::SceneObject& copy = scene().instantiate(original, p, original.transform().rotation());
  copy.setParent(parentObject.get(), true);
  original.setActive(false);
  const glm::vec3 w = parentObject->transform().lossyScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  // Gives the copy the original's world size under its new parent: 2 under a parent of 4 becomes
  // 0.5. A parent axis of zero leaves the original's value undivided.
  copy.transform().setLocalScale({div(s.x, w.x), div(s.y, w.y), div(s.z, w.z)});
  copy.transform().setPosition(p);
}

void ActionPlayAnim::describe(pp::FieldTable& f) {
  ActionBase::describe(f);
  f.add("animator", &ActionPlayAnim::animator);
  f.add("stateName", &ActionPlayAnim::stateName);
  f.add("lengthTime", &ActionPlayAnim::lengthTime);
}

void ActionPlayAnim::DoActionInternal() {
  // The reported play time is lengthTime from the data, not the state's own length, so the two
  // must be kept in step.
  if (animator) animator->play(stateName, -1, 0.0f);
}

void ActionPlaySound::describe(pp::FieldTable& f) {
  ActionBase::describe(f);
  f.add("audioSource", &ActionPlaySound::audioSource);
  f.add("audioToPlay", &ActionPlaySound::audioToPlay);
  f.add("loop", &ActionPlaySound::loop);
}

float ActionPlaySound::GetPlayTimeInternal() {
  // A looping sound also counts as one pass of its clip.
  return audioToPlay ? audioToPlay->length() : 0.0f;
}

void ActionPlaySound::DoActionInternal() {
  if (!audioSource)
    audioSource = pp::ComponentRef<pp::SoundSource>(object().getComponent<pp::SoundSource>());
  if (!audioToPlay || !audioSource) return;
  audioSource->clip = audioToPlay;
  audioSource->loop = loop;
  // A finished fade of ActionStopSound leaves its source at volume 0, which would keep this sound
  // silent.
  audioSource->volume = 1.0f;
  audioSource->play();
}

void ActionStopSound::describe(pp::FieldTable& f) {
  ActionBase::describe(f);
  f.add("audioSource", &ActionStopSound::audioSource);
  f.add("fadeTime", &ActionStopSound::fadeTime);
}

void ActionStopSound::DoActionInternal() {
  if (!audioSource)
    audioSource = pp::ComponentRef<pp::SoundSource>(object().getComponent<pp::SoundSource>());
  startSequence(FadeOut(fadeTime), "FadeOut");
}

pp::Sequence ActionStopSound::FadeOut(float seconds) {
  pp::ComponentRef<pp::SoundSource> source = audioSource;
  if (!source) co_return;
  // No fade to make: stop at once rather than divide by a zero length.
  if (!(seconds > 0)) {
    source->stop();
    co_return;
  }
  const float v = source->volume;
  const double start = engine().clock().gameTime();
  const double end = start + seconds;
  while (source) {
    // With volume 0.8 and a fade of 0.5 s, 0.25 s in gives f = 0.5 and volume 0.4. The clamp makes
    // f exactly 1 at the end, so the comparison with zero below is sure to be met.
    const float f = static_cast<float>(
        std::clamp((engine().clock().gameTime() - start) / (end - start), 0.0, 1.0));
    source->volume = v * (1.0f - f);
    if (source->volume == 0.0f) {
      source->stop();
      co_return;
    }
    co_await pp::NextFrame{};
  }
}

// Acts on the press, not on the click; states other than LogicState ignore it.
void ActionController::onMessage(std::string_view message, const std::any&) {
  if (message != InputManager::kInputDown) return;
  Game* game = Game::Instance(engine());
  if (!game) return;
  if (auto* logic = dynamic_cast<LogicState*>(game->GetState())) logic->OnAction(this);
}
