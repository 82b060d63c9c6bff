// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/game.h"

#include <cstdio>

#include "common/singleton.h"
#include "common/user_pref.h"
#include "debug/debug_console.h"
#include "platform/core/scene_names.h"
#include "platform/core/trace.h"
#include "platform/playback/screen_sounds.h"
#include "platform/playback/sound_source.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/services/advertising.h"
#include "platform/services/json.h"
#include "platform/services/services.h"

Game* Game::instance = nullptr;

void Game::describe(pp::FieldTable& f) {
  f.add("market", &Game::market);
  f.add("parentsGate", &Game::parentsGate);
  f.add("storeLinksBehindParents", &Game::storeLinksBehindParents);
  f.add("debugSkipPuzzle", &Game::debugSkipPuzzle);
  f.add("debugConsole", &Game::debugConsole);
  f.add("debugAlwaysShowAds", &Game::debugAlwaysShowAds);
  f.add("adsInAppFrequency", &Game::adsInAppFrequency);
  f.add("adsFreeFrequency", &Game::adsFreeFrequency);
  f.add("_holdTime", &Game::_holdTime);
}

Game* Game::Instance(pp::Engine& engine) {
  return FindKeptInstance(engine, "Logic", instance);
}

void Game::awake() {
  pp::Engine& e = engine();
  e.log().info("Start game");
  // The set-up reads the scene as the data made it: transitions, the win screen, menus and
  // levels are hidden before anything shows.
  transitionObject = pp::ObjectRef(getChildGameObject(&object(), "Transition", true));
  if (transitionObject) {
    for (Transition* t : transitionObject->getComponentsInChildren<Transition>(true))
      t->object().setActive(false);
  }
  if (pp::SceneObject* win = getChildGameObject(&object(), "Winscreen", true))
    win->setActive(false);
  if (pp::SceneObject* ui = e.scene().find(pp::kUiRootName, true)) {
    for (pp::Transform* t : getChildrenInObject(ui, true)) t->object().setActive(false);
    // A game in no store has nowhere for its rate and more-games buttons to lead: they go from
    // the menus' templates, so that no copy of a menu ever holds them.
    if (e.system<pp::Services>().store().empty())
      for (const char* name : {"ButtonRate", "ButtonMoreGames"})
        while (pp::SceneObject* b = getChildGameObject(ui, name, true)) e.scene().destroy(*b);
  }
  if (pp::SceneObject* world = e.scene().find("GameWorld", true)) {
    if (pp::SceneObject* levels = getChildGameObject(world, "Levels", true)) {
      for (pp::Transform* t : getChildrenInObject(levels, true)) t->object().setActive(false);
    }
  }
  setState(GetState("LogoState"));
  UserPref* prefs = UserPref::Instance(e);
  if (prefs) prefs->Load();
  const int count = prefs ? prefs->playCount : 0;
  auto& stats = e.system<pp::Services>().stats();
  stats.event("Start game", {{"count", count}});
  if (count == 1 && market == MarketType::FreeWithAds) stats.event("First Play");
}

void Game::start() {
  if (!debugConsole) {
    auto& console = engine().system<DebugConsole>();
    console.clear();
    console.setVisible(false);
  }
}

void Game::update() {
  if (picturesToRelease) picturesToRelease = releaseHiddenPictures();
  if (BaseState* s = curState.get()) s->onUpdate();
  // Read again: a state made current during onUpdate gets this frame's back key.
  if (BaseState* s = curState.get(); s && engine().input().backKeyDown) s->onKeyBack();
  watchScreenSaver();
}

// A family computer left on a menu may rest its screen; a level, even one a child only watches,
// and the next touch hold the screen saver off. Real seconds, so a paused level's menu counts.
void Game::watchScreenSaver() {
  const pp::Input& in = engine().input();
  const BaseState* s = curState.get();
  if (!in.touches.empty() || in.backKeyDown || (s && s->keepsScreenAwake()))
    untouchedSeconds = 0;
  else
    untouchedSeconds += engine().clock().realDeltaTime();
  pp::Services& services = engine().system<pp::Services>();
  services.allowScreenSaver(untouchedSeconds >= services.screenRestAfterSeconds());
}

void Game::onApplicationQuit() {
  // The pointer is static and would otherwise dangle for another engine started in the same
  // process; once cleared, Instance searches again.
  instance = nullptr;
}

BaseState* Game::GetState(std::string_view stateName) const {
  for (auto& c : object().components()) {
    if (!c->alive() || c->className() != stateName) continue;
    if (auto* s = dynamic_cast<BaseState*>(c.get())) return s;
  }
  return nullptr;
}

void Game::startLevel(std::int32_t n) {
  BaseState* next = GetState(debugSkipPuzzle ? "LogicState" : "PuzzleState");
  if (!next) return;
  // The level is told first, because setState may at once ask the state what it shows, to prepare
  // its pictures, or begin it.
  next->setLevel(n);
  if (debugSkipPuzzle)
    setState(next);
  else
    setState(next, "MainTransition");
}

void Game::showLevelSelection() {
  setState("ChooseLevelState", "MainTransition");
}

void Game::setState(std::string_view stateName) {
  setState(GetState(stateName), "");
}
void Game::setState(std::string_view stateName, std::string_view transitionName) {
  setState(GetState(stateName), transitionName);
}
void Game::setState(BaseState* state) {
  setState(state, "");
}

// A null state, which an unknown state name also gives, is accepted: the current and covered
// states end and none is current afterwards. Naming the state that is already current ends it and
// begins it afresh.
void Game::setState(BaseState* state, std::string_view transitionName) {
  stopAllSequences();  // cancels a transition in progress
  Transition* found = nullptr;
  if (transitionObject && !transitionName.empty()) {
    for (Transition* t : transitionObject->getComponentsInChildren<Transition>(true)) {
      if (t->object().name() == transitionName) {
        found = t;
        break;
      }
    }
  }
  // With no current state there is nothing to leave, and an unknown transition name finds no
  // template; both cases switch at once.
  if (found && curState) {
    makeScreenAhead(state);  // the first half of the transition is theirs
    // The sequence belongs to the controller, not to the state being left, whose EndState stops
    // that state's own sequences halfway through the transition.
    startSequence(
        TransitionSequence(pp::ComponentRef<BaseState>(state), pp::ComponentRef<Transition>(found)),
        "Transition");
    return;
  }
  switchNow(state);
}

void Game::makeScreenAhead(BaseState* state) {
  if (!state) return;
  // Remembered so that releaseHiddenPictures keeps these pictures while the state is still waiting
  // to begin; switchNow forgets the list.
  aheadStates.emplace_back(state);
  std::vector<const pp::SceneObject*> shown;
  state->shownObjects(shown);
  for (const pp::SceneObject* o : shown) pp::makePicturesAhead(*o);
  pp::makeSoundsAhead(engine(), shown, state);
}

void Game::makeSoundsAhead(BaseState* state) {
  if (!state) return;
  std::vector<const pp::SceneObject*> shown;
  state->shownObjects(shown);
  pp::makeSoundsAhead(engine(), shown, state);
}

bool Game::releaseHiddenPictures() {
  auto* sprites = engine().findSystem<pp::SpriteLibrary>();
  if (!sprites) return false;
  std::vector<const pp::SceneObject*> shown;
  auto showing = [&](BaseState* s) {
    if (s) s->shownObjects(shown);
  };
  showing(curState.get());
  for (auto& s : stateStack) showing(s.get());
  for (auto& s : aheadStates) showing(s.get());
  for (auto& c : object().components()) {
    auto* s = dynamic_cast<BaseState*>(c.get());
    if (c->alive() && s && s->overlay()) showing(s);
  }
  std::vector<const pp::Texture*> keep;
  for (const pp::SceneObject* o : shown) pp::picturesUnder(*o, keep);
  // The controller's templates are inactive until used, so they are kept even while hidden,
  // whereas the scene's roots count with their active objects alone.
  pp::picturesUnder(object(), keep);
  for (auto& root : scene().roots()) pp::picturesUnder(*root, keep, false);
  // A full share means more may be left, so update calls again next frame. With 10 MiB hidden in
  // pictures of 1 MiB, three frames free 4, 4 and 2 MiB, and the last result ends the run.
  return sprites->releasePicturesExcept(keep, kReleaseBytesPerFrame) >= kReleaseBytesPerFrame;
}

// Switches at half the transition time: with 2 s the old screen stays for 1 s, its buttons dead so
// that no second press restarts the effect, then the new one begins under the other half. The
// state is held by a reference across the wait, so one destroyed meanwhile arrives at switchNow as
// null.
pp::Sequence Game::TransitionSequence(pp::ComponentRef<BaseState> state,
                                      pp::ComponentRef<Transition> transition) {
  const float t = transition->transitionTime;
  if (BaseState* cur = curState.get()) cur->ActivateUI(false);
  pp::SceneObject& tpl = transition->object();
  pp::SceneObject& copy = scene().instantiate(tpl, tpl.transform().position(),
                                              tpl.transform().rotation(), tpl.parent());
  copy.setActive(true);
  co_await pp::WaitSeconds{t * 0.5};
  switchNow(state.get());
  co_await pp::WaitSeconds{t * 0.5};
}

namespace {

// Every lifecycle call of a screen state goes through here, so the trace sees them all.
void lifecycle(pp::Engine& engine, BaseState* s, void (BaseState::*call)(), std::string_view op) {
  if (!s) return;
  // Recorded before the call, so that a switch made inside it appears in the trace after the call
  // that caused it.
  auto& trace = engine.system<pp::Trace>();
  if (trace.listening())
    trace.record("state",
                 "\"op\":\"" + std::string(op) + "\",\"name\":" + pp::jsonString(s->className()));
  (s->*call)();
}

}  // namespace

// Ends the covered states from the bottom up, then the current one, and then begins the new one:
// with A covered by B, a switch to C ends A, ends B and begins C. Covered states have to end here
// because they still own hidden menu copies.
void Game::switchNow(BaseState* state) {
  for (auto& s : stateStack) lifecycle(engine(), s.get(), &BaseState::EndState, "end");
  stateStack.clear();
  lifecycle(engine(), curState.get(), &BaseState::EndState, "end");
  curState = pp::ComponentRef<BaseState>(state);
  // Before it begins, so that what its beginning asks ahead for the screen after it stays.
  if (std::vector<const pp::SceneObject*> shown; state) {
    state->shownObjects(shown);
    pp::keepSoundsOfScreen(engine(), shown, state);
  }
  aheadStates.clear();  // what the new state makes ahead as it begins is what it leads to
  lifecycle(engine(), state, &BaseState::BeginState, "begin");
  picturesToRelease = true;  // from the next frame on: this one has the new screen to begin
}

void Game::pushState(std::string_view stateName) {
  pushState(GetState(stateName));
}

// The covered state is not ended: it keeps its menu copy and its sequences, though its
// StateWaitForSeconds waits stand still until it is current again. With A current, pushing B gives
// the stack [A], and popState ends B and continues A. If nothing was current, nothing is stacked
// and there is nothing to pop back to.
void Game::pushState(BaseState* state) {
  if (BaseState* cur = curState.get()) {
    lifecycle(engine(), cur, &BaseState::PoppedState, "popped");
    stateStack.push_back(curState);
  }
  curState = pp::ComponentRef<BaseState>(state);
  lifecycle(engine(), state, &BaseState::BeginState, "begin");
}

void Game::popState() {
  // The game pops only what it pushed; an empty stack is a mistake of the caller, not a crash.
  if (stateStack.empty()) {
    engine().log().warning("Game - popState with no covered state");
    return;
  }
  lifecycle(engine(), curState.get(), &BaseState::EndState, "end");
  curState = stateStack.back();
  lifecycle(engine(), curState.get(), &BaseState::ContinuedState, "continued");
  stateStack.pop_back();
}

pp::SceneObject* Game::Play2dSound(const std::shared_ptr<const pp::SoundClip>& clip) {
  if (!clip) return nullptr;
  pp::SceneObject& o = scene().createObject("Sound");
  auto& source = o.addComponent<pp::SoundSource>();
  source.clip = clip;
  source.loop = false;
  source.play();
  o.addComponent<SelfDestroy>().timeToDestroy = clip->length();
  return &o;
}

// The count is tested before it is raised, and an attempt restarts it at 1. With a frequency of 2,
// the third counted call makes the first attempt and then every second one does.
// debugAlwaysShowAds passes the edition and count tests but not the hold time.
void Game::ShowAds() {
  if (!debugAlwaysShowAds && market != MarketType::FreeWithAds) return;
  const float now = static_cast<float>(engine().clock().gameTime());
  // Calls within the hold time are not counted: after an advert at 100 s with a hold of 60 s,
  // counting resumes at 160 s. The huge negative start value keeps the first advert from being
  // held back.
  if (now < _lastAdsTime + _holdTime) return;
  const int frequency = market == MarketType::FreeWithAds ? adsFreeFrequency : adsInAppFrequency;
  if (toAdsCount >= frequency || debugAlwaysShowAds) {
    auto& console = engine().system<DebugConsole>();
    console.write("Try show ads. toAdsCount=" + std::to_string(toAdsCount) +
                      ", frequency=" + std::to_string(frequency) +
                      ", debugAlwaysShowAds=" + (debugAlwaysShowAds ? "True" : "False"),
                  "error");
    auto& ads = engine().system<pp::Advertising>();
    if (ads.isReady()) {
      console.write("Show ads.", "error");
      ads.showDefault();
      _lastAdsTime = now;
    } else {
      console.write("Ads are not ready.", "error");
    }
    // Reset even when no advert was ready, so the next attempt waits for a new count; the hold
    // time starts from adverts shown, not from attempts.
    toAdsCount = 0;
  }
  toAdsCount += 1;
}

pp::SceneObject* Game::getChildGameObject(pp::SceneObject* root, std::string_view withName,
                                          bool includeInactive) {
  return root ? root->find(withName, includeInactive) : nullptr;
}

std::vector<pp::Transform*> Game::getChildrenInObject(pp::SceneObject* root, bool includeInactive) {
  std::vector<pp::Transform*> out;
  if (!root) return out;
  for (auto& c : root->children()) {
    if (includeInactive || c->activeInScene()) out.push_back(&c->transform());
  }
  return out;
}

void Game::setActiveRecursively(pp::SceneObject* root, bool active, bool includeSelf) {
  if (!root) return;
  // Gathered first: showing one wakes its components, whose hooks may add, move or destroy others.
  std::vector<pp::ObjectRef> all;
  root->walk([&](pp::SceneObject& o) {
    if (&o != root || includeSelf) all.emplace_back(&o);
  });
  for (pp::ObjectRef& o : all) {
    if (o) o->setActive(active);
  }
}

void SelfDestroy::start() {
  // The delay is read once here; changing timeToDestroy later does not move the moment of removal.
  scene().destroy(object(), timeToDestroy);
}

void SelfDestroy::DestroyGameObject() {
  scene().destroy(object());
}
