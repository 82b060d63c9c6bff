// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace pp {

// Keeps the tree of scene objects and takes their components through waking, starting, updating
// and destruction. An object is built or copied outside the tree, linked under a parent and then
// settled, which wakes the components that are active. Waking queues a component for its start
// hook, and starting puts it in the update list. Destroying only marks things dead and moves them
// to the dead lists; reclaim later runs their destruction hooks, clears the raw pointers from the
// queues and frees the memory.
Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
  shutdown();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
  return adopt(createDetached(std::move(name)), parent);
}

std::unique_ptr<SceneObject> Scene::createDetached(std::string name) {
  return std::make_unique<SceneObject>(*this, std::move(name));
}

SceneObject& Scene::adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  SceneObject& o = link(std::move(object), parent);
  settle(o);
  return o;
}

// Only places the object: no flags change and no hooks run, so a caller can still move it before
// settle. The transform is invalidated because its world placement now depends on the new parent.
SceneObject& Scene::link(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  SceneObject& o = *object;
  o.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  o.transform().invalidate();
  return o;
}

// An object linked under a parent that is itself outside the tree gets neither branch; it wakes
// when that whole tree enters.
void Scene::settle(SceneObject& o) {
  if (o.parent_ && !o.parent_->alive()) {
    markDead(o);  // put under a destroyed object: born destroyed, reclaimed with its parent
  } else if (!o.parent_ || o.parent_->inTree_) {
    enterTree(o);
  }
}

void Scene::adoptAll(std::vector<std::unique_ptr<SceneObject>> objects) {
  // Handles, not pointers: a creation hook may destroy a later root before its turn.
  std::vector<ObjectRef> placed;
  for (auto& o : objects) placed.emplace_back(&link(std::move(o), nullptr));
  // First the whole tree with its active flags, then the creation hooks: a hook that looks for
  // an active object finds it even when it stands in a later root.
  for (ObjectRef& o : placed) {
    // The walk goes root first, so a parent's flag is final before its children read it.
    o->walk([](SceneObject& x) {
      x.inTree_ = true;
      x.activeInScene_ = x.activeSelf_ && x.alive() && (!x.parent_ || x.parent_->activeInScene_);
    });
  }
  for (ObjectRef& o : placed) {
    if (o) wakeActive(*o);
  }
}

// The flag is read at each object's turn, so one hidden by an earlier hook is passed over. Waking
// twice does no harm: wake ignores a component that has already woken.
void Scene::wakeActive(SceneObject& o) {
  if (!o.activeInScene_) return;
  o.wakeComponents();
  o.forEachChildStill([this](SceneObject& child) { wakeActive(child); });
}

void Scene::enterTree(SceneObject& o) {
  // Mark the whole subtree first, so hooks that look around see the tree complete.
  o.walk([](SceneObject& x) {
    x.inTree_ = true;
    // refreshActive stops when the flag already has its new value; starting from false makes it
    // see a change and wake the components.
    x.activeInScene_ = false;
  });
  o.refreshActive(o.parent_ ? o.parent_->activeInScene_ : true);
}

// Each component wakes at most once. The mark and serial are set before the hook, so a component
// woken from inside awake() gets a later serial and updates after this one.
void Scene::wake(Component& c) {
  if (c.awoken_ || !c.alive()) return;
  c.awoken_ = true;
  c.serial_ = nextSerial_++;
  c.awake();
  if (c.alive() && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

// Swaps references into the original for their copies. An object counts as copied only if its slot
// carries this pass number; slots left from earlier passes are ignored without being cleared, and
// passes start at 1, so an untouched slot (0) never matches.
class Scene::CopyRemapper final : public Remapper {
 public:
  explicit CopyRemapper(std::uint64_t pass) : pass_(pass) {}
  SceneObject* mapObject(SceneObject* o) const override;
  Component* mapComponent(Component* c) const override;

 private:
  std::uint64_t pass_;
};

// The copier's scratch slots live in the objects, so remapping is a pointer read, not a map.
SceneObject* Scene::CopyRemapper::mapObject(SceneObject* o) const {
  return o && o->copyPass_ == pass_ ? o->copyTarget_ : o;
}
Component* Scene::CopyRemapper::mapComponent(Component* c) const {
  return c && c->copyPass_ == pass_ ? c->copyTarget_ : c;
}

// Builds the copy depth first and leaves in each original a pointer to its copy, for CopyRemapper
// to read afterwards. References still point at the originals when this returns.
std::unique_ptr<SceneObject> Scene::cloneTree(const SceneObject& src, std::uint64_t pass) {
  auto dst = createDetached(src.name_);
  dst->sourceFile_ = src.sourceFile_;
  dst->sourceLine_ = src.sourceLine_;
  auto& s = const_cast<SceneObject&>(src);
  s.copyTarget_ = dst.get();
  s.copyPass_ = pass;
  dst->activeSelf_ = src.activeSelf_;
  dst->transform_.setLocalPosition(src.transform_.localPosition());
  dst->transform_.setLocalRotation(src.transform_.localRotation());
  dst->transform_.setLocalScale(src.transform_.localScale());
  dst->components_.reserve(src.components_.size());
  for (auto& c : src.components_) {
    // Dead components and children get no copy and no pass mark, so remapping leaves a reference
    // to one as it was.
    if (!c->alive()) continue;
    const ComponentClass& cls = c->componentClass();
    std::unique_ptr<Component> copy = cls.create();
    for (const FieldInfo& f : cls.fields) f.type->copy(f.at(copy.get()), f.at(c.get()));
    copy->enabled_ = c->enabled_;
    c->copyTarget_ = copy.get();
    c->copyPass_ = pass;
    dst->attach(std::move(copy));  // outside the tree: nothing wakes yet
  }
  dst->children_.reserve(src.children_.size());
  for (auto& child : src.children_) {
    if (!child->alive()) continue;
    auto c = cloneTree(*child, pass);
    c->parent_ = dst.get();
    dst->children_.push_back(std::move(c));
  }
  return dst;
}

SceneObject& Scene::instantiate(const SceneObject& original, const glm::vec3& position,
                                const glm::quat& rotation, SceneObject* parent) {
  // A new number for each copy makes all older scratch slots stale at once.
  const std::uint64_t pass = ++copyPass_;
  std::unique_ptr<SceneObject> copy = cloneTree(original, pass);
  CopyRemapper remap(pass);
  copy->walk([&](SceneObject& o) {
    for (auto& c : o.components_) {
      const ComponentClass& cls = c->componentClass();
      if (!cls.holdsRefs) continue;
      for (const FieldInfo& f : cls.fields) {
        if (f.type->remap) f.type->remap(f.at(c.get()), remap);
      }
    }
  });
  SceneObject& placed = link(std::move(copy), parent);
  // World placement needs the parent, so it comes after link; it comes before settle so that
  // creation hooks see the final position and remapped references.
  placed.transform_.setPosition(position);
  placed.transform_.setRotation(rotation);
  settle(placed);
  return placed;
}

SceneObject& Scene::instantiate(const SceneObject& original) {
  return instantiate(original, original.transform().position(), original.transform().rotation());
}

// Takes the object out of its sibling list, keeping the order of the rest, and hands over
// ownership. Null means it is in no such list, as with the root of a tree kept aside. parent_ is
// left for the caller to set.
std::unique_ptr<SceneObject> Scene::detach(SceneObject& o) {
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<SceneObject> out = std::move(*it);
  list.erase(it);
  return out;
}

// Kills the handles of the whole subtree but frees nothing and keeps the children attached, so
// finalize can still walk it.
void Scene::markDead(SceneObject& o) {
  noteChange();
  o.anchor_.kill();
  o.activeInScene_ = false;
  for (auto& c : o.components_) {
    if (!c->alive()) continue;
    c->anchor_.kill();
    engine_.sequences().stopAll(*c);
  }
  for (auto& child : o.children_) markDead(*child);
}

// Only the top object moves to the dead list; its descendants go with it. A tree kept aside is
// marked dead too, but its memory stays with its owner.
void Scene::destroy(SceneObject& object) {
  if (!object.alive()) return;
  markDead(object);
  std::unique_ptr<SceneObject> owned = detach(object);
  if (owned) {
    owned->inTree_ = false;
    deadObjects_.push_back(std::move(owned));
  }
}

void Scene::destroy(SceneObject& object, double delaySeconds) {
  if (delaySeconds <= 0) {
    destroy(object);
    return;
  }
  // Held by handle, so an object destroyed earlier just drops out. At game time 10 a delay of 2.5
  // is due at 12.5.
  delayed_.push_back({ObjectRef(&object), engine_.clock().gameTime() + delaySeconds});
}

void Scene::destroy(Component& component) {
  if (!component.alive()) return;
  noteChange();
  component.anchor_.kill();
  engine_.sequences().stopAll(component);
  auto& list = component.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
  if (it != list.end()) {
    // Kept until reclaim, because the start and update lists may still point at it.
    deadComponents_.push_back(std::move(*it));
    list.erase(it);
  }
}

SceneObject* Scene::find(std::string_view name, bool includeInactive) const {
  for (auto& r : roots_) {
    if (SceneObject* hit = r->find(name, includeInactive)) return hit;
  }
  return nullptr;
}

// For "Logic/Transition" the head is "Logic" and the rest is searched below that root. If it is
// not found there, a later root of the same name gets its turn.
SceneObject* Scene::findPath(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name() != head) continue;
    if (slash == std::string_view::npos) return r.get();
    if (SceneObject* hit = r->findPath(path.substr(slash + 1))) return hit;
  }
  return nullptr;
}

std::size_t Scene::objectCount() const {
  std::size_t n = 0;
  for (auto& r : roots_) r->walk([&](SceneObject&) { ++n; });
  return n;
}

void Scene::runStartHooks() {
  // Components woken by a start hook join this same pass; the index walk picks them up.
  std::vector<Component*> waiting;
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c->alive()) continue;
    if (!c->isActiveAndEnabled()) {
      // Inactive or disabled components stay queued and are tried again on the next call; dead
      // ones drop out.
      waiting.push_back(c);
      continue;
    }
    c->start();
    if (!c->alive() || c->inUpdateList_) continue;
    c->inUpdateList_ = true;
    // Inserted by serial, so a late starter still takes its creation place: 5 goes between 3 and
    // 7.
    auto pos = std::upper_bound(
        updateList_.begin(), updateList_.end(), c,
        [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
    updateList_.insert(pos, c);
  }
  startQueue_ = std::move(waiting);
}

void Scene::runUpdateHooks() {
  // Components started during this pass wait for the next frame: they are not in the list yet.
  const std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n && i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    // Dead components remain in the list, with their memory, until reclaim; hence the alive test.
    if (c->enabled_ && c->anchor_.alive() && c->object_->activeInScene_) c->update();
  }
}

// Runs an object's destruction hooks before those of its children, and only for components that
// had their creation hook.
void Scene::finalize(SceneObject& o) {
  // By index: a destruction hook may add to a destroyed tree (born destroyed, at the end of a
  // list) but never take from it, so every index stays where it was.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    if (o.components_[i]->awoken_) o.components_[i]->onDestroy();
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) finalize(*o.children_[i]);
}

void Scene::reclaim() {
  if (!delayed_.empty()) {
    const double now = engine_.clock().gameTime();
    std::vector<Delayed> due;
    std::erase_if(delayed_, [&](Delayed& d) {
      if (!d.object) return true;
      // The small margin absorbs rounding in the clock sums, so an object is not held a frame
      // longer.
      if (now + 1e-9 < d.due) return false;
      due.push_back(d);
      return true;
    });
    for (auto& d : due) {
      // Destroying one due object may take another with it, so each handle is tested again.
      if (d.object) destroy(*d.object);
    }
  }
  if (deadObjects_.empty() && deadComponents_.empty()) return;
  // Destruction hooks may destroy more; keep going until nothing is left.
  while (!deadObjects_.empty() || !deadComponents_.empty()) {
    // Emptied into locals, so hooks can add to the member lists while these are walked; the next
    // round takes what they added.
    auto objects = std::move(deadObjects_);
    auto components = std::move(deadComponents_);
    deadObjects_.clear();
    deadComponents_.clear();
    for (auto& c : components) {
      if (c->awoken_) c->onDestroy();
    }
    for (auto& o : objects) finalize(*o);
    std::erase_if(updateList_, [](Component* c) { return !c->alive(); });
    std::erase_if(startQueue_, [](Component* c) { return !c->alive(); });
    // Memory goes only now, after every list that pointed at it is clean.
  }
}

// The flag makes later calls return at once, so the destructor may follow an explicit shutdown.
void Scene::shutdown() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  std::vector<Component*> all;
  for (auto& r : roots_) {
    r->walk([&](SceneObject& o) {
      for (auto& c : o.components_) {
        if (c->alive() && c->awoken_) all.push_back(c.get());
      }
    });
  }
  // Gathered beforehand because a quit hook may change the tree. Components destroyed meanwhile
  // keep their memory until reclaim, so the alive test can still read them.
  for (Component* c : all) {
    if (c->alive()) c->onApplicationQuit();
  }
  while (!roots_.empty()) destroy(*roots_.front());
  delayed_.clear();
  reclaim();
}

}  // namespace pp
