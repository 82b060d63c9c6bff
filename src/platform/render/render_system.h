// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/sorting_layers.h"

namespace pp {

class Drawable;

/// Owns the sorting layers and builds the frame's draw list: one pass per enabled camera on an
/// active object, by camera depth; in each pass the enabled drawables on active objects whose
/// culling layer the camera draws, ordered by sorting layer rank, then order in layer, then
/// distance (farther first), then scene order. Orders in layer count within -32768..32767 and
/// layer ranks up to 255; beyond that they sort as the nearest end.
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine) : EngineSystem(engine) {}

  /// After destroyed objects are gone and physics has moved things: the picture of the frame.
  FrameStage stage() const override { return FrameStage::AfterReclaim; }
  int order() const override { return 100; }
  /// Builds the draw list for the engine's screen size.
  void step() override;

  /// The layers renderers are sorted by; the game adds its own at start-up.
  SortingLayers& sortingLayers() { return layers_; }
  const SortingLayers& sortingLayers() const { return layers_; }

  /// Builds the draw list of the scene as it stands now for a width x height framebuffer.
  /// The result lives until the next build.
  const DrawList& buildDrawList(int width, int height);
  /// The list of the last build (empty before the first).
  const DrawList& drawList() const { return list_; }

 private:
  struct SortKey {
    std::uint64_t key;    // layer rank, order in layer, distance (farther first), high to low
    std::uint32_t index;  // submission order
  };
  SortingLayers layers_;
  DrawList list_;
  std::vector<const Drawable*> drawables_;
  std::vector<const Camera*> cameras_;
  std::vector<SortKey> keys_, keysSpare_;
  // Per pass: last frame's keys in submission order and the drawing order they gave.
  struct SortMemo {
    std::vector<std::uint64_t> keys;
    std::vector<std::uint32_t> order;
    bool identity = true;
  };
  std::vector<SortMemo> orders_;
  std::vector<DrawItem> scratch_;
  std::vector<const Texture*> waiting_;  // textures of the list still to be made
  // What each component class is to the renderer, so the walk needs no dynamic_cast per component.
  enum class ClassRole : std::uint8_t { None, Drawable, Camera };
  std::unordered_map<const ComponentClass*, ClassRole> roles_;
  const ComponentClass* lastClass_ = nullptr;
  ClassRole lastRole_ = ClassRole::None;
  ClassRole roleOf(const Component& c);
  void sortPass(std::size_t passIndex, CameraPass& pass);
};

/// Starts making, off this thread, the pictures not made yet that the drawables under root
/// (root included, inactive objects too) draw from: the pictures of a screen about to be shown.
/// Returns at once; see Texture::makeAhead. Main thread.
void makePicturesAhead(const SceneObject& root);

/// Adds the pictures the drawables under root (root included) draw from: of every object when
/// includeInactive, else of the objects active in the scene only.
void picturesUnder(const SceneObject& root, std::vector<const Texture*>& out,
                   bool includeInactive = true);

/// Registers the components of rendering (Camera, SpriteRenderer) for the scene loader.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace pp
