// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.h"

namespace pp {

class Component;
class SceneObject;

/// Maps references that point into a copied subtree onto the copy; others pass through.
class Remapper {
 public:
  virtual ~Remapper() = default;
  /// The copy of an original object, or the object itself when it lies outside the copy.
  virtual SceneObject* mapObject(SceneObject* original) const = 0;
  /// The copy of an original component, or the component itself when it lies outside the copy.
  virtual Component* mapComponent(Component* original) const = 0;
};

/// What a field holds, for the loader and the validator.
enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Enum,
  Vec2,
  Vec3,
  Color,
  Object,
  ComponentRef,
  Asset,
  List,
  Record,
  Other
};

struct FieldType;

/// One field of a component class: its name, value type and place inside the component.
struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  std::ptrdiff_t offset = 0;  // from the Component base of the object
  // The class (or record) that declares the member, a base class for inherited fields: the
  // component reference says where a field comes from.
  const std::type_info* owner = nullptr;
  void* at(Component* c) const { return reinterpret_cast<char*>(c) + offset; }
  const void* at(const Component* c) const { return reinterpret_cast<const char*>(c) + offset; }
  /// The field inside a record that starts at `record`.
  void* inRecord(void* record) const { return static_cast<char*>(record) + offset; }
};

template <class V>
const FieldType& fieldTypeOf();

/// Collects the fields of a record type (a plain struct a component holds, often in a list);
/// specialise `FieldTraits<R>` with `kind = FieldKind::Record` and
/// `static void describe(RecordTable<R>&)`.
template <class R>
class RecordTable {
 public:
  template <class V>
  void add(std::string name, V R::*member) {
    auto* base = reinterpret_cast<char*>(&sample_);
    auto* value = reinterpret_cast<char*>(&(sample_.*member));
    fields_.push_back({std::move(name), &fieldTypeOf<V>(), value - base, &typeid(R)});
  }
  std::vector<FieldInfo> take() { return std::move(fields_); }

 private:
  R sample_{};
  std::vector<FieldInfo> fields_;
};

/// One named value of an enum field, as the data files spell it.
struct EnumEntry {
  std::string_view name;
  int value;
};

/// Describes an enum's names for the data files: specialise with `static constexpr EnumEntry
/// entries[]`.
template <class E>
struct EnumNames;

/// Behaviour of one value type of fields: copying, remapping references, and what the loader
/// needs to read it. Made once per type by `fieldTypeOf<V>()`.
struct FieldType {
  FieldKind kind = FieldKind::Other;
  std::string_view name;  // as the data files and error messages call it
  const std::type_info* type = nullptr;
  void (*copy)(void* dst, const void* src) = nullptr;
  void (*remap)(void* value, const Remapper& r) = nullptr;  // null: the type holds no reference
  // Enums: their names; get and set as int.
  std::span<const EnumEntry> enumEntries;
  int (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int) = nullptr;
  // References to components: whether a component is of the referenced class; set one.
  bool (*accepts)(Component*) = nullptr;
  void (*setObject)(void* value, SceneObject* target) = nullptr;
  void (*setComponent)(void* value, Component* target) = nullptr;
  SceneObject* (*getObject)(const void* value) = nullptr;
  Component* (*getComponent)(const void* value) = nullptr;
  // References and assets: whether the value points at nothing; components: the class referred to.
  bool (*isNone)(const void* value) = nullptr;
  const std::type_info* refersTo = nullptr;
  // Records (a small struct of named values): their fields, offsets from the record's start.
  const std::vector<FieldInfo>* recordFields = nullptr;
  // Lists: element type and access.
  const FieldType* element = nullptr;
  std::size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, std::size_t) = nullptr;
  void* (*at)(void*, std::size_t) = nullptr;
};

template <class V>
const FieldType& fieldTypeOf();

/// Specialise for a value type the components use (asset handles, records). `kind`, `name` and,
/// when the type holds references, `static void remap(V&, const Remapper&)`.
template <class V, class = void>
struct FieldTraits;

/// A colour with alpha, components 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static constexpr std::string_view name = "bool";
};
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static constexpr FieldKind kind = FieldKind::Int;
  static constexpr std::string_view name = "int";
};
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static constexpr FieldKind kind = FieldKind::Float;
  static constexpr std::string_view name = "float";
};
template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static constexpr std::string_view name = "string";
};
template <>
struct FieldTraits<glm::vec2> {
  static constexpr FieldKind kind = FieldKind::Vec2;
  static constexpr std::string_view name = "point2";
};
template <>
struct FieldTraits<glm::vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static constexpr std::string_view name = "point3";
};
template <>
struct FieldTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static constexpr std::string_view name = "colour";
};
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static constexpr std::string_view name = "enum";
};
template <>
struct FieldTraits<Ref<SceneObject>> {
  static constexpr FieldKind kind = FieldKind::Object;
  static constexpr std::string_view name = "object";
  static void remap(Ref<SceneObject>& v, const Remapper& r);
};
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static constexpr std::string_view name = "component";
  static void remap(Ref<T>& v, const Remapper& r) {
    if (T* raw = v.raw(); raw && v.get()) v = Ref<T>(static_cast<T*>(r.mapComponent(raw)));
  }
};
template <class V>
struct FieldTraits<std::vector<V>> {
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr std::string_view name = "list";
};

namespace detail {
template <class V>
concept Remappable = requires(V& v, const Remapper& r) {
  FieldTraits<V>::remap(v, r);
};
template <class V>
constexpr bool holdsRefs() {
  if constexpr (Remappable<V>)
    return true;
  else if constexpr (requires { typename V::value_type; } &&
                     FieldTraits<V>::kind == FieldKind::List)
    return holdsRefs<typename V::value_type>();
  else
    return false;
}
template <class V>
FieldType makeFieldType() {
  FieldType t;
  t.kind = FieldTraits<V>::kind;
  t.name = FieldTraits<V>::name;
  t.type = &typeid(V);
  t.copy = [](void* d, const void* s) { *static_cast<V*>(d) = *static_cast<const V*>(s); };
  if constexpr (Remappable<V>) {
    t.remap = [](void* v, const Remapper& r) { FieldTraits<V>::remap(*static_cast<V*>(v), r); };
  }
  if constexpr (std::is_enum_v<V>) {
    if constexpr (requires { EnumNames<V>::entries; }) t.enumEntries = EnumNames<V>::entries;
    t.getEnum = [](const void* v) { return static_cast<int>(*static_cast<const V*>(v)); };
    t.setEnum = [](void* v, int x) { *static_cast<V*>(v) = static_cast<V>(x); };
  }
  if constexpr (FieldTraits<V>::kind == FieldKind::Object) {
    t.setObject = [](void* v, SceneObject* o) { *static_cast<V*>(v) = V(o); };
    t.getObject = [](const void* v) { return static_cast<const V*>(v)->raw(); };
    t.isNone = [](const void* v) { return static_cast<const V*>(v)->raw() == nullptr; };
  }
  if constexpr (FieldTraits<V>::kind == FieldKind::ComponentRef) {
    using Target = std::remove_pointer_t<decltype(std::declval<V>().get())>;
    t.accepts = [](Component* c) { return dynamic_cast<Target*>(c) != nullptr; };
    t.setComponent = [](void* v, Component* c) {
      *static_cast<V*>(v) = V(dynamic_cast<Target*>(c));
    };
    t.getComponent = [](const void* v) -> Component* { return static_cast<const V*>(v)->raw(); };
    t.isNone = [](const void* v) { return static_cast<const V*>(v)->raw() == nullptr; };
    t.refersTo = &typeid(Target);
  }
  if constexpr (FieldTraits<V>::kind == FieldKind::Asset) {
    if constexpr (requires(const V& v) { static_cast<bool>(v); })
      t.isNone = [](const void* v) { return !static_cast<bool>(*static_cast<const V*>(v)); };
  }
  if constexpr (FieldTraits<V>::kind == FieldKind::Record) {
    static const std::vector<FieldInfo> fields = [] {
      RecordTable<V> table;
      FieldTraits<V>::describe(table);
      return table.take();
    }();
    t.recordFields = &fields;
  }
  if constexpr (FieldTraits<V>::kind == FieldKind::List) {
    using E = typename V::value_type;
    t.element = &fieldTypeOf<E>();
    t.size = [](const void* v) { return static_cast<const V*>(v)->size(); };
    t.resize = [](void* v, std::size_t n) { static_cast<V*>(v)->resize(n); };
    t.at = [](void* v, std::size_t i) -> void* { return &(*static_cast<V*>(v))[i]; };
    if constexpr (holdsRefs<E>()) {
      t.remap = [](void* v, const Remapper& r) {
        for (auto& e : *static_cast<V*>(v)) fieldTypeOf<E>().remap(&e, r);
      };
    }
  }
  return t;
}
}  // namespace detail

template <class V>
const FieldType& fieldTypeOf() {
  static const FieldType t = detail::makeFieldType<V>();
  return t;
}

/// Collects a class's fields; a component class fills it in `static void describe(FieldTable&)`,
/// calling its base class's describe first.
class FieldTable {
 public:
  explicit FieldTable(Component* sample) : sample_(sample) {}
  /// Declares a field under the name the data files use.
  template <class V, class C>
  void add(std::string name, V C::*member) {
    C* typed = static_cast<C*>(sample_);
    auto* base = reinterpret_cast<char*>(sample_);
    auto* value = reinterpret_cast<char*>(&(typed->*member));
    fields_.push_back({std::move(name), &fieldTypeOf<V>(), value - base, &typeid(C)});
  }
  std::vector<FieldInfo> take() { return std::move(fields_); }

 private:
  Component* sample_;
  std::vector<FieldInfo> fields_;
};

/// A component class: its name, how to make one, and its one table of fields.
struct ComponentClass {
  std::string name;
  std::unique_ptr<Component> (*create)() = nullptr;
  std::vector<FieldInfo> fields;
  bool holdsRefs = false;  // some field needs remapping when copied

  /// The field of that name, or null.
  const FieldInfo* field(std::string_view fieldName) const;
};

/// The description of component class T, built on first use from T::describe.
template <class T>
const ComponentClass& classOf();

/// Component classes by name, for the scene loader. Each subsystem registers its own classes.
class ComponentRegistry {
 public:
  /// Registers T under its class name; a second registration of the same name is ignored.
  template <class T>
  void add() {
    addClass(classOf<T>());
  }
  void addClass(const ComponentClass& c);
  /// The class of that name, or null.
  const ComponentClass* find(std::string_view name) const;
  /// Every registered class, in the order registered.
  const std::vector<const ComponentClass*>& all() const { return classes_; }

 private:
  std::vector<const ComponentClass*> classes_;
};

}  // namespace pp
