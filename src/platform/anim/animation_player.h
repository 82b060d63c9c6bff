// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_controller.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace pp {

class Drawable;
class SpriteRenderer;

/// Plays named states of an animation controller on its object and the children the states name.
/// Each layer plays one state at a time; layers are written in order, so a later layer wins where
/// two animate the same thing. A state advances on the game clock (frame time times `speed`) once
/// per frame after the per-frame hooks, so what it writes wins over what those hooks wrote. A
/// state started in a frame before that step shows its start pose in that very frame and moves on
/// from the next; a Once state that has reached its end writes its last pose once and then leaves
/// the object alone. An inactive player keeps its place and resumes when active again.
class AnimationPlayer : public Component {
  PP_COMPONENT(AnimationPlayer)
  /// The controller whose states can be played; none plays nothing.
  std::shared_ptr<const AnimationController> controller;
  /// A state played before the first frame, unless something was played already; empty: none.
  std::string defaultState;
  /// Factor on the game clock; 0 holds every layer where it is.
  float speed = 1.0f;

  /// The fields the scene files set.
  static void describe(FieldTable& f) {
    f.add("controller", &AnimationPlayer::controller);
    f.add("defaultState", &AnimationPlayer::defaultState);
    f.add("speed", &AnimationPlayer::speed);
  }

  /// Plays stateName from normalizedTime (0 its start, 1 its end; beyond 1 wraps for looping
  /// states) on a layer; layer -1 takes the first layer that has such a state. A state that is
  /// playing starts again. A missing state (or controller) is warned about once per name in the
  /// engine log and changes nothing. Any time.
  void play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
  /// Whether some layer of the controller has a state of that name.
  bool hasState(std::string_view stateName) const;
  /// Whether a layer plays that state and it has not come to its end (looping states never do).
  bool isPlaying(std::string_view stateName) const;
  /// The name of the state a layer last played (kept after a Once state ends); empty when none.
  const std::string& currentState(int layer = 0) const;
  /// Seconds a layer's state has played (unwrapped; grows past the length of looping states).
  double stateTime(int layer = 0) const;
  /// stateTime over the state's length (0 for a state of length 0).
  float normalizedTime(int layer = 0) const;

  /// Moves every layer on by seconds of game clock (already scaled) and writes the tracks; the
  /// animation system calls it once per frame.
  void advance(float seconds);

  /// Joins the animation system.
  void awake() override;
  /// Plays defaultState unless something was played already.
  void start() override;

 private:
  struct LayerRun {
    const AnimationState* state = nullptr;
    double time = 0;
    bool holdThisFrame = false;      // started before this frame's step: show the start pose first
    bool settled = false;            // a Once state at its end has written its last pose
    std::vector<ObjectRef> targets;  // one per target path of the state
    std::vector<Ref<Drawable>> tinted;  // the drawable whose material colour a target shows
    std::vector<Ref<SpriteRenderer>> renderers;
  };
  void syncController();
  void bind(LayerRun& run);
  void write(LayerRun& run);
  void warnOnce(const std::string& key, const std::string& text);

  std::shared_ptr<const AnimationController> bound_;  // the controller layers_ point into
  std::vector<LayerRun> layers_;
  std::vector<std::string> warned_;
};

/// Advances every animation player on an active object once per frame, after the per-frame
/// hooks and before timed sequences.
class AnimationSystem : public EngineSystem {
 public:
  /// Made on first use, by the first player that wakes.
  explicit AnimationSystem(Engine& engine) : EngineSystem(engine) {}
  /// After the per-frame hooks, so what the players write wins over what those hooks wrote.
  FrameStage stage() const override { return FrameStage::AfterUpdate; }
  /// Advances the players by the frame time, in the order they woke.
  void step() override;

  /// Adds a player; players add themselves when they wake.
  void add(AnimationPlayer& player) { players_.emplace_back(&player); }
  /// Whether this frame's step has run already (a state started after it moves on next frame).
  bool steppedThisFrame() const { return lastStepFrame_ == engine().clock().frame(); }
  /// Players known to the system, destroyed ones not yet dropped included.
  std::size_t playerCount() const { return players_.size(); }

 private:
  std::vector<Ref<AnimationPlayer>> players_;
  std::uint64_t lastStepFrame_ = ~std::uint64_t{0};
};

/// Registers the animation components (AnimationPlayer) for the scene loader.
void registerAnimationComponents(ComponentRegistry& registry);

}  // namespace pp
