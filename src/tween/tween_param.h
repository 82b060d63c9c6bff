// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "tween/easing.h"

/// The tweenable properties of a scene object; `COUNT` is their number, not a property.
enum class TweenType : int {
  X = 0,        // world position x
  Y = 1,        // world position y
  Z = 2,        // world position z
  ALPHA = 3,    // alpha of the renderer's material colour
  SCALE = 4,    // uniform local scale (reads local scale x)
  XSCALE = 5,   // local scale x
  YSCALE = 6,   // local scale y
  ZSCALE = 7,   // local scale z
  XEULER = 8,   // world Euler angle x, degrees
  YEULER = 9,   // world Euler angle y, degrees
  ZEULER = 10,  // world Euler angle z, degrees
  COUNT = 11,
};

/// How a segment's values are read: `LOCAL` as offsets from the property's value when the tween
/// is added, `GLOBAL` (or any other value) as absolute values.
enum class OffsetType : int {
  LOCAL = 1,
  GLOBAL = 2,
};

/// One timed segment of a tween as callers describe it; read once when the tween is added.
struct TweenParam {
  /// The property this segment drives.
  TweenType type = TweenType::X;
  /// Start of the segment, seconds from the start of the tween.
  float initTime = 0;
  /// End of the segment, seconds from the start of the tween.
  float endTime = 0;
  /// Value at initTime.
  float initValue = 0;
  /// Value at endTime.
  float endValue = 0;
  /// Played only in the first pass of a looping tween.
  bool playOnce = false;
  /// Relative by default: callers with absolute values must say `GLOBAL`.
  OffsetType offsetType = OffsetType::LOCAL;
  /// Carried along into the resolved segment; nothing depends on it.
  float progress = 0;
  /// The easing equation of the segment.
  EasingCallback easing = &Easing::Linear::easeNone;
};
