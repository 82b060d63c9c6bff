// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace pp {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

const std::string& SceneObject::sourceFile() const {
  static const std::string none;
  return sourceFile_ ? *sourceFile_ : none;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_.noteChange();
  if (inTree_) refreshActive(parent_ ? parent_->activeInScene_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && alive();
  if (now == activeInScene_) return;
  activeInScene_ = now;
  if (now) wakeComponents();
  // Our flag is read again for each child: a hook below may have hidden us or an ancestor.
  forEachChildStill([this](SceneObject& child) { child.refreshActive(activeInScene_); });
}

void SceneObject::wakeComponents() {
  // Components added by an awake hook wake on their own; this wakes those that were here.
  forEachComponentStill([this](Component& c) { scene_.wake(c); });
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  c.serial_ = 0;
  components_.push_back(std::move(component));
  scene_.noteChange();
  if (!alive()) {
    c.anchor_.kill();  // added to a destroyed object: gone with it, without a hook
  } else if (inTree_ && activeInScene_) {
    scene_.wake(c);
  }
  return c;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_ || newParent == this) return;
  // A destroyed tree goes whole at the end of the frame: nothing moves into or out of it.
  if (!alive() || (newParent && !newParent->alive())) return;
  if (newParent && newParent->isAtOrBelow(this)) return;  // would make a loop
  glm::mat4 world = transform_.localToWorld();
  glm::quat worldRot = transform_.rotation();
  glm::vec3 worldScale = transform_.lossyScale();

  std::unique_ptr<SceneObject> self = scene_.detach(*this);
  if (!self) return;  // the root of a tree kept aside belongs to its owner, not to a parent
  auto& list = newParent ? newParent->children_ : scene_.roots_;
  parent_ = newParent;
  list.push_back(std::move(self));
  transform_.invalidate();

  if (keepWorld) {
    if (newParent) {
      const Transform& pt = newParent->transform();
      glm::mat4 local = glm::inverse(pt.localToWorld()) * world;
      transform_.setLocalPosition(glm::vec3(local[3]));
      transform_.setLocalRotation(glm::inverse(pt.rotation()) * worldRot);
      glm::vec3 ps = pt.lossyScale();
      auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
      // Under a rotated, unevenly scaled parent the scale cannot always be kept; position can.
      transform_.setLocalScale(
          {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    } else {
      transform_.setLocalPosition(glm::vec3(world[3]));
      transform_.setLocalRotation(worldRot);
      transform_.setLocalScale(worldScale);
    }
  }
  if (inTree_) refreshActive(parent_ ? parent_->activeInScene_ : true);
}

int SceneObject::siblingIndex() const {
  auto& list = parent_ ? parent_->children_ : scene_.roots_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  // Reached by a parentless object that is not among the scene roots.
  return -1;
}

bool SceneObject::isAtOrBelow(const SceneObject* other) const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (o == other) return true;
  }
  return false;
}

SceneObject* SceneObject::find(std::string_view name, bool includeInactive) {
  // An inactive object ends the search of its branch, since nothing below it can be active either.
  if (!includeInactive && !activeInScene_) return nullptr;
  if (name_ == name) return this;
  for (auto& child : children_) {
    if (SceneObject* hit = child->find(name, includeInactive)) return hit;
  }
  return nullptr;
}

// Takes the first child of that name at each level and never backtracks: with two children named
// A, the path A/B gives null if only the second one has B. An empty path returns this object.
SceneObject* SceneObject::findPath(std::string_view path) {
  SceneObject* at = this;
  while (at && !path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    SceneObject* next = nullptr;
    for (auto& child : at->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    at = next;
  }
  return at;
}

void SceneObject::sendMessage(std::string_view message, const std::any& arg) {
  // A receiver may add or destroy components; walk by index over the ones that were here.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->alive()) c->onMessage(message, arg);
  }
}

std::string SceneObject::path() const {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = this; o; o = o->parent()) chain.push_back(o);
  std::string p;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!p.empty()) p += '/';
    p += (*it)->name();
  }
  return p;
}

}  // namespace pp
