// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
  /// Asks the application to quit at the end of this frame, or hands the wish to the quit
  /// handler when one is set.
  void quit() {
    if (quitHandler_)
      quitHandler_();
    else
      engine().requestQuit();
  }
  /// Takes every quit the game asks for instead of the main loop (a page, which its browser
  /// leaves, or a soak that must play on); an empty function gives quitting back to the loop.
  void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }
  /// Whether the game may offer a way out of itself (no X in a page or on a kiosk).
  bool leavingOffered() const { return leavingOffered_; }
  /// Says whether the game may offer a way out of itself.
  void setLeavingOffered(bool offered) { leavingOffered_ = offered; }

  /// Whether the game may offer a full-screen switch (a desktop's window; a page has none).
  bool fullScreenOffered() const { return fullScreenOffered_; }
  /// Says whether the game may offer a full-screen switch.
  void setFullScreenOffered(bool offered) { fullScreenOffered_ = offered; }
  /// Whether the game fills the screen, as last asked or as the window last told.
  bool fullScreen() const { return fullScreen_; }
  /// Asks the window to fill the screen or to leave it; without a window only remembered.
  void setFullScreen(bool on) {
    fullScreen_ = on;
    if (fullScreenControl_) fullScreenControl_(on);
  }
  /// The window's way of filling the screen or leaving it.
  void setFullScreenControl(std::function<void(bool)> control) {
    fullScreenControl_ = std::move(control);
  }
  /// The window changed it itself (a key of its own): remembered and told to the listener.
  void fullScreenChanged(bool on) {
    fullScreen_ = on;
    if (fullScreenListener_) fullScreenListener_(on);
  }
  /// Hears the window's own changes of full screen (the game saves them).
  void setFullScreenListener(std::function<void(bool)> listener) {
    fullScreenListener_ = std::move(listener);
  }

  /// The store this build is sold in ("google-play", ...); empty when it is in none (a
  /// desktop's package, the page), and then the game shows no way to any store.
  const std::string& store() const { return store_; }
  /// The page of the app `appId` in the store; empty without a store.
  std::string storePage(std::string_view appId) const;
  /// Chooses the store: "none", a known one (its pages where that store keeps them), or another
  /// name with the address its pages begin with. False, and nothing changed, for an unknown name
  /// without a page.
  bool setStore(std::string_view name, std::string_view pageStart = {});
  /// Whether the game runs on a shared screen: no X on the menu, leaving from the parents' area.
  bool kiosk() const { return kiosk_; }
  /// Says whether the game runs on a shared screen; a kiosk offers no X.
  void setKiosk(bool on) {
    kiosk_ = on;
    if (on) leavingOffered_ = false;
  }

  /// Real seconds a menu must stand untouched before the screen may rest (the screen saver, a
  /// page's wake lock let go); five minutes on a desktop, a page's window sets its own.
  double screenRestAfterSeconds() const { return screenRestAfter_; }
  /// Sets how long a menu must stand untouched before the screen may rest.
  void setScreenRestAfterSeconds(double seconds) { screenRestAfter_ = seconds; }
  /// Whether the screen saver may start, as the game last said: held off until it says so.
  bool screenSaverAllowed() const { return screenSaverAllowed_; }
  /// Lets the screen saver start or holds it off again; each change is logged and told to the
  /// window (without one only remembered).
  void allowScreenSaver(bool allowed);
  /// The window's way of letting the screen saver start or holding it off.
  void setScreenSaverControl(std::function<void(bool)> control) {
    screenSaverControl_ = std::move(control);
  }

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
  std::function<void()> quitHandler_;
  bool leavingOffered_ = true;
  std::function<void(bool)> fullScreenControl_;
  std::function<void(bool)> fullScreenListener_;
  bool fullScreenOffered_ = true;
  bool fullScreen_ = false;
  bool kiosk_ = false;
  std::string store_;
  std::string storePageStart_;
  std::function<void(bool)> screenSaverControl_;
  bool screenSaverAllowed_ = false;
  double screenRestAfter_ = 300;
};

}  // namespace pp
