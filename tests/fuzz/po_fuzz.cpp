// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the catalogue reader: a translator's damaged file must give texts or
// a clean refusal, never both, and never an empty text or translation.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/translations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pp::PoCatalog cat = pp::parsePo(text, "fuzz.po");
  if (!cat.ok() && !cat.texts.empty()) __builtin_trap();
  for (const auto& [english, shown] : cat.texts) {
    if (english.empty() || shown.empty()) __builtin_trap();
  }
  return 0;
}
