// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/logic_state.h"

#include <algorithm>
#include <cstdio>

#include "common/user_pref.h"
#include "input/input_receiver.h"
#include "levels/finale.h"
#include "levels/props.h"
#include "levels/touch_answer.h"
#include "platform/anim/animation_player.h"
#include "platform/core/trace.h"
#include "platform/data/resource_store.h"
#include "platform/physics/collider2d.h"
#include "platform/services/json.h"
#include "shell/choose_level_state.h"
#include "shell/game.h"

void LogicState::describe(pp::FieldTable& f) {
  BaseGameState::describe(f);
  f.add("handNotifyTemplate", &LogicState::handNotifyTemplate);
  f.add("winScreenTemplate", &LogicState::winScreenTemplate);
  f.add("baloonsObject", &LogicState::baloonsObject);
  f.add("baloonsRespaunTimeMin", &LogicState::baloonsRespaunTimeMin);
  f.add("baloonsRespaunTimeMax", &LogicState::baloonsRespaunTimeMax);
  f.add("timeToNextLevel", &LogicState::timeToNextLevel);
  f.add("audioWin", &LogicState::audioWin);
  f.add("audioAnswer", &LogicState::audioAnswer);
}

void LogicState::BeginState() {
  BaseState::BeginState();
  Load(true);
  curState = EIngameState::Active;
  pp::SceneObject* level = curLevelObject.get();
  if (pp::SceneObject* i = Game::getChildGameObject(level, "Interaction", true)) i->setActive(true);
  if (pp::SceneObject* p = Game::getChildGameObject(level, "Puzzle", true)) p->setActive(false);
  pp::SceneObject* menu = rootMenuInstance.get();
  if (pp::SceneObject* panel = Game::getChildGameObject(menu, "ItemPanel", true))
    panel->setActive(false);
  if (menu) {
    // The left panel is whichever object of the menu can play "leftPanel".
    for (pp::AnimationPlayer* a : menu->getComponentsInChildren<pp::AnimationPlayer>(true)) {
      if (a->hasState("leftPanel")) {
        a->play("leftPanel", -1, 0.0f);
        break;
      }
    }
  }
  stateTime = 0;
  waitTime = 0;
  curStageOrder = 0;
  timeToNotify = kFirstNotify;
  missedTouches = 0;
  activeControllers.clear();
  timeToNewBaloon = 0;
  UpdateActiveControllers();
}

void LogicState::EndState() {
  BaseGameState::EndState();
  if (winScreenObject) scene().destroy(*winScreenObject);
  if (handNotifyObject) scene().destroy(*handNotifyObject);
  if (finaleTuneObject) scene().destroy(*finaleTuneObject);
  engine().clock().setTimeScale(1);
}

void LogicState::onKeyBack() {
  // Leaving wins over the way on, even when the win screen's wait ends within the transition.
  stopSequence("GoToNextLevel");
  if (Game* game = Game::Instance(engine())) game->showLevelSelection();
}

void LogicState::onPause(pp::SceneObject*) {
  onKeyBack();
}

// Collects the controllers that have at least one action of the current stage on or below them.
// The inner break keeps a controller with several such actions from being listed more than once.
// Actions with stageOrder -1 never match, as stages count up from 0, so they do not hold up a
// stage.
void LogicState::UpdateActiveControllers() {
  if (!curLevelObject) return;
  for (ActionController* c : curLevelObject->getComponentsInChildren<ActionController>(true)) {
    for (ActionBase* a : c->object().getComponentsInChildren<ActionBase>(true)) {
      if (a->stageOrder == curStageOrder) {
        activeControllers.emplace_back(c);
        break;
      }
    }
  }
}

// The thing's own voice: the sound it says on every touch, else the first it says at all.
std::shared_ptr<const pp::SoundClip> LogicState::voiceOf(ActionController& controller) {
  std::shared_ptr<const pp::SoundClip> any;
  for (ActionPlaySound* s : controller.object().getComponentsInChildren<ActionPlaySound>(true)) {
    if (!s->audioToPlay) continue;
    if (s->stageOrder == -1) return s->audioToPlay;
    if (!any) any = s->audioToPlay;
  }
  return any ? any : audioAnswer;
}

void LogicState::OnAction(ActionController* controller) {
  if (!controller) return;
  if (curState != EIngameState::Active) {
    if (curState == EIngameState::Wait) ++missedTouches;
    // The level's progress ignores the touch, but the child is answered all the same.
    TouchAnswer::answer(controller->object(), voiceOf(*controller));
    return;
  }
  const std::size_t before = activeControllers.size();
  std::erase_if(activeControllers, [&](const auto& c) { return c.get() == controller || !c; });
  // A touch that moves the level on; the others count towards a hint.
  const bool progress = activeControllers.size() < before;
  if (progress)
    missedTouches = 0;
  else
    ++missedTouches;
  waitTime = 0;
  bool armed = false, soundsNow = false;
  for (ActionBase* a : controller->object().getComponentsInChildren<ActionBase>(true)) {
    if (a->stageOrder != curStageOrder && a->stageOrder != -1) continue;
    if (a->Action()) {
      armed = true;
      if (auto* s = dynamic_cast<ActionPlaySound*>(a); s && s->audioToPlay && s->delay <= 0)
        soundsNow = true;
    }
    // The hand stays while the child looks about, and goes once what it asks for is done.
    if (progress && handNotifyObject) scene().destroy(*handNotifyObject);
    if (a->waitForAction) {
      waitTime = std::max(waitTime, a->GetPlayTime());
      timeToNotify = kNotifyRepeat;
    }
  }
  // A thing with nothing new to say (its voice still sounds from the last touch) still answers:
  // with the soft voice alone when the touch set something moving, squashing too when not.
  if (!soundsNow) TouchAnswer::answer(controller->object(), voiceOf(*controller), !armed);
  if (waitTime > 0) setIngameState(EIngameState::Wait);
  if (activeControllers.empty()) {
    curStageOrder += 1;
    UpdateActiveControllers();
  }
}

void LogicState::onUpdate() {
  const float dt = engine().clock().deltaTime();
  stateTime += dt;
  if (curState == EIngameState::Active) {
    timeToNotify -= dt;
    // A child touching and touching what has done its part is shown what is left, at once.
    if (missedTouches >= kMissesBeforeHint) {
      timeToNotify = std::min(timeToNotify, 0.0f);
      missedTouches = 0;
    }
    if (timeToNotify <= 0) {
      std::erase_if(activeControllers, [](const auto& c) { return !c; });
      if (handNotifyTemplate && !activeControllers.empty()) {
        const int i = engine().random().range(0, static_cast<int>(activeControllers.size()));
        ActionController* c = activeControllers[static_cast<std::size_t>(i)].get();
        if (auto* col = c->object().getComponentInChildren<pp::Collider2D>(false))
          handNotifyObject =
              showHintHand(*handNotifyTemplate, col->object().transform().position());
      }
      timeToNotify = kNotifyRepeat;
    }
  }
  if (curState == EIngameState::Wait && stateTime >= waitTime) {
    std::erase_if(activeControllers, [](const auto& c) { return !c; });
    if (!activeControllers.empty()) {
      setIngameState(EIngameState::Active);
      return;
    }
    WinLevel();
  }
  if (curState == EIngameState::Win) UpdateWinScreen();
}

LevelFinale* LogicState::finale() const {
  return curLevelObject ? curLevelObject->getComponent<LevelFinale>() : nullptr;
}

void LogicState::WinLevel() {
  setIngameState(EIngameState::Win);
  // The level's sticker is kept at once: a child who leaves during the cheer has still won it.
  if (UserPref* prefs = UserPref::Instance(engine())) prefs->markWon(levelIndex);
  LevelFinale* f = finale();
  const std::shared_ptr<const pp::SoundClip> cheer = f && f->audioCheer ? f->audioCheer : audioWin;
  if (Game* game = Game::Instance(engine())) game->Play2dSound(cheer);
  if (winScreenTemplate) {
    pp::SceneObject& win = scene().instantiate(*winScreenTemplate);
    win.setActive(true);
    winScreenObject = pp::ObjectRef(&win);
  }
  if (f && f->party) f->party->setActive(true);
  TraceWin(f, cheer);
  startSequence(GoToNextLevel(), "GoToNextLevel");
  if (f && f->audioTune) startSequence(PlayFinaleTune(f->audioTune, cheer ? cheer->length() : 0));
}

pp::Sequence LogicState::PlayFinaleTune(std::shared_ptr<const pp::SoundClip> tune, float after) {
  co_await StateWaitForSeconds(after);
  if (Game* game = Game::Instance(engine()))
    finaleTuneObject = pp::ObjectRef(game->Play2dSound(tune));
}

void LogicState::TraceWin(const LevelFinale* f, const std::shared_ptr<const pp::SoundClip>& cheer) {
  pp::Trace& trace = engine().system<pp::Trace>();
  if (!trace.listening()) return;
  std::string guests;
  if (f && f->guests) {
    for (const auto& g : f->guests->children()) {
      if (!g->activeInScene()) continue;
      const glm::vec3 at = g->transform().position();
      char place[64];
      std::snprintf(place, sizeof place, ",\"x\":%.2f,\"y\":%.2f}", at.x, at.y);
      guests += (guests.empty() ? "{\"name\":" : ",{\"name\":") + pp::jsonString(g->name()) + place;
    }
  }
  trace.record("win", "\"level\":" + std::to_string(levelIndex) +
                          ",\"finale\":" + (f ? "true" : "false") +
                          ",\"cheer\":" + pp::jsonString(cheer ? cheer->name() : "") +
                          ",\"guests\":[" + guests + "]");
}

void LogicState::UpdateWinScreen() {
  timeToNewBaloon -= engine().clock().deltaTime();
  if (timeToNewBaloon > 0) return;
  const LevelFinale* f = finale();
  std::vector<pp::SceneObject*> templates;
  for (auto& b : baloonsObject) {
    if (b) templates.push_back(b.get());
  }
  if (winScreenObject && !templates.empty()) {
    auto& rnd = engine().random();
    pp::SceneObject* tpl =
        templates[static_cast<std::size_t>(rnd.range(0, static_cast<int>(templates.size())))];
    const float spread = f ? f->balloonsSpread : 1.3f;
    const float x = rnd.range(-spread, spread);
    pp::SceneObject& b = scene().instantiate(*tpl, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    b.setParent(winScreenObject.get(), true);
    b.transform().setLocalPosition({x, -1.5f, 10.0f});
    if (Baloon* balloon = b.getComponent<Baloon>(); balloon && f)
      balloon->riseFactor = f->balloonsRise;
    b.setActive(true);
  }
  timeToNewBaloon = f ? engine().random().range(f->balloonsEveryMin, f->balloonsEveryMax)
                      : engine().random().range(baloonsRespaunTimeMin, baloonsRespaunTimeMax);
}

// Searches the template, not the running copy, with the same names and order as Load, so a level
// found here can also be built.
bool LogicState::levelExists(std::int32_t n) {
  const std::string name = "Level" + std::to_string(n);
  pp::SceneObject* container =
      gameTemplate ? Game::getChildGameObject(gameTemplate.get(), "Levels", true) : nullptr;
  if (container && Game::getChildGameObject(container, name, true)) return true;
  return engine().system<pp::ResourceStore>().load("Levels/" + name) != nullptr;
}

int LogicState::LevelCount(pp::Engine& engine) {
  // The cards rather than the world's levels: a window leaves those to load after its first
  // frame, while the cards are there from the start and are what a player chooses from.
  std::vector<int> offered;
  for (const auto& root : engine.scene().roots()) {
    for (ChooseLevelState* selection : root->getComponentsInChildren<ChooseLevelState>(true)) {
      if (!selection->rootMenu) continue;
      for (InputReceiver* r : selection->rootMenu->getComponentsInChildren<InputReceiver>(true)) {
        if (r->message != "onChooseLevel") continue;
        if (std::optional<int> n = ChooseLevelState::levelOf(r->object())) offered.push_back(*n);
      }
    }
  }
  int count = 0;
  while (std::find(offered.begin(), offered.end(), count + 1) != offered.end()) ++count;
  return count;
}

pp::Sequence LogicState::GoToNextLevel() {
  const LevelFinale* f = finale();
  co_await StateWaitForSeconds(f ? f->timeToNextLevel : timeToNextLevel);
  Game* game = Game::Instance(engine());
  if (!game) co_return;
  // The last level is the last one the data holds; a child is never led into an empty
  // picture: when the next level exists nowhere, the way on is the level selection.
  if (levelExists(levelIndex + 1))
    game->startLevel(levelIndex + 1);
  else
    game->showLevelSelection();
}
