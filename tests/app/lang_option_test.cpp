// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/options.h"

namespace pp::app {
namespace {

// Runs parseOptions on a table of command lines and checks either the stored language or a
// fragment of the error. Plain names and ones with a region or script part are accepted, while
// path characters, an empty value, an overlong name and a missing value are refused.
TEST(LangOption, TakesALanguageNameAndRefusesAnythingElse) {
  const struct {
    std::vector<std::string> args;
    const char* lang;   // the option's value when good
    const char* error;  // a fragment of the error; empty: the line is good
  } cases[] = {
      {{}, "", ""},
      {{"--lang", "de"}, "de", ""},
      {{"--lang", "pt_BR"}, "pt_BR", ""},
      {{"--lang", "sr-Latn"}, "sr-Latn", ""},
      {{"--lang", "../../etc/passwd"}, "", "--lang: '../../etc/passwd' is not a language"},
      {{"--lang", "de/x"}, "", "is not a language"},
      {{"--lang", ""}, "", "is not a language"},
      {{"--lang", "averyveryverylonglanguage"}, "", "is not a language"},
      {{"--lang"}, "", "--lang: missing LANG"},
  };
  for (const auto& c : cases) {
    std::string line;
    // Joined only to show the failing command line in the message.
    for (const auto& a : c.args) line += a + " ";
    ParseResult r = parseOptions(c.args);
    // Refused lines check the error alone, not the language left behind.
    if (*c.error) {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << line << "-> " << r.error;
    } else {
      EXPECT_EQ(r.error, "") << line;
      EXPECT_EQ(r.options.lang, c.lang) << line;
    }
  }
}

}  // namespace
}  // namespace pp::app
