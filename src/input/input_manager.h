// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"

/// Turns the first finger into three messages for the frontmost object under it: "OnInputDown"
/// when it goes down, "OnInputUp" and, for a short still tap, "OnInputClick" when it comes up.
/// Sits beside the camera that turns touch positions into world points.
class InputManager : public pp::Component {
  PP_COMPONENT(InputManager)
 public:
  /// The record a press leaves, and the argument of the three messages.
  struct RayscastHitResults {
    pp::ObjectRef clickedObject;
    glm::vec2 clickPosition{0.0f};
    glm::vec2 activePosition{0.0f};
    int touchId = 0;
    bool active = false;
    float activeStartTime = 0;
  };

  static constexpr std::string_view kInputDown = "OnInputDown";
  static constexpr std::string_view kInputUp = "OnInputUp";
  static constexpr std::string_view kInputClick = "OnInputClick";
  /// A click is shorter than this, real-clock seconds.
  static constexpr float kClickTime = 0.4f;
  /// A click moves less than this, pixels.
  static constexpr float kClickDistance = 50.0f;

  /// Only the first record is used; the others stay at their defaults.
  std::vector<RayscastHitResults> clickResults = std::vector<RayscastHitResults>(10);
  /// When true, every message sent is also written to the engine log.
  bool showDebug = false;

  static void describe(pp::FieldTable& f) { f.add("showDebug", &InputManager::showDebug); }

  void update() override;

  /// Whether the touch at that index is on the screen and not cancelled (its ended frame counts).
  bool GetTouchDown(int touchID) const;
  /// The position in pixels of the touch at that index, or (0, 0).
  glm::vec2 GetTouchPosition(int touchID) const;
  /// The frontmost object under a screen point: highest sorting layer, then highest order.
  pp::SceneObject* GetFrontmostRaycastHit(glm::vec2 pos);

 private:
  // Writes to the trace what a touch that begins landed on.
  void traceLanding(glm::vec2 pos, pp::SceneObject* hit);
};
