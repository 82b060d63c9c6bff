// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the preference file reader: a damaged or hostile file must give
// either values or a clean refusal, and whatever it reads must write back and read the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, int, std::less<>> values;
  std::string error;
  if (!pp::PreferenceStore::parse(text, values, error)) return 0;
  std::map<std::string, int, std::less<>> again;
  if (!pp::PreferenceStore::parse(pp::PreferenceStore::serialize(values), again, error) ||
      again != values)
    __builtin_trap();
  return 0;
}
