#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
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

/// Binds ALPHA to colours kept here for the life of the fixture, recording every alpha written.
struct AlphaBinding {
  std::map<const pp::SceneObject*, pp::Color> colours;
  std::vector<float> writes;
  AlphaBinding() {
    Tween::setAlphaAccess(
        [this](pp::SceneObject& o) -> std::optional<pp::Color> {
          auto it = colours.find(&o);
          if (it == colours.end()) return std::nullopt;
          return it->second;
        },
        [this](pp::SceneObject& o, const pp::Color& c) {
          colours[&o] = c;
          writes.push_back(c.a);
        });
  }
  ~AlphaBinding() { Tween::setAlphaAccess({}, {}); }
  AlphaBinding(const AlphaBinding&) = delete;
  AlphaBinding& operator=(const AlphaBinding&) = delete;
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
