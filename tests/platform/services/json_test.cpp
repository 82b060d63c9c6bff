// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>

namespace pp {
namespace {

// Appends code point `cp` as UTF-8.
void encodeUtf8(std::string& out, char32_t cp) {
  // The lead byte takes the top bits and each following byte the next six: U+00E9 gives 0xC0 | 3 =
  // C3, then 0x80 | 0x29 = A9. Surrogates and values past U+10FFFF are not rejected here, so
  // callers rule them out first.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// True when `text` is well-formed UTF-8, checked by decoding each code point and re-encoding it
// (a different route from the escaper's table of byte ranges).
bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain char may be signed, and then the shifts and comparisons below would go wrong for bytes
    // from 0x80 up.
    const auto lead = static_cast<unsigned char>(text[i]);
    // The leading one bits give the length: 110 means two bytes, 1110 three, 11110 four. A stray
    // continuation byte such as 0x80 fits no pattern and gives 0.
    const int length = lead < 0x80       ? 1
                       : lead >> 5 == 6  ? 2
                       : lead >> 4 == 14 ? 3
                       : lead >> 3 == 30 ? 4
                                         : 0;
    // This has to come before the loop, which reads text[i + k] without a bounds check of its own.
    if (length == 0 || i + length > text.size()) return false;
    // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // An overlong form decodes to a value that has a shorter encoding. C0 AF gives 0x2F, which is
    // written back as the single byte "/", so the two differ.
    std::string again;
    encodeUtf8(again, cp);
    if (again != text.substr(i, length)) return false;  // overlong
    i += length;
  }
  return true;
}

// Decodes one JSON string literal that must fill `json` exactly; none when it is not valid JSON.
std::optional<std::string> decodeJsonString(std::string_view json) {
  // The size is tested first because front() and back() need a non-empty view, and because a lone
  // quote would otherwise count as both ends.
  if (json.size() < 2 || json.front() != '"' || json.back() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < json.size(); ++i) {
    const auto c = static_cast<unsigned char>(json[i]);
    if (c < 0x20 || c == '"') return std::nullopt;
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    // The escaped character must lie before the closing quote. In the three characters "\" the
    // index moves to 2, and 2 + 1 >= 3 rejects a backslash that would swallow the final quote.
    if (++i + 1 >= json.size()) return std::nullopt;
    switch (json[i]) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case '/':
        out += '/';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        // The digits take i + 1 to i + 4, so the closing quote can be at i + 5 at the earliest.
        if (i + 5 >= json.size()) return std::nullopt;
        const std::string hex(json.substr(i + 1, 4));
        // On its own, stoul would accept a sign, leading blanks or a 0x prefix, and it throws when
        // there are no digits. This test leaves it four plain hex digits.
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
          return std::nullopt;
        }
        const auto cp = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
        if (cp >= 0xD800 && cp <= 0xDFFF) return std::nullopt;  // we never write surrogate pairs
        encodeUtf8(out, cp);
        // Moves to the last digit; the loop's own increment then steps past it.
        i += 4;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  // Raw bytes were copied above without a look at their encoding, so the whole literal is checked
  // here.
  if (!isUtf8(json)) return std::nullopt;
  return out;
}

TEST(JsonString, EscapesWhatJsonRequiresAndPassesTheRestThrough) {
  // The text with a NUL inside needs an explicit length, or it would end after "a". The slash and
  // well-formed multi-byte text pass unchanged, while 0x7F is escaped although JSON allows it raw.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", R"("")"},
      {"plain text", R"("plain text")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
      {std::string("a\0b", 3), R"("a\u0000b")"},
      {"a/b", R"("a/b")"},
      {"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(jsonString(text), expected) << text;
}

TEST(JsonString, InvalidUtf8BecomesOneReplacementCharacterPerByte) {
  // These three bytes are U+FFFD in UTF-8. A bad sequence is not folded into one mark: the two
  // bytes C0 AF give two of them.
  const std::string r = "\xEF\xBF\xBD";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\xFF", r},
      {"a\x80z", "a" + r + "z"},
      {"\xC0\xAF", r + r},                  // overlong '/'
      {"\xED\xA0\x80", r + r + r},          // a lone surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
      {"\xE2\x9C", r + r},                  // cut off at the end
      {"\xE2\x9C"
       "x",
       r + r + "x"},  // cut off before a letter
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(jsonString(text), "\"" + expected + "\"");
  }
}

TEST(JsonString, RandomTextAlwaysGivesValidJsonThatDecodesBack) {
  // The seed is fixed and the output of mt19937 is set by the standard, so a failing round comes
  // back on the next run.
  std::mt19937 rng(99);
  for (int round = 0; round < 2000; ++round) {
    // Well-formed text of every kind of code point decodes back to itself.
    std::string text;
    const int length = static_cast<int>(rng() % 12);
    for (int k = 0; k < length; ++k) {
      char32_t cp = 0;
      // Picks the encoded length first, so that all four lengths turn up often. The ranges end
      // exactly at 0x7F, 0x7FF, 0xFFFF and 0x10FFFF.
      switch (rng() % 4) {
        case 0:
          cp = rng() % 0x80;
          break;
        case 1:
          cp = 0x80 + rng() % 0x780;
          break;
        case 2:
          cp = 0x800 + rng() % 0xF800;
          break;
        case 3:
          cp = 0x10000 + rng() % 0x100000;
          break;
      }
      // The three-byte range contains the surrogates, which have no well-formed UTF-8 and could
      // not come back unchanged.
      if (cp >= 0xD800 && cp <= 0xDFFF) cp = 'x';
      encodeUtf8(text, cp);
    }
    const auto decoded = decodeJsonString(jsonString(text));
    ASSERT_TRUE(decoded.has_value()) << jsonString(text);
    ASSERT_EQ(*decoded, text);

    // Any bytes at all still give valid JSON.
    std::string bytes(rng() % 12, '\0');
    // Bad bytes are replaced on the way, so the result need not equal the input; only its validity
    // is checked.
    for (auto& c : bytes) c = static_cast<char>(rng());
    ASSERT_TRUE(decodeJsonString(jsonString(bytes)).has_value()) << jsonString(bytes);
  }
}

TEST(JsonNumber, WritesShortestRoundTripFormAndNullForNonFinite) {
  // The generic parameter keeps the argument's own type. Widened to double, 0.1f would need the
  // digits 0.10000000149011612, so "0.1" shows that float is written at its own precision.
  const auto write = [](auto v) {
    std::string out;
    appendJsonNumber(out, v);
    return out;
  };
  EXPECT_EQ(write(std::int64_t{0}), "0");
  EXPECT_EQ(write(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(write(0.1f), "0.1");
  EXPECT_EQ(write(0.1), "0.1");
  EXPECT_EQ(write(2.5), "2.5");
  EXPECT_EQ(write(3.0f), "3");
  EXPECT_EQ(write(1e300), "1e+300");
  // JSON has no spelling for NaN or an infinity, so null takes their place.
  EXPECT_EQ(write(std::nan("")), "null");
  EXPECT_EQ(write(std::numeric_limits<float>::infinity()), "null");
  EXPECT_EQ(write(-std::numeric_limits<double>::infinity()), "null");
}

}  // namespace
}  // namespace pp
