// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>

namespace pp {

// Decimal numbers as text, the same in every locale and on every C++ library we build with:
// the standard's floating from_chars and to_chars are missing from some (the browser build's
// among them), and the C library's own readers and writers follow the user's decimal comma.

/// Reads a number as std::from_chars(first, last, value) does: an optional '-', digits with an
/// optional point and exponent, or inf/infinity/nan; no '+', no spaces. Out of range leaves
/// `value` as it was.
std::from_chars_result readNumber(const char* first, const char* last, double& value);
/// The same for a float, rounded once from the text (not through a double).
std::from_chars_result readNumber(const char* first, const char* last, float& value);

/// Writes the shortest text that reads back to exactly `value`, as std::to_chars(first, last,
/// value) does: plain or with an exponent, whichever is shorter ("0.5", "1e+20", "-0").
std::to_chars_result writeNumber(char* first, char* last, double value);
/// The same for a float: the shortest text that reads back to this float.
std::to_chars_result writeNumber(char* first, char* last, float value);

}  // namespace pp
