// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace pp {

/// What happened, as records for the headless trace and the tests: each has a kind ("state",
/// "sound", "advert", ...) and its fields as the inside of a JSON object
/// (`"op":"begin","name":"X"`). Systems record; listeners (the trace file) add time and frame and
/// write them out.
class Trace : public EngineSystem {
 public:
  using Listener = std::function<void(std::string_view kind, std::string_view fieldsJson)>;
  explicit Trace(Engine& engine) : EngineSystem(engine) {}

  /// Records one happening; cheap when nobody listens.
  void record(std::string_view kind, std::string_view fieldsJson) {
    for (auto& [id, l] : listeners_) l(kind, fieldsJson);
  }
  /// Whether anybody listens (so callers can skip building the fields).
  bool listening() const { return !listeners_.empty(); }
  /// Adds a listener that sees every later record; returns its id for removeListener.
  int addListener(Listener l) {
    listeners_.emplace_back(nextId_, std::move(l));
    return nextId_++;
  }
  /// Removes a listener; unknown ids are ignored.
  void removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace pp
