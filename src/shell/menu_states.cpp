// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menu_states.h"

#include "common/music_manager.h"
#include "common/user_pref.h"
#include "platform/anim/animation_player.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/services/services.h"
#include "shell/game.h"
#include "shell/parents_question_state.h"

std::string BaseMenuState::moreGamesAddress() {
  return engine().system<pp::Services>().storePage(PIECEPLAY_MORE_GAMES_ID);
}

void BaseMenuState::BeginState() {
  BaseState::BeginState();
  MusicManager* music = MusicManager::Instance(engine());
  if (music && !music->IsMusicPlaying()) music->PlayMusic();
  ActivateMainCamera(true);
  refreshMoreGames();
}

void BaseMenuState::EndState() {
  BaseState::EndState();
}
void BaseMenuState::PoppedState() {
  BaseState::PoppedState();
}

void BaseMenuState::ContinuedState() {
  BaseState::ContinuedState();
  stopSequence("ShowMoreGamesTimer");
  refreshMoreGames();
}

void BaseMenuState::shownObjects(std::vector<const pp::SceneObject*>& out) {
  BaseState::shownObjects(out);
  pp::SceneObject* cam = scene().find(pp::kMainCameraName);
  if (pp::SceneObject* bg = Game::getChildGameObject(cam, "MainBackground", true))
    out.push_back(bg);
}

void BaseMenuState::playOn(pp::SceneObject* widget, const std::string& state) {
  if (!widget) return;
  if (auto* anim = widget->getComponent<pp::AnimationPlayer>()) anim->play(state, -1, 0.0f);
}

void BaseMenuState::beginHold(pp::SceneObject* sender, const std::string& widget,
                              const std::string& state, const std::string& sequenceName,
                              pp::Sequence sequence) {
  pp::SceneObject* progress = Game::getChildGameObject(sender, widget, true);
  if (progress) progress->setActive(true);
  playOn(progress, state);
  stopSequence(sequenceName);
  startSequence(std::move(sequence), sequenceName);
}

void BaseMenuState::onParentsStart(pp::SceneObject* sender) {
  beginHold(sender, parentsProgressName, progressState, "ShowParentsWindow", ShowParentsWindow());
}

void BaseMenuState::onParentsFinish(pp::SceneObject*) {
  HideProgress();
  stopSequence("ShowParentsWindow");
}

void BaseMenuState::onMoreGamesStart(pp::SceneObject* sender) {
  beginHold(sender, moreGamesName, timerState, "ShowMoreGamesTimer", ShowMoreGamesTimer());
}

void BaseMenuState::onMoreGamesFinish(pp::SceneObject*) {
  HideMoreGamesProgress();
  stopSequence("ShowMoreGamesTimer");
}

void BaseMenuState::HideProgress() {
  playOn(Game::getChildGameObject(rootMenuInstance.get(), parentsProgressName, true),
         progressStateEmpty);
}

void BaseMenuState::HideMoreGamesProgress() {
  playOn(Game::getChildGameObject(rootMenuInstance.get(), moreGamesName, true), timerStateEmpty);
}

void BaseMenuState::throughParentsGate(std::function<void()> passed) {
  Game* game = Game::Instance(engine());
  if (!game) return;
  if (game->parentsGate == ParentsGate::Hold) {
    passed();
    return;
  }
  // A gate that should ask and has no question to ask opens nothing.
  auto* question = dynamic_cast<ParentsQuestionState*>(game->GetState("ParentsQuestionState"));
  if (!question) {
    engine().log().warning("the parents' gate asks a question, but the scene has none to ask");
    return;
  }
  question->ask(std::move(passed));
  game->pushState(question);
}

pp::Sequence BaseMenuState::ShowParentsWindow() {
  co_await StateWaitForSeconds(kGateHoldTime);
  HideProgress();
  throughParentsGate([this] {
    if (Game* game = Game::Instance(engine())) game->pushState("ParentsState");
  });
}

pp::Sequence BaseMenuState::ShowMoreGamesTimer() {
  co_await StateWaitForSeconds(kGateHoldTime);
  HideMoreGamesProgress();
  auto open = [this] { engine().system<pp::Services>().addresses().open(moreGamesAddress()); };
  Game* game = Game::Instance(engine());
  if (game && game->storeLinksBehindParents)
    throughParentsGate(open);
  else
    open();
}

void BaseMenuState::ActivateMainCamera(bool active) {
  pp::SceneObject* cam = scene().find(pp::kMainCameraName);
  if (pp::SceneObject* bg = Game::getChildGameObject(cam, "MainBackground", true))
    bg->setActive(active);
}

void BaseMenuState::refreshMoreGames() {
  pp::SceneObject* timer = Game::getChildGameObject(rootMenuInstance.get(), moreGamesName, true);
  UserPref* prefs = UserPref::Instance(engine());
  const bool shown = prefs && prefs->playCount > 2;
  if (!timer) return;
  timer->setActive(shown);
  // The gate is its button, not only the button's progress ring: hidden, a child cannot hold it
  // open to the store in the first launches.
  pp::SceneObject* button = timer->parent();
  if (button && button != rootMenuInstance.get()) button->setActive(shown);
}

void LogoState::BeginState() {
  BaseState::BeginState();
  if (MusicManager* music = MusicManager::Instance(engine())) music->PlayMusic();
  startSequence(WiatGoToNextLevel(), "WiatGoToNextLevel");
  startSequence(MakeMenuAhead(), "MakeMenuAhead");
  // The first screen is begun while the scene loads, before the window opens: its pictures are
  // made on a worker meanwhile, so the first frame only blits them.
  std::vector<const pp::SceneObject*> shown;
  shownObjects(shown);
  for (const pp::SceneObject* o : shown) pp::makePicturesAhead(*o);
}

void LogoState::shownObjects(std::vector<const pp::SceneObject*>& out) {
  BaseState::shownObjects(out);
  if (logo) out.push_back(logo.get());
}

void LogoState::EndState() {
  BaseState::EndState();
  if (logo) logo->setActive(false);
}

pp::Sequence LogoState::MakeMenuAhead() {
  // The logo stands for seconds: time enough to make the whole main menu behind it, begun once
  // the first frame is up so that it never waits for the menu's pictures either. A sequence
  // begun in a frame's hooks meets that frame's own sequence step first: two steps on, the
  // first frame is drawn.
  co_await pp::NextFrame{};
  co_await pp::NextFrame{};
  if (Game* game = Game::Instance(engine())) game->makeScreenAhead(game->GetState("MenuState"));
}

pp::Sequence LogoState::WiatGoToNextLevel() {
  co_await StateWaitForSeconds(time);
  if (Game* game = Game::Instance(engine())) game->setState("MenuState", "FadeTransition");
}

void MenuState::BeginState() {
  BaseMenuState::BeginState();
  leaving_ = false;
  // A page is left by its browser and a kiosk by its grown-up: an X would only be a trap there.
  if (!engine().system<pp::Services>().leavingOffered())
    if (pp::SceneObject* x = Game::getChildGameObject(rootMenuInstance.get(), "ButtonQuit", true))
      x->setActive(false);
  // The level selection's pictures are not made ahead: they are the most of any screen's, and a
  // menu that is only looked at would hold them for nothing. The frame it first shows in makes
  // them, spread over every core. Its few sounds are: one made at its first touch would be late.
  if (Game* game = Game::Instance(engine()))
    game->makeSoundsAhead(game->GetState("ChooseLevelState"));
}

void MenuState::onStartGame(pp::SceneObject*) {
  if (Game* game = Game::Instance(engine())) game->setState("ChooseLevelState");
}

bool MenuState::holdToLeave() {
  UserPref* prefs = UserPref::Instance(engine());
  return !prefs || prefs->holdToLeave;
}

void MenuState::onQuit(pp::SceneObject*) {
  if (!holdToLeave()) {
    engine().system<pp::Services>().quit();
    return;
  }
  // The hold that left has asked already; a shorter touch is answered, so that a child hears
  // the button and is not left wondering, and nothing more.
  if (leaving_) return;
  if (Game* game = Game::Instance(engine())) game->Play2dSound(audioQuitTap);
}

void MenuState::onQuitStart(pp::SceneObject* sender) {
  if (holdToLeave())
    beginHold(sender, "QuitProgress", "ParentsProgress", "ShowQuitTimer", ShowQuitTimer());
}

void MenuState::onQuitFinish(pp::SceneObject*) {
  hideQuitProgress();
  stopSequence("ShowQuitTimer");
}

void MenuState::hideQuitProgress() {
  playOn(Game::getChildGameObject(rootMenuInstance.get(), "QuitProgress", true),
         "ParentsProgressEmpty");
}

pp::Sequence MenuState::ShowQuitTimer() {
  co_await StateWaitForSeconds(kGateHoldTime);
  hideQuitProgress();
  leaving_ = true;
  engine().system<pp::Services>().quit();
}

void PauseState::BeginState() {
  BaseState::BeginState();
  // Its menu button leads to the level selection at once, with no transition to make the
  // pictures in, and those were let go when the level began.
  if (Game* game = Game::Instance(engine()))
    game->makeScreenAhead(game->GetState("ChooseLevelState"));
}

void PauseState::onBack(pp::SceneObject*) {
  if (Game* game = Game::Instance(engine())) game->popState();
}

void PauseState::onMenu(pp::SceneObject*) {
  if (Game* game = Game::Instance(engine())) game->setState("ChooseLevelState");
}

void PauseState::onRetry(pp::SceneObject*) {
  // Retry plays the covered level again from its start: a switch by name, without a transition,
  // as the menu button does; ending the stack rebuilds the level in its BeginState.
  Game* game = Game::Instance(engine());
  if (!game || game->stateStack.empty() || !game->stateStack.back()) return;
  game->setState(game->stateStack.back().get());
}
