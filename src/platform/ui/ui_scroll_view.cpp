// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ui_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/render/drawable.h"
#include "platform/render/sprite_renderer.h"

namespace pp {

namespace {

// Below this the glide has stopped, world units per second.
constexpr float kRestSpeed = 1e-3f;
// Closer than this to its edge, content pulled past it has come home, world units.
constexpr float kRestGap = 1e-4f;
// How much of the finger's travel past an edge the content follows.
constexpr float kPullFactor = 0.5f;
// Weight of the newest frame in the finger's speed: a few still frames before letting go
// leave little glide, as on a phone.
constexpr float kSpeedBlend = 0.6f;

// Widens the box so that it also holds the corners lo and hi. An empty box takes just those
// corners, so the origin never slips into the result.
void grow(std::optional<Bounds>& box, glm::vec3 lo, glm::vec3 hi) {
  if (box) {
    lo = glm::min(lo, box->min());
    hi = glm::max(hi, box->max());
  }
  box = Bounds::fromMinMax(lo, hi);
}

}  // namespace

// An explicitly set content wins. Otherwise children that are no longer alive are passed over, so
// the first living child takes over.
SceneObject* UiScrollView::contentObject() const {
  if (SceneObject* c = content.get()) return c;
  for (auto& child : object().children()) {
    if (child->alive()) return child.get();
  }
  return nullptr;
}

float UiScrollView::axisOf(glm::vec2 v) const {
  return direction == UiScrollDirection::Vertical ? v.y : v.x;
}

Bounds UiScrollView::viewRect() const {
  // The absolute value keeps the half extents positive under a mirrored (negative) scale. A
  // viewSize of 4 by 3 at scale (-2, 1) gives half extents of 4 and 1.5.
  glm::vec3 scale = transform().lossyScale();
  glm::vec3 half(0.5f * std::abs(viewSize.x * scale.x), 0.5f * std::abs(viewSize.y * scale.y),
                 0.0f);
  glm::vec3 centre = transform().position();
  centre.z = 0.0f;
  return {centre, half};
}

bool UiScrollView::viewContains(glm::vec2 world) const {
  Bounds r = viewRect();
  return world.x >= r.min().x && world.x <= r.max().x && world.y >= r.min().y &&
         world.y <= r.max().y;
}

std::optional<Bounds> UiScrollView::contentBounds() const {
  std::optional<Bounds> box;
  SceneObject* c = contentObject();
  if (!c) return box;
  // One outline serves the whole walk; its points are emptied before each collider fills it.
  // Labels do not count here, since `UiLabel` is no `SpriteRenderer`: text standing out beyond the
  // sprites and hit areas does not lengthen the scroll range.
  ColliderOutline outline;
  c->walk(
      [&](SceneObject& o) {
        for (auto& comp : o.components()) {
          if (!comp->alive() || !comp->enabled()) continue;
          if (auto* sr = dynamic_cast<SpriteRenderer*>(comp.get())) {
            if (!sr->sprite) continue;
            Bounds b = sr->bounds();
            grow(box, b.min(), b.max());
          } else if (auto* col = dynamic_cast<Collider2D*>(comp.get())) {
            outline.points.clear();
            col->outline(o.transform().localToWorld(), outline);
            if (outline.isCircle) {
              glm::vec3 r(outline.radius, outline.radius, 0.0f);
              glm::vec3 m(outline.center, 0.0f);
              grow(box, m - r, m + r);
            }
            for (glm::vec2 p : outline.points) grow(box, glm::vec3(p, 0.0f), glm::vec3(p, 0.0f));
          }
        }
      },
      false);
  return box;
}

// Each limit is the present position plus the gap between a view edge and the matching content
// edge. Box and position move together, so the result does not depend on how far the content is
// scrolled. Without a box the range is the present position alone, and nothing moves.
UiScrollLimits UiScrollView::limits() const {
  float p = position();
  std::optional<Bounds> box = contentBounds();
  if (!box) return {p, p};
  Bounds view = viewRect();
  if (direction == UiScrollDirection::Vertical) {
    // Rest with the top edges together; scroll up until the bottom edges meet.
    float topAligned = p + (view.max().y - box->max().y);
    // With a view from -1.5 to 1.5 and content at position 0 reaching from -5 to 1, the range is
    // 0.5 to 3.5. Content reaching only from -1 to 1 would give 0.5 and -0.5; the maximum then
    // folds the range to 0.5 alone.
    float bottomAligned = p + (view.min().y - box->min().y);
    return {topAligned, std::max(topAligned, bottomAligned)};
  }
  // Rest with the left edges together; scroll left until the right edges meet.
  float leftAligned = p + (view.min().x - box->min().x);
  // Scrolling on moves the content towards negative x, so here the left edges meet at the high
  // end. A view from -2 to 2 and content from -2 to 6 at position 0 give -4 to 0.
  float rightAligned = p + (view.max().x - box->max().x);
  return {std::min(leftAligned, rightAligned), leftAligned};
}

float UiScrollView::position() const {
  SceneObject* c = contentObject();
  return c ? axisOf(glm::vec2(c->transform().position())) : 0.0f;
}

void UiScrollView::setPosition(float p) {
  SceneObject* c = contentObject();
  if (!c) return;
  glm::vec3 w = c->transform().position();
  (direction == UiScrollDirection::Vertical ? w.y : w.x) = p;
  c->transform().setPosition(w);
}

// Turns the position the finger asks for into the one the content takes. With high at 3.5, a wish
// of 5.5 gives 4.5 when elastic and 3.5 when not.
float UiScrollView::resist(float p, const UiScrollLimits& lim) const {
  if (p > lim.high) return elastic ? lim.high + (p - lim.high) * kPullFactor : lim.high;
  if (p < lim.low) return elastic ? lim.low + (p - lim.low) * kPullFactor : lim.low;
  return p;
}

void UiScrollView::beginDrag(glm::vec2 from) {
  dragging_ = true;
  // Taking hold of gliding content stops the glide.
  velocity_ = 0.0f;
  dragAnchor_ = lastFinger_ = axisOf(from);
  dragStart_ = position();
  lastFingerTime_ = engine().clock().realTime();
  // Content pulled past an edge and still springing back is caught where it stands.
  UiScrollLimits lim = limits();
  float p = dragStart_;
  if (elastic && (p > lim.high || p < lim.low)) {
    float edge = p > lim.high ? lim.high : lim.low;
    // Undoes `resist`, which the next `dragTo` applies again; otherwise the content would jump
    // towards the edge. Caught at 4.5 with the edge at 3.5, the start becomes 5.5, and `resist`
    // maps that back to 4.5.
    dragStart_ = edge + (p - edge) / kPullFactor;
  }
}

void UiScrollView::dragTo(glm::vec2 world) {
  if (!dragging_) return;
  float finger = axisOf(world);
  double now = engine().clock().realTime();
  double dt = now - lastFingerTime_;
  if (dt > 0.0) {
    float speed = static_cast<float>((finger - lastFinger_) / dt);
    // A finger at a steady 10 units per second brings the speed from 0 to 6, then 8.4; each still
    // frame after that leaves 40 percent of it.
    velocity_ = kSpeedBlend * speed + (1.0f - kSpeedBlend) * velocity_;
  }
  // The frame the drag takes over only sets where the speed is measured from.
  lastFingerTime_ = now;
  lastFinger_ = finger;
  // The target is measured from the start of the drag, not added up frame by frame, so what
  // `resist` holds back is given back when the finger returns.
  setPosition(resist(dragStart_ + (finger - dragAnchor_), limits()));
}

void UiScrollView::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  UiScrollLimits lim = limits();
  float p = position();
  // Past an edge `update` has to spring back, not glide; within the limits the speed is kept for
  // the glide.
  if (p > lim.high || p < lim.low) velocity_ = 0.0f;
}

void UiScrollView::update() {
  if (dragging_) return;
  float dt = engine().clock().realDeltaTime();
  if (dt <= 0.0f) return;
  UiScrollLimits lim = limits();
  float p = position();
  // The limits are worked out anew each frame, so content that shrinks or grows at rest is also
  // brought back to its edge. The small tolerance keeps rounding from waking content that already
  // rests there.
  if (p > lim.high + kRestGap || p < lim.low - kRestGap) {
    velocity_ = 0.0f;
    float edge = p > lim.high ? lim.high : lim.low;
    // The exponential makes the return independent of the frame rate. At strength 12 and 1/60 s, a
    // gap of 1 becomes about 0.82.
    float next = edge + (p - edge) * std::exp(-springStrength * dt);
    setPosition(std::abs(next - edge) < kRestGap ? edge : next);
    return;
  }
  if (velocity_ == 0.0f) return;
  float next = p + velocity_ * dt;
  velocity_ *= std::exp(-deceleration * dt);
  if (next >= lim.high || next <= lim.low) {
    // A glide stops at the edge it runs into.
    next = std::clamp(next, lim.low, lim.high);
    velocity_ = 0.0f;
  }
  // Exponential decay alone would go on for very long; this cut ends the glide.
  if (std::abs(velocity_) < kRestSpeed) velocity_ = 0.0f;
  setPosition(next);
}

// The search starts at the object itself and goes on past disabled views to the next one above.
UiScrollView* UiScrollView::enclosing(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    UiScrollView* s = o->getComponent<UiScrollView>();
    if (s && s->isActiveAndEnabled()) return s;
  }
  return nullptr;
}

bool UiScrollView::clippedAway(const SceneObject& object, glm::vec2 world) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    const UiScrollView* s = o->getComponent<UiScrollView>();
    if (!s || !s->clipContent || !s->isActiveAndEnabled()) continue;
    const SceneObject* c = s->contentObject();
    // Only what lies in the moving content is clipped; a widget beside it under the same view
    // stays reachable. With nested views, being outside one window is enough.
    if (c && object.isAtOrBelow(c) && !s->viewContains(world)) return true;
  }
  return false;
}

std::optional<PixelRect> UiScrollView::clipFor(const SceneObject& object, const DrawContext& ctx) {
  std::optional<PixelRect> clip;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    const UiScrollView* s = o->getComponent<UiScrollView>();
    if (!s || !s->clipContent || !s->isActiveAndEnabled()) continue;
    const SceneObject* c = s->contentObject();
    if (!c || !object.isAtOrBelow(c)) continue;
    Bounds r = s->viewRect();
    // `viewRect` flattens z to 0, so the view's own depth is put back before projecting.
    glm::vec3 z(0.0f, 0.0f, s->transform().position().z);
    glm::vec2 a = ctx.toPixels(glm::vec3(r.min().x, r.min().y, 0.0f) + z);
    glm::vec2 b = ctx.toPixels(glm::vec3(r.max().x, r.max().y, 0.0f) + z);
    // The projection may swap the corners, so they are sorted again before rounding.
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    // Whole pixels whose centres lie inside the window.
    int x0 = static_cast<int>(std::lround(lo.x)), y0 = static_cast<int>(std::lround(lo.y));
    // Edges at 10.4 and 20.6 round to 10 and 21, which covers pixels 10 to 20.
    int x1 = static_cast<int>(std::lround(hi.x)), y1 = static_cast<int>(std::lround(hi.y));
    PixelRect px{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // Nested windows intersect. The result may be an empty rectangle, meaning nothing shows, which
    // differs from no value, meaning no clipping.
    clip = clip ? clip->intersect(px) : px;
  }
  return clip;
}

}  // namespace pp
