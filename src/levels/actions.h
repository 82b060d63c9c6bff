// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/playback/sound_clip.h"

namespace pp {
class AnimationPlayer;
class ParticleSystem;
class SoundSource;
}  // namespace pp

/// One thing a tappable object does once when its stage is played: armed by a touch, it waits
/// its delay and then plays its effect, and reports how long that takes.
class ActionBase : public pp::Component {
 public:
  /// The stage the action belongs to, from 0; -1 is every stage.
  std::int32_t stageOrder = 0;
  /// The level waits for this action (delay plus play time) before taking the next touch.
  bool waitForAction = true;
  /// Seconds from arming to performing.
  float delay = 0;

  static void describe(pp::FieldTable& f) {
    f.add("stageOrder", &ActionBase::stageOrder);
    f.add("waitForAction", &ActionBase::waitForAction);
    f.add("delay", &ActionBase::delay);
  }

  /// Arms the action; an every-stage action that still plays is left alone. Returns whether it
  /// was armed.
  bool Action();
  /// Delay plus the effect's own play time, seconds.
  float GetPlayTime() { return delay + GetPlayTimeInternal(); }
  void update() override;

  /// How long the effect lasts once performed, seconds.
  virtual float GetPlayTimeInternal() { return 0; }
  /// Performs the effect.
  virtual void DoActionInternal() {}
  /// An editing-time refresh; never called while the game runs.
  virtual void OnInspectorUpdate() {}

  bool started() const { return started_; }
  float timeToStart() const { return timeToStart_; }
  float playTimeLeft() const { return playTimeLeft_; }

 private:
  bool started_ = false;
  float timeToStart_ = 0;
  float playTimeLeft_ = 0;
};

/// Shows or hides an object.
class ActionActivateObject : public ActionBase {
  PP_COMPONENT(ActionActivateObject)
  bool activate = true;
  pp::ObjectRef target;
  static void describe(pp::FieldTable& f) {
    ActionBase::describe(f);
    f.add("activate", &ActionActivateObject::activate);
    f.add("target", &ActionActivateObject::target);
  }
  void DoActionInternal() override;
};

/// Starts or stops a particle system.
class ActionActivateParticle : public ActionBase {
  PP_COMPONENT(ActionActivateParticle)
  bool activate = true;
  pp::ComponentRef<pp::ParticleSystem> target;
  static void describe(pp::FieldTable& f);
  void DoActionInternal() override;
};

/// Hangs a copy of an object on another (a thing picked up by a moving one), keeping its size.
class ActionAttachObject : public ActionBase {
  PP_COMPONENT(ActionAttachObject)
  pp::ObjectRef attachedObject;
  pp::ObjectRef parentObject;
  static void describe(pp::FieldTable& f) {
    ActionBase::describe(f);
    f.add("attachedObject", &ActionAttachObject::attachedObject);
    f.add("parentObject", &ActionAttachObject::parentObject);
  }
  void DoActionInternal() override;
};

/// Plays an animation state from its start.
class ActionPlayAnim : public ActionBase {
  PP_COMPONENT(ActionPlayAnim)
  pp::ComponentRef<pp::AnimationPlayer> animator;
  std::string stateName;
  float lengthTime = 0;
  static void describe(pp::FieldTable& f);
  void update() override { ActionBase::update(); }
  float GetPlayTimeInternal() override { return lengthTime; }
  void DoActionInternal() override;
  void OnInspectorUpdate() override {}
};

/// Plays a sound on a source.
class ActionPlaySound : public ActionBase {
  PP_COMPONENT(ActionPlaySound)
  pp::ComponentRef<pp::SoundSource> audioSource;
  std::shared_ptr<const pp::SoundClip> audioToPlay;
  bool loop = false;
  static void describe(pp::FieldTable& f);
  float GetPlayTimeInternal() override;
  void DoActionInternal() override;
};

/// Fades a sound out over fadeTime seconds and stops it.
class ActionStopSound : public ActionBase {
  PP_COMPONENT(ActionStopSound)
  pp::ComponentRef<pp::SoundSource> audioSource;
  float fadeTime = 0.5f;
  static void describe(pp::FieldTable& f);
  float GetPlayTimeInternal() override { return fadeTime; }
  void DoActionInternal() override;

 private:
  pp::Sequence FadeOut(float seconds);
};

/// A tappable thing of a tap-action level: a touch hands it to the level, which plays its actions.
class ActionController : public pp::Component {
  PP_COMPONENT(ActionController)
  void onMessage(std::string_view message, const std::any& arg) override;
};
