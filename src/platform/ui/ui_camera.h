// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/component.h"
#include "platform/ui/ui_layer.h"

namespace pp {

class Camera;

/// Marks the `Camera` on the same object as one that sends pointer events to the UI hit areas it
/// sees. The `UiSystem` asks every enabled UI camera on an active object, so menus may bring
/// their own; the camera with the higher depth is the one in front.
class UiCamera : public Component {
  PP_COMPONENT(UiCamera)
  /// Layers whose colliders get events through this camera (bit n: layer n); the camera must
  /// draw them too.
  int eventMask = kUiLayerMask;

  static void describe(FieldTable& f) { f.add("eventMask", &UiCamera::eventMask); }

  /// Joins the UI system, making it on first use.
  void awake() override;
  /// The camera this one sends through: the first enabled `Camera` on the object, or null.
  Camera* camera() const;
};

}  // namespace pp
