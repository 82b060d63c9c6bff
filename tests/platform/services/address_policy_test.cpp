// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/address_policy.h"

#include <gtest/gtest.h>

namespace pp {
namespace {

// Each address runs through the policy alone and then through an opener built on the default
// policy, so one table shows that both give the same verdict. The later tests take the parts
// separately: how a scheme is read, how the allowed list is compared and replaced, and what the
// log and the listener get when an open is refused or fails.
struct AddressCase {
  // An owning string, because one case holds a NUL byte and another is built at run time to exceed
  // the length limit.
  std::string address;
  bool allowed;
};

TEST(AddressPolicy, DefaultListAllowsOnlyStoreAndHttpsAddresses) {
  // The NUL case passes its length: 20 characters of address plus the NUL make 21. Without the
  // count the string would end before the NUL and equal an allowed address.
  const std::vector<AddressCase> cases = {
      {"market://details?id=com.example.game", true},
      {"https://example.org/privacy", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"Market://details?id=x", true},
      {"market:details", true},
      {"http://example.org", false},
      {"javascript:alert(1)", false},
      {"JavaScript:https://example.org", false},
      {"file:///etc/passwd", false},
      {"data:text/html,hi", false},
      {"market", false},
      {"market:", false},
      {"", false},
      {"://example.org", false},
      {"//example.org/path", false},
      {"1https://example.org", false},
      {"ht_tps://example.org", false},
      {"market://details?id=x\n", false},
      {"https://example.org/\nSet-Cookie: x", false},
      {"https://example.org/a b", false},
      {" https://example.org", false},
      {"https://example.org/\t", false},
      {"https://example.org/\x7f", false},
      {std::string("https://example.org/\0x", 21), false},
      {"https://caf\xC3\xA9.example", false},
      {"https://example.org/" + std::string(AddressPolicy::kMaxAddressLength, 'a'), false},
  };
  const AddressPolicy policy;
  EngineLog log;
  log.setEchoToStderr(false);
  LogCapture capture(log);
  RecordingAddressOpener opener(log);
  for (const auto& [address, allowed] : cases) {
    // Cleared for each case, so the counts below belong to this address alone.
    capture.clear();
    EXPECT_EQ(policy.isAllowed(address), allowed) << address;
    EXPECT_EQ(policy.refusal(address).empty(), allowed) << address;
    // The opener's record grows over the whole table, so the growth is checked, not the total.
    const std::size_t before = opener.opened().size();
    EXPECT_EQ(opener.open(address), allowed) << address;
    EXPECT_EQ(opener.opened().size(), before + (allowed ? 1 : 0)) << address;
    EXPECT_EQ(capture.count(LogLevel::Warning), allowed ? 0 : 1) << address;
    // With the warning count above, this shows that a refusal logs its warning and nothing else,
    // and that an allowed address logs nothing.
    EXPECT_EQ(capture.lines().size(), allowed ? 0u : 1u) << address;
  }
}

// The first colon ends the scheme, so "market:a:b" gives "market". A scheme must start with a
// letter, and where there is none the result is nullopt, not an empty string.
TEST(AddressPolicy, SchemeIsTheRfc3986PrefixInLowerCase) {
  EXPECT_EQ(AddressPolicy::scheme("a+b-c.9:rest"), "a+b-c.9");
  EXPECT_EQ(AddressPolicy::scheme("HTTPS://x"), "https");
  EXPECT_EQ(AddressPolicy::scheme("market:a:b"), "market");
  EXPECT_EQ(AddressPolicy::scheme("no scheme here"), std::nullopt);
  EXPECT_EQ(AddressPolicy::scheme("9p:x"), std::nullopt);
  EXPECT_EQ(AddressPolicy::scheme("+a:x"), std::nullopt);
  EXPECT_EQ(AddressPolicy::scheme("a b:x"), std::nullopt);
  EXPECT_EQ(AddressPolicy::scheme(":x"), std::nullopt);
}

TEST(AddressPolicy, AllowedSchemesAreASettingComparedWithoutCase) {
  AddressPolicy policy({"HTTP"});
  EXPECT_TRUE(policy.isAllowed("http://example.org"));
  EXPECT_FALSE(policy.isAllowed("https://example.org"));
  EXPECT_FALSE(policy.isAllowed("market://details?id=x"));
  // Replaces the list instead of adding to it: http, accepted above, is now refused.
  policy.setAllowedSchemes({});
  EXPECT_FALSE(policy.isAllowed("http://example.org"));
  EXPECT_EQ(AddressPolicy().allowedSchemes(), (std::vector<std::string>{"market", "https"}));
}

TEST(AddressOpener, RefusalIsLoggedEscapedAndNeverReachesTheBackendOrListener) {
  EngineLog log;
  log.setEchoToStderr(false);
  LogCapture capture(log);
  RecordingAddressOpener opener(log);
  int heard = 0;
  opener.setListener([&](std::string_view, bool) { ++heard; });
  EXPECT_FALSE(opener.open("javascript:alert(1)\nsecond line"));
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_EQ(heard, 0);
  // Asserted, not expected, because the checks below index the first line.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
  // One log line stays one line, and it says which address and why.
  EXPECT_EQ(capture.lines()[0].text.find('\n'), std::string::npos);
  // The doubled backslash looks for a backslash and an n, the escaped form of the real newline
  // passed to open.
  EXPECT_NE(capture.lines()[0].text.find("javascript:alert(1)\\nsecond line"), std::string::npos);
}

TEST(AddressOpener, BackendFailureIsWarnedAndToldToTheListener) {
  EngineLog log;
  log.setEchoToStderr(false);
  LogCapture capture(log);
  RecordingAddressOpener opener(log);
  std::vector<std::pair<std::string, bool>> heard;
  // The view is copied into a string, so the record doesn't depend on how long the listener's
  // argument lives.
  opener.setListener([&](std::string_view a, bool ok) { heard.emplace_back(a, ok); });
  EXPECT_TRUE(opener.open("market://details?id=a"));
  // From here the backend reports failure, so an address that passes the policy still makes open
  // return false.
  opener.setResult(false);
  EXPECT_FALSE(opener.open("market://details?id=b"));
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"market://details?id=a", true},
                                                              {"market://details?id=b", false}}));
  EXPECT_EQ(capture.count(LogLevel::Warning, "market://details?id=b"), 1);
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(AddressOpener, PolicyCanBeChangedAfterConstruction) {
  EngineLog log;
  log.setEchoToStderr(false);
  RecordingAddressOpener opener(log, AddressPolicy({"market"}));
  EXPECT_FALSE(opener.open("https://example.org"));
  // Works only because policy() gives access to the opener's own policy; changing a copy would
  // leave https refused.
  opener.policy().setAllowedSchemes({"https"});
  EXPECT_TRUE(opener.open("https://example.org"));
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://example.org"});
}

}  // namespace
}  // namespace pp
