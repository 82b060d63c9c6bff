// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/free_play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drivers/monkey.h"
#include "levels/logic_state.h"
#include "levels/touch_answer.h"
#include "platform/core/trace.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "puzzle/puzzle_components.h"
#include "puzzle/puzzle_state.h"
#include "shell/game.h"

namespace pp::drivers {

namespace {

constexpr std::string_view kInteraction = "/Interaction/";
// Seconds of its win screen the last level asked for is tapped before the run ends.
constexpr double kWinScreenPlay = 3;

// The text of a string field of a trace record ("object":"A/B"), or none when it is null.
std::optional<std::string> stringField(std::string_view fields, std::string_view name) {
  const std::string key = "\"" + std::string(name) + "\":";
  const std::size_t at = fields.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t p = at + key.size();
  if (p >= fields.size() || fields[p] != '"') return std::nullopt;
  std::string out;
  for (++p; p < fields.size() && fields[p] != '"'; ++p) {
    if (fields[p] == '\\' && p + 1 < fields.size()) ++p;
    out += fields[p];
  }
  return out;
}

}  // namespace

Landing landingOf(std::string_view path) {
  if (path.empty()) return Landing::Nothing;
  if (path.find(kInteraction) != std::string_view::npos) return Landing::Thing;
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (last.rfind("ItemLocation", 0) == 0) return Landing::Piece;
  return Landing::Other;
}

std::string thingOf(std::string_view path) {
  const std::size_t at = path.find(kInteraction);
  if (at == std::string_view::npos) return std::string(path);
  const std::size_t from = at + kInteraction.size();
  const std::size_t end = path.find('/', from);
  return std::string(path.substr(0, end));
}

FreePlayer::FreePlayer(Engine& engine, std::uint64_t seed, std::vector<int> levels, int fps)
    : engine_(engine), rnd_(seed), wanted_(std::move(levels)), fps_(fps) {
  if (wanted_.empty()) {
    everyLevel_ = true;
    for (int k = 1; k <= LogicState::LevelCount(engine_); ++k) wanted_.push_back(k);
  }
  listener_ = engine_.system<Trace>().addListener(
      [this](std::string_view kind, std::string_view fields) { onTrace(kind, fields); });
}

FreePlayer::~FreePlayer() {
  if (Trace* t = engine_.findSystem<Trace>()) t->removeListener(listener_);
}

void FreePlayer::onTrace(std::string_view kind, std::string_view fields) {
  const std::uint64_t frame = engine_.clock().frame();
  if (kind == "sound") {
    soundFrame_ = frame;
    return;
  }
  if (kind != "hit" || currentIndex_ < 0) return;
  FreePlayLevel& l = played_[static_cast<std::size_t>(currentIndex_)];
  ++l.touches;
  const std::string path = stringField(fields, "object").value_or("");
  const Landing landing = landingOf(path);
  if (landing != Landing::Thing && landing != Landing::Piece) return;
  ++l.onThings;
  landedThisFrame_.push_back({thingOf(path), frame, engine_.clock().gameTime()});
}

// The landings of the frame before: a sound in their own frame answered them.
void FreePlayer::settleLandings() {
  if (currentIndex_ < 0) {
    landedThisFrame_.clear();
    return;
  }
  FreePlayLevel& l = played_[static_cast<std::size_t>(currentIndex_)];
  for (const Landed& d : landedThisFrame_) {
    auto last = lastLandingOn_.find(d.thing);
    if (soundFrame_ == d.frame)
      ++l.answered;
    else if (last != lastLandingOn_.end() && d.time - last->second < TouchAnswer::kMinInterval)
      ++l.quietRepeats;
    lastLandingOn_[d.thing] = d.time;
  }
  landedThisFrame_.clear();
}

std::optional<int> FreePlayer::fail(const std::string& what) {
  message_ = "free play: " + what;
  return 1;
}

int FreePlayer::frames(float secs) const {
  return std::max(1, static_cast<int>(std::lround(secs * static_cast<float>(fps_))));
}

glm::vec2 FreePlayer::clampToScreen(glm::vec2 p) const {
  const Input& in = engine_.input();
  return glm::clamp(p, glm::vec2(1.0f),
                    glm::vec2(static_cast<float>(in.screenWidth) - 2.0f,
                              static_cast<float>(in.screenHeight) - 2.0f));
}

glm::vec2 FreePlayer::randomPixel() {
  const Input& in = engine_.input();
  return clampToScreen({rnd_.range(0.0f, static_cast<float>(in.screenWidth)),
                        rnd_.range(0.0f, static_cast<float>(in.screenHeight))});
}

// The level's own buttons (pause) are the grown-ups' business and the soak's; a piece's slot in
// the panel is the child's.
bool FreePlayer::allowed(glm::vec2 p) {
  SceneObject* ui = engine_.system<UiSystem>().frontmostAt(p).object;
  return !ui || ui->getComponentInChildren<ItemLocation>(true) != nullptr;
}

std::optional<glm::vec2> FreePlayer::onScreen(const glm::vec3& world, int layer) {
  std::optional<glm::vec2> p = Camera::screenPointOnLayer(engine_.scene(), world, layer);
  if (!p || !engine_.input().onScreen(*p)) return std::nullopt;
  return p;
}

// A point a small finger reaches inside a hit area: anywhere in it, not only its middle.
std::optional<glm::vec2> FreePlayer::pointIn(SceneObject& area) {
  auto* col = area.getComponent<Collider2D>();
  if (!col || !col->isActiveAndEnabled()) return std::nullopt;
  ColliderOutline shape;
  col->outline(area.transform().localToWorld(), shape);
  glm::vec2 lo, hi;
  if (!shape.bounds(lo, hi)) return std::nullopt;
  const float z = area.transform().position().z;
  for (int tries = 0; tries < 8; ++tries) {
    const glm::vec2 w(rnd_.range(lo.x, hi.x), rnd_.range(lo.y, hi.y));
    if (!col->overlapPoint(w)) continue;
    if (auto p = onScreen({w, z}, col->layer); p && allowed(*p)) return clampToScreen(*p);
  }
  const glm::vec2 mid = (lo + hi) * 0.5f;
  if (auto p = onScreen({mid, z}, col->layer); p && allowed(*p)) return clampToScreen(*p);
  return std::nullopt;
}

// The hit areas of every thing of the level now showing, thing by thing: what a child can see
// and touch (a house with a roof and walls is one thing, not two).
std::vector<std::vector<SceneObject*>> FreePlayer::thingsInPlay() {
  std::vector<std::vector<SceneObject*>> things;
  Game* game = Game::Instance(engine_);
  auto* level = game ? dynamic_cast<BaseGameState*>(game->GetState()) : nullptr;
  if (!level || !level->curLevelObject) return things;
  for (ActionController* c : level->curLevelObject->getComponentsInChildren<ActionController>()) {
    std::vector<SceneObject*> areas;
    for (Collider2D* col : c->object().getComponentsInChildren<Collider2D>())
      areas.push_back(&col->object());
    if (!areas.empty()) things.push_back(std::move(areas));
  }
  return things;
}

// A tap on any pixel a child may touch: the sky, the ground, a thing by chance.
void FreePlayer::tapAnywhere() {
  for (int tries = 0; tries < 10; ++tries) {
    const glm::vec2 p = randomPixel();
    if (!allowed(p)) continue;
    tap(p);
    return;
  }
}

void FreePlayer::tap(glm::vec2 p) {
  p = clampToScreen(p);
  steps_.push_back({true, TouchPhase::Began, p});
  const int held = rnd_.range(1, frames(0.12f) + 1);
  for (int i = 0; i < held; ++i) steps_.push_back({true, TouchPhase::Stationary, p});
  steps_.push_back({true, TouchPhase::Ended, p});
  steps_.push_back({});  // lifted
}

// A small hand does not move straight: the way wobbles across itself.
void FreePlayer::drag(glm::vec2 from, glm::vec2 to, int moves, float wobble) {
  from = clampToScreen(from);
  to = clampToScreen(to);
  steps_.push_back({true, TouchPhase::Began, from});
  const glm::vec2 way = to - from;
  const float length = glm::length(way);
  const glm::vec2 across = length > 0 ? glm::vec2(-way.y, way.x) / length : glm::vec2(0.0f);
  const float waves = rnd_.range(0.5f, 2.0f);
  for (int i = 1; i <= moves; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    const float off = wobble * std::sin(t * waves * 6.2831853f) * (1.0f - t);
    steps_.push_back({true, TouchPhase::Moved, clampToScreen(from + way * t + across * off)});
  }
  steps_.push_back({true, TouchPhase::Ended, to});
  steps_.push_back({});
}

// A palm or a second finger resting near the bottom edge for a second or three.
void FreePlayer::restPalm() {
  if (palm_.down) return;
  const Input& in = engine_.input();
  const float w = static_cast<float>(in.screenWidth), h = static_cast<float>(in.screenHeight);
  const float x = rnd_.value() < 0.5f ? rnd_.range(0.0f, 0.25f * w) : rnd_.range(0.75f * w, w);
  glm::vec2 at = clampToScreen({x, rnd_.range(0.0f, 0.2f * h)});
  if (!allowed(at)) return;
  palm_ = {};
  palm_.down = palm_.began = true;
  palm_.framesLeft = frames(rnd_.range(1.0f, 3.0f));
  palm_.at = at;
  palm_.first = steps_.empty() || !steps_.front().finger;
}

void FreePlayer::planTapAction() {
  const std::vector<std::vector<SceneObject*>> things = thingsInPlay();
  auto pick = [&](const auto& v) {
    return v[static_cast<std::size_t>(rnd_.range(0, static_cast<int>(v.size())))];
  };
  auto anyThing = [&]() -> SceneObject* { return things.empty() ? nullptr : pick(pick(things)); };
  // A child follows the hint hand when it shows: the thing nearest to it.
  auto hinted = [&]() -> SceneObject* {
    Game* game = Game::Instance(engine_);
    auto* logic = game ? dynamic_cast<LogicState*>(game->GetState()) : nullptr;
    if (!logic || !logic->handNotifyObject) return nullptr;
    const glm::vec3 hand = logic->handNotifyObject->transform().position();
    SceneObject* best = nullptr;
    float bestD = 1e9f;
    for (const auto& areas : things) {
      for (SceneObject* a : areas) {
        const float d = glm::length(glm::vec2(a->transform().position() - hand));
        if (d < bestD) {
          bestD = d;
          best = a;
        }
      }
    }
    return best;
  };
  auto tapOn = [&](SceneObject* area) {
    if (!area) return false;
    std::optional<glm::vec2> p = pointIn(*area);
    if (!p) return false;
    tap(*p);
    lastThingRef_ = ObjectRef(area);
    return true;
  };
  const float r = rnd_.value();
  // A hand that points is hard to resist.
  if (SceneObject* h = hinted(); h && rnd_.value() < 0.5f) {
    tapOn(h);
    return;
  }
  if (r < 0.45f) {
    tapOn(anyThing());
  } else if (r < 0.65f) {
    SceneObject* h = hinted();
    tapOn(h ? h : anyThing());
  } else if (r < 0.75f) {
    tapOn(lastThingRef_ ? lastThingRef_.get() : anyThing());
  } else if (r < 0.82f) {
    // A quick double tap: the second comes before any wait could end.
    if (SceneObject* a = anyThing(); a && tapOn(a)) tapOn(a);
  } else if (r < 0.90f) {
    tapAnywhere();
  } else if (r < 0.95f) {
    const glm::vec2 from = randomPixel();
    if (allowed(from)) {
      const float a = rnd_.range(0.0f, 6.2831853f), len = rnd_.range(80.0f, 250.0f);
      drag(from, from + glm::vec2(std::cos(a), std::sin(a)) * len, rnd_.range(3, 7), 0.0f);
    }
  } else if (r < 0.98f) {
    restPalm();
    tapOn(anyThing());
  } else {
    // Rubbing a thing: down on it and round about for a moment.
    if (SceneObject* a = anyThing()) {
      if (std::optional<glm::vec2> p = pointIn(*a)) {
        const glm::vec2 by(rnd_.range(-60.0f, 60.0f), rnd_.range(-60.0f, 60.0f));
        drag(*p, *p + by, rnd_.range(20, 41), 25.0f);
      }
    }
  }
}

void FreePlayer::planPuzzle() {
  Game* game = Game::Instance(engine_);
  auto* puzzle = game ? dynamic_cast<PuzzleState*>(game->GetState()) : nullptr;
  if (!puzzle) return;
  std::vector<SlotDrag> slots;
  if (SceneObject* menu = puzzle->menuInstance()) {
    for (ItemLocation* slot : menu->getComponentsInChildren<ItemLocation>(false)) {
      SlotDrag d = slotDrag(engine_, *puzzle, *slot);
      if (!d.hasPiece || !d.slot || !d.place) continue;
      if (!engine_.input().onScreen(*d.slot) || !engine_.input().onScreen(*d.place)) continue;
      slots.push_back(std::move(d));
    }
  }
  const Camera* cam = Camera::main(engine_.scene());
  const Input& in = engine_.input();
  const float unit = cam ? cam->pixelsPerUnit(in.screenWidth, in.screenHeight) : 72.0f;
  const double since = currentIndex_ >= 0
                           ? engine_.clock().gameTime() -
                                 played_[static_cast<std::size_t>(currentIndex_)].puzzleBegan
                           : 0.0;
  auto jitter = [&](float px) { return glm::vec2(rnd_.range(-px, px), rnd_.range(-px, px)); };
  const float r = rnd_.value();
  if (r < 0.72f && !slots.empty()) {
    const SlotDrag& d =
        slots[static_cast<std::size_t>(rnd_.range(0, static_cast<int>(slots.size())))];
    const glm::vec2 from = *d.slot + jitter(0.15f * unit);
    const glm::vec2 place = *d.place;
    // A place drawn only as a rim, and a piece that waits turned, are harder to match up: the
    // child is sure later and aims worse.
    const float hard = (puzzle->placeLook() == PlaceLook::dashed    ? 2.0f
                        : puzzle->placeLook() == PlaceLook::outline ? 1.0f
                                                                    : 0.0f) +
                       (d.turned ? 1.0f : 0.0f);
    // The longer the puzzle lasts, the surer the hand: every piece gets home in the end.
    const float home = std::min(0.85f, 0.2f + static_cast<float>(since) / (30.0f + 8.0f * hard));
    const float aim = (0.3f + 0.15f * hard) * unit;
    const int moves = rnd_.range(frames(0.3f), frames(0.8f) + 1);
    const float q = rnd_.value();
    if (q < home && rnd_.value() < 0.3f) {
      // Nearly home: a small hand lets go a finger's width off, and the level's snap distance
      // decides whether it lands (a level that asks for more care sends more of these back).
      const float a = rnd_.range(0.0f, 6.2831853f), off = rnd_.range(0.75f, 1.15f) * unit;
      drag(from, place + glm::vec2(std::cos(a), std::sin(a)) * off, moves, 0.4f * unit);
    } else if (q < home) {
      drag(from, place + jitter(aim), moves, 0.4f * unit);
    } else if (q < home + (1 - home) * 0.3f && slots.size() > 1) {
      const SlotDrag& other =
          slots[static_cast<std::size_t>(rnd_.range(0, static_cast<int>(slots.size())))];
      drag(from, *other.place, moves, 0.4f * unit);  // another piece's place
    } else if (q < home + (1 - home) * 0.55f) {
      drag(from, from + (place - from) * rnd_.range(0.3f, 0.7f), moves, 0.4f * unit);  // dropped
    } else if (q < home + (1 - home) * 0.75f) {
      const float a = rnd_.range(0.0f, 6.2831853f);
      drag(from, from + glm::vec2(std::cos(a), std::sin(a)) * 2.0f * unit, rnd_.range(2, 5),
           0.0f);  // a flick
    } else {
      const float a = rnd_.range(0.0f, 6.2831853f), miss = rnd_.range(1.4f, 2.5f) * unit;
      drag(from, place + glm::vec2(std::cos(a), std::sin(a)) * miss, moves, 0.4f * unit);
    }
  } else if (r < 0.82f && !slots.empty()) {
    // A tap on a piece in the panel: taken and let go on the spot, it flies back.
    tap(*slots[static_cast<std::size_t>(rnd_.range(0, static_cast<int>(slots.size())))].slot);
  } else if (r < 0.95f) {
    tapAnywhere();
  } else {
    restPalm();
  }
}

void FreePlayer::emit() {
  Input& in = engine_.input();
  in.touches.clear();
  in.backKeyDown = false;
  Step s;
  if (!steps_.empty()) {
    s = steps_.front();
    steps_.pop_front();
  }
  Touch palm{1, palm_.at,
             palm_.began ? TouchPhase::Began
                         : (palm_.ending ? TouchPhase::Ended : TouchPhase::Stationary)};
  const bool palmOn = palm_.down;
  if (palmOn && palm_.first) in.touches.push_back(palm);
  if (s.finger) in.touches.push_back({0, s.at, s.phase});
  if (palmOn && !palm_.first) in.touches.push_back(palm);
  if (palmOn) {
    palm_.began = false;
    if (palm_.ending) {
      palm_.down = false;
    } else if (--palm_.framesLeft <= 0) {
      palm_.ending = true;
    }
  }
}

void FreePlayer::track(const std::string& screen, int level) {
  const double now = engine_.clock().gameTime();
  const bool levelScreen = screen == "PuzzleState" || screen == "LogicState";
  if (!levelScreen || nextWanted_ >= wanted_.size()) return;
  const int want = wanted_[nextWanted_];
  if (level != want) return;
  if (currentIndex_ < 0 || played_[static_cast<std::size_t>(currentIndex_)].level != want ||
      played_[static_cast<std::size_t>(currentIndex_)].won >= 0) {
    FreePlayLevel l;
    l.level = want;
    l.puzzleBegan = now;
    played_.push_back(l);
    currentIndex_ = static_cast<int>(played_.size()) - 1;
    lastLandingOn_.clear();
  }
  FreePlayLevel& l = played_[static_cast<std::size_t>(currentIndex_)];
  if (screen != "LogicState") return;
  if (l.tapBegan < 0) l.tapBegan = now;
  Game* game = Game::Instance(engine_);
  auto* logic = game ? dynamic_cast<LogicState*>(game->GetState()) : nullptr;
  if (logic && logic->curState == LogicState::EIngameState::Win && l.won < 0) {
    l.won = now;
    lastWinAt_ = now;
    ++nextWanted_;
  }
}

std::optional<int> FreePlayer::next() {
  settleLandings();
  soundFrame_ = ~0ull;
  const double now = engine_.clock().gameTime();
  Game* game = Game::Instance(engine_);
  BaseState* state = game ? game->GetState() : nullptr;
  const std::string screen = currentScreen(engine_);
  auto* base = dynamic_cast<BaseGameState*>(state);
  const int level = base ? base->levelIndex : 0;
  track(screen, level);

  if (currentIndex_ >= 0) {
    const FreePlayLevel& l = played_[static_cast<std::size_t>(currentIndex_)];
    if (l.won < 0 && now - l.puzzleBegan > kStuckAfter) {
      char what[96];
      std::snprintf(what, sizeof what, "level %d not won after %.0f s of free play", l.level,
                    kStuckAfter);
      return fail(what);
    }
  }
  const bool allWon = nextWanted_ >= wanted_.size();
  if (allWon && now - lastWinAt_ >= kWinScreenPlay && steps_.empty() && !palm_.down) {
    engine_.input().touches.clear();
    succeeded_ = true;
    message_ = "free play: every level asked for was won";
    return 0;
  }

  const bool levelScreen = screen == "PuzzleState" || screen == "LogicState";
  const bool wantedHere = levelScreen && !allWon && level == wanted_[nextWanted_];
  // The win screen of the level just won is the child's too, until the game moves on.
  const bool justWon = levelScreen && currentIndex_ >= 0 &&
                       played_[static_cast<std::size_t>(currentIndex_)].level == level &&
                       played_[static_cast<std::size_t>(currentIndex_)].won >= 0;
  if (wantedHere || justWon || !steps_.empty() || palm_.down) {
    if (wantedHere || justWon) navigator_.reset();
    // Past a little play on the win screen, a level not asked for next is left by the back key.
    if (justWon && !wantedHere && !allWon && steps_.empty() && !palm_.down &&
        now - lastWinAt_ >= kWinScreenPlay && wanted_[nextWanted_] != level + 1) {
      engine_.input().touches.clear();
      engine_.input().backKeyDown = true;
      return std::nullopt;
    }
    if (steps_.empty() && now >= nextEventAt_ && (wantedHere || justWon)) {
      if (screen == "PuzzleState")
        planPuzzle();
      else
        planTapAction();
      nextEventAt_ = now + static_cast<double>(steps_.size()) / fps_ + seconds(0.2f, 0.7f);
    }
    emit();
    return std::nullopt;
  }
  if (allWon) {
    emit();
    return std::nullopt;
  }
  // Menus, the level selection, overlays and adverts: crossed as the automatic player does.
  if (!navigator_)
    navigator_.emplace(engine_, AutoPlayGoal{AutoPlayGoal::Kind::Level, wanted_[nextWanted_]});
  if (levelScreen) {
    // A level not asked for (the game's way on from one that was): back to the selection.
    engine_.input().touches.clear();
    engine_.input().backKeyDown = !game->isSequenceRunning("Transition");
    return std::nullopt;
  }
  if (std::optional<int> code = navigator_->next(); code && *code != 0)
    return fail(navigator_->message());
  return std::nullopt;
}

int FreePlayer::finish(int code) {
  std::fputs(summary().c_str(), stdout);
  std::fflush(stdout);
  if (code == 0 && !succeeded_) {
    message_ = "free play: the run ended before every level asked for was won" +
               (message_.empty() ? "" : " (" + message_ + ")");
    code = 1;
  }
  if (logVerdict_) {
    if (code == 0)
      engine_.log().info(message_);
    else
      engine_.log().error(message_);
  }
  return code;
}

std::string FreePlayer::summary() const {
  std::string s;
  for (const FreePlayLevel& l : played_) {
    char line[320];
    const double puzzle = (l.tapBegan >= 0 ? l.tapBegan : l.won) - l.puzzleBegan;
    const double tapping = l.won >= 0 && l.tapBegan >= 0 ? l.won - l.tapBegan : -1;
    const int share =
        l.onThings > 0 ? static_cast<int>(std::lround(100.0 * l.answered / l.onThings)) : 100;
    if (l.won >= 0)
      std::snprintf(line, sizeof line,
                    "free play: level %d won in %.1f s (puzzle %.1f s, tap-action %.1f s); %d "
                    "touches, %d on things or pieces, %d answered in their frame (%d %%), %d "
                    "quiet repeats\n",
                    l.level, l.won - l.puzzleBegan, puzzle, tapping, l.touches, l.onThings,
                    l.answered, share, l.quietRepeats);
    else
      std::snprintf(line, sizeof line,
                    "free play: level %d not won; %d touches, %d on things or pieces, %d "
                    "answered in their frame\n",
                    l.level, l.touches, l.onThings, l.answered);
    s += line;
  }
  return s;
}

}  // namespace pp::drivers
