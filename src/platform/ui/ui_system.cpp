// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_anchor.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_grid_fit.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_sprite.h"

namespace pp {

// Turns the first touch of each frame into hover, press, click and scroll events for the UI.
// `step` drives it: a touch goes through `begin`, `move` and `end`, which share the pressed
// object, the scroll view and the camera the press went through. `frontmostAt` picks the object
// under the finger, and `deliver` calls the event receivers on it. A press ends either as a
// possible click or as a drag handed to a `UiScrollView`, never as both.
static_assert(kUiLayer == kUILayer, "the UI toolkit and the physics casts agree on the UI layer");

namespace {

// Sibling indices from the root down: comparing two of them orders objects as a depth-first walk
// does, and an ancestor's path is a prefix of its descendants'.
std::vector<int> scenePath(const SceneObject& o) {
  std::vector<int> path;
  for (const SceneObject* p = &o; p; p = p->parent()) path.push_back(p->siblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// Orders hits from back to front: camera depth first, then sorting layer, order in layer and place
// in the scene. Paths compare element by element and a prefix comes first, so {0, 2} < {0, 2, 1} <
// {0, 3}: a child lies in front of its parent, and a later sibling in front of both.
struct Rank {
  float depth = 0.0f;
  int layerRank = 0;
  int order = 0;
  std::vector<int> path;
  bool operator<(const Rank& o) const {
    if (depth != o.depth) return depth < o.depth;
    if (layerRank != o.layerRank) return layerRank < o.layerRank;
    if (order != o.order) return order < o.order;
    return path < o.path;
  }
};

}  // namespace

void UiCamera::awake() {
  engine().system<UiSystem>().addCamera(*this);
}

// A camera that is disabled or gone yields null, and the callers then skip this `UiCamera`.
Camera* UiCamera::camera() const {
  for (auto& c : object().components()) {
    if (!c->alive() || !c->enabled()) continue;
    if (auto* cam = dynamic_cast<Camera*>(c.get())) return cam;
  }
  return nullptr;
}

void UiSystem::addCamera(UiCamera& camera) {
  // Dead references are dropped only here, so the loops over the list must still check each one.
  std::erase_if(cameras_, [](const ComponentRef<UiCamera>& r) { return !r; });
  cameras_.emplace_back(&camera);
}

UiHit UiSystem::frontmostAt(glm::vec2 screen) {
  UiHit best;
  Rank bestRank;
  Physics2D& physics = engine().system<Physics2D>();
  const SortingLayers& layers = engine().system<RenderSystem>().sortingLayers();
  const int defaultRank = layers.rankOf(SortingLayers::kDefaultId);
  SceneObject* modal = modal_.get();
  // A handler may add or remove cameras while we look; walk a copy.
  std::vector<ComponentRef<UiCamera>> cameras = cameras_;
  for (auto& ref : cameras) {
    UiCamera* ui = ref.get();
    if (!ui || !ui->isActiveAndEnabled()) continue;
    const Camera* cam = ui->camera();
    if (!cam) continue;
    // A camera picks only on layers that it both draws and takes events for.
    int mask = ui->eventMask & cam->cullingMask;
    if (mask == 0) continue;
    glm::vec2 world(cam->screenToWorldPoint(glm::vec3(screen, 0.0f)));
    // A line from a point to itself finds the colliders at that point.
    for (const RaycastHit2D& hit : physics.lineCastAll(world, world, mask)) {
      Collider2D* c = hit.collider;
      if (!c || !c->alive() || !c->enabled()) continue;
      SceneObject& o = c->object();
      if (!o.activeInScene()) continue;
      if (modal && !o.isAtOrBelow(modal)) continue;
      if (UiScrollView::clippedAway(o, world)) continue;
      Rank r;
      r.depth = cam->depth;
      // A hit area without a sprite renderer ranks as if it stood on the default sorting layer
      // with order 0.
      r.layerRank = defaultRank;
      if (const SpriteRenderer* sr = o.getComponent<SpriteRenderer>()) {
        r.layerRank = layers.rankOf(sr->sortingLayerIDIn(layers));
        r.order = sr->sortingOrder;
      }
      r.path = scenePath(o);
      // The comparison is strict, so among equal ranks, such as two colliders of one object, the
      // first hit stays.
      if (!best.object || bestRank < r) {
        best = {&o, cam, world};
        bestRank = std::move(r);
      }
    }
  }
  return best;
}

UiScrollView* UiSystem::scrollViewAt(glm::vec2 screen, const Camera** through) {
  UiScrollView* best = nullptr;
  float bestDepth = 0.0f;
  SceneObject* modal = modal_.get();
  std::vector<UiScrollView*> views = engine().scene().findAll<UiScrollView>();
  for (auto& ref : cameras_) {
    UiCamera* ui = ref.get();
    if (!ui || !ui->isActiveAndEnabled() || !(ui->eventMask & kUiLayerMask)) continue;
    const Camera* cam = ui->camera();
    // Once a view is found, only a camera of greater depth can replace it; at equal depth the
    // earlier camera keeps it.
    if (!cam || !cam->drawsLayer(kUiLayer) || (best && cam->depth <= bestDepth)) continue;
    glm::vec2 world(cam->screenToWorldPoint(glm::vec3(screen, 0.0f)));
    // The innermost window holding the point: later in a depth-first walk.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
      UiScrollView* v = *it;
      if (!v->isActiveAndEnabled() || (modal && !v->object().isAtOrBelow(modal))) continue;
      if (!v->viewContains(world)) continue;
      best = v;
      bestDepth = cam->depth;
      if (through) *through = cam;
      break;
    }
  }
  return best;
}

void UiSystem::step() {
  // The modal check comes before the touch is read, so a finger that the modal has cut off can
  // neither click nor drag in this same step.
  const Input& in = engine().input();
  // A card that went up over the screen takes the finger away from whatever it held.
  if (down_ && !blocked_ && modal_) {
    SceneObject* m = modal_.get();
    SceneObject* p = pressed_.get();
    SceneObject* s = scroll_ ? &scroll_->object() : nullptr;
    if ((p && !p->isAtOrBelow(m)) || (s && !s->isAtOrBelow(m))) {
      // The finger still counts as down, but `move` and `end` send nothing more for the press
      // until a new touch begins.
      blocked_ = true;
      if (dragging_) {
        if (UiScrollView* view = scroll_.get()) view->endDrag();
        dragging_ = false;
      }
      releasePress();
      setHover(nullptr);
    }
  }
  if (in.touches.empty()) {
    // The backend lost the finger without telling us it ended: a cancel.
    if (down_) end(lastPosition_, true);
    return;
  }
  const Touch& t = in.touches.front();
  // Another finger has taken the first place, so the old press is cancelled. Unless the new touch
  // is just beginning, it is then ignored.
  if (down_ && t.id != touchId_) end(lastPosition_, true);
  switch (t.phase) {
    case TouchPhase::Began:
      if (down_) end(lastPosition_, true);
      begin(t);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      // A touch whose start we did not see is not ours to follow.
      if (down_) move(t.position);
      break;
    case TouchPhase::Ended:
      if (down_) {
        // The last stretch of travel counts too: it may still turn the press into a drag, which
        // then rules out the click.
        move(t.position);
        end(t.position, false);
      }
      break;
    case TouchPhase::Cancelled:
      if (down_) end(t.position, true);
      break;
  }
}

void UiSystem::begin(const Touch& t) {
  down_ = true;
  touchId_ = t.id;
  downPosition_ = lastPosition_ = t.position;
  dragging_ = false;
  clickCancelled_ = false;
  blocked_ = false;
  UiHit hit = frontmostAt(t.position);
  pressed_ = hit.object;
  pressCamera_ = const_cast<Camera*>(hit.camera);
  // A press on a widget can scroll only the view at or above that widget; one outside scroll views
  // never starts a drag.
  scroll_ = hit.object ? UiScrollView::enclosing(*hit.object) : nullptr;
  if (!hit.object) {
    // Between the buttons of a scroll view the finger still drags it.
    const Camera* cam = nullptr;
    scroll_ = scrollViewAt(t.position, &cam);
    pressCamera_ = const_cast<Camera*>(cam);
  }
  // With nothing pressed there is no release to report, so `releasePress` stays silent.
  pressReleased_ = hit.object == nullptr;
  setHover(hit.object);
  // Handlers run last, when the state of the press is complete.
  deliver(hit.object, Event::PressOn);
}

// The whole drag is measured through the camera of the press, so its distances stay in one world
// space even if the finger passes over another camera's widgets.
glm::vec2 UiSystem::worldThroughPressCamera(glm::vec2 screen) const {
  const Camera* cam = pressCamera_.get();
  return cam ? glm::vec2(cam->screenToWorldPoint(glm::vec3(screen, 0.0f))) : screen;
}

void UiSystem::move(glm::vec2 position) {
  lastPosition_ = position;
  // A blocked finger updates only its last position.
  if (blocked_) return;
  UiScrollView* scroll = scroll_.get();
  if (dragging_) {
    if (scroll && scroll->isActiveAndEnabled()) scroll->dragTo(worldThroughPressCamera(position));
    return;
  }
  // The distance is the straight line on the screen, in whatever direction, and must exceed the
  // threshold: at 10, a travel of exactly 10 pixels is still a tap.
  if (scroll && scroll->isActiveAndEnabled() && pressCamera_ &&
      glm::length(position - downPosition_) > scroll->dragThreshold) {
    // The finger is scrolling, not tapping: the button lets go and will not click.
    dragging_ = true;
    clickCancelled_ = true;
    setHover(nullptr);
    releasePress();
    // The drag starts from where the finger went down, so the pixels spent reaching the threshold
    // are not lost and the content catches up at once.
    scroll->beginDrag(worldThroughPressCamera(downPosition_));
    scroll->dragTo(worldThroughPressCamera(position));
    return;
  }
  // Sliding off the pressed object ends only its hover, not the press; coming back before letting
  // go still clicks.
  setHover(frontmostAt(position).object);
}

void UiSystem::end(glm::vec2 position, bool cancelled) {
  SceneObject* pressed = pressed_.get();
  if (dragging_) {
    if (UiScrollView* s = scroll_.get()) s->endDrag();
  } else if (!blocked_) {
    // Read before `releasePress` changes the flag. The click is also decided before any handler
    // hears of the release, so a handler that moves the widget cannot undo it.
    bool wasHeld = !pressReleased_;
    bool clicks = wasHeld && !cancelled && !clickCancelled_ && pressed &&
                  frontmostAt(position).object == pressed;
    // Receivers hear the release first, then the click, then the end of the hover.
    releasePress();
    if (clicks) deliver(pressed, Event::Click);
  }
  setHover(nullptr);
  down_ = false;
  dragging_ = false;
  clickCancelled_ = false;
  blocked_ = false;
  pressed_ = nullptr;
  pressCamera_ = nullptr;
  scroll_ = nullptr;
  pressReleased_ = true;
}

void UiSystem::releasePress() {
  if (pressReleased_) return;
  // Each press is released at most once. The flag is set before the handlers run, so they meet a
  // press already marked as released.
  pressReleased_ = true;
  deliver(pressed_.get(), Event::PressOff);
}

void UiSystem::setHover(SceneObject* object) {
  if (hovered_.get() == object) return;
  SceneObject* old = hovered_.get();
  // The new object is stored before the events go out; the old one hears that the hover left
  // before the new one hears that it came.
  hovered_ = object;
  deliver(old, Event::HoverOff);
  deliver(object, Event::HoverOn);
}

void UiSystem::deliver(SceneObject* object, Event e) {
  // Events go to this object alone, not to its parents. An object switched off in the meantime
  // hears nothing, not even the end of a press or hover.
  if (!object || !object->alive() || !object->activeInScene()) return;
  if (const UiButton* b = object->getComponent<UiButton>(); b && !b->interactable) {
    // Only the button's own look follows the press of a greyed-out button.
    return;
  }
  // Handlers may add, remove or destroy components of this very object; call a snapshot and
  // skip what died meanwhile.
  std::vector<ComponentRef<Component>> targets;
  for (auto& c : object->components()) {
    // Disabled receivers are collected as well; one that should stay quiet while disabled has to
    // check that itself.
    if (c->alive() && dynamic_cast<UiEventReceiver*>(c.get())) targets.emplace_back(c.get());
  }
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c) continue;
    auto* r = dynamic_cast<UiEventReceiver*>(c);
    switch (e) {
      case Event::Click:
        r->onUiClick();
        break;
      case Event::HoverOn:
        r->onUiHover(true);
        break;
      case Event::HoverOff:
        r->onUiHover(false);
        break;
      case Event::PressOn:
        r->onUiPress(true);
        break;
      case Event::PressOff:
        r->onUiPress(false);
        break;
    }
  }
}

void setUiHitAreasEnabled(SceneObject& root, bool enabled) {
  root.walk(
      [&](SceneObject& o) {
        for (auto& c : o.components()) {
          if (!c->alive()) continue;
          auto* col = dynamic_cast<Collider2D*>(c.get());
          // Colliders on other layers keep their state. Enabling switches on every living UI hit
          // area at or below the root, including those that had been switched off one by one.
          if (col && col->layer == kUiLayer) col->setEnabled(enabled);
        }
      },
      false);
}

BoxCollider2D& addUiHitArea(SceneObject& object, glm::vec2 size) {
  // Fields first, then attach: the collider joins the physics world with its real shape.
  auto made = std::make_unique<BoxCollider2D>();
  made->layer = kUiLayer;
  made->size = size;
  // Ownership passes to the object; the caller gets only a reference.
  return static_cast<BoxCollider2D&>(object.attach(std::move(made)));
}

// A new component type of the toolkit needs its own line here to be known to the registry.
void registerUiComponents(ComponentRegistry& registry) {
  registry.add<UiCamera>();
  registry.add<UiSprite>();
  registry.add<UiLabel>();
  registry.add<UiButton>();
  registry.add<UiGrid>();
  registry.add<UiGridFit>();
  registry.add<UiAnchor>();
  registry.add<UiScrollView>();
}

}  // namespace pp
