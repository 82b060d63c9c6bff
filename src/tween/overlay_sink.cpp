/*
 * Draws the overlays of components that also derive from OverlayDrawer, found by a cast, so they
 * need no registration here.
 */
#include "tween/overlay_sink.h"

#include "platform/component.h"
#include "platform/scene.h"

void OverlaySystem::step() {
  if (enabled_ && sink_ != nullptr) drawAll(*sink_);
}

void OverlaySystem::drawAll(OverlaySink& sink) {
  for (pp::Component* c : engine().scene().findAll<pp::Component>(false)) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* d = dynamic_cast<const OverlayDrawer*>(c)) d->drawOverlay(sink);
  }
}

void OverlaySystem::drawObject(const pp::SceneObject& object, OverlaySink& sink) {
  for (const auto& c : object.components()) {
    // Only liveness is tested, unlike in drawAll, so a disabled component still draws.
    if (!c->alive()) continue;
    if (auto* d = dynamic_cast<const OverlayDrawer*>(c.get())) d->drawOverlay(sink);
  }
}
