// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/engine_log.h"

namespace pp {

/// One value of a usage event's data: an integer, a float, a bool or a string.
class UsageValue {
 public:
  /// Any integer type except bool (those take the bool constructor).
  template <std::integral T>
  requires(!std::same_as<T, bool>) UsageValue(T value) : value_(static_cast<std::int64_t>(value)) {}
  /// A single-precision number; written as the shortest decimal that reads back as the float.
  UsageValue(float value) : value_(value) {}
  /// A double-precision number.
  UsageValue(double value) : value_(value) {}
  /// A boolean.
  UsageValue(bool value) : value_(value) {}
  /// A string (UTF-8).
  UsageValue(std::string value) : value_(std::move(value)) {}
  /// A string (UTF-8); without this a literal would turn into a bool.
  UsageValue(const char* value) : value_(std::string(value)) {}
  /// A string (UTF-8).
  UsageValue(std::string_view value) : value_(std::string(value)) {}

  /// Appends the value as JSON to `out`.
  void appendJson(std::string& out) const;

  /// The stored alternative, for callers that need the typed value.
  const std::variant<std::int64_t, float, double, bool, std::string>& value() const {
    return value_;
  }

 private:
  std::variant<std::int64_t, float, double, bool, std::string> value_;
};

/// Key/value data of a usage event, written in the order given.
using UsageData = std::vector<std::pair<std::string, UsageValue>>;

/// The usage-statistics service: each event becomes one JSON line in a local file
/// ({"t":<seconds>,"name":"...","data":{...}}). Nothing leaves the device.
class UsageStats {
 public:
  /// Called for every event with its name and its data as a JSON object text.
  using Listener = std::function<void(std::string_view name, std::string_view dataJson)>;
  /// The time stamp of an event, in seconds (the game clock).
  using Clock = std::function<double()>;

  /// Name of the events file inside the data folder.
  static constexpr std::string_view kFileName = "stats.jsonl";
  /// Where the events file goes when it is full, replacing the one before it.
  static constexpr std::string_view kRotatedFileName = "stats.1.jsonl";
  /// The events file never grows past this: a year of a child's play is a few hundred KiB.
  static constexpr std::size_t kMaxFileBytes = 256u << 10;

  /// The events file inside a data folder.
  static std::filesystem::path fileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / kFileName;
  }
  /// The full events file moved aside, inside a data folder.
  static std::filesystem::path rotatedFileIn(const std::filesystem::path& dataFolder);

  /// Appends to `file` (created if missing; an empty path keeps no file and only tells the
  /// listener), stamping each event with `clock()` (0 when the clock is empty). The file is
  /// opened inside its folder without following a link; a link or anything but a regular file
  /// there is left alone and the events are not kept. A line that would take the file past
  /// kMaxFileBytes first moves it to kRotatedFileName. Problems with the file are warned about in
  /// `log`, once until writing works again. The log must outlive this.
  UsageStats(std::filesystem::path file, Clock clock, EngineLog& log);
  ~UsageStats();
  UsageStats(const UsageStats&) = delete;
  UsageStats& operator=(const UsageStats&) = delete;

  /// Records the event `name` with its data: one line in the file, then the listener.
  void event(std::string_view name, const UsageData& data = {});

  /// Sets (or with an empty function clears) the listener told of every event.
  void setListener(Listener listener) { listener_ = std::move(listener); }

  /// The JSON line (newline included) for an event at time `t`; what event writes.
  static std::string formatLine(double t, std::string_view name, const UsageData& data);
  /// The JSON object text for an event's data, e.g. {"count":3}.
  static std::string formatData(const UsageData& data);

 private:
  bool openFile();
  bool makeRoomFor(std::size_t bytes);
  void reportProblem(const std::string& what);

  std::filesystem::path path_;
  std::string fileName_;  // the file's name inside its folder
  Clock clock_;
  EngineLog& log_;
  Listener listener_;
  int fd_ = -1;
  bool warned_ = false;
  bool refused_ = false;  // the path is not a regular file: never opened again
};

}  // namespace pp
