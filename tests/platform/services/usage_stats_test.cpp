// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/usage_stats.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "temp_folder.h"

namespace pp {
namespace {

using test::readFile;
using test::writeFile;

// Gives each test a fresh folder, a log whose lines are captured, and a clock that moves only when
// the test sets `now`. A test builds its UsageStats from these, sends events, then compares the
// file's bytes, what the listener heard and the warnings captured. The log has to be declared
// before the capture, which is built on it, and the stats live in the test's body, so they end
// before the log and the clock they use.
class UsageStatsTest : public ::testing::Test {
 protected:
  UsageStatsTest() { log.setEchoToStderr(false); }

  std::filesystem::path file() const { return UsageStats::fileIn(folder.path()); }
  UsageStats::Clock clock() {
    // Holds the fixture, not a copy of the time, so a new value of `now` shows in the next event's
    // stamp.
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
  // Set once for two events: both lines below carry 2.25, and the one sent without data still gets
  // an empty object.
  now = 2.25;
  stats.event("First Play");
  stats.event("Play level", {{"level", 4}, {"easy", true}});
  // Read while `stats` is still alive, so an event must be in the file once event() returns, not
  // only after the destructor.
  EXPECT_EQ(readFile(file()),
            "{\"t\":1.5,\"name\":\"Start game\",\"data\":{\"count\":3}}\n"
            "{\"t\":2.25,\"name\":\"First Play\",\"data\":{}}\n"
            "{\"t\":2.25,\"name\":\"Play level\",\"data\":{\"level\":4,\"easy\":true}}\n");
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(UsageStatsTest, NamesKeysAndStringsAreEscaped) {
  UsageStats stats(file(), clock(), log);
  // Covers both sides of the rule: quotes, backslashes and the control characters 0x01 and 0x7f
  // are escaped, while the two UTF-8 bytes of the accented letter pass through unchanged.
  stats.event("say \"hi\"\n", {{"back\\slash", "tab\there \x01 caf\xC3\xA9"}, {"\x7f", ""}});
  EXPECT_EQ(readFile(file()),
            "{\"t\":0,\"name\":\"say \\\"hi\\\"\\n\",\"data\":{\"back\\\\slash\":"
            "\"tab\\there \\u0001 caf\xC3\xA9\",\"\\u007f\":\"\"}}\n");
}

TEST(UsageValue, EveryKindIsWrittenAsItsJsonForm) {
  // The kinds that are easy to get wrong: a literal could turn into a bool, since that pointer
  // conversion is a built-in one; 1 << 40 does not fit in 32 bits; 0.1f widened to double would
  // print as 0.10000000149011612; and NaN and infinity have no JSON number, so they become null.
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
  // The last line stops in the middle of a key and has no newline, as if a run had died while
  // writing it.
  writeFile(file(), "{\"t\":0,\"name\":\"old\",\"data\":{}}\n{\"t\":1,\"na");
  {
    UsageStats stats(file(), clock(), log);
    stats.event("one");
  }
  // This run finds a file that ends in a newline, so it must not add another: a blank line would
  // show up in the comparison below.
  UsageStats again(file(), clock(), log);
  again.event("two");
  EXPECT_EQ(readFile(file()),
            "{\"t\":0,\"name\":\"old\",\"data\":{}}\n{\"t\":1,\"na\n"
            "{\"t\":0,\"name\":\"one\",\"data\":{}}\n"
            "{\"t\":0,\"name\":\"two\",\"data\":{}}\n");
}

TEST_F(UsageStatsTest, ListenerHearsNameAndDataAsJsonEvenWithoutAFile) {
  // An empty path means no file at all, which is a valid setup and not a failure, so no warning is
  // expected either.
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
  // A folder in the file's place cannot be opened for writing even by root, whom permission bits
  // would not stop.
  std::filesystem::create_directory(file());
  UsageStats stats(file(), clock(), log);
  int heard = 0;
  stats.setListener([&](std::string_view, std::string_view) { ++heard; });
  for (int i = 0; i < 3; ++i) stats.event("Play level");
  EXPECT_EQ(heard, 3);
  EXPECT_EQ(capture.count(LogLevel::Warning), 1);
  // With the count above, this proves that the single warning is the one naming the file.
  EXPECT_EQ(capture.count(LogLevel::Warning, file().string()), 1);
}

// A pipe in the events file's place: nothing reads it, so once its buffer is full every write
// would hold the game. It is refused at once, with one warning, and left as it is.
TEST_F(UsageStatsTest, APipeInTheFilesPlaceIsLeftAloneAndNeverHoldsTheGame) {
  ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
  // The events are sent from a child process, so a blocked write hangs the child and not the whole
  // test run.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::alarm(30);  // a blocked write ends the child, and fails the test below
    UsageStats stats(file(), clock(), log);
    int heard = 0;
    stats.setListener([&](std::string_view, std::string_view) { ++heard; });
    // Far more than a pipe's buffer holds.
    const std::string big(1000, 'x');
    for (int i = 0; i < 1000; ++i) stats.event("Play level", {{"padding", big}});
    // A failed expectation in the child would not reach the parent's results, so the verdict
    // travels as the exit code. Leaving through _exit also skips the destructors, which would
    // delete the folder the parent still looks into.
    const bool ok = heard == 1000 && capture.count(LogLevel::Warning) == 1 &&
                    capture.count(LogLevel::Warning, file().string() + ": not a regular file") == 1;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Must come before WEXITSTATUS, which means something only for a child that exited by itself.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status)
                                 << (WTERMSIG(status) == SIGALRM ? " (a write blocked)" : "");
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the events did not all reach the listener, or the "
                                       "warning was not one 'not a regular file'";
  struct stat info {};
  // lstat looks at the entry itself without opening it, so this check cannot block on the pipe.
  ASSERT_EQ(::lstat(file().c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced";
}

}  // namespace
}  // namespace pp
