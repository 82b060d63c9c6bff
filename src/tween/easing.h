// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// An easing equation: the value at time t (seconds into the segment) of a segment that starts at
/// b, changes by c and lasts d seconds. Plain functions only, so segments can share them freely.
using EasingCallback = float (*)(float t, float b, float c, float d);

/// The easing equations of the tween engine, grouped by family. Pure, stateless and unclamped:
/// callers keep t inside [0, d) and d above zero (the tween core writes end values itself).
struct Easing {
  Easing() = delete;

  /// Constant speed.
  struct Linear {
    Linear() = delete;
    /// (t c) / d + b.
    static float easeNone(float t, float b, float c, float d);
  };

  /// Quarter sine and cosine waves.
  struct Sine {
    Sine() = delete;
    /// Starts at rest, ends at full speed.
    static float easeIn(float t, float b, float c, float d);
    /// Starts at full speed, ends at rest.
    static float easeOut(float t, float b, float c, float d);
    /// At rest at both ends.
    static float easeInOut(float t, float b, float c, float d);
  };

  /// Second power of the time.
  struct Quad {
    Quad() = delete;
    /// Accelerates from rest.
    static float easeIn(float t, float b, float c, float d);
    /// Decelerates to rest.
    static float easeOut(float t, float b, float c, float d);
    /// Accelerates to the middle, then decelerates.
    static float easeInOut(float t, float b, float c, float d);
  };

  /// Fourth power of the time.
  struct Quart {
    Quart() = delete;
    /// Accelerates from rest.
    static float easeIn(float t, float b, float c, float d);
    /// Decelerates to rest.
    static float easeOut(float t, float b, float c, float d);
    /// Accelerates to the middle, then decelerates.
    static float easeInOut(float t, float b, float c, float d);
  };

  /// Fifth power of the time.
  struct Quint {
    Quint() = delete;
    /// Accelerates from rest.
    static float easeIn(float t, float b, float c, float d);
    /// Decelerates to rest.
    static float easeOut(float t, float b, float c, float d);
    /// Accelerates to the middle, then decelerates.
    static float easeInOut(float t, float b, float c, float d);
  };

  /// Powers of two; exact at the ends that the exponential alone would miss.
  struct Expo {
    Expo() = delete;
    /// Exactly b at t = 0, then about a thousandth of c and growing.
    static float easeIn(float t, float b, float c, float d);
    /// Exactly b + c at t = d, just short of it before.
    static float easeOut(float t, float b, float c, float d);
    /// Exact at both ends.
    static float easeInOut(float t, float b, float c, float d);
  };
};
