// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/scene_object.h"

/// One-axis setters for a scene object's placement, and a list shuffle. Every setter replaces one
/// component and keeps the other two at the values read back just before.
class Utils {
 public:
  Utils() = delete;

  /// Sets the world position x, world units.
  static void SetX(pp::SceneObject& obj, float x);
  /// Sets the world position y, world units.
  static void SetY(pp::SceneObject& obj, float y);
  /// Sets the world position z, world units.
  static void SetZ(pp::SceneObject& obj, float z);

  /// Sets the local scale x.
  static void SetScaleX(pp::SceneObject& obj, float x);
  /// Sets the local scale y.
  static void SetScaleY(pp::SceneObject& obj, float y);
  /// Sets the local scale z.
  static void SetScaleZ(pp::SceneObject& obj, float z);

  /// Sets the world Euler angle about x, degrees.
  static void SetEulerX(pp::SceneObject& obj, float degrees);
  /// Sets the world Euler angle about y, degrees.
  static void SetEulerY(pp::SceneObject& obj, float degrees);
  /// Sets the world Euler angle about z, degrees.
  static void SetEulerZ(pp::SceneObject& obj, float degrees);

  /// Fisher-Yates shuffle in place, from a fresh generator with the default seed on every call.
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    // A fresh default-seeded generator each time: the same list always comes out the same way.
    pp::Random random;
    std::size_t n = list.size();
    while (n > 1) {
      auto k = static_cast<std::size_t>(random.range(0, static_cast<int>(n)));
      --n;
      using std::swap;
      swap(list[k], list[n]);
    }
  }
};
