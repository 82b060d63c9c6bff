// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/json.h"

#include <charconv>
#include <cmath>

#include "platform/data/number_text.h"

namespace pp {

namespace {

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 when it is not one
// (overlong forms, surrogates, code points past U+10FFFF and cut-off sequences all count as bad).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 A0 80 is U+0800, the first code point that needs three bytes, so a smaller second byte
    // would be overlong.
    if (lead == 0xE0) lo = 0xA0;
    // ED A0 80 would be U+D800, the first surrogate.
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 90 80 80 is U+10000, the first code point that needs four bytes.
    if (lead == 0xF0) lo = 0x90;
    // F4 8F BF BF is U+10FFFF, the last code point.
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past the end of a cut-off
  // sequence.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

template <typename T>
void appendFloating(std::string& out, T value) {
  // JSON has no way to write NaN or an infinity as a number.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  auto result = writeNumber(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = utf8SequenceLength(text, i);
      if (length == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD, one per bad byte
        // Steps over the bad byte alone, so what follows is still read: E2 41 becomes U+FFFD and
        // then "A".
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

std::string jsonString(std::string_view text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

void appendJsonNumber(std::string& out, std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void appendJsonNumber(std::string& out, float value) {
  appendFloating(out, value);
}

void appendJsonNumber(std::string& out, double value) {
  appendFloating(out, value);
}

}  // namespace pp
