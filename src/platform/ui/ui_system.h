// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/ui/ui_camera.h"

namespace pp {

class BoxCollider2D;
class Camera;
class UiScrollView;

/// The frontmost hit area under a screen point and the camera it was seen through.
struct UiHit {
  /// The hit area's object, or null when nothing is under the point.
  SceneObject* object = nullptr;
  /// The UI camera it was seen through.
  const Camera* camera = nullptr;
  /// The point in world units, through that camera.
  glm::vec2 world{0.0f};
};

/// The UI toolkit's pointer. Each frame, before any start or per-frame hook (so handlers run
/// before the game's own hooks, as an engine's event system does), it reads touch 0 of the
/// engine's input (the mouse is touch 0) and tells the frontmost hit area under the finger:
/// - press true on the frame the finger goes down, press false when it lifts or is cancelled
///   (to the pressed object, wherever the finger is by then; that is the release);
/// - click after the press false, when the finger lifts over the object it went down on and no
///   scroll view took the drag over;
/// - hover true/false as the frontmost object under the finger changes while it is down.
/// A hit area is an enabled collider on an object active in the scene, on a layer of the
/// camera's event mask. Frontmost means: seen through the UI camera of highest depth (later UI
/// cameras draw over earlier ones), then the higher sorting layer (by drawing order) and then the
/// higher order in layer of the sprite renderer on the hit object (none counts as "Default", 0),
/// then the later object in scene order (children draw over their parents). Disabled and inactive
/// hit areas are passed over, so the one below gets the event; so are buttons scrolled out of a
/// clipping scroll view's window. A `UiButton` that is not interactable still blocks what lies
/// below it but tells its object nothing. A finger that goes down on no hit area inside a scroll
/// view's window (between its buttons) drags that scroll view.
class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine) : EngineSystem(engine) {}

  FrameStage stage() const override { return FrameStage::BeforeStart; }
  int order() const override { return 0; }
  /// Reads touch 0 and sends this frame's events.
  void step() override;

  /// The frontmost hit area under a screen point (pixels, origin bottom-left); any time.
  UiHit frontmostAt(glm::vec2 screen);

  /// While set, only hit areas at or below root get events (a full-screen card); a press held
  /// elsewhere when it is set ends at the next step and clicks nothing. Null lets all through.
  void setModalRoot(SceneObject* root) { modal_ = root; }
  /// The modal root, or null.
  SceneObject* modalRoot() const { return modal_.get(); }

  /// The object the finger went down on, while the press lasts; else null.
  SceneObject* pressedObject() const { return pressReleased_ ? nullptr : pressed_.get(); }
  /// The object under the finger as last told by hover, or null.
  SceneObject* hoveredObject() const { return hovered_.get(); }
  /// Whether a scroll view is following the finger.
  bool dragging() const { return dragging_; }

  /// Called by `UiCamera::awake`.
  void addCamera(UiCamera& camera);

 private:
  enum class Event { Click, HoverOn, HoverOff, PressOn, PressOff };
  void begin(const Touch& t);
  void move(glm::vec2 position);
  void end(glm::vec2 position, bool cancelled);
  void releasePress();
  void setHover(SceneObject* object);
  void deliver(SceneObject* object, Event e);
  glm::vec2 worldThroughPressCamera(glm::vec2 screen) const;
  UiScrollView* scrollViewAt(glm::vec2 screen, const Camera** through);

  std::vector<ComponentRef<UiCamera>> cameras_;
  ObjectRef pressed_, hovered_, modal_;
  ComponentRef<Camera> pressCamera_;
  ComponentRef<UiScrollView> scroll_;
  glm::vec2 downPosition_{0.0f}, lastPosition_{0.0f};
  int touchId_ = 0;
  bool down_ = false;
  bool pressReleased_ = true;  // the press false was sent already (drag, modal, release)
  bool clickCancelled_ = false;
  bool dragging_ = false;
  bool blocked_ = false;  // a modal card took the finger: silent until it lifts
};

/// Enables or disables every UI hit area on root and its descendants that are active in the
/// scene now; inactive ones are left as they are (a menu made touchable or not).
void setUiHitAreasEnabled(SceneObject& root, bool enabled);
/// Adds a box hit area of size world units (before the object's scale) on the UI layer.
BoxCollider2D& addUiHitArea(SceneObject& object, glm::vec2 size);

/// Registers the UI components under their class names for the scene loader.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace pp
