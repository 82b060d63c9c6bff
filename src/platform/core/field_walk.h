// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

#include "platform/core/fields.h"

namespace pp {

/// Calls visit with every value a component's described fields hold, its own fields first, in
/// table order, and the elements of lists and the fields of records (at any depth) after the
/// list or record itself. What a value is comes from its FieldType, so a caller that looks for
/// one kind of value (the sounds, say) needs no list of the classes that hold it.
void walkFieldValues(const Component& component,
                     const std::function<void(const FieldType& type, const void* value)>& visit);

/// The same walk over one value of type (a list, a record, or a plain value).
void walkFieldValue(const FieldType& type, const void* value,
                    const std::function<void(const FieldType& type, const void* value)>& visit);

}  // namespace pp
