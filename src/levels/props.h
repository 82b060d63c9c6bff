// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/engine.h"
#include "platform/playback/sound_clip.h"

/// A balloon of the win screen: rises, and pops on a tap.
class Baloon : public pp::Component {
  PP_COMPONENT(Baloon)
  pp::ObjectRef destroyParticle;
  std::shared_ptr<const pp::SoundClip> destroySound;
  /// Heard as the finger goes down, with a squeeze; the pop waits for the finger to lift.
  std::shared_ptr<const pp::SoundClip> pressSound;
  static void describe(pp::FieldTable& f) {
    f.add("destroyParticle", &Baloon::destroyParticle);
    f.add("destroySound", &Baloon::destroySound);
    f.add("pressSound", &Baloon::pressSound);
  }
  void start() override;
  void update() override;
  void onMessage(std::string_view message, const std::any& arg) override;
  float riseSpeed() const { return speed; }
  /// Times the speed it draws at its start (the finale's balloons rise faster).
  float riseFactor = 1;
  void setRiseSpeed(float s) { speed = s; }

 private:
  float speed = 0;
};

/// Fires a particle burst with a sound: once by itself a second in, then on taps, with a cooldown.
class Flapper : public pp::Component {
  PP_COMPONENT(Flapper)
  pp::ObjectRef particleObject;
  std::shared_ptr<const pp::SoundClip> fireSound;
  static void describe(pp::FieldTable& f) {
    f.add("particleObject", &Flapper::particleObject);
    f.add("fireSound", &Flapper::fireSound);
  }
  void start() override;
  void update() override;
  void onMessage(std::string_view message, const std::any& arg) override;
  /// A burst, unless the last one was less than a second ago.
  void Fire();
  float remainingCooldown() const { return cooldown; }

 private:
  pp::Sequence WaitAndFire();
  float cooldown = 0;
};

/// Passes presses and clicks on to the parent, so a prop can be touched through its children.
class ChildCollider : public pp::Component {
  PP_COMPONENT(ChildCollider)
  void onMessage(std::string_view message, const std::any& arg) override;
};

/// A small state machine of callbacks, each called every frame with its state's time.
class StateObject : public pp::Component {
  PP_COMPONENT(StateObject)
 public:
  struct State {
    using StateCallback = std::function<void(float)>;
    StateCallback stateCallback;
    float stateTime = 0;
  };
  std::map<std::int32_t, State> states;
  State* curState = nullptr;

  void AddState(std::int32_t state, State::StateCallback callback);
  void SetState(std::int32_t cur);
  void update() override;
};

/// The base of a level's own script; it does nothing by itself.
class LevelBase : public pp::Component {
  PP_COMPONENT(LevelBase)
  virtual void CreateLevel() {}
};
