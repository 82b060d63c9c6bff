// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/user_pref.h"
#include "drivers/autoplay.h"
#include "input/input_receiver.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/drawable.h"
#include "platform/services/advertising.h"
#include "platform/services/services.h"
#include "platform/ui/ui_system.h"
#include "puzzle/puzzle_state.h"
#include "shell/game.h"
#include "shell/menu_states.h"

namespace pp::drivers {

namespace {

// The mix of events, per thousand; the rest are drags. The back key leaves most screens, so it
// comes seldom: a child in a puzzle gets to finish it now and then.
constexpr int kBackPerMille = 3;
constexpr int kTapPerMille = 400;
constexpr int kMultiTapPerMille = 120;
constexpr int kHoldPerMille = 70;

// How often an event's first touch aims at a hit area in play rather than at any pixel.
constexpr float kAimAtHitArea = 0.55f;
// How often a drag that starts on a puzzle slot ends where the slot's piece belongs.
constexpr float kDropOnPlace = 0.8f;
// How often any other drag ends on a hit area.
constexpr float kDragToHitArea = 0.25f;

// Buttons that leave the screen they are on are aimed at this much less often than the others
// (a finger landing on one by chance still presses it): at the full rate a child would seldom
// stay in a puzzle long enough to finish it.
constexpr float kNavigationWeight = 0.05f;

bool callsHandler(const SceneObject& o, std::initializer_list<std::string_view> handlers) {
  for (auto& c : o.components()) {
    auto* r = dynamic_cast<const InputReceiver*>(c.get());
    if (!r || !c->alive()) continue;
    for (std::string_view h : handlers) {
      if (r->message == h) return true;
    }
  }
  return false;
}

bool isQuitButton(const SceneObject& o) {
  return callsHandler(o, {"onQuit"});
}

bool isNavigationButton(const SceneObject& o) {
  return callsHandler(o, {"onBack", "onPause", "onMenu"});
}

}  // namespace

std::size_t countSceneObjects(const Scene& scene) {
  std::size_t n = 0;
  for (auto& root : scene.roots()) root->walk([&](SceneObject&) { ++n; }, true);
  return n;
}

std::string currentScreen(Engine& engine) {
  if (auto* ads = engine.findSystem<Advertising>(); ads && ads->showing()) return "Advert";
  Game* game = Game::Instance(engine);
  BaseState* state = game ? game->GetState() : nullptr;
  return state ? state->className() : std::string("(none)");
}

Monkey::Monkey(Engine& engine, long long events, int fps)
    : engine_(engine), total_(events), fps_(std::max(fps, 1)) {
  // The X is pressed like anything else. A leave the game asks for is the soak's to judge: the
  // run plays on, and a leave at a touch shorter than the parents' hold, while hold to leave is
  // on, fails it.
  engine_.system<Services>().setQuitHandler([this] { judgeLeave(); });
  listener_ = engine_.log().addListener([this](LogLevel level, std::string_view text) {
    if (level != LogLevel::Error || firstError_) return;
    firstError_ = std::string(text);
    firstErrorEvent_ = played_ + (inEvent_ ? 1 : 0);
  });
}

Monkey::~Monkey() {
  engine_.system<Services>().setQuitHandler({});
  engine_.log().removeListener(listener_);
}

std::optional<int> Monkey::next() {
  Input& in = engine_.input();
  in.touches.clear();
  in.backKeyDown = false;
  if (failed_) return 1;
  if (finished_) return std::nullopt;
  if (!started_) {
    started_ = true;
    startTime_ = engine_.clock().gameTime();
    // Every copy the game makes at once is of a part of this scene (a level's world, one menu,
    // a transition, the win screen), and those parts do not overlap, so together they add at
    // most this count again; what comes on top (sounds, balloons, sparkles, the hint hand) is a
    // few dozen objects. Three times the start leaves that room twice over, and a leak of one
    // level's copies per visit passes it within a few visits.
    base_ = countSceneObjects(engine_.scene());
    bound_ = kBoundFactor * std::max<std::size_t>(base_, 1);
    peak_ = base_;
  }
  while (at_ >= eventFrames_.size()) {
    if (inEvent_) {
      inEvent_ = false;
      if (auto code = endEvent()) return code;
    }
    if (played_ >= total_) {
      finished_ = true;
      return std::nullopt;
    }
    beginEvent();
  }
  const Frame f = eventFrames_[at_++];  // a copy: the list may be cut short below
  if (f.touch) {
    if (f.phase == TouchPhase::Began) {
      downFrame_ = frames_;
      downOnQuit_ = pressesQuit(f.position);
      if (downOnQuit_) ++quitPresses_;
    }
    in.touches.push_back({0, f.position, f.phase});
  }
  in.backKeyDown = f.back;
  ++frames_;
  return std::nullopt;
}

void Monkey::beginEvent() {
  eventFrames_.clear();
  at_ = 0;
  inEvent_ = true;
  const std::string screen = currentScreen(engine_);
  const double now = engine_.clock().gameTime();
  if (screen != screen_) {
    screen_ = screen;
    screenSince_ = now;
  }
  ++perScreen_[screen];
  if (now - screenSince_ > kSteerAfter) {
    screenSince_ = now;  // the next steer, if needed, a minute later
    ++steers_;
    steer();
    return;
  }
  Random& rnd = engine_.random();
  const int roll = rnd.range(0, 1000);
  if (roll < kBackPerMille) {
    back();
  } else if (roll < kBackPerMille + kTapPerMille) {
    tap(aim(kAimAtHitArea).pixel, rnd.range(0, 4));
  } else if (roll < kBackPerMille + kTapPerMille + kMultiTapPerMille) {
    const glm::vec2 p = aim(kAimAtHitArea).pixel;
    const int taps = rnd.range(2, 5);
    for (int i = 0; i < taps; ++i) {
      tap(clampToScreen(p + glm::vec2(rnd.range(-3.0f, 3.0f), rnd.range(-3.0f, 3.0f))), 0);
    }
  } else if (roll < kBackPerMille + kTapPerMille + kMultiTapPerMille + kHoldPerMille) {
    // Up to 4.2 s: the parents' three-second gate is passed by a little under a third of them.
    hold(aim(kAimAtHitArea).pixel, rnd.range(fps_ / 4, fps_ * 42 / 10 + 1));
  } else {
    const Aim from = aim(kAimAtHitArea);
    std::optional<glm::vec2> to;
    if (rnd.value() < kDropOnPlace) to = dropPlaceFor(from);
    if (!to) to = aim(kDragToHitArea).pixel;
    drag(from.pixel, *to, rnd.range(3, 31));
  }
}

// A screen that has not changed for a minute: the back key, or a touch on something in play.
void Monkey::steer() {
  Random& rnd = engine_.random();
  if (rnd.value() < 0.5f) {
    back();
    return;
  }
  if (auto a = hitArea()) {
    tap(a->pixel, 1);
  } else {
    back();
  }
}

std::optional<int> Monkey::endEvent() {
  ++played_;
  peak_ = std::max(peak_, countSceneObjects(engine_.scene()));
  if (played_ % kCheckEvery == 0 || played_ >= total_ || leaveFailure_) return check();
  return std::nullopt;
}

std::optional<int> Monkey::check() {
  const std::size_t count = countSceneObjects(engine_.scene());
  if (count >= bound_) {
    return fail(std::to_string(count) + " objects in the scene, at or over the bound of " +
                std::to_string(bound_) + " (" + std::to_string(kBoundFactor) + " times the " +
                std::to_string(base_) + " at start-up)");
  }
  if (leaveFailure_) return fail(*leaveFailure_);
  if (firstError_) {
    return fail("an error line was logged during event " + std::to_string(firstErrorEvent_) + ": " +
                *firstError_);
  }
  return std::nullopt;
}

std::optional<int> Monkey::fail(const std::string& what) {
  failed_ = true;
  message_ = "monkey: after event " + std::to_string(played_) + " (screen " +
             currentScreen(engine_) + "): " + what;
  return 1;
}

std::string Monkey::summary() const {
  char head[256];
  std::snprintf(head, sizeof head,
                "monkey: %lld events, %lld frames, %.1f game seconds, peak %zu objects (bound "
                "%zu), %lld steers, %lld presses of the X, %lld leaves asked; events per screen:",
                played_, frames_, engine_.clock().gameTime() - startTime_, peak_, bound_, steers_,
                quitPresses_, leaves_);
  std::string s = head;
  for (auto& [screen, n] : perScreen_) s += " " + screen + " " + std::to_string(n) + ",";
  if (s.back() == ',') s.pop_back();
  return s + "; stopped on " + currentScreen(engine_);
}

// ---- where to touch ----

Monkey::Aim Monkey::aim(float chanceOfHitArea) {
  if (engine_.random().value() < chanceOfHitArea) {
    if (auto a = hitArea()) return *a;
  }
  return {randomPixel(), nullptr};
}

glm::vec2 Monkey::randomPixel() {
  const Input& in = engine_.input();
  Random& rnd = engine_.random();
  return {static_cast<float>(rnd.range(0, in.screenWidth)),
          static_cast<float>(rnd.range(0, in.screenHeight))};
}

glm::vec2 Monkey::clampToScreen(glm::vec2 p) const {
  const Input& in = engine_.input();
  return {std::clamp(p.x, 0.0f, static_cast<float>(in.screenWidth - 1)),
          std::clamp(p.y, 0.0f, static_cast<float>(in.screenHeight - 1))};
}

// A point inside one of the hit areas in play (navigation buttons less often than the rest);
// none when nothing can be touched. While an advert (or any card) is modal only its own hit areas
// count.
std::optional<Monkey::Aim> Monkey::hitArea() {
  Scene& scene = engine_.scene();
  const UiSystem* ui = engine_.findSystem<UiSystem>();
  const SceneObject* modal = ui ? ui->modalRoot() : nullptr;
  std::vector<Collider2D*> live;
  std::vector<float> weights;
  float total = 0;
  for (Collider2D* c : scene.findAll<Collider2D>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (modal && !c->object().isAtOrBelow(modal)) continue;
    live.push_back(c);
    weights.push_back(isNavigationButton(c->object()) ? kNavigationWeight : 1.0f);
    total += weights.back();
  }
  if (live.empty()) return std::nullopt;
  Random& rnd = engine_.random();
  float roll = rnd.range(0.0f, total);
  std::size_t pick = 0;
  while (pick + 1 < live.size() && roll >= weights[pick]) roll -= weights[pick++];
  Collider2D* c = live[pick];
  ColliderOutline shape;
  c->outline(c->object().transform().localToWorld(), shape);
  glm::vec2 lo, hi;
  if (!shape.bounds(lo, hi)) return std::nullopt;
  // The inner part of the box: a finger aiming at a thing lands on it, not on its corner.
  const glm::vec2 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.35f;
  const glm::vec3 world(mid.x + rnd.range(-half.x, half.x), mid.y + rnd.range(-half.y, half.y),
                        c->object().transform().position().z);
  auto pixel = Camera::screenPointOnLayer(scene, world, c->layer);
  if (!pixel) return std::nullopt;
  if (!engine_.input().onScreen(*pixel)) return std::nullopt;
  return Aim{*pixel, &c->object()};
}

// Where the piece of the slot a drag starts on belongs, at the same offset from it as the finger
// has from the slot: the drop a child is after. None for a start that is no puzzle slot.
std::optional<glm::vec2> Monkey::dropPlaceFor(const Aim& start) {
  if (!start.object) return std::nullopt;
  auto* slot = start.object->getComponent<ItemLocation>();
  Game* game = Game::Instance(engine_);
  auto* puzzle = game ? dynamic_cast<PuzzleState*>(game->GetState()) : nullptr;
  if (!slot || !puzzle) return std::nullopt;
  const SlotDrag drag = slotDrag(engine_, *puzzle, *slot);
  if (!drag.slot || !drag.place) return std::nullopt;
  return clampToScreen(*drag.place + (start.pixel - *drag.slot));
}

void Monkey::judgeLeave() {
  ++leaves_;
  UserPref* prefs = UserPref::Instance(engine_);
  if (!prefs || !prefs->holdToLeave || failed_) return;
  // The touch of this frame is the one that asked; it went down downFrame_ frames ago.
  const double held = static_cast<double>(frames_ - downFrame_) / fps_;
  if (!downOnQuit_ || held + 0.5 / fps_ < BaseMenuState::kGateHoldTime) {
    char what[160];
    std::snprintf(what, sizeof what,
                  "the game asked to leave at a touch held %.2f s (%s the X) while hold to leave "
                  "is on",
                  held, downOnQuit_ ? "on" : "off");
    leaveFailure_ = what;
  }
}

bool Monkey::pressesQuit(glm::vec2 pixel) {
  SceneObject* o = engine_.system<UiSystem>().frontmostAt(pixel).object;
  return o && isQuitButton(*o);
}

// ---- the gestures, frame by frame; each ends with a lifted frame ----

void Monkey::tap(glm::vec2 p, int heldFrames) {
  eventFrames_.push_back({true, TouchPhase::Began, p});
  for (int i = 0; i < heldFrames; ++i) eventFrames_.push_back({true, TouchPhase::Stationary, p});
  eventFrames_.push_back({true, TouchPhase::Ended, p});
  eventFrames_.push_back({});
}

void Monkey::drag(glm::vec2 from, glm::vec2 to, int moves) {
  eventFrames_.push_back({true, TouchPhase::Began, from});
  for (int i = 1; i <= moves; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    eventFrames_.push_back({true, TouchPhase::Moved, from + (to - from) * t});
  }
  eventFrames_.push_back({true, TouchPhase::Ended, to});
  eventFrames_.push_back({});
}

void Monkey::hold(glm::vec2 p, int frames) {
  eventFrames_.push_back({true, TouchPhase::Began, p});
  for (int i = 0; i < frames; ++i) eventFrames_.push_back({true, TouchPhase::Stationary, p});
  eventFrames_.push_back({true, TouchPhase::Ended, p});
  eventFrames_.push_back({});
}

void Monkey::back() {
  Frame f;
  f.back = true;
  eventFrames_.push_back(f);
  eventFrames_.push_back({});
}

}  // namespace pp::drivers
