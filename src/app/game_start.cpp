// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_start.h"

#include "shell/game.h"

namespace pp::app {

GameStart::GameStart(Engine& engine, HeldBackLevels* levels, int startLevel,
                     std::unique_ptr<Driver> inner)
    : engine_(engine), levels_(levels), startLevel_(startLevel), inner_(std::move(inner)) {}

std::optional<int> GameStart::beforeFrame() {
  // From the frame after the first on: the first shows the logo alone, as soon as it can.
  if (engine_.clock().frame() > 0 && problem_.empty()) {
    if (levels_ && levels_->waiting()) {
      problem_ = levels_->loadNext(engine_, !started_ && startLevel_ > 0);
      if (!problem_.empty()) return 1;
    }
    if (!started_) {
      started_ = true;
      // Asked once the game has woken, so the level begins the way a child's touch begins it.
      if (startLevel_ > 0)
        if (Game* game = Game::Instance(engine_)) game->startLevel(startLevel_);
    }
  }
  return inner_ ? inner_->beforeFrame() : std::nullopt;
}

std::vector<std::string> GameStart::shotsDue() {
  return inner_ ? inner_->shotsDue() : std::vector<std::string>{};
}

int GameStart::finish(int code) {
  const int inner = inner_ ? inner_->finish(code) : code;
  return problem_.empty() ? inner : 1;
}

std::string GameStart::message() const {
  if (!problem_.empty()) return problem_;
  return inner_ ? inner_->message() : std::string();
}

}  // namespace pp::app
