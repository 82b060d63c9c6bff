// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace pp {
namespace {

// The game's own reader must read every text the way the standard library's does where that
// library has one (here, natively), so that the browser build reads the same data the same way.
struct ReadCase {
  // Must end in a null and hold none before it: spelt() walks to the first null, and the tests
  // turn the pointer into a std::string the same way.
  const char* text;
};
// Every character counts here (" 1" is not "1"), so each sign is spelt out: "-0.5" reads
// "minus_0_dot_5", and the empty text "empty".
std::string spelt(const ReadCase& c) {
  // GoogleTest takes letters, digits and underscores in a test name, so a new case with another
  // sign, such as "/", needs a word here or its raw character lands in the name.
  static const std::map<char, std::string> kSigns = {{'-', "minus"}, {'+', "plus"}, {'.', "dot"},
                                                     {' ', "space"}, {'(', "open"}, {')', "close"}};
  std::string out;
  bool inRun = false;  // inside a run of letters and digits, which stays whole
  for (const char* p = c.text; *p; ++p) {
    auto sign = kSigns.find(*p);
    // An underscore goes before a sign and before the first letter or digit after one, but not at
    // the very start. "1.2.3" gives "1_dot_2_dot_3", and "-.e1" gives "minus_dot_e1".
    if (!out.empty() && (sign != kSigns.end() || !inRun)) out += '_';
    out += sign != kSigns.end() ? sign->second : std::string(1, *p);
    inRun = sign == kSigns.end();
  }
  return out.empty() ? "empty" : out;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << spelt(c);
}

class NumberTextRead : public ::testing::TestWithParam<ReadCase> {};

template <class T>
void expectReadsLikeTheLibrary(const std::string& text) {
  // Both outputs start from the same odd value, which float holds exactly. std::from_chars leaves
  // its output alone when no number matches, so for "abc"-like text the comparison below also
  // shows that readNumber wrote nothing.
  T ours = T(-12345), theirs = T(-12345);
  const char* b = text.data();
  const char* e = b + text.size();
  const auto a = readNumber(b, e, ours);
  const auto s = std::from_chars(b, e, theirs);
  EXPECT_EQ(a.ec, s.ec) << text;
  // Offsets show how much text was taken: "12abc" stops after 2 characters, and "1e+" after 1,
  // because an exponent without digits is not part of the number.
  EXPECT_EQ(a.ptr - b, s.ptr - b) << text;
  // NaN has many bit patterns, so here it is enough that both readers give one.
  if (std::isnan(theirs)) {
    EXPECT_TRUE(std::isnan(ours)) << text;
  } else {
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    // Comparing bits tells -0 from 0, which == would call equal, and allows no rounding slack.
    EXPECT_EQ(std::bit_cast<Bits>(ours), std::bit_cast<Bits>(theirs))
        << text << ": ours " << ours << ", the library's " << theirs;
  }
}

TEST_P(NumberTextRead, ReadsAsTheStandardLibraryDoes) {
  expectReadsLikeTheLibrary<double>(GetParam().text);
  // Float needs its own pass: "3.5e38" fits a double but overflows a float, and reading as double
  // and then narrowing can round twice.
  expectReadsLikeTheLibrary<float>(GetParam().text);
}

// The long text lies a hair above 1 + 2^-24, halfway between two floats. Its last digit must push
// the float up, though as a double it rounds to the exact tie. "9007199254740993" is 2^53 + 1, a
// tie between doubles. The generated names must differ from one another, so a text may be listed
// once.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTextRead,
    ::testing::Values(
        ReadCase{"0"}, ReadCase{"-0"}, ReadCase{"1"}, ReadCase{"0.5"}, ReadCase{".5"},
        ReadCase{"5."}, ReadCase{"17.7777"}, ReadCase{"-3.25"}, ReadCase{"0.1"}, ReadCase{"1e10"},
        ReadCase{"1E-3"}, ReadCase{"2.5e+2"}, ReadCase{"1e"}, ReadCase{"1e+"}, ReadCase{"1ex"},
        ReadCase{"12abc"}, ReadCase{"1.2.3"}, ReadCase{"+1"}, ReadCase{" 1"}, ReadCase{""},
        ReadCase{"-"}, ReadCase{"."}, ReadCase{"-.e1"}, ReadCase{"inf"}, ReadCase{"-Infinity"},
        ReadCase{"infx"}, ReadCase{"nan"}, ReadCase{"NaN(123)"}, ReadCase{"nan(12"},
        ReadCase{"1e400"}, ReadCase{"-1e400"}, ReadCase{"1e-400"}, ReadCase{"4.9e-324"},
        ReadCase{"2.2250738585072014e-308"}, ReadCase{"1.7976931348623157e308"},
        ReadCase{"3.4028235e38"}, ReadCase{"3.5e38"}, ReadCase{"1.4e-45"},
        ReadCase{"0.000000000000000000000000000000000000000000001"}, ReadCase{"9007199254740993"},
        ReadCase{"0.30000000000000004"}, ReadCase{"000123.4500"}, ReadCase{"0e99999999999"},
        ReadCase{"1.00000005960464477539062500000000000000000000000000000000000000000000"
                 "00000000000000000000000000000000000000000000000000000000000000000000"
                 "0000000000001"},
        ReadCase{"123456789012345678901234567890e-30"}, ReadCase{"60"},
        ReadCase{"0.016666666666666666"}),
    [](const auto& info) { return spelt(info.param); });

// The writer must give what std::to_chars gives: the shortest text that reads back exactly.
template <class T, class Bits>
void expectWritesLikeTheLibrary(T value) {
  char ours[64], theirs[64];
  const auto a = writeNumber(ours, ours + sizeof ours, value);
  const auto s = std::to_chars(theirs, theirs + sizeof theirs, value);
  // Stops before the strings are built from the returned ends. No terminator is written, so those
  // ends are what bounds the text.
  ASSERT_EQ(a.ec, std::errc());
  EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, s.ptr))
      << "bits " << std::bit_cast<Bits>(value);
}

TEST(NumberText, WritesAsTheStandardLibraryDoes) {
  // With no format given, std::to_chars picks the shorter of plain and exponent notation, so the
  // powers of ten straddle the switch: 100 stays "100", while 1e20 becomes "1e+20".
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            0.5,
                            17.7777,
                            0.1,
                            1e20,
                            1e21,
                            1e-4,
                            1e-5,
                            123456.0,
                            1e15,
                            1e16,
                            1e17,
                            5e-324,
                            1.7976931348623157e308,
                            0.30000000000000004,
                            -2.5,
                            1.0 / 3.0,
                            100.0,
                            0.016666666666666666};
  for (double d : doubles) expectWritesLikeTheLibrary<double, std::uint64_t>(d);
  const float floats[] = {0.0f,     -0.0f, 1.0f,        0.1f,        17.7777f, 3.4028235e38f,
                          1.4e-45f, 1e10f, 16777216.0f, 0.33333334f, 1e-7f};
  for (float f : floats) expectWritesLikeTheLibrary<float, std::uint32_t>(f);

  // Any bit pattern (NaN and infinity aside), in a repeatable stream.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const double d = std::bit_cast<double>(random());
    if (std::isfinite(d)) expectWritesLikeTheLibrary<double, std::uint64_t>(d);
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(f)) expectWritesLikeTheLibrary<float, std::uint32_t>(f);
    // Powers of two, where the gap below a number is half the gap above it.
    const double p = std::ldexp(1.0, static_cast<int>(random() % 2000) - 1000);
    // The exponent runs from -1000 to 999, inside the normal range of a double, so p is neither
    // zero nor infinite and needs no isfinite check.
    expectWritesLikeTheLibrary<double, std::uint64_t>(p);
  }
}

TEST(NumberText, WrittenTextReadsBackExactly) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    const double d = std::bit_cast<double>(random());
    if (!std::isfinite(d)) continue;
    char text[64];
    const auto w = writeNumber(text, text + sizeof text, d);
    double back = 0;
    // The end is w.ptr, not the end of the buffer: what follows the written text is uninitialised.
    const auto r = readNumber(text, w.ptr, back);
    ASSERT_EQ(r.ec, std::errc());
    ASSERT_EQ(r.ptr, w.ptr);
    // An assertion that ends the test, so one broken rule does not print thousands of failures.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(d))
        << std::string(text, w.ptr);
  }
}

TEST(NumberText, WriterRefusesABufferTooShort) {
  char text[3];
  // "17.7777" takes 7 characters and the buffer has 3. As with std::to_chars, the error comes with
  // the end of the buffer as its pointer.
  const auto w = writeNumber(text, text + sizeof text, 17.7777);
  EXPECT_EQ(w.ec, std::errc::value_too_large);
  EXPECT_EQ(w.ptr, text + sizeof text);
}

}  // namespace
}  // namespace pp
