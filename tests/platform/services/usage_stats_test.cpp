#include "platform/services/usage_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "temp_folder.h"

namespace pp {
namespace {

using test::readFile;
using test::writeFile;

class UsageStatsTest : public ::testing::Test {
 protected:
  UsageStatsTest() { log.setEchoToStderr(false); }

  std::filesystem::path file() const { return UsageStats::fileIn(folder.path()); }
  UsageStats::Clock clock() {
    return [this] { return now; };
  }

  test::TempFolder folder;
  EngineLog log;
  LogCapture capture{log};
  double now = 0.0;
};

TEST_F(UsageStatsTest, EventsAreAppendedAsOneJsonLineEachStampedWithTheGivenClock) {
  UsageStats stats(file(), clock(), log);
  now = 1.5;
  stats.event("Start game", {{"count", 3}});
  now = 2.25;
  stats.event("First Play");
  stats.event("Play level", {{"level", 4}, {"easy", true}});
  EXPECT_EQ(readFile(file()),
            "{\"t\":1.5,\"name\":\"Start game\",\"data\":{\"count\":3}}\n"
            "{\"t\":2.25,\"name\":\"First Play\",\"data\":{}}\n"
            "{\"t\":2.25,\"name\":\"Play level\",\"data\":{\"level\":4,\"easy\":true}}\n");
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(UsageStatsTest, NamesKeysAndStringsAreEscaped) {
  UsageStats stats(file(), clock(), log);
  stats.event("say \"hi\"\n", {{"back\\slash", "tab\there \x01 caf\xC3\xA9"}, {"\x7f", ""}});
  EXPECT_EQ(readFile(file()),
            "{\"t\":0,\"name\":\"say \\\"hi\\\"\\n\",\"data\":{\"back\\\\slash\":"
            "\"tab\\there \\u0001 caf\xC3\xA9\",\"\\u007f\":\"\"}}\n");
}

TEST(UsageValue, EveryKindIsWrittenAsItsJsonForm) {
  const UsageData data = {{"int", -7},
                          {"big", std::int64_t{1} << 40},
                          {"unsigned", 5u},
                          {"float", 0.1f},
                          {"double", 2.5},
                          {"yes", true},
                          {"no", false},
                          {"literal", "text"},
                          {"view", std::string_view("sv")},
                          {"nan", std::nanf("")},
                          {"inf", std::numeric_limits<double>::infinity()}};
  EXPECT_EQ(UsageStats::formatData(data),
            "{\"int\":-7,\"big\":1099511627776,\"unsigned\":5,\"float\":0.1,\"double\":2.5,"
            "\"yes\":true,\"no\":false,\"literal\":\"text\",\"view\":\"sv\",\"nan\":null,"
            "\"inf\":null}");
}

TEST_F(UsageStatsTest, ANewRunAppendsAndStartsAfterATornLastLine) {
  writeFile(file(), "{\"t\":0,\"name\":\"old\",\"data\":{}}\n{\"t\":1,\"na");
  {
    UsageStats stats(file(), clock(), log);
    stats.event("one");
  }
  UsageStats again(file(), clock(), log);
  again.event("two");
  EXPECT_EQ(readFile(file()),
            "{\"t\":0,\"name\":\"old\",\"data\":{}}\n{\"t\":1,\"na\n"
            "{\"t\":0,\"name\":\"one\",\"data\":{}}\n"
            "{\"t\":0,\"name\":\"two\",\"data\":{}}\n");
}

TEST_F(UsageStatsTest, ListenerHearsNameAndDataAsJsonEvenWithoutAFile) {
  UsageStats stats({}, clock(), log);
  std::vector<std::pair<std::string, std::string>> heard;
  stats.setListener([&](std::string_view n, std::string_view d) { heard.emplace_back(n, d); });
  stats.event("Start game", {{"count", 1}});
  stats.event("First Play");
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{
                       {"Start game", "{\"count\":1}"}, {"First Play", "{}"}}));
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(UsageStatsTest, UnwritableFileWarnsOnceAndEventsStillReachTheListener) {
  std::filesystem::create_directory(file());
  UsageStats stats(file(), clock(), log);
  int heard = 0;
  stats.setListener([&](std::string_view, std::string_view) { ++heard; });
  for (int i = 0; i < 3; ++i) stats.event("Play level");
  EXPECT_EQ(heard, 3);
  EXPECT_EQ(capture.count(LogLevel::Warning), 1);
  EXPECT_EQ(capture.count(LogLevel::Warning, file().string()), 1);
}

}  // namespace
}  // namespace pp
