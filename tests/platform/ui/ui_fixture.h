// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"
#include "platform/core/scene_names.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"

namespace pp::testing {

/// Writes every UI event its object hears into a journal as "object:event".
class UiRecorder : public Component, public UiEventReceiver {
  PP_COMPONENT(UiRecorder)
  std::vector<std::string>* journal = nullptr;
  std::string tag;  // added after the object's name when set

  void onUiClick() override { note("click"); }
  void onUiHover(bool over) override { note(over ? "hover" : "unhover"); }
  void onUiPress(bool pressed) override { note(pressed ? "press" : "release"); }
  void note(const std::string& what) {
    if (journal) journal->push_back(object().name() + (tag.empty() ? "" : "/" + tag) + ":" + what);
  }
};

/// A 320 x 240 screen with a UI root whose camera shows 24 pixels per world unit, the world
/// origin at the screen's centre (160, 120), and helpers to put buttons up and move a finger.
struct UiFixture : EngineFixture {
  SceneObject* root = nullptr;
  Camera* camera = nullptr;
  glm::vec2 finger{0.0f};

  explicit UiFixture(int w = 320, int h = 240) {
    engine.input().screenWidth = w;
    engine.input().screenHeight = h;
    root = &scene().createObject(std::string(kUiRootName));
    camera = &uiCamera(*root, "UI Camera", {0, 0, -10}, 0.0f);
  }

  /// A UI camera on a new object below parent, at a world position, of a depth.
  Camera& uiCamera(SceneObject& parent, const std::string& name, glm::vec3 pos, float depth) {
    SceneObject& o = scene().createObject(name, &parent);
    o.transform().setPosition(pos);
    auto& cam = o.addComponent<Camera>();
    cam.orthographicSize = 0.5f * engine.input().screenHeight / 24.0f;
    cam.depth = depth;
    cam.cullingMask = kUiLayerMask;
    cam.clearFlags = CameraClearFlags::Depth;
    o.addComponent<UiCamera>();
    return cam;
  }

  /// A plain square button: a white sprite scaled to size, a hit area, a journal recorder.
  SceneObject& button(const std::string& name, glm::vec2 pos, glm::vec2 size = {1, 1},
                      int order = 0, SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(name, parent ? parent : root);
    o.transform().setLocalPosition({pos, 0.0f});
    o.transform().setLocalScale({size, 1.0f});
    auto& s = o.addComponent<UiSprite>();
    s.sprite = makeWhiteSprite();
    s.sortingOrder = order;
    addUiHitArea(o, {1, 1});
    auto& r = o.addComponent<UiRecorder>();
    r.journal = &journal;
    return o;
  }

  /// The screen pixel of a world point through the main UI camera.
  glm::vec2 px(glm::vec2 world) const {
    return glm::vec2(camera->worldToScreenPoint(glm::vec3(world, 0.0f)));
  }

  /// One frame with touch 0 in a phase at a screen pixel; an ended touch leaves the list after.
  void touchAt(TouchPhase phase, glm::vec2 pixel) {
    finger = pixel;
    engine.input().touches = {Touch{0, pixel, phase}};
    step();
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
      engine.input().touches.clear();
    }
  }
  void down(glm::vec2 pixel) { touchAt(TouchPhase::Began, pixel); }
  void moveTo(glm::vec2 pixel) { touchAt(TouchPhase::Moved, pixel); }
  void hold() { touchAt(TouchPhase::Stationary, finger); }
  void up() { touchAt(TouchPhase::Ended, finger); }
  /// Down and up at a world point.
  void tap(glm::vec2 world) {
    down(px(world));
    up();
  }
  /// The journal so far, emptied.
  std::vector<std::string> take() { return std::exchange(journal, {}); }
};

}  // namespace pp::testing
