// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>

#include "platform/services/preference_store.h"
#include "temp_folder.h"

namespace pp {
namespace {

// Forks a child that keeps saving one counter under 24 keys, kills it after a random delay, then
// loads the file in the parent to see what the kill left. All keys get the same value before each
// flush, so differing values would mean a torn file. The rounds share one folder: each child goes
// on from the saved counter, which therefore may never fall. Leftover temporary files are counted
// to show that some kills landed inside a flush.
constexpr int kKeys = 24;

std::string keyName(int i) {
  return "consistency-key-" + std::to_string(i);
}

// Runs in the child: flushes a fresh counter into every key, as fast as it can, until killed.
[[noreturn]] void flushForever(const std::filesystem::path& file) {
  EngineLog log;
  log.setEchoToStderr(false);
  PreferenceStore store(file, log);
  // Starting from the saved value keeps the counter rising across rounds, which the parent's
  // comparison with the last value relies on.
  int counter = store.getInt(keyName(0), 0);
  for (;;) {
    ++counter;
    for (int i = 0; i < kKeys; ++i) store.setInt(keyName(i), counter);
    store.flush();
  }
}

TEST(PreferenceStoreCrash, KillDuringFlushLeavesTheOldOrTheNewValuesNeverATornFile) {
  test::TempFolder folder;
  const auto file = PreferenceStore::fileIn(folder.path());
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 12000);
  int last = 0;
  int killedWithTempFile = 0;
  for (int round = 0; round < 200; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) flushForever(file);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    // SIGKILL cannot be caught, so no destructor or handler in the child gets to tidy up.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Once the child has been reaped, nothing else writes to the folder while it is examined.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself in round " << round;
    // Counted before the parent opens its own store, since a store may clear such leftovers away.
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
      if (PreferenceStore::isTemporaryName(PreferenceStore::kFileName,
                                           e.path().filename().string()))
        ++killedWithTempFile;
    }

    EngineLog log;
    log.setEchoToStderr(false);
    LogCapture capture(log);
    PreferenceStore store(file, log);
    ASSERT_TRUE(capture.lines().empty()) << "round " << round << ": " << capture.lines()[0].text;
    // No file at all is right only as long as no earlier round has read a saved value.
    if (!std::filesystem::exists(file)) {
      ASSERT_EQ(last, 0) << "round " << round << ": the file vanished";
      continue;
    }
    const int value = store.getInt(keyName(0), -1);
    for (int i = 1; i < kKeys; ++i) {
      ASSERT_EQ(store.getInt(keyName(i), -1), value) << "round " << round << ", key " << i;
    }
    // Equal is allowed: a child killed before its first flush takes effect leaves the previous
    // value.
    ASSERT_GE(value, last) << "round " << round << ": a flushed value was lost";
    last = value;
  }
  // Without these the test would prove nothing: the child did flush, and was caught mid-flush.
  EXPECT_GT(last, 0);
  EXPECT_GT(killedWithTempFile, 0);
  RecordProperty("KilledWithTempFile", killedWithTempFile);
}

}  // namespace
}  // namespace pp
