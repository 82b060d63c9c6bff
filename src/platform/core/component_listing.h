#pragma once
#include <string>

#include "platform/core/fields.h"

namespace pp {

/// The reference of the data's contract, as Markdown: every class of the registry sorted by
/// name, each with its fields in table order (inherited ones included, with the class that
/// declares them), their types, and the values a freshly made component holds.
std::string componentListing(const ComponentRegistry& registry);

}  // namespace pp
