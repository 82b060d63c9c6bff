// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/core/backend.h"
#include "drivers/autoplay.h"
#include "drivers/monkey.h"
#include "platform/render/texture.h"

namespace pp::drivers {

/// How a driver reports the end of its run.
enum class Verdict {
  Quiet,   // the exit code says it all
  Print,   // a reached goal prints its one line on stdout (headless runs)
  Always,  // the verdict is said whatever it is, "autoplay: won (...)" on stdout or "... stuck
           // (...)" as an error, where a window's or a page's watcher reads it
};

/// The automatic player as a run's driver.
class AutoplayDriver : public Driver {
 public:
  /// A goal to play for; a run that ends before it fails when `mustReach` (a level asked for).
  AutoplayDriver(Engine& engine, AutoPlayGoal goal, Verdict verdict, bool mustReach);
  /// Pictures of every moment of each level into folder (see AutoPlayer::takeShots).
  void takeShots(const std::string& folder) { player_.takeShots(folder); }

  std::optional<int> beforeFrame() override;
  std::vector<std::string> shotsDue() override { return player_.shotsDue(); }
  int finish(int code) override;
  std::string message() const override { return message_.empty() ? player_.message() : message_; }

 private:
  Engine& engine_;
  AutoPlayer player_;
  Verdict verdict_;
  bool mustReach_;
  std::string message_;
};

/// The random-touch soak, then the automatic player from wherever it left the game, for one
/// level's win. The soak ends by itself; the player's own rule (a minute on one screen) ends the
/// rest.
class MonkeyDriver : public Driver {
 public:
  MonkeyDriver(Engine& engine, long long events, int fps);
  std::optional<int> beforeFrame() override;
  int finish(int code) override;
  std::string message() const override;

 private:
  Engine& engine_;
  long long events_;
  Monkey monkey_;
  std::optional<AutoPlayer> player_;
  std::string message_;
};

/// What each frame costs in game logic and, drawn by the software renderer at the screen size,
/// in drawing too; reported when the run ends. Wraps the driver that plays, if any.
class FrameBudget : public Driver {
 public:
  FrameBudget(Engine& engine, std::unique_ptr<Driver> inner);
  std::optional<int> beforeFrame() override;
  bool afterFrame() override;
  std::vector<std::string> shotsDue() override;
  int finish(int code) override;
  std::string message() const override { return inner_ ? inner_->message() : std::string(); }

 private:
  using Clock = std::chrono::steady_clock;
  void report(const char* what, std::vector<double> ms) const;

  Engine& engine_;
  std::unique_ptr<Driver> inner_;
  Texture frame_;
  Clock::time_point start_;
  std::vector<double> logicMs_, totalMs_;
  std::vector<std::uint64_t> frameNumbers_;  // as the trace numbers them
};

}  // namespace pp::drivers
