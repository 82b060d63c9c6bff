// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/render_math.h"

namespace pp {

class DrawContext;

/// Which way a scroll view's content moves.
enum class UiScrollDirection { Vertical, Horizontal };

template <>
struct EnumNames<UiScrollDirection> {
  static constexpr EnumEntry entries[] = {{"Vertical", 0}, {"Horizontal", 1}};
};

/// The range the content's position along the scroll axis may take, world units: at `low` the
/// content's top (vertical) or left (horizontal) edge meets the view's; at `high` its other edge
/// does. Content smaller than the view has low == high.
struct UiScrollLimits {
  /// Lowest and highest position, world units.
  float low = 0.0f;
  float high = 0.0f;
};

/// A window onto content larger than itself that the finger drags along one axis. The window is
/// viewSize, centred on this object. While the finger drags, the content follows it (past an edge
/// only half as far, when elastic); let go, it glides on and slows down, stops at an edge, and
/// springs back to the edge if it was pulled past one. A drag begins once the finger has moved
/// more than dragThreshold pixels from where it went down on a hit area at or below this object,
/// and it cancels that button's click, so scrolling never clicks. Motion runs on the real clock
/// (menus scroll while the game is paused). `UiSprite` and `UiLabel` content is clipped to the
/// window, and hit areas of content outside the window get no events.
class UiScrollView : public Component {
  PP_COMPONENT(UiScrollView)
  /// The object that moves; none: the first child.
  ObjectRef content;
  /// The axis the content moves along.
  UiScrollDirection direction = UiScrollDirection::Vertical;
  /// Width and height of the window, world units before the object's scale.
  glm::vec2 viewSize{4.0f, 3.0f};
  /// Screen pixels the finger must move before the drag takes over from a button.
  float dragThreshold = 10.0f;
  /// How fast the glide slows: the speed falls by e every 1/deceleration seconds.
  float deceleration = 3.0f;
  /// How fast content pulled past an edge returns: the gap falls by e every 1/springStrength s.
  float springStrength = 12.0f;
  /// Whether the finger may pull the content past its edges.
  bool elastic = true;
  /// Whether UI sprites and labels of the content are drawn only inside the window.
  bool clipContent = true;

  static void describe(FieldTable& f) {
    f.add("content", &UiScrollView::content);
    f.add("direction", &UiScrollView::direction);
    f.add("viewSize", &UiScrollView::viewSize);
    f.add("dragThreshold", &UiScrollView::dragThreshold);
    f.add("deceleration", &UiScrollView::deceleration);
    f.add("springStrength", &UiScrollView::springStrength);
    f.add("elastic", &UiScrollView::elastic);
    f.add("clipContent", &UiScrollView::clipContent);
  }

  /// Glides or springs back while no finger holds the content.
  void update() override;

  /// The object that moves: content, or else the first child; null when there is none.
  SceneObject* contentObject() const;
  /// The window in world units (the object's position and scale; rotation is not supported).
  Bounds viewRect() const;
  /// Whether a world point lies inside the window.
  bool viewContains(glm::vec2 world) const;
  /// The box of the content's sprites and hit areas as they stand now, world units; none when the
  /// content shows nothing.
  std::optional<Bounds> contentBounds() const;
  /// Where the content may rest along the axis, for the content as it stands now.
  UiScrollLimits limits() const;
  /// The content's world position along the scroll axis, world units.
  float position() const;
  /// Moves the content along the axis to a world position; the limits are not applied.
  void setPosition(float position);
  /// The glide speed along the axis, world units per second.
  float velocity() const { return velocity_; }
  /// Whether a finger holds the content.
  bool dragging() const { return dragging_; }

  /// The UI system hands a drag over: the finger went down at world point `from`.
  void beginDrag(glm::vec2 from);
  /// The finger is now at this world point; called every frame of the drag.
  void dragTo(glm::vec2 world);
  /// The finger let go; the content glides on at the speed it had.
  void endDrag();

  /// The nearest enabled scroll view on an active object at or above object, or null.
  static UiScrollView* enclosing(const SceneObject& object);
  /// Whether a world point falls outside the window of any clipping scroll view whose content
  /// holds object (such hit areas are out of sight and get no events).
  static bool clippedAway(const SceneObject& object, glm::vec2 world);
  /// The pixels a drawable on object may paint: the windows of the clipping scroll views whose
  /// content holds it, for the camera of ctx; none when no scroll view clips it.
  static std::optional<PixelRect> clipFor(const SceneObject& object, const DrawContext& ctx);

 private:
  float axisOf(glm::vec2 v) const;
  float resist(float position, const UiScrollLimits& lim) const;
  bool dragging_ = false;
  float velocity_ = 0.0f;
  float dragAnchor_ = 0.0f;    // finger along the axis at the start of the drag
  float dragStart_ = 0.0f;     // content position at the start of the drag
  float lastFinger_ = 0.0f;    // finger along the axis at the last frame of the drag
  double lastFingerTime_ = 0;  // real clock of that frame
};

}  // namespace pp
