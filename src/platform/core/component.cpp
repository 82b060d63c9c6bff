// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace pp {

// Forwards a component's requests to their owners: its object holds the transform and scene, the
// scene leads to the engine, and the engine runs its sequences. These calls need a component
// already attached to an object; only setEnabled and isActiveAndEnabled check for one.
Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}
Scene& Component::scene() const {
  return object_->scene();
}
Engine& Component::engine() const {
  return object_->scene().engine();
}

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // An unattached component just keeps the new flag for later.
  if (object_) object_->scene().noteChange();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && alive() && object_ && object_->activeInScene();
}

void Component::startSequence(Sequence seq, std::string name) {
  // A destroyed component starts nothing.
  if (!alive()) return;
  engine().sequences().start(*this, std::move(seq), std::move(name));
}

void Component::stopSequence(std::string_view name) {
  engine().sequences().stop(*this, name);
}

void Component::stopAllSequences() {
  engine().sequences().stopAll(*this);
}

bool Component::isSequenceRunning(std::string_view name) const {
  return engine().sequences().isRunning(*this, name);
}

}  // namespace pp
