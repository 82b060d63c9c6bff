// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "backend/core/backend.h"

namespace pp::app {

/// How the game gets going once its first frame is up, whatever else drives the run: the levels
/// a window held back are read one a frame while the logo stands (all at once for a start in a
/// level), and a development start in a level is asked for as the level selection's card
/// would ask. Wraps the driver that plays, if any.
class GameStart : public Driver {
 public:
  /// levels may be null (a headless run reads everything first); startLevel 0 starts nowhere.
  GameStart(Engine& engine, HeldBackLevels* levels, int startLevel, std::unique_ptr<Driver> inner);

  std::optional<int> beforeFrame() override;
  bool afterFrame() override { return inner_ ? inner_->afterFrame() : true; }
  std::vector<std::string> shotsDue() override;
  /// A level that could not be read late fails the run, whatever the driver says.
  int finish(int code) override;
  std::string message() const override;

 private:
  Engine& engine_;
  HeldBackLevels* levels_;
  int startLevel_;
  bool started_ = false;
  std::unique_ptr<Driver> inner_;
  std::string problem_;
};

}  // namespace pp::app
