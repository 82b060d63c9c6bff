// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/preference_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "platform/services/checksum.h"
#include "temp_folder.h"

namespace pp {
namespace {

using test::readFile;
using test::TempFolder;
using test::writeFile;

// Saves values through one store and reads them back through another on the same path, while a
// captured log shows what was reported on the way. Damaged files are made either by spoiling
// serialize() output or by giving a bad body a matching header, so that header checks and body
// syntax are tested apart. Cases that could block run in a forked child. Each test gets a folder,
// log and capture of its own, so the warning counts start at zero.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  PreferenceStoreTest() { log.setEchoToStderr(false); }

  std::filesystem::path file() const { return PreferenceStore::fileIn(folder.path()); }
  int warnings() const { return capture.count(LogLevel::Warning); }

  TempFolder folder;
  EngineLog log;
  // Declared after log because it is built from it. Members are destroyed in reverse order, so the
  // log outlives its capture.
  LogCapture capture{log};
};

// A file whose header checks out for `body`, so only the body's own syntax can be at fault.
std::string withHeader(std::string_view body) {
  // Room for eight hex digits and the closing NUL. The digits are zero-padded, so the checksum has
  // a fixed width.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc32(body)));
  return "pieceplay-preferences 1 crc32=" + std::string(hex) +
         " bytes=" + std::to_string(body.size()) + "\n" + std::string(body);
}

TEST(PreferenceFileChecksum, IsTheStandardCrc32) {
  // The nine digits are the customary test input for CRC-32 and this is its well-known result.
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
}

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
  // The two extremes bound what an int can hold. The odd keys show that a leading "#", non-ASCII
  // letters and outer spaces are part of the key and are neither skipped nor trimmed.
  const std::vector<std::pair<std::string, int>> values = {
      {"easyMode", 0},       {"rateUsShow", 1},    {"playCount", 7},
      {"lowest", INT_MIN},   {"highest", INT_MAX}, {"minus one", -1},
      {"#not a comment", 3}, {"ключ:é", 4},        {" padded ", 5}};
  {
    // The inner scope ends this store before the next one opens, so the values below can come only
    // from the file.
    PreferenceStore store(file(), log);
    for (const auto& [key, value] : values) ASSERT_TRUE(store.setInt(key, value)) << key;
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
  }
  PreferenceStore reopened(file(), log);
  for (const auto& [key, value] : values) {
    EXPECT_TRUE(reopened.hasKey(key)) << key;
    // The default 12345 is not among the values, so a missing key cannot pass for a stored one.
    EXPECT_EQ(reopened.getInt(key, 12345), value) << key;
  }
  EXPECT_EQ(reopened.values().size(), values.size());
  EXPECT_FALSE(reopened.dirty());
  EXPECT_TRUE(capture.lines().empty());
  // Human-readable: one key=value line each.
  EXPECT_NE(readFile(file()).find("\nplayCount=7\n"), std::string::npos);
}

// Two copies of the game on one file (two tabs of the page): the one that reloads takes the
// other's saved values and drops its own unsaved ones, so its next flush cannot bring them back.
TEST_F(PreferenceStoreTest, ReloadTakesAnotherWritersSavedValues) {
  PreferenceStore chooser(file(), log);
  // Opened before the other store saves, so it holds the older state until reload() is called.
  PreferenceStore stale(file(), log);
  ASSERT_TRUE(chooser.setInt("easyMode", 0));
  ASSERT_TRUE(chooser.flush());
  ASSERT_TRUE(stale.setInt("unsaved", 1));
  stale.reload();
  EXPECT_EQ(stale.getInt("easyMode", 1), 0);
  EXPECT_FALSE(stale.hasKey("unsaved"));
  EXPECT_FALSE(stale.dirty());
  // A new value makes the store dirty again, so the next flush really writes. Had the reload
  // missed easyMode, this write would remove it from the file.
  ASSERT_TRUE(stale.setInt("playCount", 2));
  ASSERT_TRUE(stale.flush());
  EXPECT_EQ(PreferenceStore(file(), log).getInt("easyMode", 1), 0);
}

TEST_F(PreferenceStoreTest, EmptyFolderGivesDefaultsWithoutAnyLogLine) {
  PreferenceStore store(file(), log);
  EXPECT_EQ(store.getInt("easyMode", 1), 1);
  EXPECT_EQ(store.getInt("playCount", 0), 0);
  EXPECT_FALSE(store.hasKey("easyMode"));
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(file())) << "reading must not create the file";
}

TEST_F(PreferenceStoreTest, DeletedKeyIsGoneAfterARestart) {
  {
    PreferenceStore store(file(), log);
    store.setInt("a", 1);
    store.setInt("b", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(store.deleteKey("a"));
    // The second call finds nothing to delete and says so by returning false.
    EXPECT_FALSE(store.deleteKey("a"));
    ASSERT_TRUE(store.flush());
  }
  PreferenceStore reopened(file(), log);
  EXPECT_FALSE(reopened.hasKey("a"));
  EXPECT_EQ(reopened.getInt("b", 0), 2);
}

// One way to spoil a file: make receives the text of a well-formed one and returns what is put on
// disk instead. Cases that build their text from nothing ignore the argument.
struct Damage {
  const char* name;
  std::function<std::string(const std::string& good)> make;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

// Joins the fixture's folder and log with a Damage parameter, so each case runs the same test in a
// fresh folder.
class PreferenceStoreDamage : public PreferenceStoreTest,
                              public ::testing::WithParamInterface<Damage> {};

TEST_P(PreferenceStoreDamage, GivesDefaultsOneWarningAndIsReplacedByTheNextFlush) {
  const std::string good = PreferenceStore::serialize({{"a", 1}, {"b", 2}, {"playCount", 5}});
  writeFile(file(), GetParam().make(good));
  const std::filesystem::path copy = file().string() + std::string(PreferenceStore::kDamagedSuffix);
  {
    PreferenceStore store(file(), log);
    // Even when the lines for "a" and "b" are intact, nothing may be taken from a damaged file.
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("playCount", 0), 0);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(warnings(), 1);
    // The total is one, so this check and the next must both match that same warning: it names the
    // file and the copy.
    EXPECT_EQ(capture.count(LogLevel::Warning, file().string()), 1) << "the warning names the file";
    EXPECT_EQ(capture.count(LogLevel::Warning, "kept as " + copy.string()), 1)
        << "the warning says where the damaged file went";
    // Nothing changed, yet the damaged file must go.
    EXPECT_TRUE(store.flush());
  }
  capture.clear();
  PreferenceStore reopened(file(), log);
  EXPECT_TRUE(capture.lines().empty());
  // What replaces the damaged file is a complete file with no entries, which is why reopening it
  // logs nothing.
  EXPECT_EQ(readFile(file()), PreferenceStore::serialize({}));
  // The damaged bytes are kept beside the new file, byte for byte, for a grown-up to look at.
  ASSERT_TRUE(std::filesystem::exists(copy));
  // make runs a second time here, so a case has to return the same bytes on each call.
  EXPECT_EQ(readFile(copy), GetParam().make(good));
}

// Flipping the lowest bit can leave the syntax intact. In FlippedBodyByte the last digit of
// playCount=5 turns from 5 (0x35) into 4 (0x34), a valid value that only the checksum can reject.
std::string flipped(std::string text, std::size_t at) {
  text[at] ^= 0x01;
  return text;
}

// The cases up to PlainKeyValuesWithoutHeader spoil the file as a whole: its length, header,
// version or checksum. Those after it go through withHeader, whose length and checksum fit, so the
// line parser itself has to object. There 2147483648 is INT_MAX + 1, and "a=1" without a newline
// must fail although its bytes match the header.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceStoreDamage,
    ::testing::Values(
        Damage{"Empty", [](const std::string&) { return std::string(); }},
        Damage{"TruncatedBody", [](const std::string& g) { return g.substr(0, g.size() - 3); }},
        Damage{"TruncatedHeader", [](const std::string& g) { return g.substr(0, 12); }},
        Damage{"LastNewlineCut", [](const std::string& g) { return g.substr(0, g.size() - 1); }},
        Damage{"FlippedBodyByte", [](const std::string& g) { return flipped(g, g.size() - 2); }},
        Damage{"FlippedChecksumDigit",
               [](const std::string& g) { return flipped(g, g.find("crc32=") + 7); }},
        Damage{"WrongVersion",
               [](const std::string& g) {
                 std::string t = g;
                 // The character after the first space is the version number. Body and checksum
                 // still agree, so the version alone has to be refused.
                 t[t.find(' ') + 1] = '2';
                 return t;
               }},
        Damage{"ExtraLineAppended", [](const std::string& g) { return g + "c=3\n"; }},
        Damage{"WindowsLineEnds",
               [](const std::string& g) {
                 std::string t;
                 // Each line grows by one byte, so the byte count and the checksum in the header
                 // no longer fit the body.
                 for (char c : g) t += c == '\n' ? std::string("\r\n") : std::string(1, c);
                 return t;
               }},
        Damage{"Garbage",
               [](const std::string&) {
                 // Seeded inside the function, so both calls made by the test return the same 300
                 // bytes.
                 std::mt19937 rng(7);
                 std::string t(300, '\0');
                 for (auto& c : t) c = static_cast<char>(rng());
                 return t;
               }},
        Damage{"PlainKeyValuesWithoutHeader",
               [](const std::string&) { return std::string("a=1\nb=2\n"); }},
        Damage{"ValueNotANumber", [](const std::string&) { return withHeader("a=12x\n"); }},
        Damage{"ValueWithPlusSign", [](const std::string&) { return withHeader("a=+1\n"); }},
        Damage{"ValueEmpty", [](const std::string&) { return withHeader("a=\n"); }},
        Damage{"ValueOutOfRange", [](const std::string&) { return withHeader("a=2147483648\n"); }},
        Damage{"LineWithoutEquals", [](const std::string&) { return withHeader("a=1\nb\n"); }},
        Damage{"DuplicateKey", [](const std::string&) { return withHeader("a=1\na=2\n"); }},
        Damage{"EmptyKey", [](const std::string&) { return withHeader("=1\n"); }},
        Damage{"ControlCharacterInKey", [](const std::string&) { return withHeader("a\x01=1\n"); }},
        Damage{"BodyWithoutFinalNewline", [](const std::string&) { return withHeader("a=1"); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, ValueSyntaxErrorNamesTheLine) {
  writeFile(file(), withHeader("a=1\nb=oops\n"));
  PreferenceStore store(file(), log);
  EXPECT_EQ(capture.count(LogLevel::Warning, file().string() + ":3:"), 1);
  EXPECT_FALSE(store.hasKey("a")) << "a damaged file is dropped whole, not in part";

  // Starts with an entry so that a failed parse can be seen to leave the map as it was.
  std::map<std::string, int, std::less<>> values = {{"kept", 1}};
  std::string error;
  EXPECT_FALSE(PreferenceStore::parse(withHeader("a=1\nb=oops\n"), values, error));
  // rfind with position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
  EXPECT_EQ(values.size(), 1u) << "a failed parse leaves the output alone";
  EXPECT_TRUE(PreferenceStore::parse(PreferenceStore::serialize({{"x", -4}}), values, error));
  // A successful parse replaces the map instead of adding to it: "kept" is gone.
  EXPECT_EQ(values, (std::map<std::string, int, std::less<>>{{"x", -4}}));
}

TEST_F(PreferenceStoreTest, UnreadableFileGivesDefaultsAndOneWarning) {
  // A folder in the file's place exists but cannot be read as a file, whatever rights the test
  // runs with.
  std::filesystem::create_directory(file());
  PreferenceStore store(file(), log);
  EXPECT_EQ(store.getInt("a", 9), 9);
  EXPECT_EQ(capture.count(LogLevel::Warning, file().string()), 1);
  EXPECT_EQ(warnings(), 1);
}

TEST_F(PreferenceStoreTest, FailedFlushWarnsAndKeepsTheValuesForTheNextTry) {
  const auto sub = folder / "sub";
  std::filesystem::create_directory(sub);
  PreferenceStore store(PreferenceStore::fileIn(sub), log);
  store.setInt("playCount", 3);
  // The store was opened while the folder existed, so the value is now held only in memory and the
  // flush has nowhere to write.
  std::filesystem::remove(sub);

  EXPECT_FALSE(store.flush());
  EXPECT_EQ(capture.count(LogLevel::Warning, store.path().string()), 1);
  // Staying dirty is what makes the next flush try again without another setInt.
  EXPECT_TRUE(store.dirty());

  std::filesystem::create_directory(sub);
  // The store does not create the folder in this test; the retry succeeds because it was put back
  // first.
  EXPECT_TRUE(store.flush());
  PreferenceStore reopened(store.path(), log);
  EXPECT_EQ(reopened.getInt("playCount", 0), 3);
}

TEST_F(PreferenceStoreTest, FlushRewritesTheFileOnlyWhenSomethingChanged) {
  // A save puts a new file in place of the old one, so the inode number tells whether a write took
  // place even when the contents are equal.
  const auto inode = [&] {
    struct stat info {};
    ::stat(file().c_str(), &info);
    return info.st_ino;
  };
  PreferenceStore store(file(), log);
  store.setInt("a", 1);
  ASSERT_TRUE(store.flush());
  const auto first = inode();

  EXPECT_TRUE(store.flush());
  // Setting the value a key already has does not make the store dirty, so the flush below leaves
  // the file alone.
  store.setInt("a", 1);
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(inode(), first);

  store.setInt("a", 2);
  EXPECT_TRUE(store.flush());
  // The new file is written while the old one still exists, so the two cannot share an inode
  // number.
  EXPECT_NE(inode(), first);
  // The temporary file is gone once it became the real one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(PreferenceStoreTest, UnsafeKeysAreRefusedAndNeverReachTheFile) {
  // An "=" would move the split between key and value, and a line break would start another entry.
  // The key with a NUL inside needs its length of 10 spelled out, and the last key is one
  // character over the limit.
  const std::vector<std::string> unsafe = {"",
                                           "a=b",
                                           "=",
                                           "line\nbreak",
                                           "carriage\rreturn",
                                           "tab\there",
                                           std::string("nul\0inside", 10),
                                           "del\x7f",
                                           "\x1b[31m",
                                           std::string(PreferenceStore::kMaxKeyLength + 1, 'k')};
  PreferenceStore store(file(), log);
  // A good key set beforehand shows that refused writes neither disturb other entries nor stop the
  // next flush.
  ASSERT_TRUE(store.setInt("good", 1));
  for (const auto& key : unsafe) {
    capture.clear();
    EXPECT_FALSE(PreferenceStore::isValidKey(key));
    EXPECT_FALSE(store.setInt(key, 2)) << key;
    // The capture is cleared for each key, so this is one warning per refused write.
    EXPECT_EQ(warnings(), 1) << key;
    EXPECT_FALSE(store.hasKey(key)) << key;
    EXPECT_EQ(store.getInt(key, 7), 7) << key;
  }
  ASSERT_TRUE(store.flush());
  capture.clear();
  PreferenceStore reopened(file(), log);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(reopened.values().size(), 1u);
  EXPECT_EQ(readFile(file()), PreferenceStore::serialize({{"good", 1}}));
  // The limit is inclusive: a key of exactly kMaxKeyLength characters is valid, while the one
  // above with one more is not.
  EXPECT_TRUE(PreferenceStore::isValidKey(std::string(PreferenceStore::kMaxKeyLength, 'k')));
}

TEST_F(PreferenceStoreTest, WriteListenerHearsEveryAcceptedWrite) {
  PreferenceStore store(file(), log);
  std::vector<std::pair<std::string, int>> heard;
  // The key arrives as a view, so it is copied into a string that stays valid after the call.
  store.setWriteListener([&](std::string_view k, int v) { heard.emplace_back(k, v); });
  store.setInt("easyMode", 1);
  store.setInt("bad=key", 1);
  store.setInt("easyMode", 1);
  // Three calls give two entries. The refused key is not reported, while setting the same value
  // again is, although that leaves the store unchanged.
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"easyMode", 1}, {"easyMode", 1}}));
}

// Runs `body` in a child process. A body that blocks is ended by an alarm, so a hang fails the
// test with a clear signal instead of holding the whole suite; no case comes near the limit.
void inChild(const std::function<void()>& body) {
  // The child gets a copy of memory but shares the file system: its changes on disk are visible to
  // the parent, its log lines and values are not.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::alarm(30);
    // Failures here are recorded only in the child's copy of the test state, so the exit code has
    // to carry them to the parent. A failure from before the fork is copied too and also gives 1.
    // _exit then skips the exit handlers inherited from the parent.
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status)
                                 << (WTERMSIG(status) == SIGALRM ? " (it blocked)" : "");
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a check failed in the child (see above)";
}

// Something that is not a regular file in the preference file's place is neither read nor
// written, never blocks the game, and is left as it was.
TEST_F(PreferenceStoreTest, WhatIsNotARegularFileIsLeftAloneWithOneWarningAndNeverBlocks) {
  struct Kind {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  // Opening a pipe for reading normally waits for a writer, which is the hang that the alarm in
  // inChild would end. The device is reached through a link, so the store has to judge the target
  // and still leave the link in place.
  const Kind kinds[] = {
      {"a pipe nobody writes to", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
      {"a link to a device",
       [](const auto& f) { std::filesystem::create_symlink("/dev/null", f); }},
      {"a folder", [](const auto& f) { std::filesystem::create_directory(f); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // Clears what the previous round put there. It removes a link itself, not its target, and does
    // not fail when nothing is there.
    std::filesystem::remove_all(file());
    k.make(file());
    // symlink_status does not follow links, so the link itself is compared before and after, not
    // the device behind it.
    const auto type = std::filesystem::symlink_status(file()).type();
    // The log is checked inside the child because its lines never reach the parent; the type on
    // disk is checked by the parent afterwards.
    inChild([&] {
      capture.clear();
      PreferenceStore store(file(), log);
      EXPECT_EQ(store.getInt("playCount", 7), 7);
      EXPECT_EQ(capture.count(LogLevel::Warning, file().string() + ": not a regular file"), 1);
      EXPECT_EQ(warnings(), 1);
      // With saving off, flush() still returns true, so a caller that needs to know whether values
      // reach the disk has to ask saves().
      EXPECT_FALSE(store.saves());
      store.setInt("playCount", 8);
      EXPECT_TRUE(store.flush()) << "kept in memory by design";
      EXPECT_EQ(store.getInt("playCount", 0), 8);
      EXPECT_EQ(warnings(), 1) << "the flush says nothing more";
    });
    EXPECT_EQ(std::filesystem::symlink_status(file()).type(), type) << "it was replaced";
  }
  // A pipe left under a temporary name does not hold a save either: the name is not this
  // process's, and a saving store takes such leftovers away.
  std::filesystem::remove_all(file());
  const std::filesystem::path temp = file().string() + ".tmp";
  ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0);
  inChild([&] {
    capture.clear();
    PreferenceStore store(file(), log);
    store.setInt("a", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(warnings(), 0);
  });
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
}

// A save that keeps failing says so once per cause, and once more when saving works again.
TEST_F(PreferenceStoreTest, AFailingSaveWarnsOncePerCauseAndOnceMoreWhenItWorksAgain) {
  const auto sub = folder / "sub";
  std::filesystem::create_directory(sub);
  const auto prefs = PreferenceStore::fileIn(sub);
  PreferenceStore store(prefs, log);
  struct Step {
    const char* what;
    std::function<void()> change;  // what happens to the disk before the saves
    int saves;                     // how many changed values are saved after it
    bool saved;                    // whether they reach the disk
    int newWarnings;
    int newRecoveries;
  };
  // The steps run in order on one store, each starting from the disk the one before left. In the
  // first, 2002 saves fail with a single warning; in the second, one good save gives a single
  // recovery line. A later failure after a recovery warns anew.
  const Step steps[] = {
      {"the folder goes", [&] { std::filesystem::remove_all(sub); }, 2002, false, 1, 0},
      {"it comes back", [&] { std::filesystem::create_directory(sub); }, 1, true, 0, 1},
      {"a folder where the file goes",
       [&] {
         std::filesystem::remove(prefs);
         // Here the folder appears after the store was opened on a usable path, so saving stays on
         // and each flush fails. In the test above it was there from the start, and flush()
         // returned true.
         std::filesystem::create_directory(prefs);
       },
       50, false, 1, 0},
      {"the way is clear again", [&] { std::filesystem::remove_all(prefs); }, 1, true, 0, 1},
      {"saving goes on working", [] {}, 20, true, 0, 0},
      {"the folder goes once more", [&] { std::filesystem::remove_all(sub); }, 30, false, 1, 0},
      {"and comes back", [&] { std::filesystem::create_directory(sub); }, 3, true, 0, 1},
  };
  int value = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The capture is not cleared between steps, so its counts are running totals and only the
    // differences belong to this step.
    const int warningsBefore = warnings();
    const int recoveriesBefore =
        capture.count(LogLevel::Info, "saving the preferences works again");
    s.change();
    for (int i = 0; i < s.saves; ++i) {
      // A new number each time keeps the store dirty, so each flush has to try the disk.
      store.setInt("playCount", ++value);
      EXPECT_EQ(store.flush(), s.saved);
    }
    EXPECT_EQ(warnings() - warningsBefore, s.newWarnings);
    EXPECT_EQ(
        capture.count(LogLevel::Info, "saving the preferences works again") - recoveriesBefore,
        s.newRecoveries);
    if (s.saved) {
      // Opened after the counts were compared, so lines logged by this second store cannot disturb
      // them. It must find the newest value, including what was set while saving failed.
      PreferenceStore reopened(prefs, log);
      EXPECT_EQ(reopened.getInt("playCount", 0), value);
    }
  }
}

}  // namespace
}  // namespace pp
