// SPDX-License-Identifier: GPL-3.0-or-later
// What stands in the data folder under the names of the game's files must never steer a write
// outside it, nor stop the saves for good: links and other kinds of file are refused with one
// warning and the game plays on, and the saves' temporary files are the game's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/services.h"
#include "temp_folder.h"

namespace pp {
namespace {

using test::readFile;
using test::TempFolder;
using test::writeFile;

constexpr std::string_view kVictimText = "a file of someone else's\n";

struct Places {
  std::filesystem::path folder;  // the data folder
  std::filesystem::path victim;  // a file outside it, with kVictimText
  std::filesystem::path absent;  // a path outside it where nothing is
};

struct WrittenFileCase {
  const char* name;
  std::function<void(const Places&)> make;
  const char* warning;  // the one warning expected ("" for none)
  bool prefsSaved;      // the values reach preferences.txt
  bool eventsKept;      // the events reach stats.jsonl
};

std::filesystem::path in(const Places& s, std::string_view name) {
  return s.folder / name;
}

// A save made earlier by a copy of the game, so the store has something to read and to keep.
void savedBefore(const Places& s) {
  Engine e;
  e.log().setEchoToStderr(false);
  ASSERT_EQ(e.system<Services>().configure(s.folder), "");
  e.system<Services>().preferences().setInt("playCount", 4);
  ASSERT_TRUE(e.system<Services>().preferences().flush());
}

TEST(DataFolderFiles, LinksAndOtherKindsAreNeverWrittenThroughAndSavesGoOn) {
  const WrittenFileCase cases[] = {
      {"stats.jsonl links to a file elsewhere",
       [](const Places& s) { std::filesystem::create_symlink(s.victim, in(s, "stats.jsonl")); },
       "stats.jsonl: not a regular file (a link)", true, false},
      {"stats.jsonl is a dangling link out of the folder",
       [](const Places& s) { std::filesystem::create_symlink(s.absent, in(s, "stats.jsonl")); },
       "stats.jsonl: not a regular file (a link)", true, false},
      {"preferences.txt links to a file elsewhere",
       [](const Places& s) {
         std::filesystem::remove(in(s, "preferences.txt"));
         std::filesystem::create_symlink(s.victim, in(s, "preferences.txt"));
       },
       "preferences.txt: not a regular file (a link)", false, true},
      {"a dangling link under the old temporary name",
       [](const Places& s) {
         std::filesystem::create_symlink(s.absent, in(s, "preferences.txt.tmp"));
       },
       "", true, true},
      {"a folder under the old temporary name",
       [](const Places& s) { std::filesystem::create_directory(in(s, "preferences.txt.tmp")); }, "",
       true, true},
      {"a hard link to a file elsewhere under the old temporary name",
       [](const Places& s) {
         std::filesystem::create_hard_link(s.victim, in(s, "preferences.txt.tmp"));
       },
       "", true, true},
      {"a pipe under the old temporary name",
       [](const Places& s) { ASSERT_EQ(::mkfifo(in(s, "preferences.txt.tmp").c_str(), 0644), 0); },
       "", true, true},
      {"a link left under a temporary name of a copy that died mid-save",
       [](const Places& s) {
         std::filesystem::create_symlink(s.victim, in(s, "preferences.txt.4242-abcdef.tmp"));
       },
       "", true, true},
      {"the moved-aside events file links to a file elsewhere, and the events file is full",
       [](const Places& s) {
         std::filesystem::create_symlink(s.victim, in(s, "stats.1.jsonl"));
         writeFile(in(s, "stats.jsonl"), std::string(UsageStats::kMaxFileBytes - 10, 'x') + "\n");
       },
       "", true, true},
  };
  for (const WrittenFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder outside;
    TempFolder data;
    const Places s{data.path(), outside / "victim.txt", outside / "absent.txt"};
    writeFile(s.victim, kVictimText);
    savedBefore(s);
    std::filesystem::remove(in(s, "stats.jsonl"));  // made empty by that copy
    c.make(s);
    // In a child: a write that blocked would hold the test, not fail it.
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::alarm(20);
      Engine e;
      e.log().setEchoToStderr(false);
      LogCapture log(e.log());
      bool ok = e.system<Services>().configure(s.folder).empty();
      PreferenceStore& prefs = e.system<Services>().preferences();
      ok = ok && prefs.getInt("playCount", 0) == (c.prefsSaved ? 4 : 0);
      prefs.setInt("playCount", 5);
      ok = ok && prefs.flush() && prefs.getInt("playCount", 0) == 5;
      e.system<Services>().stats().event("Start game", {{"count", 5}});
      ok = ok && log.count(LogLevel::Warning) == (c.warning[0] ? 1 : 0);
      if (c.warning[0]) ok = ok && log.count(LogLevel::Warning, c.warning) == 1;
      for (const auto& l : log.lines()) std::fprintf(stderr, "  log: %s\n", l.text.c_str());
      e.shutdown();
      ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "the child was killed (it blocked)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the values, the flush or the warnings were not right";
    EXPECT_EQ(readFile(s.victim), kVictimText) << "a file outside the folder was written";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(s.absent)))
        << "a file outside the folder was made";
    const std::string prefs = readFile(in(s, "preferences.txt"));
    EXPECT_EQ(prefs.find("playCount=5") != std::string::npos, c.prefsSaved) << prefs;
    const std::filesystem::path stats = in(s, "stats.jsonl");
    const bool eventKept =
        std::filesystem::is_regular_file(std::filesystem::symlink_status(stats)) &&
        readFile(stats).find("\"Start game\"") != std::string::npos;
    EXPECT_EQ(eventKept, c.eventsKept);
    if (eventKept) {
      EXPECT_LE(std::filesystem::file_size(stats), UsageStats::kMaxFileBytes);
    }
    for (const auto& e : std::filesystem::directory_iterator(s.folder)) {
      const std::string n = e.path().filename().string();
      if (n.starts_with("preferences.txt.") && n.ends_with(".tmp") && n != "preferences.txt.tmp")
        ADD_FAILURE() << n << " was left behind";
    }
  }
}

// The events file stays under its cap: when a line would take it over, the file goes aside as
// stats.1.jsonl (replacing the one before) and the line starts the new file, so the two files
// always hold the latest events without a gap.
TEST(DataFolderFiles, TheEventsFileIsMovedAsideWhenFullAndNoLineIsLost) {
  TempFolder data;
  EngineLog log;
  log.setEchoToStderr(false);
  LogCapture capture(log);
  const auto file = UsageStats::fileIn(data.path());
  const auto aside = UsageStats::rotatedFileIn(data.path());
  int last = 0;
  {
    UsageStats stats(file, nullptr, log);
    // Enough for the file to fill two and a half times.
    const std::size_t lineBytes = UsageStats::formatLine(0, "Play level", {{"n", 100000}}).size();
    last = static_cast<int>(UsageStats::kMaxFileBytes * 5 / 2 / lineBytes);
    for (int n = 1; n <= last; ++n) stats.event("Play level", {{"n", n}});
  }
  EXPECT_EQ(capture.count(LogLevel::Warning), 0);
  const std::string older = readFile(aside), newer = readFile(file);
  EXPECT_LE(newer.size(), UsageStats::kMaxFileBytes);
  EXPECT_LE(older.size(), UsageStats::kMaxFileBytes);
  EXPECT_GT(older.size(), UsageStats::kMaxFileBytes / 2) << "the older file was not kept";
  // The numbers run on from the first line of the older file to the last event.
  std::vector<int> seen;
  for (const std::string* text : {&older, &newer}) {
    for (std::size_t at = text->find("\"n\":"); at != std::string::npos;
         at = text->find("\"n\":", at + 1))
      seen.push_back(std::atoi(text->c_str() + at + 4));
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), last) << "the latest event is not on disk";
  for (std::size_t i = 1; i < seen.size(); ++i)
    ASSERT_EQ(seen[i], seen[i - 1] + 1) << "a line was lost where the file was moved aside";
}

}  // namespace
}  // namespace pp
