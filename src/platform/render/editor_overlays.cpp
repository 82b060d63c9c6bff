// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/editor_overlays.h"

#include <cmath>

#include "platform/render/camera.h"

namespace pp {

// Keeps world-space debug shapes for the frame and turns them into solid pixel quads in the main
// camera's item list. Switching on creates a scene object carrying the drawable; later switches
// only toggle that object while the reference holds. When the draw list is built, collect copies
// the shapes asked for so far, lets gather append those of the components, then projects the
// corners and emits quads. The enabled flag gates both storing and drawing.
void EditorOverlays::setEnabled(bool on) {
  enabled_ = on;
  if (on && !drawer_) {
    SceneObject& o = engine().scene().createObject("EditorOverlays");
    o.keepAcrossLoads();
    drawer_ = ObjectRef(&o);
    o.addComponent<EditorOverlayDrawable>();
  }
  if (drawer_) drawer_->setActive(on);
}

void EditorOverlays::line(const glm::vec3& a, const glm::vec3& b, const Color& c) {
  if (enabled_) shapes_.push_back({Shape::Kind::Line, a, b, c});
}

void EditorOverlays::box(const glm::vec3& center, const glm::vec3& size, const Color& c,
                         bool filled) {
  if (enabled_)
    shapes_.push_back({filled ? Shape::Kind::FilledBox : Shape::Kind::Box, center, size, c});
}

void EditorOverlays::gather(OverlaySink& sink) const {
  if (!enabled_) return;
  // OverlayDrawer does not derive from Component, so the search takes in all components and tells
  // the drawers apart by a cross-cast.
  for (Component* c : engine().scene().findAll<Component>(false)) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* d = dynamic_cast<const OverlayDrawer*>(c)) d->drawOverlay(sink);
  }
}

void EditorOverlays::drawObject(const SceneObject& object, OverlaySink& sink) {
  for (const auto& c : object.components()) {
    if (!c->alive()) continue;
    if (auto* d = dynamic_cast<const OverlayDrawer*>(c.get())) d->drawOverlay(sink);
  }
}

namespace {

// The drawers' shapes of the draw list being built, kept apart from those asked for during the
// frame so that a list built twice in a frame shows them once.
struct ShapeList : OverlaySink {
  std::vector<EditorOverlays::Shape> shapes;
  void line(const glm::vec3& a, const glm::vec3& b, const Color& c) override {
    shapes.push_back({EditorOverlays::Shape::Kind::Line, a, b, c});
  }
  void box(const glm::vec3& center, const glm::vec3& size, const Color& c, bool filled) override {
    shapes.push_back(
        {filled ? EditorOverlays::Shape::Kind::FilledBox : EditorOverlays::Shape::Kind::Box, center,
         size, c});
  }
};

// A solid quad from p0 along u and v (pixels): the unit square's (0,0), (1,0), (0,1) corners.
void quad(DrawContext& ctx, glm::vec2 p0, glm::vec2 u, glm::vec2 v, const Color& c,
          const Component* owner) {
  DrawItem& it = ctx.add();
  it.transform.origin = p0;
  it.transform.xAxis = u;
  it.transform.yAxis = v;
  it.tint = c;
  // Layer and distance keep their defaults, so overlay quads tie in the sort and stay in
  // submission order: later shapes cover earlier ones.
  it.sortingOrder = 32767;  // over everything the camera draws
  it.owner = owner;
}

// n is perpendicular to the line and width long; starting half of it to one side centres the
// stroke. From (10, 20) to (50, 20) at width 2, n is (0, 2) and the quad spans y 19 to 21.
void segment(DrawContext& ctx, glm::vec2 a, glm::vec2 b, float width, const Color& c,
             const Component* owner) {
  glm::vec2 d = b - a;
  float len = glm::length(d);
  // Guards the division below; a box edge that projects to a single point draws nothing.
  if (len <= 0.0f) return;
  glm::vec2 n = glm::vec2(-d.y, d.x) / len * width;
  quad(ctx, a - n * 0.5f, d, n, c, owner);
}

}  // namespace

void EditorOverlayDrawable::collect(DrawContext& ctx) const {
  // Only the main camera shows the overlays: they mark places of the world.
  if (ctx.camera().object().name() != kMainCameraName) return;
  auto* overlays = engine().findSystem<EditorOverlays>();
  if (!overlays || !overlays->enabled()) return;
  const float w = overlays->lineWidth;
  ShapeList drawn;
  drawn.shapes = overlays->shapes();
  overlays->gather(drawn);
  for (const auto& s : drawn.shapes) {
    if (s.kind == EditorOverlays::Shape::Kind::Line) {
      segment(ctx, ctx.toPixels(s.a), ctx.toPixels(s.b), w, s.color, this);
      continue;
    }
    // Boxes are drawn flat in the world x-y plane at the centre's z; the z size is not used. A
    // size of (4, 2, 0) gives corners 2 left and right of the centre and 1 above and below.
    const glm::vec3 h = s.b * 0.5f;
    const glm::vec2 tl = ctx.toPixels(s.a + glm::vec3(-h.x, h.y, 0));
    const glm::vec2 tr = ctx.toPixels(s.a + glm::vec3(h.x, h.y, 0));
    const glm::vec2 bl = ctx.toPixels(s.a + glm::vec3(-h.x, -h.y, 0));
    const glm::vec2 br = ctx.toPixels(s.a + glm::vec3(h.x, -h.y, 0));
    if (s.kind == EditorOverlays::Shape::Kind::FilledBox) {
      quad(ctx, tl, tr - tl, bl - tl, s.color, this);
    } else {
      segment(ctx, tl, tr, w, s.color, this);
      segment(ctx, tr, br, w, s.color, this);
      segment(ctx, br, bl, w, s.color, this);
      segment(ctx, bl, tl, w, s.color, this);
    }
  }
}

}  // namespace pp
