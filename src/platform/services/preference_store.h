// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/engine_log.h"

namespace pp {

// The file is one header line, "pieceplay-preferences 1 crc32=<hex> bytes=<n>" (both over the
// body), then one "key=value" line per key in key order. Anything that does not check out in every
// byte is dropped whole with one warning and replaced by the next flush. A flush writes a temporary
// file beside the real one, syncs it and renames it over the real one, so a crash leaves the old
// or the new file, never a mix. One process owns the file at a time. Every file is opened relative
// to the folder and never through a link: the temporary one is created under a name of this
// process's own that nothing else stands under (see kTemporarySuffix).

/// Integers by string key, kept in one text file in the user's data folder.
class PreferenceStore {
 public:
  /// Called after every accepted setInt with the key and the value (the headless trace records it).
  using WriteListener = std::function<void(std::string_view key, int value)>;

  /// Name of the preference file inside the data folder.
  static constexpr std::string_view kFileName = "preferences.txt";
  /// Keys longer than this many bytes are refused.
  static constexpr std::size_t kMaxKeyLength = 256;
  /// A damaged file is renamed to its own name with this added, so a grown-up can look at it.
  static constexpr std::string_view kDamagedSuffix = ".damaged";
  /// Files larger than this many bytes are treated as damaged rather than read.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  /// A save is written to "<file>.<pid>-<six letters>.tmp" and renamed over the file; a saving
  /// store removes what such names were left with when it opens (a copy that died mid-save).
  static constexpr std::string_view kTemporarySuffix = ".tmp";
  /// True when `entry` of the folder is one of the temporary names of the file `fileName`.
  static bool isTemporaryName(std::string_view fileName, std::string_view entry);

  /// The preference file inside a data folder.
  static std::filesystem::path fileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / kFileName;
  }
  /// True when the key can be stored: 1 to kMaxKeyLength bytes, no '=', no control characters.
  static bool isValidKey(std::string_view key);

  /// What a store may do with its file.
  enum class Access {
    ReadWrite,  // reads it at once, saves at every flush
    ReadOnly,   // reads it at once, never writes it (another process owns it): flush keeps the
                // values in memory
  };

  /// Opens the store on `file` (an empty path: a store in memory only) and reads it at once; a
  /// missing file is silent, a damaged or unreadable one gives one warning in `log`. A damaged
  /// file is kept beside it (see kDamagedSuffix) before the defaults replace it; anything but a
  /// regular file (a pipe, a device, a link) is never opened for reading or writing, and the
  /// values stay in memory. The log must outlive the store.
  PreferenceStore(std::filesystem::path file, EngineLog& log, Access access = Access::ReadWrite);
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The integer stored under `key`, or `defaultValue` when there is none (or the key is invalid).
  int getInt(std::string_view key, int defaultValue) const;
  /// Stores `value` under `key` in memory until the next flush; false, with a warning, for an
  /// invalid key (nothing is stored then).
  bool setInt(std::string_view key, int value);
  /// True when a value is stored under `key`.
  bool hasKey(std::string_view key) const;
  /// Removes `key`; true when it was there.
  bool deleteKey(std::string_view key);

  /// Writes every value to disk atomically when something changed since the last successful flush
  /// (or the file on disk was damaged). True when the file now holds the values (or the store
  /// keeps them in memory by design); false when writing failed, and the next flush tries again.
  /// A failure is warned about once per cause, and once more when saving works again.
  bool flush();
  /// Reads the file again as another writer of it left it (the page open in a second tab):
  /// values not yet flushed are dropped, so that the newest saved choice wins.
  void reload();
  /// False when the values live in memory only: no file, another owner, or a file that is not
  /// a regular file.
  bool saves() const { return saves_; }
  /// True when the values in memory differ from the file on disk.
  bool dirty() const { return dirty_; }

  /// The file this store reads and writes.
  const std::filesystem::path& path() const { return path_; }
  /// Every stored value by key, in key order.
  const std::map<std::string, int, std::less<>>& values() const { return values_; }
  /// Sets (or with an empty function clears) the listener told of every accepted setInt.
  void setWriteListener(WriteListener listener) { writeListener_ = std::move(listener); }

  /// The file text that holds `values` (header and body); what flush writes.
  static std::string serialize(const std::map<std::string, int, std::less<>>& values);
  /// Reads file text into `values`; on damage false, `values` untouched, `error` "line N: what".
  static bool parse(std::string_view text, std::map<std::string, int, std::less<>>& values,
                    std::string& error);

 private:
  void load();
  void removeStaleTemporaries(int folderFd);
  std::string temporaryName() const;
  bool writeFile(const std::string& text, std::string& error);

  std::filesystem::path path_;
  std::string fileName_;  // the file's name inside its folder
  EngineLog& log_;
  std::map<std::string, int, std::less<>> values_;
  WriteListener writeListener_;
  bool dirty_ = false;
  bool saves_ = true;
  std::string saveProblem_;  // the cause of the last failed save, until one works again
  std::string syncProblem_;  // the same for syncing the folder after a save
};

}  // namespace pp
