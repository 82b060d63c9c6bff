// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/animation_player.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/render/sprite_renderer.h"

namespace pp {

namespace {

// Plays controller states on scene objects. play() picks a layer, sets its clock and has bind()
// resolve the state's target paths; write() then samples the curves and gathers them per object in
// a TargetWrite. After that the system's step() calls advance() on active players, which moves the
// clocks and writes again until a Once state has settled. The layers hold plain pointers into the
// controller kept in bound_, so syncController() has to run before a layer is played or advanced.
// The empty string here lives as long as the program because currentState() returns a reference to
// it.
const std::string kNoState;

// What a state's curves give one object, gathered so that each part of it is read only where a
// curve touches it, and written once.
class TargetWrite {
 public:
  TargetWrite(SceneObject& o, SpriteRenderer* renderer, Drawable* tinted)
      : o_(o), tr_(o.transform()), renderer_(renderer), tinted_(tinted) {}

  // Collects one sampled value. The first curve on a vector reads the whole vector from the
  // object, so axes without a curve keep their present values: a lone position.x track leaves y
  // and z as they were. When two curves feed one channel, the one taken later wins.
  void take(const AnimationCurve& c, float v) {
    const int ch = static_cast<int>(c.channel);
    switch (c.channel) {
      case AnimationChannel::PositionX:
      case AnimationChannel::PositionY:
      case AnimationChannel::PositionZ:
        if (!hasPos_) pos_ = tr_.localPosition();
        hasPos_ = true;
        // The three axes follow one another in AnimationChannel, so the difference is 0, 1 or 2;
        // reordering the enum would write the wrong axis.
        pos_[ch - static_cast<int>(AnimationChannel::PositionX)] = v;
        break;
      case AnimationChannel::RotationX:
      case AnimationChannel::RotationY:
      case AnimationChannel::RotationZ:
        if (!hasRot_) euler_ = tr_.localEulerAngles();
        hasRot_ = true;
        euler_[ch - static_cast<int>(AnimationChannel::RotationX)] = v;
        break;
      case AnimationChannel::ScaleX:
      case AnimationChannel::ScaleY:
      case AnimationChannel::ScaleZ:
        if (!hasScale_) scale_ = tr_.localScale();
        hasScale_ = true;
        scale_[ch - static_cast<int>(AnimationChannel::ScaleX)] = v;
        break;
      case AnimationChannel::ColorR:
      case AnimationChannel::ColorG:
      case AnimationChannel::ColorB:
      case AnimationChannel::ColorA: {
        // An object without a drawable to tint ignores its colour curves, and apply() then never
        // touches the null pointer because hasColor_ stays false.
        if (!tinted_) break;
        if (!hasColor_) color_ = *tinted_->materialColor();
        hasColor_ = true;
        float* parts[] = {&color_.r, &color_.g, &color_.b, &color_.a};
        *parts[ch - static_cast<int>(AnimationChannel::ColorR)] = v;
        break;
      }
      case AnimationChannel::Active:
        active_ = v > 0.5f ? 1 : 0;
        break;
      case AnimationChannel::Sprite:
        if (renderer_ && !c.sprites.empty()) {
          // Sprite keys hold whole indices and always step, so the cast loses nothing; the clamp
          // keeps the index inside the list.
          auto k = static_cast<std::size_t>(std::clamp(v, 0.0f, float(c.sprites.size() - 1)));
          renderer_->sprite = c.sprites[k];
        }
        break;
    }
  }

  void apply() {
    if (hasPos_) tr_.setLocalPosition(pos_);
    if (hasRot_) tr_.setLocalEulerAngles(euler_);
    if (hasScale_) tr_.setLocalScale(scale_);
    if (hasColor_) *tinted_->materialColor() = color_;
    // Last: turning an object off or on may run hooks that look at what was just written.
    if (active_ >= 0 && o_.activeSelf() != (active_ == 1)) o_.setActive(active_ == 1);
  }

 private:
  SceneObject& o_;
  Transform& tr_;
  SpriteRenderer* renderer_;
  Drawable* tinted_;
  glm::vec3 pos_{0}, euler_{0}, scale_{1};
  bool hasPos_ = false, hasRot_ = false, hasScale_ = false, hasColor_ = false;
  Color color_;
  int active_ = -1;  // -1: no curve says
};

}  // namespace

void AnimationPlayer::awake() {
  engine().system<AnimationSystem>().add(*this);
}

void AnimationPlayer::start() {
  if (defaultState.empty()) return;
  syncController();
  for (const LayerRun& run : layers_) {
    if (run.state) return;  // something played before the first frame wins
  }
  play(defaultState);
}

// Compares the public controller field with the one the layers were built for, since the field can
// be assigned at any time. Until this runs, bound_ keeps the old controller alive, so the state
// pointers in layers_ stay valid. With no controller the layer list becomes empty.
void AnimationPlayer::syncController() {
  if (controller == bound_) return;
  // A new controller: the old states are gone, and so are the layers that played them.
  bound_ = controller;
  layers_.assign(bound_ ? bound_->layers.size() : 0, LayerRun{});
}

void AnimationPlayer::warnOnce(const std::string& key, const std::string& text) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  engine().log().warning(text);
}

// Starts a state on one layer and leaves the other layers running. On a missing controller or
// state it returns before any layer is changed, so whatever played there goes on.
void AnimationPlayer::play(std::string_view stateName, int layer, float normalizedTime) {
  syncController();
  const std::string name(stateName);
  if (!bound_) {
    warnOnce(name, "AnimationPlayer on '" + object().name() +
                       "' has no animation controller; cannot play '" + name + "'");
    return;
  }
  int index = layer;
  if (layer < 0) {
    index = bound_->layerOf(stateName);
  } else if (layer >= static_cast<int>(layers_.size()) ||
             !bound_->layers[static_cast<std::size_t>(layer)].find(stateName)) {
    index = -1;
  }
  if (index < 0) {
    // The layer is part of the warning key, so a name missing on layer 0 and again on layer 1 is
    // reported for both.
    std::string where = layer < 0 ? std::string() : " on layer " + std::to_string(layer);
    warnOnce(name + where, "AnimationPlayer on '" + object().name() + "': no state '" + name + "'" +
                               where + " in " + bound_->source);
    return;
  }
  LayerRun& run = layers_[static_cast<std::size_t>(index)];
  run.state = bound_->layers[static_cast<std::size_t>(index)].find(stateName);
  // A negative start is raised to 0, but there is no upper limit: 1.5 on a 2 s state gives 3 s,
  // which a loop shows as 1 s and a Once state shows as its last pose.
  run.time = std::max(0.0, static_cast<double>(normalizedTime) * run.state->length);
  run.settled = false;
  // If this frame's step is still to come, it must not add its frame time, or the start pose would
  // be skipped. If it has run already, the next one belongs to the next frame and may move on at
  // once.
  run.holdThisFrame = !engine().system<AnimationSystem>().steppedThisFrame();
  bind(run);
  // An inactive player writes nothing now; settled stays false, so the pose is written by
  // advance() once it is active again. An active one may settle here: a Once state of length 0 is
  // finished at time 0 and is written this single time.
  if (isActiveAndEnabled()) {
    write(run);
    run.settled = run.state->finishedAt(run.time);
  }
}

bool AnimationPlayer::hasState(std::string_view stateName) const {
  return controller && controller->layerOf(stateName) >= 0;
}

bool AnimationPlayer::isPlaying(std::string_view stateName) const {
  // After the controller field has changed, the layers still describe the old one, so the queries
  // report nothing playing until the next play() or advance().
  if (controller != bound_) return false;
  for (const LayerRun& run : layers_) {
    if (run.state && run.state->name == stateName && !run.state->finishedAt(run.time)) return true;
  }
  return false;
}

const std::string& AnimationPlayer::currentState(int layer) const {
  if (controller != bound_ || layer < 0 || layer >= static_cast<int>(layers_.size()))
    return kNoState;
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  return run.state ? run.state->name : kNoState;
}

double AnimationPlayer::stateTime(int layer) const {
  if (controller != bound_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  return layers_[static_cast<std::size_t>(layer)].time;
}

float AnimationPlayer::normalizedTime(int layer) const {
  if (controller != bound_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  if (!run.state || !(run.state->length > 0)) return 0;
  // Not wrapped: a 2 s loop that has played for 5 s gives 2.5.
  return static_cast<float>(run.time / run.state->length);
}

void AnimationPlayer::bind(LayerRun& run) {
  // Looked up at every play, not once: the objects below may have been copied, destroyed or
  // re-parented since the last time.
  const AnimationState& s = *run.state;
  // The three lists run parallel to the state's targets. A path that finds no object leaves empty
  // references at its index, and write() passes over that target.
  run.targets.assign(s.targets.size(), ObjectRef());
  run.tinted.assign(s.targets.size(), Ref<Drawable>());
  run.renderers.assign(s.targets.size(), Ref<SpriteRenderer>());
  for (std::size_t i = 0; i < s.targets.size(); ++i) {
    SceneObject* o = s.targets[i].empty() ? &object() : object().findPath(s.targets[i]);
    if (!o) continue;
    run.targets[i] = ObjectRef(o);
    run.renderers[i] = Ref<SpriteRenderer>(o->getComponent<SpriteRenderer>());
    // Colour tracks tint whatever draws the object (a sprite, a label), as colour tweens do.
    if (Drawable* d = tintOf(*o).drawable) run.tinted[i] = Ref<Drawable>(d);
  }
}

void AnimationPlayer::write(LayerRun& run) {
  const AnimationState& s = *run.state;
  const float t = s.localTime(run.time);
  const std::size_t n = s.curves.size();
  // The curves come grouped by target: one object at a time.
  std::size_t i = 0;
  while (i < n) {
    const auto target = static_cast<std::size_t>(s.curves[i].target);
    std::size_t end = i;
    while (end < n && s.curves[end].target == s.curves[i].target) ++end;
    // The reference is asked again at every write, because the object may have been destroyed
    // since bind().
    if (SceneObject* o = run.targets[target].get()) {
      TargetWrite w(*o, run.renderers[target].get(), run.tinted[target].get());
      for (std::size_t k = i; k < end; ++k) w.take(s.curves[k], s.curves[k].sample(t));
      w.apply();
    }
    i = end;
  }
}

// A settled layer is skipped, which leaves its objects free for other code to move. With speed 0
// the time stands still but the pose is still written every frame; with a negative speed a state
// runs back and stops at 0.
void AnimationPlayer::advance(float seconds) {
  syncController();
  for (LayerRun& run : layers_) {
    if (!run.state || run.settled) continue;
    if (run.holdThisFrame) {
      run.holdThisFrame = false;
    } else {
      run.time = std::max(0.0, run.time + static_cast<double>(seconds) * speed);
    }
    write(run);
    // Set after the write, so the step that passes the end still writes the last pose.
    run.settled = run.state->finishedAt(run.time);
  }
}

void AnimationSystem::step() {
  // Recorded before the players move, so a play() called from a hook during this step counts as
  // coming after it.
  lastStepFrame_ = engine().clock().frame();
  const float dt = engine().clock().deltaTime();
  bool dropped = false;
  // By index: a track that switches an object on may wake a player that joins the list now.
  for (std::size_t i = 0; i < players_.size(); ++i) {
    // A plain pointer is taken rather than a reference into the list, since a player joining
    // during advance() can make the vector reallocate.
    AnimationPlayer* p = players_[i].get();
    if (!p) {
      dropped = true;
      continue;
    }
    if (p->isActiveAndEnabled()) p->advance(dt);
  }
  if (dropped) {
    // Dead entries are erased after the loop, as erasing inside it would shift the indices of
    // players still to be visited.
    std::erase_if(players_, [](const Ref<AnimationPlayer>& r) { return !r; });
  }
}

void registerAnimationComponents(ComponentRegistry& registry) {
  registry.add<AnimationPlayer>();
}

}  // namespace pp
