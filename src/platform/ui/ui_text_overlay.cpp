// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ui_text_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_layer.h"
#include "platform/ui/ui_sprite.h"

namespace pp {

namespace {

// Far from anything a game camera looks at, so only the overlay's own camera sees it.
constexpr glm::vec3 kOverlayOrigin{100000.0f, 0.0f, 0.0f};

}  // namespace

// Looked up by name at each call, so the child made by installTextOverlay has to keep the name
// "Camera". Null when the child or its component is missing, and refresh then does nothing.
Camera* UiTextOverlay::camera() const {
  SceneObject* c = object().find("Camera", true);
  return c ? c->getComponent<Camera>() : nullptr;
}

std::vector<UiLabel*> UiTextOverlay::shownLines() const {
  std::vector<UiLabel*> out;
  SceneObject* lines = object().find("Lines", true);
  if (!lines || !lines->activeSelf()) return out;
  // The walk also meets the backdrop, which carries no label and drops out here. Labels kept from
  // a longer text are inactive and drop out too.
  for (auto& child : lines->children()) {
    if (out.size() >= shown_) break;
    if (auto* l = child->getComponent<UiLabel>(); l && child->activeSelf()) out.push_back(l);
  }
  return out;
}

void UiTextOverlay::refresh() {
  SceneObject* lines = object().find("Lines", true);
  Camera* cam = camera();
  if (!lines || !cam) return;
  scratch_.clear();
  // The order matters: an unset source must not be called, and scratch_ is filled by the call
  // before it is tested. A source that says yes but gives no lines still hides the overlay.
  bool visible = source && source(scratch_) && !scratch_.empty();
  cam->setEnabled(visible);
  lines->setActive(visible);
  shown_ = visible ? scratch_.size() : 0;
  if (!visible) return;

  const Input& in = engine().input();
  // At least 1, so that the camera's size stays above zero when the screen reports no size.
  float w = static_cast<float>(std::max(in.screenWidth, 1));
  float h = static_cast<float>(std::max(in.screenHeight, 1));
  cam->orthographicSize = 0.5f * h;

  // One label per line, made when first needed and kept for later frames.
  while (lines->children().size() < scratch_.size() + 1) {
    SceneObject& o = scene().createObject("Line", lines);
    auto& label = o.addComponent<UiLabel>();
    label.layer = kUiOverlayLayer;
    label.alignment = UiTextAlignment::Left;
    label.pixelsPerUnit = 1.0f;
    label.sortingOrder = 1;
  }
  // Child 0 is the backdrop and line i is child i + 1, so n lines need n + 1 children. The
  // backdrop must stay first.
  SceneObject& back = *lines->children().front();
  float y = 0.5f * h - 2.0f * margin;
  float widest = 0.0f;
  for (std::size_t i = 0; i < lines->children().size() - 1; ++i) {
    SceneObject& o = *lines->children()[i + 1];
    o.setActive(i < scratch_.size());
    if (i >= scratch_.size()) continue;
    auto* label = o.getComponent<UiLabel>();
    label->text = scratch_[i].text;
    label->color = scratch_[i].color;
    label->fontSize = fontSize;
    glm::vec2 s = label->size();
    widest = std::max(widest, s.x);
    o.transform().setLocalPosition({-0.5f * w + 2.0f * margin, y - 0.5f * s.y, 0.0f});
    y -= s.y + lineGap;
  }
  float top = 0.5f * h - margin;
  float bottom = y + lineGap - margin;
  auto* panel = back.getComponent<UiSprite>();
  panel->color = backdrop;
  back.transform().setLocalPosition(
      {-0.5f * w + margin + 0.5f * (widest + 2.0f * margin), 0.5f * (top + bottom), 0.0f});
  back.transform().setLocalScale({widest + 2.0f * margin, top - bottom, 1.0f});
}

SceneObject& installTextOverlay(Engine& engine, std::string_view name, UiTextSource source) {
  Scene& scene = engine.scene();
  for (auto& root : scene.roots()) {
    if (root->alive() && root->name() == name) {
      if (auto* o = root->getComponent<UiTextOverlay>()) {
        o->source = std::move(source);
        return *root;
      }
    }
  }
  SceneObject& root = scene.createObject(std::string(name));
  root.keepAcrossLoads();
  root.transform().setPosition(kOverlayOrigin);
  SceneObject& camObject = scene.createObject("Camera", &root);
  camObject.transform().setLocalPosition({0.0f, 0.0f, -10.0f});
  auto& cam = camObject.addComponent<Camera>();
  cam.depth = kUiOverlayDepth;
  cam.clearFlags = CameraClearFlags::Depth;
  cam.cullingMask = kUiOverlayLayerMask;
  cam.orthographicSize = 0.5f * static_cast<float>(std::max(engine.input().screenHeight, 1));
  SceneObject& lines = scene.createObject("Lines", &root);
  SceneObject& back = scene.createObject("Backdrop", &lines);
  auto& panel = back.addComponent<UiSprite>();
  panel.layer = kUiOverlayLayer;
  panel.sprite = makeWhiteSprite();
  // Added after the camera and "Lines" exist, since refresh returns early without them. Calling it
  // here lays out the text without waiting for the first update.
  auto& overlay = root.addComponent<UiTextOverlay>();
  overlay.source = std::move(source);
  overlay.refresh();
  return root;
}

}  // namespace pp
