/*
 * Plays the game one frame per call of next(), which does one of three things: feed the next touch
 * of the running gesture, count down the pause after it, or let decide() look at the screen.
 * decide() only stores a gesture through start(), so its press reaches the input on the following
 * call. An empty result means the run goes on; 0 means played through, and 1 comes from fail(),
 * which leaves the reason in message_.
 */
#include "app/autoplay.h"

#include "levels/logic_state.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/drawable.h"
#include "platform/services/advertising.h"
#include "platform/ui/house_advert.h"
#include "puzzle/puzzle_state.h"
#include "shell/game.h"

namespace pp::app {

namespace {
constexpr double kStuckAfter = 60;  // seconds of game clock in one screen without progress
}

std::optional<glm::vec2> AutoPlayer::onScreen(const glm::vec3& world, int layer) {
  return Camera::screenPointOnLayer(engine_.scene(), world, layer);
}

void AutoPlayer::start(const Gesture& g) {
  gesture_ = g;
  step_ = 0;
}

// A press, the moves, a release and a lifted frame: one finger, as a child's.
bool AutoPlayer::playGesture() {
  // A gesture takes frames + 3 calls. A tap with frames 1 goes press, move, release, lifted; a
  // drag with frames 30 takes 33.
  Input& in = engine_.input();
  in.touches.clear();
  const Gesture& g = *gesture_;
  const int last = g.frames + 1;
  if (step_ == 0) {
    in.touches.push_back({0, g.from, TouchPhase::Began});
  } else if (step_ <= g.frames) {
    // step_ is at least 1 here, so frames cannot be zero, and the last move has t = 1 and lands
    // exactly on the target before the release.
    const float t = static_cast<float>(step_) / static_cast<float>(g.frames);
    in.touches.push_back({0, g.from + (g.to - g.from) * t, TouchPhase::Moved});
  } else if (step_ == last) {
    in.touches.push_back({0, g.to, TouchPhase::Ended});
  }
  // False on the lifted frame lets next() start the cooldown in the same call: 6 drops to 5 at
  // once, and decide() runs again after five more calls.
  if (++step_ > last + 1) {
    gesture_.reset();
    cooldown_ = 6;
    return false;
  }
  return true;
}

std::optional<int> AutoPlayer::fail(const std::string& what) {
  message_ = "autoplay: " + what;
  return 1;
}

std::optional<int> AutoPlayer::next() {
  engine_.input().backKeyDown = false;
  if (gesture_ && playGesture()) return std::nullopt;
  engine_.input().touches.clear();
  if (cooldown_ > 0) {
    --cooldown_;
    return std::nullopt;
  }
  return decide();
}

std::optional<int> AutoPlayer::decide() {
  Game* game = Game::Instance(engine_);
  BaseState* state = game ? game->GetState() : nullptr;
  if (!state) return fail("the game has no screen state");
  const double now = engine_.clock().gameTime();
  const std::string name = state->className();
  // The stuck clock restarts when the state's class name changes, so the puzzle half and the
  // tap-action half each get their own minute.
  if (name != lastState_) {
    lastState_ = name;
    stateSince_ = now;
  }
  auto* base = dynamic_cast<BaseGameState*>(state);
  const std::string where = base ? "level " + std::to_string(base->levelIndex) + ", " +
                                       (name == "PuzzleState" ? "puzzle half" : "tap-action half")
                                 : name;
  // Tested before the waiting returns below, so an advert, a transition or a screen with nothing
  // to do cannot hold the run for ever.
  if (now - stateSince_ > kStuckAfter) return fail(where + ": no way on after a minute");

  // An advert covers everything: close it as a grown-up would.
  if (engine_.system<Advertising>().showing()) {
    if (SceneObject* close = engine_.scene().find(kHouseAdvertCloseName)) {
      auto* col = close->getComponent<Collider2D>();
      if (auto p = onScreen(close->transform().position(), col ? col->layer : 5))
        start({*p, *p, 1});
    }
    return std::nullopt;
  }
  if (game->isSequenceRunning("Transition")) return std::nullopt;  // a switch is under way

  // Taps the centre of the object's hit area, with the collider's local offset taken through the
  // transform. False means nothing was started, so the caller can try another object or fail.
  auto tapObject = [&](SceneObject* o) {
    if (!o) return false;
    auto* col = o->getComponent<Collider2D>();
    if (!col || !col->isActiveAndEnabled()) return false;
    auto p = onScreen(o->transform().transformPoint(glm::vec3(col->offset, 0)), col->layer);
    if (!p) return false;
    start({*p, *p, 1});
    return true;
  };

  if (name == "MenuState") {
    if (!tapObject(state->menuInstance() ? state->menuInstance()->find("ButtonPlay") : nullptr))
      return fail("main menu: no play button to tap");
    return std::nullopt;
  }
  if (name == "ChooseLevelState") {
    // seenLevel_ tells the two visits apart: it is set in the puzzle half, so the first arrival
    // here still taps card 1.
    if (seenLevel_) return 0;  // back at the level selection after the last level: played through
    SceneObject* menu = state->menuInstance();
    if (!tapObject(menu ? menu->find("1") : nullptr))
      return fail("level selection: no card 1 to tap");
    return std::nullopt;
  }
  if (name == "PuzzleState") {
    seenLevel_ = true;
    auto* puzzle = static_cast<PuzzleState*>(state);
    // Outside Wait a piece cannot be counted on to be ready for dragging, so the player holds
    // still.
    if (puzzle->ingameState() != PuzzleState::EIngameState::Wait || puzzle->piecesLeft() <= 0)
      return std::nullopt;
    SceneObject* menu = puzzle->menuInstance();
    for (ItemLocation* slot :
         menu ? menu->getComponentsInChildren<ItemLocation>(false) : std::vector<ItemLocation*>{}) {
      PuzzleItem* piece = nullptr;
      for (PuzzleItem* p : puzzle->curLevelObject->getComponentsInChildren<PuzzleItem>(true)) {
        if (p->id == slot->id) piece = p;
      }
      // A slot whose id matches no piece is passed over; the first slot with a match gets the
      // drag.
      if (!piece) continue;
      auto* col = slot->object().getComponent<Collider2D>();
      auto from = onScreen(slot->object().transform().position(), col ? col->layer : 5);
      auto* r = piece->object().getComponent<Drawable>();
      // Slot and place may be drawn by different cameras, so each is projected with its own layer:
      // the slot's from its collider, the place's from its drawable.
      auto to = onScreen(piece->object().transform().position(), r ? r->layer : 0);
      if (!from || !to) return fail(where + ": a slot or its piece is off every camera");
      start({*from, *to, 30});
      return std::nullopt;
    }
    return fail(where + ": pieces are left but no slot can be taken");
  }
  if (name == "LogicState") {
    auto* logic = static_cast<LogicState*>(state);
    if (logic->curState != LogicState::EIngameState::Active) return std::nullopt;
    // Takes the first touchable collider of the first controller that has one; one tap is enough,
    // as the next decision looks at the list afresh.
    for (auto& c : logic->activeControllers) {
      if (!c) continue;
      for (Collider2D* col : c->object().getComponentsInChildren<Collider2D>(false)) {
        if (tapObject(&col->object())) return std::nullopt;
      }
    }
    if (logic->activeControllers.empty()) {
      // Nothing left in play yet not won: a last touch that starts no wait. Touch any controller.
      for (ActionController* c :
           logic->curLevelObject->getComponentsInChildren<ActionController>(false)) {
        for (Collider2D* col : c->object().getComponentsInChildren<Collider2D>(false)) {
          if (tapObject(&col->object())) return std::nullopt;
        }
      }
    }
    return fail(where + ": no controller in play can be touched");
  }
  return std::nullopt;  // the logo, the parents' area: wait
}

}  // namespace pp::app
