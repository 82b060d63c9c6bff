// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace pp {

class Engine;
class Scene;
class SceneObject;
class Transform;

/// Base of every component. The hooks run in this order over a component's life:
/// `awake` once when its object is first active in the scene (at once if it is when the
/// component is added); `start` once before its first frame; `update` every frame while it is
/// enabled and its object active in the scene; `onApplicationQuit` when the game quits;
/// `onDestroy` at the end of the frame in which it (or its object) was destroyed, if it had woken.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The class of this component: its name and field table.
  virtual const ComponentClass& componentClass() const = 0;
  /// The class name, as data files and state lookups use it.
  const std::string& className() const { return componentClass().name; }

  /// The scene object that carries this component.
  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  /// Whether the per-frame hook runs (while the object is active in the scene too).
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  /// Enabled and on an object active in the scene.
  bool isActiveAndEnabled() const;
  /// False from the moment the component or its object is destroyed.
  bool alive() const { return anchor_.alive(); }
  Anchor* anchor() const { return anchor_.get(); }

  /// At creation: the first time the object is active in the scene.
  virtual void awake() {}
  /// Once, before the component's first frame.
  virtual void start() {}
  /// Every frame while enabled and active in the scene.
  virtual void update() {}
  /// When destroyed (at the end of that frame), if awake ran.
  virtual void onDestroy() {}
  /// When the application quits, before everything is destroyed.
  virtual void onApplicationQuit() {}
  /// A message sent to this component's object; ignore the ones you do not handle.
  virtual void onMessage(std::string_view message, const std::any& arg) {
    (void)message;
    (void)arg;
  }

  /// One field value that the data may not give, and why.
  struct DataProblem {
    std::string field;
    std::string what;
  };
  /// Adds what is wrong with the field values a data file gave: values the component would
  /// misbehave with or that would cost the machine more than it can give. The scene loader asks
  /// once the fields are read and reports each at its field's line; nothing by default.
  virtual void dataProblems(std::vector<DataProblem>& out) const { (void)out; }

  /// Starts a timed sequence owned by this component; it runs at once up to its first wait.
  void startSequence(Sequence seq, std::string name = {});
  /// Stops this component's sequences of that name.
  void stopSequence(std::string_view name);
  /// Stops every sequence of this component.
  void stopAllSequences();
  /// Whether a sequence of that name runs on this component.
  bool isSequenceRunning(std::string_view name) const;

  /// No fields in the base.
  static void describe(FieldTable&) {}

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  AnchorOwner anchor_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool startQueued_ = false;
  bool inUpdateList_ = false;
  std::uint64_t serial_ = 0;  // creation order: the order of the per-frame hooks
  // Scratch slot of the copier, as in SceneObject.
  Component* copyTarget_ = nullptr;
  std::uint64_t copyPass_ = 0;
};

/// Reference to a component of type T.
template <class T>
using ComponentRef = Ref<T>;

template <class T>
const ComponentClass& classOf() {
  static const ComponentClass c = [] {
    ComponentClass k;
    k.name = std::string(T::kClassName);
    k.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    auto sample = std::make_unique<T>();
    FieldTable table(sample.get());
    T::describe(table);
    k.fields = table.take();
    for (auto& f : k.fields) k.holdsRefs = k.holdsRefs || f.type->remap != nullptr;
    return k;
  }();
  return c;
}

}  // namespace pp

/// Declares the class plumbing of a component; put it first in the class body.
#define PP_COMPONENT(Class)                                     \
 public:                                                        \
  static constexpr std::string_view kClassName = #Class;        \
  const ::pp::ComponentClass& componentClass() const override { \
    return ::pp::classOf<Class>();                              \
  }
