#pragma once
#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/fields.h"

/// Where editor overlays go: lines and axis-aligned boxes in world units. The platform's overlay
/// service implements it; tests record the shapes.
class OverlaySink {
 public:
  virtual ~OverlaySink() = default;
  /// A line from a to b.
  virtual void line(const glm::vec3& a, const glm::vec3& b, const pp::Color& color) = 0;
  /// A box around center with the full extent size (a zero extent is flat); outlined or filled.
  virtual void box(const glm::vec3& center, const glm::vec3& size, const pp::Color& color,
                   bool filled) = 0;
};

/// Mixed into components that draw editor overlays.
class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  /// Emits this component's overlay shapes; called only while overlays are switched on.
  virtual void drawOverlay(OverlaySink& sink) const = 0;
};

/// Draws the overlays of every active, enabled component that has some, once per frame after
/// the draw list is built, while switched on and bound to a sink. Off and unbound by default.
class OverlaySystem : public pp::EngineSystem {
 public:
  explicit OverlaySystem(pp::Engine& engine) : pp::EngineSystem(engine) {}
  /// After the draw list, so overlays lie on top of the picture.
  pp::FrameStage stage() const override { return pp::FrameStage::AfterReclaim; }
  /// Late among the systems of its stage.
  int order() const override { return 1000; }
  /// Draws into the bound sink if switched on.
  void step() override;

  /// Binds the sink overlays go to (null: none); the sink must outlive the binding.
  void setSink(OverlaySink* sink) { sink_ = sink; }
  /// The bound sink, or null.
  OverlaySink* sink() const { return sink_; }
  /// Switches overlays on or off.
  void setEnabled(bool on) { enabled_ = on; }
  /// Whether overlays are switched on.
  bool enabled() const { return enabled_; }
  /// Draws every overlay of the scene into sink now, switched on or not.
  void drawAll(OverlaySink& sink);
  /// Draws the overlays of one object's components into sink now (the editor's selection).
  static void drawObject(const pp::SceneObject& object, OverlaySink& sink);

 private:
  OverlaySink* sink_ = nullptr;
  bool enabled_ = false;
};
