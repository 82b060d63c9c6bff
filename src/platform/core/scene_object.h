// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace pp {

class Component;
class Scene;

/// A node of the scene tree: a name, an own active flag, a transform, components and ordered
/// children. The scene owns every object; hold a `Ref<SceneObject>` (`ObjectRef`) to refer to one.
class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  /// The object's name; lookups compare it exactly.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  /// The scene that owns this object.
  Scene& scene() const { return scene_; }
  /// Position, rotation and scale.
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Own flag and every ancestor's: only such objects run hooks and are found by default lookups.
  bool activeInScene() const { return activeInScene_; }
  /// Sets the own flag; objects that become active in the scene for the first time get their
  /// creation hooks now.
  void setActive(bool active);

  /// False from the moment the object is destroyed.
  bool alive() const { return anchor_.alive(); }
  Anchor* anchor() const { return anchor_.get(); }

  /// The parent, or null at the scene root.
  SceneObject* parent() const { return parent_; }
  /// The names from the scene root down to this object, joined by '/' ("Levels/Level7/Bus").
  std::string path() const;
  /// The children in sibling order.
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  /// Moves the object under newParent (null: the scene root), at the end of its children.
  /// With keepWorld the world position, rotation and (as far as it can) scale stay as they were.
  void setParent(SceneObject* newParent, bool keepWorld = true);
  /// Index among its siblings (or among the scene roots).
  int siblingIndex() const;
  /// True when this object is other or lies below it.
  bool isAtOrBelow(const SceneObject* other) const;

  /// The data file and line the object was read from (empty and 0 for objects made in code);
  /// the content checks name it in their messages.
  const std::string& sourceFile() const;
  int sourceLine() const { return sourceLine_; }
  void setSource(std::shared_ptr<const std::string> file, int line) {
    sourceFile_ = std::move(file);
    sourceLine_ = line;
  }

  /// Keeps the object when another scene is loaded. There is one scene, so this is a flag only.
  void keepAcrossLoads() { keepAcrossLoads_ = true; }
  bool keptAcrossLoads() const { return keepAcrossLoads_; }

  /// Every component, in the order added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Adds a component of type T; its creation hook runs now if the object is active in the scene.
  template <class T>
  T& addComponent() {
    auto c = std::make_unique<T>();
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  /// Adds a component made elsewhere (the loader and the copier use it).
  Component& attach(std::unique_ptr<Component> component);
  /// The first live component of type T (or derived from it), or null.
  template <class T>
  T* getComponent() const;
  /// The first live component of type T at or below this object, depth first, root first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  /// Every live component of type T at or below this object, depth first, root first.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

  /// The first object at or below this one with that name, depth first, root first; objects not
  /// active in the scene are passed over unless includeInactive.
  SceneObject* find(std::string_view name, bool includeInactive = false);
  /// The object at a path of names below this one ("Interaction/Cow"), inactive ones included.
  SceneObject* findPath(std::string_view path);
  /// Calls fn on this object and every descendant, depth first, root first. fn must not add,
  /// move or destroy objects (nor set off hooks that do): the walk reads the live child lists.
  template <class Fn>
  void walk(Fn&& fn, bool includeInactive = true);

  /// Sends a named message with one argument to every live component of this object, in the
  /// order added. Components that do not handle it ignore it.
  void sendMessage(std::string_view message, const std::any& arg = {});

 private:
  friend class Scene;
  void refreshActive(bool parentActive);
  void wakeComponents();
  // Calls fn on each child there when the call began that is still alive and still ours when its
  // turn comes, so that hooks set off by fn may destroy, add or move objects meanwhile; what
  // they add or move in has been brought up to date by its own change.
  template <class Fn>
  void forEachChildStill(Fn&& fn);
  // The same over the components, in the order added.
  template <class Fn>
  void forEachComponentStill(Fn&& fn);

  Scene& scene_;
  std::string name_;
  AnchorOwner anchor_;
  Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInScene_ = false;  // set when the object enters the scene tree
  bool inTree_ = false;         // false while built by the loader or the copier
  bool keepAcrossLoads_ = false;
  std::shared_ptr<const std::string> sourceFile_;
  int sourceLine_ = 0;
  // Scratch slot of the copier: the copy of this object during one copy, tagged with its pass.
  SceneObject* copyTarget_ = nullptr;
  std::uint64_t copyPass_ = 0;
};

/// Reference to a scene object.
using ObjectRef = Ref<SceneObject>;

}  // namespace pp

#include "platform/core/component.h"

namespace pp {

template <class T>
T* SceneObject::getComponent() const {
  for (auto& c : components_) {
    if (!c->alive()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class Fn>
void SceneObject::walk(Fn&& fn, bool includeInactive) {
  if (!includeInactive && !activeInScene_) return;
  fn(*this);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->walk(fn, includeInactive);
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInScene_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (auto& child : children_) {
    if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  const_cast<SceneObject*>(this)->walk(
      [&](SceneObject& o) {
        for (auto& c : o.components_) {
          if (!c->alive()) continue;
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
      },
      includeInactive);
  return out;
}

}  // namespace pp
