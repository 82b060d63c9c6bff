// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/services.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/regular_file.h"
#include "platform/core/trace.h"
#include "platform/services/data_folder.h"
#include "platform/services/json.h"

namespace pp {

Services::Services(Engine& engine)
    : EngineSystem(engine), opener_(std::make_unique<RecordingAddressOpener>(engine.log())) {
  // The build names its store; a name it does not know comes with the start of its pages.
  setStore(PIECEPLAY_STORE, PIECEPLAY_STORE_PAGE);
  wireTrace();
}

namespace {

// Where the stores the game knows keep their apps' pages, before the app's identifier.
struct KnownStore {
  std::string_view name;
  std::string_view pageStart;
};
constexpr KnownStore kKnownStores[] = {
    {"google-play", "market://details?id="},
    {"f-droid", "https://f-droid.org/packages/"},
};

}  // namespace

bool Services::setStore(std::string_view name, std::string_view pageStart) {
  if (name == "none" || name.empty()) {
    store_.clear();
    storePageStart_.clear();
    return true;
  }
  if (pageStart.empty())
    for (const KnownStore& known : kKnownStores)
      if (known.name == name) pageStart = known.pageStart;
  if (pageStart.empty()) return false;
  store_ = std::string(name);
  storePageStart_ = std::string(pageStart);
  return true;
}

std::string Services::storePage(std::string_view appId) const {
  if (store_.empty()) return {};
  return storePageStart_ + std::string(appId);
}

Services::~Services() {
  releaseLock();
}

namespace {

// The folders this process has locked, shared by every Services in it: the lock keeps other
// processes out (another copy of the game), while one process may open its folder twice (a
// test's restart, a reconfigure).
struct HeldLock {
  int fd = -1;
  int users = 0;
};
std::mutex& lockMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, HeldLock>& heldLocks() {
  static std::map<std::string, HeldLock> locks;
  return locks;
}

}  // namespace

void Services::releaseLock() {
  if (lockKey_.empty()) return;
  std::lock_guard<std::mutex> guard(lockMutex());
  auto it = heldLocks().find(lockKey_);
  if (it != heldLocks().end() && --it->second.users == 0) {
    ::close(it->second.fd);  // closing lets go of the flock
    heldLocks().erase(it);
  }
  lockKey_.clear();
}

std::string Services::takeLock(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kLockFileName;
  std::error_code ec;
  std::filesystem::path key = std::filesystem::weakly_canonical(file, ec);
  if (ec) key = file;
  std::lock_guard<std::mutex> guard(lockMutex());
  if (auto it = heldLocks().find(key.string()); it != heldLocks().end()) {
    ++it->second.users;
    lockKey_ = key.string();
    return {};
  }
  // A lock that cannot be taken is no reason to play as the owner: another copy may be playing
  // behind a lock file that is something else than it should be. This copy then saves nothing.
  const auto refused = [&](const std::string& why) {
    return file.string() + ": " + why +
           ", so this copy of the game keeps its preferences in memory and saves nothing";
  };
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0)
    return refused(std::string("cannot open its folder (") + std::strerror(errno) + ")");
  // flock belongs to the open file, so the kernel lets go of it when a copy of the game dies
  // however it dies: a lock file left behind by a crash never blocks the next start.
  FileRead why;
  const int fd = openFileInFolder(folderFd, kLockFileName, O_RDWR | O_CREAT, 0644, why);
  ::close(folderFd);
  if (fd < 0)
    return refused("cannot be locked (" +
                   (why.status == FileRead::Status::NotRegular ? why.notRegular() : why.what) +
                   ")");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      return folder.string() +
             ": another copy of the game is playing on this folder; this one keeps its "
             "preferences in memory and saves nothing";
    return refused(std::string("cannot be locked (") + std::strerror(err) + ")");
  }
  heldLocks()[key.string()] = {fd, 1};
  lockKey_ = key.string();
  return {};
}

std::string Services::configure(const std::filesystem::path& dataFolder) {
  std::string error;
  if (!makeFolders(dataFolder, error)) return error;
  dataFolder_ = dataFolder;
  if (prefs_) prefs_->flush();
  releaseLock();
  const std::string notOwner = takeLock(dataFolder);
  if (!notOwner.empty()) engine().log().warning(notOwner);
  prefs_ = std::make_unique<PreferenceStore>(
      PreferenceStore::fileIn(dataFolder), engine().log(),
      notOwner.empty() ? PreferenceStore::Access::ReadWrite : PreferenceStore::Access::ReadOnly);
  stats_ = std::make_unique<UsageStats>(
      UsageStats::fileIn(dataFolder), [this] { return engine().clock().gameTime(); },
      engine().log());
  wireTrace();
  return {};
}

PreferenceStore& Services::preferences() {
  // Without a folder the store has no file: values live for this run only and flush writes nothing.
  if (!prefs_) {
    prefs_ = std::make_unique<PreferenceStore>(std::filesystem::path(), engine().log());
    wireTrace();
  }
  return *prefs_;
}

UsageStats& Services::stats() {
  if (!stats_) {
    stats_ = std::make_unique<UsageStats>(
        std::filesystem::path(), [this] { return engine().clock().gameTime(); }, engine().log());
    wireTrace();
  }
  return *stats_;
}

void Services::setAddressOpener(std::unique_ptr<AddressOpener> opener) {
  if (opener) opener_ = std::move(opener);
  wireTrace();
}

void Services::wireTrace() {
  Trace& trace = engine().system<Trace>();
  if (prefs_) {
    prefs_->setWriteListener([&trace](std::string_view key, int value) {
      if (!trace.listening()) return;
      std::string f = "\"key\":" + jsonString(key) + ",\"value\":" + std::to_string(value);
      trace.record("pref", f);
    });
  }
  if (stats_) {
    stats_->setListener([&trace](std::string_view name, std::string_view data) {
      if (!trace.listening()) return;
      trace.record("event", "\"name\":" + jsonString(name) + ",\"data\":" + std::string(data));
    });
  }
  opener_->setListener([&trace](std::string_view address, bool) {
    if (trace.listening()) trace.record("url", "\"address\":" + jsonString(address));
  });
}

void Services::allowScreenSaver(bool allowed) {
  if (allowed == screenSaverAllowed_) return;
  screenSaverAllowed_ = allowed;
  engine().log().info(allowed ? "screen saver: allowed" : "screen saver: held off");
  if (screenSaverControl_) screenSaverControl_(allowed);
}

void Services::onShutdown() {
  if (prefs_) prefs_->flush();
}

}  // namespace pp
