#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/services/address_policy.h"
#include "platform/services/preference_store.h"
#include "platform/services/usage_stats.h"

namespace pp {

/// The outside services of the game in one place: the preference store and the usage
/// statistics in the user's data folder, the address opener of the backend, and quitting.
/// The app configures it before the scene loads; tests configure it with a folder of their own.
class Services : public EngineSystem {
 public:
  explicit Services(Engine& engine);
  ~Services() override;

  /// Name of the lock file in the data folder, held for as long as the folder is configured.
  static constexpr const char* kLockFileName = "pieceplay.lock";

  /// Opens the preference and statistics files in a data folder (created if missing). Returns an
  /// empty string, or what went wrong (the game then keeps its preferences in memory only).
  /// The folder is locked for this process; when another process holds the lock, this one says
  /// so once and reads the preferences without ever saving them, so neither overwrites the
  /// other's (usage events are whole appended lines and are still kept). A lock file that cannot
  /// be opened or locked (a link, a folder, a read-only folder) makes this process such a second
  /// copy too, with one line that says why.
  std::string configure(const std::filesystem::path& dataFolder);
  /// True when this process holds the data folder's lock.
  bool ownsDataFolder() const { return !lockKey_.empty(); }
  /// The folder configure was given.
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  /// The preference store; before configure, one that lives in memory only.
  PreferenceStore& preferences();
  /// The usage-statistics service.
  UsageStats& stats();
  /// Opens addresses through the backend after the scheme check (a recorder until a backend sets
  /// one).
  AddressOpener& addresses() { return *opener_; }
  /// The backend's opener; the services keep it.
  void setAddressOpener(std::unique_ptr<AddressOpener> opener);
  /// Asks the application to quit at the end of this frame.
  void quit() { engine().requestQuit(); }

  void onShutdown() override;

 private:
  void wireTrace();
  // Empty when this process holds the folder's lock; else the one line that says why not.
  std::string takeLock(const std::filesystem::path& folder);
  void releaseLock();
  std::filesystem::path dataFolder_;
  std::string lockKey_;  // the lock file this holds a share of; empty when none
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<UsageStats> stats_;
  std::unique_ptr<AddressOpener> opener_;
};

}  // namespace pp
