// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"

namespace pp {

class Engine;

/// The scene tree: owns every scene object, runs the components' hooks and reclaims what was
/// destroyed. Objects being built by the loader or copied stay outside the tree (no hooks) until
/// they enter it whole, so their components wake with every reference already in place.
class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  /// A new active object at the end of parent's children (null: the scene root).
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  /// A new object outside the tree, for the loader and for templates kept aside.
  std::unique_ptr<SceneObject> createDetached(std::string name);
  /// Puts a detached object (with its subtree) into the tree under parent, keeping its local
  /// placement, and wakes what is now active.
  SceneObject& adopt(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
  /// Puts several detached objects at the scene root, then wakes them, so that no creation hook
  /// runs before all of them stand in the tree (the scene file's objects find each other).
  void adoptAll(std::vector<std::unique_ptr<SceneObject>> objects);

  /// Copies original with its whole subtree, components and field values, at a world position
  /// and rotation, under parent (null: the scene root). References that point inside the
  /// original subtree point at the copy's objects; references to outside objects stay.
  SceneObject& instantiate(const SceneObject& original, const glm::vec3& position,
                           const glm::quat& rotation, SceneObject* parent = nullptr);
  /// Copies original where it stands in the world, at the scene root.
  SceneObject& instantiate(const SceneObject& original);

  /// Destroys an object and its subtree now: it and every handle to it test as none at once;
  /// the memory goes at the end of the frame.
  void destroy(SceneObject& object);
  /// Destroys the object after that many seconds of game clock.
  void destroy(SceneObject& object, double delaySeconds);
  /// Destroys one component now.
  void destroy(Component& component);

  /// The scene's top-level objects, in order.
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  /// The first object with that name anywhere, roots in order, depth first; active ones only
  /// unless includeInactive.
  SceneObject* find(std::string_view name, bool includeInactive = false) const;
  /// The object at a path of names from a root ("Logic/Transition"); inactive ones included.
  SceneObject* findPath(std::string_view path) const;
  /// Every live component of type T in the scene, depth first from the roots in order.
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_) {
      auto part = r->getComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  /// Number of live objects in the tree.
  std::size_t objectCount() const;
  /// Grows whenever something moves, shows, hides, is enabled, disabled, added or destroyed:
  /// systems that mirror the scene (physics) skip their refresh while it stands still.
  std::uint64_t changeCount() const { return changes_; }
  /// Records a change (the tree and components call it).
  void noteChange() { ++changes_; }
  /// The count noteChange raises, for transforms, which raise it inline on every move.
  std::uint64_t& changeCounter() { return changes_; }

  /// Frame step: start hooks of components that have not had theirs.
  void runStartHooks();
  /// Frame step: per-frame hooks in creation order.
  void runUpdateHooks();
  /// Frame step: delayed destroys that are due, then the destroyed objects' destruction hooks
  /// and memory.
  void reclaim();
  /// Application quit: every quit hook, then everything destroyed and reclaimed.
  void shutdown();

 private:
  friend class SceneObject;
  class CopyRemapper;
  void wake(Component& c);
  void wakeActive(SceneObject& o);
  SceneObject& link(std::unique_ptr<SceneObject> object, SceneObject* parent);
  void settle(SceneObject& o);
  void enterTree(SceneObject& o);
  void markDead(SceneObject& o);
  void finalize(SceneObject& o);
  std::unique_ptr<SceneObject> detach(SceneObject& o);
  std::unique_ptr<SceneObject> cloneTree(const SceneObject& src, std::uint64_t pass);

  Engine& engine_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> updateList_;  // sorted by creation serial
  struct Delayed {
    ObjectRef object;
    double due;
  };
  std::vector<Delayed> delayed_;
  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  // One stack of handles for every walk that runs hooks: each walk keeps its snapshot above the
  // ones of the walks it runs inside, so a deep tree costs no allocation per object.
  std::vector<ObjectRef> walkObjects_;
  std::vector<ComponentRef<Component>> walkComponents_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t copyPass_ = 0;
  std::uint64_t changes_ = 0;
  bool shuttingDown_ = false;
};

/// Calls fn on each item of list as it stood at the call that is still alive and kept by keep.
// The handles wait on stack, read by index: a walk inside fn pushes its own above ours, and may
// move the storage, before it takes them off again.
template <class T, class Keep, class Fn>
void walkSnapshot(std::vector<Ref<T>>& stack, const std::vector<std::unique_ptr<T>>& list,
                  Keep&& keep, Fn&& fn) {
  const std::size_t base = stack.size();
  for (auto& item : list) stack.emplace_back(item.get());
  const std::size_t end = stack.size();
  for (std::size_t i = base; i < end; ++i) {
    T* item = stack[i].get();
    if (item && keep(*item)) fn(*item);
  }
  stack.resize(base);
}

template <class Fn>
void SceneObject::forEachChildStill(Fn&& fn) {
  walkSnapshot(
      scene_.walkObjects_, children_, [this](SceneObject& c) { return c.parent_ == this; }, fn);
}

template <class Fn>
void SceneObject::forEachComponentStill(Fn&& fn) {
  walkSnapshot(
      scene_.walkComponents_, components_, [](Component&) { return true; }, fn);
}

}  // namespace pp
