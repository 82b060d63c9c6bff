// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/render_system.h"

#include "platform/render/editor_overlays.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/drawable.h"
#include "platform/render/sprite_renderer.h"

namespace pp {

namespace {

// Maps a float onto an unsigned int with the same order (negatives included).
std::uint32_t orderedBits(float f) {
  if (std::isnan(f)) f = 0.0f;
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);  // std::bit_cast is missing from the browser's C++ library
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// Layer rank in the top byte, order in layer in the next two, distance (reversed: farther
// first) in the four below; the lowest byte stays free. Sorting this number sorts the items.
std::uint64_t sortKey(const DrawItem& it) {
  auto rank = static_cast<std::uint64_t>(std::clamp(it.layerRank, 0, 255));
  auto order = static_cast<std::uint64_t>(std::clamp(it.sortingOrder, -32768, 32767) + 32768);
  auto distance = static_cast<std::uint64_t>(~orderedBits(it.distance));
  return (rank << 56) | (order << 40) | (distance << 8);
}

}  // namespace

void RenderSystem::step() {
  const Input& in = engine().input();
  buildDrawList(in.screenWidth, in.screenHeight);
}

const DrawList& RenderSystem::buildDrawList(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // One walk of the live tree finds both the cameras and the drawables; inactive subtrees are
  // pruned by the walk itself.
  drawables_.clear();
  cameras_.clear();
  for (auto& root : engine().scene().roots()) {
    root->walk(
        [&](SceneObject& o) {
          for (auto& c : o.components()) {
            if (!c->alive() || !c->enabled()) continue;
            switch (roleOf(*c)) {
              case ClassRole::Drawable:
                drawables_.push_back(static_cast<const Drawable*>(c.get()));
                break;
              case ClassRole::Camera:
                cameras_.push_back(static_cast<const Camera*>(c.get()));
                break;
              case ClassRole::None:
                break;
            }
          }
        },
        false);
  }
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  list_.width = width;
  list_.height = height;
  // Passes keep their item storage from frame to frame; only their count changes.
  list_.passes.resize(cameras_.size());
  for (std::size_t i = 0; i < cameras_.size(); ++i) {
    const Camera& cam = *cameras_[i];
    CameraPass& pass = list_.passes[i];
    pass.camera = &cam;
    pass.clearFlags = cam.clearFlags;
    pass.background = cam.backgroundColor;
    pass.viewport = {0, 0, width, height};
    pass.items.clear();
    DrawContext ctx(cam, layers_, width, height, pass.items);
    for (const Drawable* d : drawables_) {
      if (cam.drawsLayer(d->layer)) d->collect(ctx);
    }
    sortPass(i, pass);
  }
  // Pictures shown for the first time are made now, all at once on worker threads, rather than
  // one after another as the painter reaches them: nothing is drawn half-made, and the frame a
  // new screen appears in waits for its slowest picture only.
  waiting_.clear();
  for (const CameraPass& pass : list_.passes) {
    for (const DrawItem& item : pass.items) {
      if (item.texture && !item.texture->filled()) waiting_.push_back(item.texture);
    }
  }
  if (!waiting_.empty()) Texture::fillDeferred(waiting_);
  return list_;
}

void RenderSystem::sortPass(std::size_t passIndex, CameraPass& pass) {
  auto& items = pass.items;
  const std::size_t n = items.size();
  if (orders_.size() <= passIndex) orders_.resize(passIndex + 1);
  SortMemo& memo = orders_[passIndex];
  if (n < 2) {
    memo.keys.clear();
    return;
  }
  // The drawing order depends on the keys alone. From one frame to the next they rarely change
  // (things move across the screen, not between layers), so last frame's order is usually
  // still right and the sort can be skipped.
  keys_.resize(n);
  bool same = memo.keys.size() == n;
  std::uint64_t anyBits = 0, allBits = ~std::uint64_t{0};
  for (std::size_t i = 0; i < n; ++i) {
    items[i].layerRank = layers_.rankOf(items[i].sortingLayerID);
    std::uint64_t key = sortKey(items[i]);
    keys_[i] = {key, static_cast<std::uint32_t>(i)};
    same = same && memo.keys[i] == key;
    anyBits |= key;
    allBits &= key;
  }
  if (!same) {
    memo.keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) memo.keys[i] = keys_[i].key;
    // Least significant byte first; each pass is stable, so equal keys keep submission order.
    // A byte that every key shares (one layer, one order, one depth) needs no pass.
    keysSpare_.resize(n);
    const std::uint64_t varying = anyBits ^ allBits;
    for (int shift = 8; shift < 64; shift += 8) {
      if (((varying >> shift) & 0xFF) == 0) continue;
      std::size_t count[256] = {};
      for (const SortKey& k : keys_) ++count[(k.key >> shift) & 0xFF];
      std::size_t start = 0;
      for (std::size_t& c : count) {
        std::size_t here = c;
        c = start;
        start += here;
      }
      for (const SortKey& k : keys_) keysSpare_[count[(k.key >> shift) & 0xFF]++] = k;
      keys_.swap(keysSpare_);
    }
    memo.order.resize(n);
    memo.identity = true;
    for (std::size_t i = 0; i < n; ++i) {
      memo.order[i] = keys_[i].index;
      memo.identity = memo.identity && keys_[i].index == i;
    }
  }
  if (memo.identity) return;
  scratch_.clear();
  scratch_.reserve(n);
  for (std::uint32_t index : memo.order) scratch_.push_back(items[index]);
  items.swap(scratch_);
}

RenderSystem::ClassRole RenderSystem::roleOf(const Component& c) {
  const ComponentClass* k = &c.componentClass();
  // Scenes hold long runs of one class; skip the table for a repeat.
  if (k == lastClass_) return lastRole_;
  auto it = roles_.find(k);
  if (it != roles_.end()) {
    lastClass_ = k;
    lastRole_ = it->second;
    return lastRole_;
  }
  // Every component of one class has the same dynamic type, so one cast answers for all.
  ClassRole role = dynamic_cast<const Drawable*>(&c) ? ClassRole::Drawable
                   : dynamic_cast<const Camera*>(&c) ? ClassRole::Camera
                                                     : ClassRole::None;
  roles_.emplace(k, role);
  lastClass_ = k;
  lastRole_ = role;
  return role;
}

void picturesUnder(const SceneObject& root, std::vector<const Texture*>& out,
                   bool includeInactive) {
  if (!includeInactive && !root.activeInScene()) return;
  const_cast<SceneObject&>(root).walk(
      [&](SceneObject& o) {
        for (auto& c : o.components()) {
          if (!c->alive()) continue;
          if (auto* d = dynamic_cast<const Drawable*>(c.get())) d->pictures(out);
        }
      },
      includeInactive);
}

void makePicturesAhead(const SceneObject& root) {
  std::vector<const Texture*> textures;
  picturesUnder(root, textures);
  Texture::makeAhead(textures);
}

void registerRenderComponents(ComponentRegistry& registry) {
  registry.add<Camera>();
  registry.add<SpriteRenderer>();
  registry.add<EditorOverlayDrawable>();
}

}  // namespace pp
