// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/fields.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace pp {

// Remaps object references after a copy and looks up component classes and their fields by name
// with linear searches.
void FieldTraits<Ref<SceneObject>>::remap(Ref<SceneObject>& v, const Remapper& r) {
  // An empty reference or one to a dead target stays unchanged.
  if (SceneObject* raw = v.raw(); raw && v.get()) v = Ref<SceneObject>(r.mapObject(raw));
}

const FieldInfo* ComponentClass::field(std::string_view fieldName) const {
  for (auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

void ComponentRegistry::addClass(const ComponentClass& c) {
  // Only the pointer is kept, so the class must outlive the registry.
  if (!find(c.name)) classes_.push_back(&c);
}

const ComponentClass* ComponentRegistry::find(std::string_view name) const {
  for (auto* c : classes_) {
    if (c->name == name) return c;
  }
  return nullptr;
}

}  // namespace pp
