/*
 * Runs the parents' overlay: its handlers pop the state, open the store page or flip easy mode in
 * UserPref. The icons keep no state of their own, so UpdateButtons derives them from the stored
 * flag on entry and again after each flip.
 */
#include "shell/parents_state.h"

#include "common/user_pref.h"
#include "platform/services/services.h"
#include "shell/game.h"

std::string ParentsState::rateAddress() {
  return std::string("market://details?id=") + PIECEPLAY_PACKAGE_ID;
}

void ParentsState::BeginState() {
  BaseState::BeginState();
  UpdateButtons();
}

void ParentsState::EndState() {
  BaseState::EndState();
}

void ParentsState::onKeyBack() {
  if (Game* game = Game::Instance(engine())) game->popState();
}

void ParentsState::onBack(pp::SceneObject*) {
  onKeyBack();
}

void ParentsState::onRate(pp::SceneObject*) {
  engine().system<pp::Services>().addresses().open(rateAddress());
}

void ParentsState::EasyModeSwitch(pp::SceneObject*) {
  UserPref* prefs = UserPref::Instance(engine());
  if (!prefs) return;
  prefs->easyMode = !prefs->easyMode;
  prefs->Save();
  UpdateButtons();
}

void ParentsState::UpdateButtons() {
  pp::SceneObject* button = Game::getChildGameObject(rootMenuInstance.get(), "ButtonMode", true);
  UserPref* prefs = UserPref::Instance(engine());
  // Without preferences the mode counts as off, so IconOff is the icon shown.
  const bool on = prefs && prefs->easyMode;
  if (pp::SceneObject* icon = Game::getChildGameObject(button, "IconOn", true)) icon->setActive(on);
  if (pp::SceneObject* icon = Game::getChildGameObject(button, "IconOff", true))
    icon->setActive(!on);
}
