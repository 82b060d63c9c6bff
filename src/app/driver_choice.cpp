// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/driver_choice.h"

#include <filesystem>

#include "app/game_start.h"
#include "app/install.h"
#include "drivers/free_play.h"
#include "drivers/game_drivers.h"

namespace pp::app {

// The first match wins: automatic player, then random touches, then free play; with none of them
// plays stays empty. GameStart is the outermost wrapper, and driver is assigned only on success.
std::optional<int> chooseDriver(Engine& engine, const Options& o, bool window,
                                HeldBackLevels* levels, std::unique_ptr<Driver>& driver) {
  using namespace drivers;
  std::unique_ptr<Driver> plays;
  if (o.autoplay || o.autoplayLevel > 0) {
    AutoPlayGoal goal;
    // A level number replaces the default goal, even when autoplay is asked for as well.
    if (o.autoplayLevel > 0) goal = {AutoPlayGoal::Kind::Level, o.autoplayLevel};
    // In a window (the web page's tests ask it through the page's address) the verdict is said
    // whatever it is, where the page's watcher reads it.
    auto player = std::make_unique<AutoplayDriver>(
        engine, goal, window ? Verdict::Always : Verdict::Print, !window && o.autoplayLevel > 0);
    if (!o.shots.empty()) {
      // With an error code, create_directories reports failure instead of throwing, and a folder
      // that already exists is no error.
      std::error_code ec;
      std::filesystem::create_directories(o.shots, ec);
      if (ec)
        return fail(o.shots + ": cannot make the folder for the pictures (" + ec.message() + ")",
                    2);
      player->takeShots(o.shots);
    }
    plays = std::move(player);
  } else if (o.monkey >= 0) {
    plays = std::make_unique<MonkeyDriver>(engine, o.monkey, o.fps);
  } else if (o.freePlay >= 0) {
    auto child = std::make_unique<FreePlayer>(engine, static_cast<std::uint64_t>(o.freePlay),
                                              o.freePlayLevels, o.fps);
    // Has to come before the move into plays, which knows the player only as a Driver.
    if (window) child->logVerdict();
    plays = std::move(child);
  }
  // Wraps whichever player was chosen, and sits inside GameStart.
  if (o.frameBudget) plays = std::make_unique<FrameBudget>(engine, std::move(plays));
  driver = std::make_unique<GameStart>(engine, levels, o.startLevel, std::move(plays));
  return std::nullopt;
}

}  // namespace pp::app
