// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace pp::testing {

/// A case's phrase as a test name that reads the same on every run: its words run together,
/// each capitalised, and all but letters and digits left out ("free: every second call" gives
/// "FreeEverySecondCall").
inline std::string caseName(std::string_view phrase) {
  std::string out;
  bool wordStarts = true;
  for (char ch : phrase) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c)) {
      wordStarts = true;
      continue;
    }
    out += wordStarts ? static_cast<char>(std::toupper(c)) : ch;
    wordStarts = false;
  }
  return out;
}

}  // namespace pp::testing
