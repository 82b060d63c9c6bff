// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/parents_state.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "common/music_manager.h"
#include "platform/services/services.h"
#include "platform/ui/ui_label.h"
#include "shell/game.h"

namespace {

// The family computer's switches: each a button with the pictures IconOn and IconOff and a label
// that says which way it stands, for a grown-up who reads rather than guesses from a picture.
struct Switch {
  const char* button;
  bool UserPref::*value;
  const char* onText;
  const char* offText;
};
constexpr Switch kSwitches[] = {
    {"ButtonMusic", &UserPref::musicOn, "Music: on", "Music: off"},
    {"ButtonSounds", &UserPref::soundsOn, "Sounds: on", "Sounds: off"},
    {"ButtonFullScreen", &UserPref::fullScreen, "Full screen: on", "Full screen: off"},
    {"ButtonHoldToLeave", &UserPref::holdToLeave, "Hold to leave: on", "Hold to leave: off"},
};

void showPictures(pp::SceneObject* button, bool on) {
  if (pp::SceneObject* icon = Game::getChildGameObject(button, "IconOn", true)) icon->setActive(on);
  if (pp::SceneObject* icon = Game::getChildGameObject(button, "IconOff", true))
    icon->setActive(!on);
}

}  // namespace

std::string ParentsState::rateAddress() {
  return engine().system<pp::Services>().storePage(PIECEPLAY_PACKAGE_ID);
}

void ParentsState::BeginState() {
  BaseState::BeginState();
  pp::Services& services = engine().system<pp::Services>();
  pp::SceneObject* menu = rootMenuInstance.get();
  auto show = [menu](const char* name, bool shown) {
    if (pp::SceneObject* b = Game::getChildGameObject(menu, name, true)) b->setActive(shown);
  };
  // A page's window is its browser's: there is no full screen of the game's own to offer. A
  // kiosk stays full screen and has no X to hold, and its grown-up leaves from here instead.
  show("ButtonFullScreen", services.fullScreenOffered() && !services.kiosk());
  show("ButtonHoldToLeave", !services.kiosk());
  show("ButtonLeave", services.kiosk());
  layOut();
  UpdateButtons();
}

void ParentsState::layOut() {
  // The buttons shown, in the scene's order, in rows of three, each row centred: whatever this
  // run leaves out (a store's button, a page's full screen, a kiosk's switches) leaves no hole.
  constexpr float kColumn = 4.3f, kRows[] = {1.5f, -1.5f};
  std::vector<pp::SceneObject*> shown;
  for (const char* name : {"ButtonMode", "ButtonMusic", "ButtonSounds", "ButtonFullScreen",
                           "ButtonHoldToLeave", "ButtonLeave", "ButtonRate"})
    if (pp::SceneObject* b = Game::getChildGameObject(rootMenuInstance.get(), name, true))
      if (b->activeSelf()) shown.push_back(b);
  for (std::size_t i = 0; i < shown.size() && i < 6; ++i) {
    const std::size_t row = i / 3, inRow = std::min<std::size_t>(3, shown.size() - row * 3);
    const float x = (static_cast<float>(i % 3) - (static_cast<float>(inRow) - 1) / 2) * kColumn;
    glm::vec3 p = shown[i]->transform().localPosition();
    shown[i]->transform().setLocalPosition({x, kRows[row], p.z});
  }
}

void ParentsState::onLeave(pp::SceneObject*) {
  engine().system<pp::Services>().quit();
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

void ParentsState::flip(bool UserPref::*value) {
  UserPref* prefs = UserPref::Instance(engine());
  if (!prefs) return;
  prefs->*value = !(prefs->*value);
  prefs->Save();
  prefs->Apply();
  UpdateButtons();
}

void ParentsState::EasyModeSwitch(pp::SceneObject*) {
  flip(&UserPref::easyMode);
}

void ParentsState::MusicSwitch(pp::SceneObject*) {
  flip(&UserPref::musicOn);
  // The area stands over a menu, whose music comes back at once; switched off, it fades out.
  MusicManager* music = MusicManager::Instance(engine());
  UserPref* prefs = UserPref::Instance(engine());
  if (music && prefs && prefs->musicOn && !music->IsMusicPlaying()) music->PlayMusic();
}

void ParentsState::SoundsSwitch(pp::SceneObject*) {
  flip(&UserPref::soundsOn);
}

void ParentsState::FullScreenSwitch(pp::SceneObject*) {
  flip(&UserPref::fullScreen);
}

void ParentsState::HoldToLeaveSwitch(pp::SceneObject*) {
  flip(&UserPref::holdToLeave);
}

void ParentsState::UpdateButtons() {
  UserPref* prefs = UserPref::Instance(engine());
  pp::SceneObject* menu = rootMenuInstance.get();
  showPictures(Game::getChildGameObject(menu, "ButtonMode", true), prefs && prefs->easyMode);
  for (const Switch& s : kSwitches) {
    pp::SceneObject* button = Game::getChildGameObject(menu, s.button, true);
    const bool on = prefs && prefs->*s.value;
    showPictures(button, on);
    if (auto* label = Game::getChildGameObject(button, "Label", true))
      if (auto* text = label->getComponent<pp::UiLabel>()) text->text = on ? s.onText : s.offText;
  }
}
