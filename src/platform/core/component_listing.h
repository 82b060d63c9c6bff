// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>

#include "platform/core/fields.h"

namespace pp {

/// Names what a reference or an asset field holds, for fieldValueText.
using FieldValueNamer = std::function<std::string(const FieldType& type, const void* value)>;

/// A field's value in the data's own notation (numbers, names, colours, [lists], {records}), as
/// the reference shows defaults. References and assets are named by `named`; without one they
/// read "none" or "(set in code)".
std::string fieldValueText(const FieldType& type, const void* value,
                           const FieldValueNamer& named = {});

/// The reference of the data's contract, as Markdown: every class of the registry sorted by
/// name, each with its fields in table order (inherited ones included, with the class that
/// declares them), their types, and the values a freshly made component holds.
std::string componentListing(const ComponentRegistry& registry);

}  // namespace pp
