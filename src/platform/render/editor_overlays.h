// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/render/drawable.h"

namespace pp {

/// Where editor overlays go: lines and axis-aligned boxes in world units. The editor overlays
/// below take them for the screen; tests record them.
class OverlaySink {
 public:
  virtual ~OverlaySink() = default;
  /// A line from a to b.
  virtual void line(const glm::vec3& a, const glm::vec3& b, const Color& color) = 0;
  /// A box around center with the full extent size (a zero extent is flat); outlined or filled.
  virtual void box(const glm::vec3& center, const glm::vec3& size, const Color& color,
                   bool filled) = 0;
};

/// Mixed into components that draw editor overlays (paths of moving props, level boxes).
class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  /// Emits this component's overlay shapes; asked only while overlays are switched on.
  virtual void drawOverlay(OverlaySink& sink) const = 0;
};

/// Editor overlays: lines, box outlines and filled boxes in world space and a colour, asked for
/// anew every frame and drawn over the world by the main camera only while overlays are
/// switched on (a development switch). Besides the shapes asked for during the frame, every
/// active component that is an OverlayDrawer is asked for its shapes when the draw list is
/// built, so they show in the window and in screenshots alike. Shapes asked for while overlays
/// are off are dropped.
class EditorOverlays : public EngineSystem, public OverlaySink {
 public:
  struct Shape {
    enum class Kind { Line, Box, FilledBox } kind;
    glm::vec3 a;  // a line's start, a box's centre
    glm::vec3 b;  // a line's end, a box's size
    Color color;
  };

  explicit EditorOverlays(Engine& engine) : EngineSystem(engine) {}

  /// Whether overlays are drawn (off by default).
  bool enabled() const { return enabled_; }
  /// Switches overlays on or off; on, the drawer joins the scene.
  void setEnabled(bool on);

  void line(const glm::vec3& a, const glm::vec3& b, const Color& c) override;
  void box(const glm::vec3& center, const glm::vec3& size, const Color& c, bool filled) override;
  void box(const glm::vec3& center, const glm::vec3& size, const Color& c) {
    box(center, size, c, false);
  }
  void filledBox(const glm::vec3& center, const glm::vec3& size, const Color& c) {
    box(center, size, c, true);
  }
  /// Asks every active, enabled OverlayDrawer of the scene for its shapes, into sink; nothing
  /// while overlays are off.
  void gather(OverlaySink& sink) const;
  /// Asks the drawers of one object for their shapes, switched on or not (the editor's
  /// selection).
  static void drawObject(const SceneObject& object, OverlaySink& sink);

  /// The shapes of this frame so far.
  const std::vector<Shape>& shapes() const { return shapes_; }
  /// Line width in framebuffer pixels.
  float lineWidth = 2.0f;

  /// Early in the frame: last frame's shapes go.
  FrameStage stage() const override { return FrameStage::BeforeStart; }
  void step() override { shapes_.clear(); }

 private:
  std::vector<Shape> shapes_;
  bool enabled_ = false;
  ObjectRef drawer_;
};

/// The drawer of the overlays: it puts the frame's shapes into the draw list as solid quads.
class EditorOverlayDrawable : public Drawable {
  PP_COMPONENT(EditorOverlayDrawable)
  void collect(DrawContext& ctx) const override;
};

}  // namespace pp
