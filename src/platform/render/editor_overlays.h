#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/render/drawable.h"

namespace pp {

/// Editor overlays: lines, box outlines and filled boxes in world space and a colour, asked for
/// anew every frame and drawn over the world by the main camera only while overlays are
/// switched on (a development switch). Shapes asked for while they are off are dropped.
class EditorOverlays : public EngineSystem {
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

  void line(const glm::vec3& a, const glm::vec3& b, const Color& c);
  void box(const glm::vec3& center, const glm::vec3& size, const Color& c);
  void filledBox(const glm::vec3& center, const glm::vec3& size, const Color& c);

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
