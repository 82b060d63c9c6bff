// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/render/editor_overlays.h"
#include "tween/tween.h"
#include "tween/tween_components.h"
#include "tween/tween_param.h"

namespace tween_object_detail {

// Declared ahead of the component so their field and enum descriptions exist before the
// component's field table is first built.

/// The kind of path a `TweenObject` follows.
enum class ETweenType : int { Spline = 0, Line = 1, Circle = 2, Shake = 3 };

/// The easing of one polyline piece.
enum class EEasing : int { Linear = 0, SineIn = 1, SineOut = 2 };

/// One point of a spline or polyline path; only x and y shape the path.
struct _TweenPathData {
  glm::vec3 pos{0.0f};
  EEasing easing = EEasing::Linear;
  bool operator==(const _TweenPathData&) const = default;
};

}  // namespace tween_object_detail

template <>
struct pp::EnumNames<tween_object_detail::ETweenType> {
  static constexpr pp::EnumEntry entries[] = {
      {"Spline", 0}, {"Line", 1}, {"Circle", 2}, {"Shake", 3}};
};

template <>
struct pp::EnumNames<tween_object_detail::EEasing> {
  static constexpr pp::EnumEntry entries[] = {{"Linear", 0}, {"SineIn", 1}, {"SineOut", 2}};
};

/// A path point is a record (a point and an easing); the loader reads it field by field:
/// `{pos: [x, y], easing: SineIn}`.
template <>
struct pp::FieldTraits<tween_object_detail::_TweenPathData> {
  static constexpr pp::FieldKind kind = pp::FieldKind::Record;
  static constexpr std::string_view name = "path point";
  static void describe(pp::RecordTable<tween_object_detail::_TweenPathData>& t) {
    t.add("pos", &tween_object_detail::_TweenPathData::pos);
    t.add("easing", &tween_object_detail::_TweenPathData::easing);
  }
};

/// Moves its own object along a spline, polyline, ellipse or horizontal shake set in the scene,
/// built once before the first frame into its own tween and advanced every frame while active.
class TweenObject : public pp::Component, public pp::OverlayDrawer {
  PP_COMPONENT(TweenObject)
  using ETweenType = tween_object_detail::ETweenType;
  using EEasing = tween_object_detail::EEasing;
  using _TweenPathData = tween_object_detail::_TweenPathData;

  /// Build the path at start; also needed for the overlay.
  bool tweenEnable = false;
  /// Repeat the path; a polyline also gets a closing piece back to its start.
  bool loop = true;
  /// Start moving at once.
  bool playOnStart = true;
  /// Spline and polyline points are offsets from the object's position, not world points.
  bool localSpace = true;
  /// The kind of path.
  ETweenType tweenType = ETweenType::Spline;
  /// The points of a spline or polyline.
  std::vector<_TweenPathData> tweenPathData;
  /// Seconds per pass; for the shake one swing there and back.
  float tweenPathTime = 10;
  /// Fraction of a pass (0..1) at which the object starts; the shake picks its own.
  float tweenProgress = 0;
  /// Half-axis of the ellipse along x, world units.
  float tweenRadiusH = 1;
  /// Half-axis of the ellipse along y, world units.
  float tweenRadiusV = 1;
  /// Half-width of the shake along x, world units.
  float shakeRadius = 0.1f;

  /// The component's own tween engine.
  Tween tweener;

  static void describe(pp::FieldTable& f);

  /// Takes its activity from playOnStart and builds the path if tweenEnable is set.
  void start() override;
  /// Advances the tween by the frame time while active.
  void update() override;

  /// Builds the path from the current fields and position, replacing any tween built before,
  /// starting at progress (0..1) of a pass.
  void UpdateTweenPath(float progress);
  /// Adds segments as the tween of this component's object.
  void AddTween(const std::vector<TweenParam>& tweenParams, bool loop, float progress);
  /// Moves every path point by offset (world units); the tween already built stays as it is.
  void OffsetTweenPath(const glm::vec3& offset);
  /// Lets the tween advance, from where it stands (fromStart changes nothing).
  void PlayTween(bool fromStart);
  /// Stops the tween advancing (fromStart changes nothing).
  void PauseTween(bool fromStart);
  /// Lets the tween of obj's `TweenObject` advance; objects without one are left alone.
  static void PlayTween(pp::SceneObject& obj, bool fromStart);

  /// Whether the tween advances each frame.
  bool isTweenActive() const { return tweenActive; }

  /// Cyan path lines (spline, line) or ellipse chords (circle) at z = 0, when tweenEnable is set.
  void drawOverlay(pp::OverlaySink& sink) const override;

 private:
  bool tweenActive = false;
};
