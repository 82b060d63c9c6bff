// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/field_walk.h"

#include "platform/core/component.h"

namespace pp {

// Visits a value and then, depth first, whatever it contains, reaching the contents only through
// its FieldType. Walking a component starts this recursion once per described field.
void walkFieldValue(const FieldType& type, const void* value,
                    const std::function<void(const FieldType& type, const void* value)>& visit) {
  visit(type, value);
  // The tables hand out mutable access only; the walk itself never writes.
  void* open = const_cast<void*>(value);
  if (type.kind == FieldKind::List && type.element && type.size && type.at) {
    const std::size_t n = type.size(value);
    // A list of two records with two plain fields each makes seven visits: the list, then each
    // record followed by its fields.
    for (std::size_t i = 0; i < n; ++i) walkFieldValue(*type.element, type.at(open, i), visit);
  } else if (type.kind == FieldKind::Record && type.recordFields) {
    // Offsets here count from the record's start, not from the Component base.
    for (const FieldInfo& f : *type.recordFields) walkFieldValue(*f.type, f.inRecord(open), visit);
  }
}

void walkFieldValues(const Component& component,
                     const std::function<void(const FieldType& type, const void* value)>& visit) {
  for (const FieldInfo& f : component.componentClass().fields)
    walkFieldValue(*f.type, f.at(&component), visit);
}

}  // namespace pp
