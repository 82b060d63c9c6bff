// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Small helpers for writing JSON text. Everything we write (usage events, the trace) goes through
// these, so a hostile or damaged string can never break a line apart or yield invalid JSON.

namespace pp {

/// Appends `text` to `out` as a JSON string literal, quotes included. Quotes, backslashes and
/// control characters are escaped; valid UTF-8 passes through as is; each byte of invalid UTF-8
/// becomes U+FFFD. Any time.
void appendJsonString(std::string& out, std::string_view text);

/// `text` as a JSON string literal, quotes included (see appendJsonString).
std::string jsonString(std::string_view text);

/// Appends an integer in decimal.
void appendJsonNumber(std::string& out, std::int64_t value);
/// Appends the shortest decimal that reads back as the same float; NaN and infinities become null.
void appendJsonNumber(std::string& out, float value);
/// Appends the shortest decimal that reads back as the same double; NaN and infinities become null.
void appendJsonNumber(std::string& out, double value);

}  // namespace pp
