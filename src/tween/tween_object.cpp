// SPDX-License-Identifier: GPL-3.0-or-later
#include "tween/tween_object.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "tween/tween_helper.h"

namespace {

// Builds a path for the component's own object from its scene fields, and draws that path as an
// overlay. On start the fields go through UpdateTweenPath, which picks a TweenHelper builder by
// tweenType and hands the segments to AddTween and so to the tweener. After that, update feeds it
// frame time only while tweenActive is set. Changing the fields later has no effect on the motion
// until UpdateTweenPath runs again.
const pp::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

// The ellipse overlay: 31 chords of 2 pi / 30, the last one over the first.
constexpr int kEllipseChords = 31;
constexpr float kEllipseStep = 0.20943952f;

}  // namespace

// The tweener and tweenActive are left out of the table because they are running state, which
// start sets up from the listed fields.
void TweenObject::describe(pp::FieldTable& f) {
  f.add("tweenEnable", &TweenObject::tweenEnable);
  f.add("loop", &TweenObject::loop);
  f.add("playOnStart", &TweenObject::playOnStart);
  f.add("localSpace", &TweenObject::localSpace);
  f.add("tweenType", &TweenObject::tweenType);
  f.add("tweenPathData", &TweenObject::tweenPathData);
  f.add("tweenPathTime", &TweenObject::tweenPathTime);
  f.add("tweenProgress", &TweenObject::tweenProgress);
  f.add("tweenRadiusH", &TweenObject::tweenRadiusH);
  f.add("tweenRadiusV", &TweenObject::tweenRadiusV);
  f.add("shakeRadius", &TweenObject::shakeRadius);
}

// The two flags are independent: with tweenEnable set and playOnStart clear, the path is built but
// waits for PlayTween.
void TweenObject::start() {
  tweenActive = playOnStart;
  if (tweenEnable) UpdateTweenPath(tweenProgress);
}

// While paused no time is passed on, so a later PlayTween resumes from the same spot.
void TweenObject::update() {
  if (tweenActive) tweener.update(engine().clock().deltaTime());
}

void TweenObject::UpdateTweenPath(float progress) {
  switch (tweenType) {
    case ETweenType::Circle: {
      // Centred where the object stands now, in absolute values: moving the object later does
      // not move the ellipse.
      glm::vec3 p = transform().position();
      AddTween(TweenHelper::createCircle(tweenPathTime, p.x, p.y, tweenRadiusH, tweenRadiusV, true),
               loop, progress);
      return;
    }
    case ETweenType::Shake: {
      // A random phase, so shaking things in one scene do not swing in step.
      std::vector<TweenParam> list = TweenHelper::createEasingLine2(
          tweenPathTime, std::array<float, 4>{-shakeRadius, 0.0f, shakeRadius, 0.0f}, false);
      AddTween(list, loop, engine().random().range(0.0f, 1.0f));
      return;
    }
    case ETweenType::Spline:
    case ETweenType::Line: {
      // Returns before AddTween, so a tween built earlier is left in place when the path has no
      // points.
      if (tweenPathData.empty()) return;
      std::vector<glm::vec2> points;
      points.reserve(tweenPathData.size() + 1);
      // The object's own place becomes the first point: the origin when points are offsets, its
      // current position when they are world points. The list is therefore one longer than
      // tweenPathData.
      if (localSpace) {
        points.emplace_back(0.0f, 0.0f);
      } else {
        glm::vec3 p = transform().position();
        points.emplace_back(p.x, p.y);
      }
      std::vector<EasingCallback> easings;
      easings.reserve(tweenPathData.size());
      for (const _TweenPathData& d : tweenPathData) {
        points.emplace_back(d.pos.x, d.pos.y);
        switch (d.easing) {
          case EEasing::Linear:
            easings.push_back(&Easing::Linear::easeNone);
            break;
          case EEasing::SineIn:
            easings.push_back(&Easing::Sine::easeIn);
            break;
          case EEasing::SineOut:
            easings.push_back(&Easing::Sine::easeOut);
            break;
        }
      }
      // Only the polyline uses the easings; each one shapes the piece leading to its point. With
      // one path point and loop set there are two pieces, and the closing one, having no easing,
      // is linear. The spline closes itself whatever loop says.
      std::vector<TweenParam> list =
          tweenType == ETweenType::Line
              ? TweenHelper::createLines(tweenPathTime, points, easings, !localSpace, loop)
              : TweenHelper::createSpline(tweenPathTime, points, !localSpace, 0.1f,
                                          &engine().log());
      AddTween(list, loop, progress);
      return;
    }
  }
}

// The parameter loop hides the field of the same name, so a caller can choose differently from the
// scene setting.
void TweenObject::AddTween(const std::vector<TweenParam>& tweenParams, bool loop, float progress) {
  tweener.addObjectTween(&object(), tweenParams, loop, progress);
}

// The starting point is not in this list, so it does not shift: a rebuilt path still begins at the
// object.
void TweenObject::OffsetTweenPath(const glm::vec3& offset) {
  for (_TweenPathData& d : tweenPathData) d.pos += offset;
}

void TweenObject::PlayTween(bool fromStart) {
  (void)fromStart;
  tweenActive = true;
}

void TweenObject::PauseTween(bool fromStart) {
  (void)fromStart;
  tweenActive = false;
}

void TweenObject::PlayTween(pp::SceneObject& obj, bool fromStart) {
  if (TweenObject* t = obj.getComponent<TweenObject>()) t->PlayTween(fromStart);
}

void TweenObject::drawOverlay(pp::OverlaySink& sink) const {
  if (!tweenEnable) return;
  switch (tweenType) {
    case ETweenType::Spline:
    case ETweenType::Line: {
      if (tweenPathData.empty()) return;
      // Lines come from the built tween, not from tweenPathData, so points moved by
      // OffsetTweenPath show only after a rebuild.
      std::optional<std::vector<glm::vec2>> points = tweener.getPoints(&object());
      if (!points) return;
      // Written as i + 1 < size so that an empty list does not wrap the unsigned size.
      for (std::size_t i = 0; i + 1 < points->size(); ++i) {
        const glm::vec2& a = (*points)[i];
        const glm::vec2& b = (*points)[i + 1];
        sink.line({a.x, a.y, 0.0f}, {b.x, b.y, 0.0f}, kCyan);
      }
      return;
    }
    case ETweenType::Circle: {
      glm::vec3 c = transform().position();
      auto at = [&](float angle) {
        return glm::vec3(c.x + std::cos(angle) * tweenRadiusH, c.y + std::sin(angle) * tweenRadiusV,
                         0.0f);
      };
      // The angle grows by repeated float addition, so thirty steps may miss a full turn slightly;
      // the extra chord covers any gap.
      float angle = 0.0f;
      for (int i = 0; i < kEllipseChords; ++i) {
        float next = angle + kEllipseStep;
        sink.line(at(angle), at(next), kCyan);
        angle = next;
      }
      return;
    }
    case ETweenType::Shake:
      return;
  }
}

void registerTweenComponents(pp::ComponentRegistry& registry) {
  registry.add<TweenObject>();
}
