// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/services.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/core/engine.h"
#include "temp_folder.h"

namespace pp {
namespace {

using test::readFile;
using test::TempFolder;
using test::writeFile;

// Another copy of the game, in a process of its own: it configures the folder, says so through
// the pipe and waits to be killed, as a crashed copy would be.
pid_t otherCopy(const std::filesystem::path& folder) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    ::alarm(60);  // never outlives a test that forgot it
    Engine engine;
    engine.log().setEchoToStderr(false);
    const bool ok = engine.system<Services>().configure(folder).empty() &&
                    engine.system<Services>().ownsDataFolder();
    const char byte = ok ? '1' : '0';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  const bool ok = ::read(ready[0], &byte, 1) == 1 && byte == '1';
  ::close(ready[0]);
  return ok ? pid : -1;
}

// Two copies of the game on one data folder would overwrite each other's saves: the second
// says so once and keeps its preferences in memory; a copy that died leaves no lock behind.
TEST(ServicesDataFolder, ASecondCopyOfTheGameSaysSoAndKeepsItsPreferencesInMemory) {
  TempFolder folder;
  const auto prefsFile = PreferenceStore::fileIn(folder.path());
  {
    Engine first;
    first.log().setEchoToStderr(false);
    ASSERT_EQ(first.system<Services>().configure(folder.path()), "");
    first.system<Services>().preferences().setInt("playCount", 4);
    ASSERT_TRUE(first.system<Services>().preferences().flush());
  }
  const std::string saved = readFile(prefsFile);

  const pid_t other = otherCopy(folder.path());
  ASSERT_GT(other, 0) << "the other copy could not take the folder";
  struct Run {
    const char* what;
    bool otherAlive;
    bool owns;
    int warnings;
  };
  const Run runs[] = {
      {"while the other copy plays", true, false, 1},
      {"after it died without a word", false, true, 0},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.what);
    if (!r.otherAlive) {
      ::kill(other, SIGKILL);
      ::waitpid(other, nullptr, 0);
      EXPECT_TRUE(std::filesystem::exists(folder / Services::kLockFileName))
          << "the lock file stays behind, as after a crash";
    }
    Engine second;
    second.log().setEchoToStderr(false);
    LogCapture log(second.log());
    ASSERT_EQ(second.system<Services>().configure(folder.path()), "");
    EXPECT_EQ(second.system<Services>().ownsDataFolder(), r.owns);
    EXPECT_EQ(log.count(LogLevel::Warning, "another copy of the game is playing on this folder"),
              r.warnings);
    EXPECT_EQ(log.count(LogLevel::Warning), r.warnings);
    PreferenceStore& prefs = second.system<Services>().preferences();
    EXPECT_EQ(prefs.getInt("playCount", 0), 4) << "the saved values are read all the same";
    prefs.setInt("playCount", 9);
    EXPECT_TRUE(prefs.flush());
    second.shutdown();
    if (r.owns) {
      EXPECT_NE(readFile(prefsFile), saved);
    } else {
      EXPECT_EQ(readFile(prefsFile), saved) << "the second copy wrote over the first one's saves";
    }
  }
}

// One process may open its own folder again (a restart in a test, a second configure): the
// lock keeps other processes out, not the process that holds it.
TEST(ServicesDataFolder, OneProcessMayConfigureItsFolderTwice) {
  TempFolder folder;
  Engine a, b;
  a.log().setEchoToStderr(false);
  b.log().setEchoToStderr(false);
  LogCapture log(b.log());
  ASSERT_EQ(a.system<Services>().configure(folder.path()), "");
  ASSERT_EQ(b.system<Services>().configure(folder.path()), "");
  EXPECT_TRUE(a.system<Services>().ownsDataFolder());
  EXPECT_TRUE(b.system<Services>().ownsDataFolder());
  EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

// A lock file that cannot be opened or locked is no lock at all: a copy of the game that met one
// and played as the owner would write beside another copy behind the same broken lock. It
// plays as a second copy, says why in one line and saves nothing; the lock's own place is left
// as it was, and a link there does not make a file elsewhere.
TEST(ServicesDataFolder, ALockFileThatCannotBeLockedMakesThisCopyTheSecondOne) {
  struct LockCase {
    const char* name;
    std::function<void(const std::filesystem::path& lock, const std::filesystem::path& outside)>
        make;
    const char* why;
  };
  const LockCase cases[] = {
      {"a folder", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); },
       "not a regular file (a folder)"},
      {"a link to a file elsewhere",
       [](const auto& lock, const auto& outside) {
         writeFile(outside, "x");
         std::filesystem::create_symlink(outside, lock);
       },
       "not a regular file (a link)"},
      {"a dangling link",
       [](const auto& lock, const auto& outside) {
         std::filesystem::create_symlink(outside, lock);
       },
       "not a regular file (a link)"},
      {"a pipe", [](const auto& lock, const auto&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); },
       "not a regular file (a pipe)"},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder, elsewhere;
    const auto lock = folder / Services::kLockFileName;
    const auto outside = elsewhere / "target";
    c.make(lock, outside);
    const bool outsideExisted = std::filesystem::exists(outside);
    const auto kind = std::filesystem::symlink_status(lock).type();
    Engine engine;
    engine.log().setEchoToStderr(false);
    LogCapture log(engine.log());
    ASSERT_EQ(engine.system<Services>().configure(folder.path()), "");
    EXPECT_FALSE(engine.system<Services>().ownsDataFolder());
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_EQ(log.count(LogLevel::Warning, lock.string() + ": cannot be locked (" + c.why +
                                               "), so this copy of the game keeps its "
                                               "preferences in memory and saves nothing"),
              1);
    PreferenceStore& prefs = engine.system<Services>().preferences();
    prefs.setInt("playCount", 9);
    EXPECT_TRUE(prefs.flush()) << "kept in memory by design";
    engine.shutdown();
    EXPECT_FALSE(std::filesystem::exists(PreferenceStore::fileIn(folder.path())))
        << "a copy without the lock saved";
    EXPECT_EQ(std::filesystem::symlink_status(lock).type(), kind) << "the lock's place changed";
    EXPECT_EQ(std::filesystem::exists(outside), outsideExisted) << "a file was made elsewhere";
  }
}

}  // namespace
}  // namespace pp
