// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/autoplay.h"

#include <cmath>
#include <cstdio>

#include "input/input_receiver.h"
#include "levels/logic_state.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/drawable.h"
#include "platform/services/advertising.h"
#include "platform/ui/house_advert.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_system.h"
#include "puzzle/puzzle_state.h"
#include "shell/game.h"

namespace pp::drivers {

namespace {

constexpr double kStuckAfter = 60;  // seconds of game clock in one screen without progress

// The first hit area in the subtree whose button calls that handler of the screen state.
SceneObject* buttonCalling(SceneObject* root, std::string_view handler) {
  if (!root) return nullptr;
  for (InputReceiver* r : root->getComponentsInChildren<InputReceiver>(false)) {
    if (r->message == handler && r->object().getComponent<Collider2D>()) return &r->object();
  }
  return nullptr;
}

}  // namespace

SlotDrag slotDrag(Engine& engine, const PuzzleState& puzzle, const ItemLocation& slot) {
  SlotDrag drag;
  if (!puzzle.curLevelObject) return drag;
  const PuzzleItem* piece = nullptr;
  for (PuzzleItem* p : puzzle.curLevelObject->getComponentsInChildren<PuzzleItem>(true)) {
    if (p->id == slot.id) piece = p;
  }
  if (!piece) return drag;
  drag.hasPiece = true;
  drag.piece = piece->object().name();
  drag.turned = piece->turn != 0 || piece->mirror;
  Scene& scene = engine.scene();
  auto* col = slot.object().getComponent<Collider2D>();
  drag.slot =
      Camera::screenPointOnLayer(scene, slot.object().transform().position(), col ? col->layer : 5);
  auto* r = piece->object().getComponent<Drawable>();
  drag.place =
      Camera::screenPointOnLayer(scene, piece->object().transform().position(), r ? r->layer : 0);
  return drag;
}

std::optional<glm::vec2> AutoPlayer::onScreen(const glm::vec3& world, int layer,
                                              const std::string& what) {
  return onScreen(Camera::screenPointOnLayer(engine_.scene(), world, layer), what);
}

std::optional<glm::vec2> AutoPlayer::onScreen(std::optional<glm::vec2> p, const std::string& what) {
  if (!offScreen_.empty()) return std::nullopt;
  if (!p) {
    offScreen_ = what + " is off every camera";
    return std::nullopt;
  }
  const Input& in = engine_.input();
  if (!in.onScreen(*p)) {
    char at[96];
    std::snprintf(at, sizeof at, " is outside the %dx%d screen, at pixel (%.0f, %.0f)",
                  in.screenWidth, in.screenHeight, p->x, p->y);
    offScreen_ = what + at;
    return std::nullopt;
  }
  return p;
}

void AutoPlayer::start(const Gesture& g, std::optional<glm::vec2> via) {
  gesture_ = g;
  via_ = via;
  step_ = 0;
}

// A press, the moves, a release and a lifted frame: one finger, as a child's.
bool AutoPlayer::playGesture() {
  Input& in = engine_.input();
  in.touches.clear();
  const Gesture& g = *gesture_;
  const int last = g.frames + 1;
  if (step_ == 0) {
    in.touches.push_back({0, g.from, TouchPhase::Began});
  } else if (step_ <= g.frames) {
    const float t = static_cast<float>(step_) / static_cast<float>(g.frames);
    const glm::vec2 at = !via_      ? g.from + (g.to - g.from) * t
                         : t < 0.5f ? g.from + (*via_ - g.from) * (2.0f * t)
                                    : *via_ + (g.to - *via_) * (2.0f * t - 1.0f);
    in.touches.push_back({0, at, TouchPhase::Moved});
  } else if (step_ == last) {
    in.touches.push_back({0, g.to, TouchPhase::Ended});
  }
  if (++step_ > last + 1) {
    gesture_.reset();
    cooldown_ = 6;
    return false;
  }
  return true;
}

void AutoPlayer::shoot(const std::string& what, int afterFrames) {
  if (shotFolder_.empty()) return;
  char name[160];
  std::snprintf(name, sizeof name, "/l%d_%02d_%s.png", shots_.level, ++shotCount_, what.c_str());
  pendingShots_.emplace_back(afterFrames, shotFolder_ + name);
}

AutoPlayer::LevelShots& AutoPlayer::shotsOf(int level) {
  if (shots_.level != level) {
    shots_ = {};
    shots_.level = level;
    shotCount_ = 0;
  }
  return shots_;
}

std::vector<std::string> AutoPlayer::shotsDue() {
  std::vector<std::string> due = std::move(dueShots_);
  dueShots_.clear();
  return due;
}

// A note beside the pictures where one was due and could not be taken, so that the contact sheet
// says why it is missing.
void AutoPlayer::noteShot(const std::string& what, const std::string& text) {
  if (shotFolder_.empty()) return;
  char name[160];
  std::snprintf(name, sizeof name, "/l%d_%02d_%s.txt", shots_.level, ++shotCount_, what.c_str());
  if (FILE* f = std::fopen((shotFolder_ + name).c_str(), "w")) {
    std::fprintf(f, "%s\n", text.c_str());
    std::fclose(f);
  }
}

// How to make a piece fly back: any piece of the panel dropped on another piece's place, by a
// way (straight, or bent once) that keeps clear of the piece's own place: with easy mode on,
// passing near it would snap it in.
std::optional<AutoPlayer::FlyBack> AutoPlayer::planFlyBack(const PuzzleState& puzzle,
                                                           std::string& whyNot) {
  const Camera* cam = Camera::main(engine_.scene());
  SceneObject* menu = puzzle.menuInstance();
  if (!cam || !menu) return std::nullopt;
  const Input& in = engine_.input();
  const glm::vec2 screen(in.screenWidth, in.screenHeight);
  const float clear = 1.6f * cam->pixelsPerUnit(in.screenWidth, in.screenHeight);
  auto gap = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 way = b - a;
    const float len2 = glm::dot(way, way);
    const float t = len2 > 0 ? glm::clamp(glm::dot(p - a, way) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(a + way * t - p);
  };
  auto apart = [&](glm::vec2 p, glm::vec2 a, glm::vec2 b) { return gap(p, a, b) > clear; };
  std::vector<std::pair<std::string, glm::vec2>> places;
  for (ItemLocation* s : menu->getComponentsInChildren<ItemLocation>(true)) {
    const SlotDrag d = slotDrag(engine_, puzzle, *s);
    if (d.place && in.onScreen(*d.place)) places.emplace_back(d.piece, *d.place);
  }
  int tried = 0;
  std::optional<FlyBack> best;
  float bestHome = -1;
  for (ItemLocation* slot : menu->getComponentsInChildren<ItemLocation>(false)) {
    const SlotDrag d = slotDrag(engine_, puzzle, *slot);
    if (!d.hasPiece || !d.slot || !d.place || !in.onScreen(*d.slot)) continue;
    const glm::vec2 from = *d.slot, own = *d.place;
    for (const auto& [onto, to] : places) {
      if (onto == d.piece || !apart(own, to, to)) continue;
      ++tried;
      // Bends along the rows and columns of the two ends, and along the screen's top and
      // bottom edges, a tenth of the height in.
      const float low = 0.1f * screen.y, high = 0.9f * screen.y;
      const std::optional<glm::vec2> bends[] = {std::nullopt,
                                                glm::vec2(to.x, from.y),
                                                glm::vec2(from.x, to.y),
                                                glm::vec2(from.x, high),
                                                glm::vec2(from.x, low),
                                                glm::vec2(to.x, high),
                                                glm::vec2(to.x, low)};
      for (const auto& via : bends) {
        const bool clearWay =
            via ? apart(own, from, *via) && apart(own, *via, to) : apart(own, from, to);
        if (!clearWay) continue;
        // The miss whose flight home keeps farthest from the piece's own place, so that the
        // picture plainly shows a piece going back, not one going in.
        if (const float home = gap(own, to, from); home > bestHome) {
          best = FlyBack{{from, to, 30}, via};
          bestHome = home;
        }
        break;
      }
    }
  }
  if (best) return best;
  char why[200];
  std::snprintf(why, sizeof why,
                "no fly-back: of %d drops of a piece on another's place, none has a way that "
                "keeps %.0f pixels from the piece's own place",
                tried, clear);
  whyNot = why;
  return std::nullopt;
}

std::optional<int> AutoPlayer::fail(const std::string& what) {
  message_ = "autoplay: " + what;
  return 1;
}

std::optional<int> AutoPlayer::done(const std::string& what) {
  message_ = "autoplay: " + what;
  succeeded_ = true;
  return 0;
}

std::optional<int> AutoPlayer::next() {
  for (auto it = pendingShots_.begin(); it != pendingShots_.end();) {
    if (it->first-- <= 0) {
      dueShots_.push_back(it->second);
      it = pendingShots_.erase(it);
    } else {
      ++it;
    }
  }
  Input& in = engine_.input();
  in.backKeyDown = false;
  if (gesture_ && playGesture()) return std::nullopt;
  in.touches.clear();
  if (pressBack_) {
    pressBack_ = false;
    in.backKeyDown = true;
    cooldown_ = 6;
    return std::nullopt;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    return std::nullopt;
  }
  std::optional<int> r = decide();
  if (!offScreen_.empty() && !succeeded_) return fail(where_ + ": " + offScreen_);
  return r;
}

bool AutoPlayer::tapObject(SceneObject* o) {
  if (!o) return false;
  auto* col = o->getComponent<Collider2D>();
  if (!col || !col->isActiveAndEnabled()) return false;
  auto p = onScreen(o->transform().transformPoint(glm::vec3(col->offset, 0)), col->layer,
                    "'" + o->name() + "'");
  if (!p) return false;
  start({*p, *p, 1});
  return true;
}

// A card of the level selection: tapped where the finger would reach it, or, when the cards'
// window has it out of sight, the window is scrolled to bring it to the middle first.
std::optional<int> AutoPlayer::pickCard(SceneObject* menu, int number) {
  const std::string name = std::to_string(number);
  SceneObject* card = menu ? menu->find(name) : nullptr;
  auto* col = card ? card->getComponent<Collider2D>() : nullptr;
  if (!col) return fail("level selection: no card " + name + " to tap");
  if (!card->getComponent<InputReceiver>())
    return fail("level selection: card " + name + " starts no level");
  if (!col->isActiveAndEnabled()) return std::nullopt;  // the menu is on its way out or in
  auto p = Camera::screenPointOnLayer(
      engine_.scene(), card->transform().transformPoint(glm::vec3(col->offset, 0)), col->layer);
  if (!p) {
    onScreen(p, "card " + name);
    return std::nullopt;
  }
  const Input& in = engine_.input();
  if (in.onScreen(*p) && engine_.system<UiSystem>().frontmostAt(*p).object == card) {
    start({*p, *p, 1});
    return std::nullopt;
  }
  UiScrollView* view = UiScrollView::enclosing(*card);
  if (!view) return std::nullopt;  // something lies over it for a moment: look again
  if (view->dragging() || std::abs(view->velocity()) > 0.05f) return std::nullopt;  // gliding
  // A card below the window is still drawn on screen in part; only its middle must be reached
  // by scrolling, so its own pixel need not be on screen.
  auto centre =
      onScreen(view->object().transform().position(), col->layer, "the window of the cards");
  if (!centre) return std::nullopt;
  glm::vec2 by = *centre - *p;
  // A card far out of sight comes nearer one screenful at a time.
  const float most =
      0.4f * static_cast<float>(view->direction == UiScrollDirection::Vertical ? in.screenHeight
                                                                               : in.screenWidth);
  by = glm::clamp(by, glm::vec2(-most), glm::vec2(most));
  if (view->direction == UiScrollDirection::Vertical)
    by.x = 0;
  else
    by.y = 0;
  start({*centre, *centre + by, 40});
  return std::nullopt;
}

std::optional<int> AutoPlayer::decide() {
  Game* game = Game::Instance(engine_);
  BaseState* state = game ? game->GetState() : nullptr;
  if (!state) return fail("the game has no screen state");
  const std::string name = state->className();
  if (name != lastState_) {
    lastState_ = name;
    stateSince_ = engine_.clock().gameTime();
  }
  auto* base = dynamic_cast<BaseGameState*>(state);
  where_ = base ? "level " + std::to_string(base->levelIndex) + ", " +
                      (name == "PuzzleState" ? "puzzle half" : "tap-action half")
                : name;
  if (auto r = followWins(name == "LogicState" ? static_cast<LogicState*>(state) : nullptr, name))
    return r;
  if (engine_.clock().gameTime() - stateSince_ > kStuckAfter)
    return fail(where_ + ": no way on after a minute");
  // An advert covers everything: close it as a grown-up would.
  if (engine_.system<Advertising>().showing()) return closeAdvert();
  if (game->isSequenceRunning("Transition")) return std::nullopt;  // a switch is under way
  using Screen = std::optional<int> (AutoPlayer::*)(BaseState&);
  static const std::pair<std::string_view, Screen> kScreens[] = {
      {"MenuState", &AutoPlayer::playMenu},       {"ChooseLevelState", &AutoPlayer::playLevels},
      {"ParentsState", &AutoPlayer::playParents}, {"PauseState", &AutoPlayer::playPause},
      {"PuzzleState", &AutoPlayer::playPuzzle},   {"LogicState", &AutoPlayer::playTapAction},
  };
  for (const auto& [screen, play] : kScreens) {
    if (screen == name) return (this->*play)(*state);
  }
  return std::nullopt;  // the logo: wait
}

// Only a win this player brings about counts, not one already on screen when it took over.
std::optional<int> AutoPlayer::followWins(LogicState* logic, const std::string& name) {
  const bool levelGoal = goal_.kind == AutoPlayGoal::Kind::Level;
  const std::string asked = "level " + std::to_string(goal_.level);
  const bool win = logic && logic->curState == LogicState::EIngameState::Win;
  if (win && !wasWin_ && !shotsOf(logic->levelIndex).won) {
    shots_.won = true;
    shoot("won", 240);  // the balloons up across the screen
  }
  if (win && looked_ && !wasWin_ && wonLevel_ == 0) {
    wonLevel_ = logic->levelIndex;
    if (levelGoal && wonLevel_ != goal_.level)
      return fail(where_ + ": won, but " + asked + " was asked for");
    if (goal_.kind == AutoPlayGoal::Kind::OneLevel)
      return done("level " + std::to_string(wonLevel_) + " won");
  }
  wasWin_ = win;
  looked_ = true;
  if (levelGoal && wonLevel_ != 0 && name != "LogicState") {
    if (name == "PuzzleState" || name == "ChooseLevelState")
      return done(asked + " won; the game moved on to " + name);
    return fail(asked + " won, but then the game went to " + name);
  }
  return std::nullopt;
}

std::optional<int> AutoPlayer::closeAdvert() {
  if (SceneObject* close = engine_.scene().find(kHouseAdvertCloseName)) {
    auto* col = close->getComponent<Collider2D>();
    if (auto p = onScreen(close->transform().position(), col ? col->layer : 5,
                          "the advert's close button"))
      start({*p, *p, 1});
  }
  return std::nullopt;
}

std::optional<int> AutoPlayer::playMenu(BaseState& menu) {
  if (!tapObject(menu.menuInstance() ? menu.menuInstance()->find("ButtonPlay") : nullptr))
    return fail("main menu: no play button to tap");
  return std::nullopt;
}

std::optional<int> AutoPlayer::playLevels(BaseState& levels) {
  const bool levelGoal = goal_.kind == AutoPlayGoal::Kind::Level;
  if (!seenLevel_) return pickCard(levels.menuInstance(), levelGoal ? goal_.level : 1);
  // Back at the level selection after the last level: played through.
  if (goal_.kind == AutoPlayGoal::Kind::EveryLevel) return done("every level played");
  // Taken over during a win already under way (the last level's leads back here): any level
  // will do, so start one.
  if (goal_.kind == AutoPlayGoal::Kind::OneLevel) return pickCard(levels.menuInstance(), 1);
  return fail("level selection: back here before a level was won");
}

std::optional<int> AutoPlayer::playParents(BaseState&) {
  pressBack_ = true;  // a grown-up leaves the parents' area the way they came
  return std::nullopt;
}

std::optional<int> AutoPlayer::playPause(BaseState& pause) {
  if (!tapObject(buttonCalling(pause.menuInstance(), "onBack")))
    return fail("pause overlay: no continue button to tap");
  return std::nullopt;
}

std::optional<int> AutoPlayer::playPuzzle(BaseState& state) {
  seenLevel_ = true;
  auto& puzzle = static_cast<PuzzleState&>(state);
  if (goal_.kind == AutoPlayGoal::Kind::Level && puzzle.levelIndex != goal_.level)
    return fail(where_ + ": level " + std::to_string(goal_.level) + " was asked for");
  LevelShots& shots = shotsOf(puzzle.levelIndex);
  if (puzzle.piecesLeft() <= 0 && !shots.done) {
    shots.done = true;
    shoot("puzzle_done");
  }
  // A piece held, landing or flying back, or the last one placed: the puzzle goes on alone.
  if (puzzle.ingameState() != PuzzleState::EIngameState::Wait || puzzle.piecesLeft() <= 0)
    return std::nullopt;
  if (!shotFolder_.empty()) {
    if (!shots.puzzleStart) {
      shots.puzzleStart = true;
      shots.pieces = puzzle.piecesLeft();
      shoot("puzzle_start");
      return std::nullopt;
    }
    if (!shots.mid && shots.flyBack && puzzle.piecesLeft() <= shots.pieces / 2) {
      shots.mid = true;
      shoot("puzzle_mid");
      return std::nullopt;
    }
  }
  return dragPiece(puzzle, shots);
}

// The first piece still in the panel goes to its place (once, when pictures are asked for, to
// a wrong place first, to picture its flight back).
std::optional<int> AutoPlayer::dragPiece(PuzzleState& puzzle, LevelShots& shots) {
  SceneObject* menu = puzzle.menuInstance();
  for (ItemLocation* slot :
       menu ? menu->getComponentsInChildren<ItemLocation>(false) : std::vector<ItemLocation*>{}) {
    const SlotDrag drag = slotDrag(engine_, puzzle, *slot);
    if (!drag.hasPiece) continue;
    auto from = onScreen(drag.slot, "the slot of piece '" + drag.piece + "'");
    auto to = onScreen(drag.place, "the place of piece '" + drag.piece + "'");
    if (!from || !to) return std::nullopt;
    if (!shotFolder_.empty() && !shots.flyBack) {
      shots.flyBack = true;
      std::string whyNot;
      if (auto wrong = planFlyBack(puzzle, whyNot)) {
        start(wrong->drag, wrong->via);
        shoot("puzzle_flyback", 30 + 2 + 12);  // the drag, the release, a moment of flight
        return std::nullopt;
      }
      noteShot("puzzle_flyback", whyNot);
    }
    start({*from, *to, 30});
    return std::nullopt;
  }
  return fail(where_ + ": pieces are left but no slot can be taken");
}

std::optional<int> AutoPlayer::playTapAction(BaseState& state) {
  seenLevel_ = true;
  auto& logic = static_cast<LogicState&>(state);
  if (logic.curState != LogicState::EIngameState::Active) return std::nullopt;
  LevelShots& shots = shotsOf(logic.levelIndex);
  if (!shotFolder_.empty() && !shots.tapStart) {
    if (engine_.clock().gameTime() - stateSince_ < 1.0)
      return std::nullopt;  // the panel slides away first
    shots.tapStart = true;
    shoot("tap_start");
    return std::nullopt;
  }
  for (auto& c : logic.activeControllers) {
    if (!c) continue;
    for (Collider2D* col : c->object().getComponentsInChildren<Collider2D>(false)) {
      if (tapObject(&col->object())) {
        if (shots.stages.insert(logic.curStageOrder).second)
          shoot("stage" + std::to_string(logic.curStageOrder), 30);
        return std::nullopt;
      }
    }
  }
  if (logic.activeControllers.empty()) {
    // Nothing left in play yet not won: a last touch that starts no wait. Touch any controller.
    for (ActionController* c :
         logic.curLevelObject->getComponentsInChildren<ActionController>(false)) {
      for (Collider2D* col : c->object().getComponentsInChildren<Collider2D>(false)) {
        if (tapObject(&col->object())) return std::nullopt;
      }
    }
  }
  return fail(where_ + ": no controller in play can be touched");
}

}  // namespace pp::drivers
