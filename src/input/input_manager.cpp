// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_manager.h"

#include <algorithm>

#include "platform/core/trace.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/json.h"
#include "platform/ui/ui_layer.h"
#include "platform/ui/ui_system.h"

bool InputManager::GetTouchDown(int touchID) const {
  return engine().input().touchDown(touchID);
}

glm::vec2 InputManager::GetTouchPosition(int touchID) const {
  return engine().input().touchPosition(touchID);
}

pp::SceneObject* InputManager::GetFrontmostRaycastHit(glm::vec2 pos) {
  pp::Camera* cam = object().getComponent<pp::Camera>();
  if (!cam) return nullptr;
  glm::vec2 p(cam->screenToWorldPoint({pos.x, pos.y, 0.0f}));
  // Menu buttons are the UI toolkit's; level content never shares their layer.
  const int mask = ~(1 << pp::kUiLayer);
  // A segment with equal ends acts as a point query, returning the colliders under the finger.
  auto hits = engine().system<pp::Physics2D>().lineCastAll(p, p, mask);
  if (hits.empty()) return nullptr;
  // A collider without a sprite renderer competes as layer 0, order 0.
  std::vector<int> layer(hits.size(), 0), order(hits.size(), 0);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (auto* r = hits[i].collider->object().getComponent<pp::SpriteRenderer>()) {
      layer[i] = r->sortingLayerID();
      order[i] = r->sortingOrder;
    }
  }
  int maxLayer = 0;
  for (int l : layer) maxLayer = std::max(maxLayer, l);
  int best = 0;
  std::size_t index = 0;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    // The >= lets a later hit win a tie: orders 2, 5, 5 on the top layer pick the third.
    if (order[i] >= best && layer[i] == maxLayer) {
      index = i;
      best = order[i];
    }
  }
  return &hits[index].collider->object();
}

void InputManager::traceLanding(glm::vec2 pos, pp::SceneObject* hit) {
  pp::Trace* trace = engine().findSystem<pp::Trace>();
  if (!trace || !trace->listening()) return;
  // Whoever reads a trace must tell a silent touch on a thing from a touch on the empty sky:
  // name what the finger landed on, the controls above the level first, as they are drawn.
  // The toolkit took the press earlier in this frame, and what it pressed may have hidden
  // itself since (a piece's slot does as the piece is taken).
  auto& toolkit = engine().system<pp::UiSystem>();
  pp::SceneObject* ui = toolkit.pressedObject();
  if (!ui) ui = toolkit.frontmostAt(pos).object;
  pp::SceneObject* on = ui ? ui : hit;
  trace->record("hit", std::string("\"id\":0,\"object\":") +
                           (on ? pp::jsonString(on->path()) : std::string("null")) +
                           ",\"ui\":" + (ui ? "true" : "false"));
}

void InputManager::update() {
  RayscastHitResults& r = clickResults[0];
  const bool down = GetTouchDown(0);
  const glm::vec2 pos = GetTouchPosition(0);
  pp::SceneObject* hit = GetFrontmostRaycastHit(pos);
  if (down) r.activePosition = pos;
  if (down == r.active) return;
  float t = 0;
  auto& log = engine().log();
  if (down) {
    traceLanding(pos, hit);
    if (hit && hit->alive()) {
      t = static_cast<float>(engine().clock().realTime());
      if (showDebug) log.info("OnInputDown - " + hit->name());
      RayscastHitResults rec{pp::ObjectRef(hit), pos, {0, 0}, 0, true, t};
      hit->sendMessage(kInputDown, rec);
    }
  } else {
    const pp::ObjectRef obj = r.clickedObject;
    const glm::vec2 p0 = r.clickPosition, p1 = r.activePosition;
    const float ts = r.activeStartTime;
    if (pp::SceneObject* o = obj.get()) {
      if (showDebug) log.info("OnInputUp - " + o->name());
      RayscastHitResults rec{pp::ObjectRef(hit), pos, {0, 0}, 0, false, 0};
      o->sendMessage(kInputUp, rec);
      const float held = static_cast<float>(engine().clock().realTime()) - ts;
      if (held < kClickTime && glm::length(p1 - p0) < kClickDistance && obj) {
        if (showDebug) log.info("OnInputClick - " + o->name());
        o->sendMessage(kInputClick, rec);
      }
    }
  }
  r = RayscastHitResults{pp::ObjectRef(hit), pos, {0, 0}, 0, down, t};
}
