// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <deque>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/render/drawable.h"
#include "platform/render/editor_overlays.h"
#include "tween/tween.h"
#include "tween/tween_param.h"

namespace tween_testing {

/// A segment in one line; absolute by default, unlike TweenParam itself.
inline TweenParam seg(TweenType type, float t0, float t1, float v0, float v1,
                      OffsetType offset = OffsetType::GLOBAL,
                      EasingCallback easing = &Easing::Linear::easeNone, bool playOnce = false) {
  TweenParam p;
  p.type = type;
  p.initTime = t0;
  p.endTime = t1;
  p.initValue = v0;
  p.endValue = v1;
  p.offsetType = offset;
  p.easing = easing;
  p.playOnce = playOnce;
  return p;
}

/// A drawable whose material colour keeps its history: every access hands out a fresh copy of
/// the latest colour, so each copy ends up holding what that one access left in it. The tween
/// looks the colour up once for each read and each write, so while it only writes, alphas() is
/// the alpha values it wrote, in order.
class ColourHistory : public pp::Drawable {
  PP_COMPONENT(ColourHistory)
  /// The colour before the first access.
  pp::Color start;

  void collect(pp::DrawContext&) const override {}
  pp::Color* materialColor() override {
    copies_.push_back(current());
    return &copies_.back();  // a deque keeps it in place while more are added
  }
  /// The colour as the last access left it.
  pp::Color current() const { return copies_.empty() ? start : copies_.back(); }
  /// The alpha each access left, in order.
  std::vector<float> alphas() const {
    std::vector<float> out;
    for (const pp::Color& c : copies_) out.push_back(c.a);
    return out;
  }
  /// Starts the history afresh from the current colour.
  void forget() {
    start = current();
    copies_.clear();
  }

 private:
  std::deque<pp::Color> copies_;
};

/// A drawable that has no material colour, as a label or a particle system may be.
class Uncoloured : public pp::Drawable {
  PP_COMPONENT(Uncoloured)
  void collect(pp::DrawContext&) const override {}
};

/// Keeps every overlay shape in the order drawn.
struct RecordingSink : pp::OverlaySink {
  struct Line {
    glm::vec3 a, b;
    pp::Color color;
  };
  struct Box {
    glm::vec3 center, size;
    pp::Color color;
    bool filled;
  };
  std::vector<Line> lines;
  std::vector<Box> boxes;
  void line(const glm::vec3& a, const glm::vec3& b, const pp::Color& color) override {
    lines.push_back({a, b, color});
  }
  void box(const glm::vec3& center, const glm::vec3& size, const pp::Color& color,
           bool filled) override {
    boxes.push_back({center, size, color, filled});
  }
};

/// An engine with a quiet log and helpers to place objects.
struct TweenEngine {
  pp::Engine engine;
  TweenEngine() { engine.log().setEchoToStderr(false); }
  pp::SceneObject& make(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
    pp::SceneObject& o = engine.scene().createObject(name);
    o.transform().setPosition(position);
    return o;
  }
};

}  // namespace tween_testing
