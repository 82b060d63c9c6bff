// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/component.h"

/// Stretches its object horizontally to follow the aspect ratio of the camera on that object
/// (the screen's when it carries none), never below 0.9 of the reference width.
class CameraSize : public pp::Component {
  PP_COMPONENT(CameraSize)
  /// Applies the scale before the first frame.
  void start() override;
  /// Applies the scale again every frame: the window may be resized.
  void update() override;

 private:
  /// The width-to-height ratio the scene was laid out for.
  static constexpr float defaultAspect = 1.7738096f;
  /// The narrowest horizontal scale.
  static constexpr float scaleMin = 0.9f;
  void apply();
};
