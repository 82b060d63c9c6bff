// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace pp {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Length of the case-blind `word` at the start of [p, last), or 0 when it is not there.
std::size_t matchWord(const char* p, const char* last, const char* word) {
  const std::size_t n = std::strlen(word);
  if (static_cast<std::size_t>(last - p) < n) return 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (lower(p[i]) != word[i]) return 0;
  }
  return n;
}

// Beyond this many significant digits only "something non-zero follows" matters for rounding
// (a double's halfway points need at most 767), so the rest is folded into one sticky digit.
constexpr std::size_t kMaxDigits = 800;

// "inf", "infinity" and "nan" in any case, "nan(chars)" too; the end of the word, or null when
// [p, last) does not start with one.
template <class T>
const char* readSpecial(const char* p, const char* last, bool negative, T& value) {
  if (std::size_t n = matchWord(p, last, "inf")) {
    p += n;
    if (std::size_t m = matchWord(p, last, "inity")) p += m;
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return p;
  }
  if (std::size_t n = matchWord(p, last, "nan")) {
    p += n;
    // "nan(chars)" takes the parenthesised part only when it is closed and well formed.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (isDigit(*q) || *q == '_' || (lower(*q) >= 'a' && lower(*q) <= 'z'))) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return p;
  }
  return nullptr;
}

// The significant digits without leading zeros, and the power of ten of the last one kept.
struct Mantissa {
  std::string digits;
  long exponent = 0;
  bool sticky = false;
  bool anyDigit = false;

  void take(char c, bool afterPoint) {
    anyDigit = true;
    if (digits.empty() && c == '0') {
      if (afterPoint) --exponent;
      return;
    }
    if (digits.size() < kMaxDigits) {
      digits += c;
      if (afterPoint) --exponent;
    } else {
      if (c != '0') sticky = true;
      if (!afterPoint) ++exponent;
    }
  }
};

// Digits with an optional point among them; the end of what was read. A point with no digit on
// either side is not part of the number.
const char* readMantissa(const char* p, const char* last, Mantissa& m) {
  while (p != last && isDigit(*p)) m.take(*p++, false);
  if (p != last && *p == '.') {
    const char* q = p + 1;
    while (q != last && isDigit(*q)) m.take(*q++, true);
    if (m.anyDigit) p = q;
  }
  return p;
}

// The exponent counts only when digits follow it; "1e" and "1e+" end before the 'e'.
const char* readExponent(const char* p, const char* last, long& exponent) {
  if (p == last || lower(*p) != 'e') return p;
  const char* q = p + 1;
  bool expNegative = false;
  if (q != last && (*q == '+' || *q == '-')) expNegative = *q++ == '-';
  if (q == last || !isDigit(*q)) return p;
  long e = 0;
  for (; q != last && isDigit(*q); ++q) {
    if (e < 1000000) e = e * 10 + (*q - '0');  // far past any range: stays out of range
  }
  exponent += expNegative ? -e : e;
  return q;
}

// The value nearest to the digits read, into `value` unless it is out of range; end is where
// the number's text ended.
template <class T>
std::from_chars_result roundMantissa(Mantissa& m, bool negative, const char* end, T& value) {
  if (m.digits.empty()) {
    value = negative ? T(-0.0) : T(0.0);
    return {end, std::errc()};
  }
  if (m.sticky) {
    m.digits += '1';
    --m.exponent;
  }
  // Digits and a power of ten, without a decimal point: the C library reads that form the
  // same in every locale, correctly rounded.
  std::string text = negative ? "-" : "";
  text += m.digits;
  text += 'e';
  text += std::to_string(m.exponent);
  errno = 0;
  char* textEnd = nullptr;
  T v;
  if constexpr (std::is_same_v<T, float>) {
    v = std::strtof(text.c_str(), &textEnd);
  } else {
    v = std::strtod(text.c_str(), &textEnd);
  }
  // The C library says ERANGE for tiny results that are still representable (subnormals); only
  // an overflow to infinity or an underflow to zero is out of range.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {end, std::errc::result_out_of_range};
  value = v;
  return {end, std::errc()};
}

template <class T>
std::from_chars_result readNumberImpl(const char* first, const char* last, T& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (const char* end = readSpecial(p, last, negative, value)) return {end, std::errc()};
  Mantissa m;
  p = readMantissa(p, last, m);
  if (!m.anyDigit) return {first, std::errc::invalid_argument};
  p = readExponent(p, last, m.exponent);
  return roundMantissa(m, negative, p, value);
}

template <class T>
T readBack(const char* text) {
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

// The digits and power of ten of a "%.*e" text, whatever the locale's decimal point looks like
// (the digits are the only digits before the 'e').
void splitScientific(const char* text, std::string& digits, int& exponent) {
  digits.clear();
  const char* p = text;
  for (; *p && *p != 'e'; ++p) {
    if (isDigit(*p)) digits += *p;
  }
  exponent = std::atoi(p + 1);
}

// Adds `step` (+1 or -1) to the last digit, carrying; false when that leaves the digit count.
bool stepLastDigit(std::string& digits, int step) {
  int i = static_cast<int>(digits.size()) - 1;
  for (; i >= 0; --i) {
    int d = digits[static_cast<std::size_t>(i)] - '0' + step;
    if (d >= 0 && d <= 9) {
      digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + d);
      break;
    }
    digits[static_cast<std::size_t>(i)] = step > 0 ? '0' : '9';
  }
  if (i < 0) return false;
  if (digits[0] == '0') return false;  // 1000 - 1 = 0999: one digit fewer, tried already
  return true;
}

// The decimal digits and the power of ten of the first one, as few as can be, that read back
// to exactly `value` (positive and finite). "%.*e" rounds correctly, so the nearest text of n
// digits is the one to try at each n; only just above a power of two, where the gap below is
// half the gap above, a neighbour of it may read back when the nearest does not.
template <class T>
void shortestDigits(T value, std::string& digits, int& exponent) {
  constexpr int kMaxPrecision = std::numeric_limits<T>::max_digits10;
  char buffer[64];
  for (int precision = 0; precision < kMaxPrecision; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
    splitScientific(buffer, digits, exponent);
    if (readBack<T>(buffer) == value) break;
    if (precision + 1 == kMaxPrecision) break;  // max_digits10 digits always read back
    bool found = false;
    for (int step : {1, -1}) {
      std::string candidate = digits;
      if (!stepLastDigit(candidate, step)) continue;
      const std::string text = candidate + "e" + std::to_string(exponent - precision);
      if (readBack<T>(text.c_str()) == value) {
        digits = candidate;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <class T>
std::to_chars_result writeNumberImpl(char* first, char* last, T value) {
  std::string text;
  if (std::signbit(value)) text += '-';
  if (std::isnan(value)) {
    text += "nan";
  } else if (std::isinf(value)) {
    text += "inf";
  } else if (value == 0) {
    text += '0';
  } else {
    std::string digits;
    int e = 0;
    shortestDigits(std::fabs(value), digits, e);
    const int n = static_cast<int>(digits.size());

    std::string scientific(1, digits[0]);
    if (n > 1) scientific += '.' + digits.substr(1);
    scientific += e < 0 ? "e-" : "e+";
    const int magnitude = e < 0 ? -e : e;
    if (magnitude < 10) scientific += '0';
    scientific += std::to_string(magnitude);

    std::string fixed;
    if (e < 0) {
      fixed = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
    } else if (n <= e + 1) {
      // A whole number is written with all its digits, as "%.0f" gives them (no decimal
      // point, so no locale in it): a float 5003695104 is not 5003695000.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
      fixed = whole;
    } else {
      fixed = digits.substr(0, static_cast<std::size_t>(e + 1)) + '.' +
              digits.substr(static_cast<std::size_t>(e + 1));
    }
    // A tie goes to the plain form, as std::to_chars does.
    text += fixed.size() <= scientific.size() ? fixed : scientific;
  }
  if (static_cast<std::size_t>(last - first) < text.size()) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

}  // namespace

std::from_chars_result readNumber(const char* first, const char* last, double& value) {
  return readNumberImpl(first, last, value);
}

std::from_chars_result readNumber(const char* first, const char* last, float& value) {
  return readNumberImpl(first, last, value);
}

std::to_chars_result writeNumber(char* first, char* last, double value) {
  return writeNumberImpl(first, last, value);
}

std::to_chars_result writeNumber(char* first, char* last, float value) {
  return writeNumberImpl(first, last, value);
}

}  // namespace pp
