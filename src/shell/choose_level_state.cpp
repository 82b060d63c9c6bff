// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/choose_level_state.h"

#include <charconv>

#include "common/music_manager.h"
#include "platform/services/services.h"
#include "shell/game.h"

void ChooseLevelState::BeginState() {
  BaseMenuState::BeginState();
  ActivateMainCamera(true);
  // The back key leads to the main menu at once, with no transition to make its pictures in.
  if (Game* game = Game::Instance(engine())) game->makeScreenAhead(game->GetState("MenuState"));
}

void ChooseLevelState::ContinuedState() {
  BaseMenuState::ContinuedState();
}

void ChooseLevelState::EndState() {
  BaseState::EndState();
  ActivateMainCamera(false);
}

void ChooseLevelState::onKeyBack() {
  if (Game* game = Game::Instance(engine())) game->setState("MenuState");
}

void ChooseLevelState::onBack(pp::SceneObject*) {
  onKeyBack();
}

void ChooseLevelState::onChooseLevel(pp::SceneObject* sender) {
  Game* game = Game::Instance(engine());
  if (!game || !sender) return;
  const std::optional<int> level = levelOf(*sender);
  // Every level button is named by its number; anything else is a content mistake, not a level.
  if (!level) {
    engine().log().warning("ChooseLevelState - the button '" + sender->name() + "' names no level");
    return;
  }
  const int n = *level;
  if (!game->debugSkipPuzzle)
    engine().system<pp::Services>().stats().event("Play level" + std::to_string(n));
  game->startLevel(n);
  MusicManager* music = MusicManager::Instance(engine());
  if (music && music->IsMusicPlaying()) music->StopMusic();
}

std::optional<int> ChooseLevelState::levelOf(const pp::SceneObject& button) {
  const std::string& name = button.name();
  int n = 0;
  auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  if (ec != std::errc() || p != name.data() + name.size() || n < 1) return std::nullopt;
  return n;
}
