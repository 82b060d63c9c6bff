// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>

#include <SDL.h>

#include "backend/sdl/damage.h"
#include "backend/sdl/geometry.h"
#include "platform/core/engine_log.h"
#include "platform/render/draw_list.h"
#include "platform/render/software_rasterizer.h"

namespace pp::sdl {

/// Paints draw lists with an SDL renderer. Each `pp::Texture` is uploaded once and kept while
/// it is drawn; one left undrawn for `kEvictAfterFrames` frames is freed. Textures carry no
/// version, and a label's picture is a new texture whenever its text changes (which may reuse
/// a freed one's address), so an upload is known by the texture's address together with a
/// fingerprint of its size, name, pixel storage and a few sampled texels, checked once a frame.
class Painter {
 public:
  /// Frames a texture may go undrawn before its upload is freed.
  static constexpr std::uint64_t kEvictAfterFrames = 300;

  /// Paints with renderer, which must outlive the painter; problems go to log once each.
  Painter(SDL_Renderer* renderer, EngineLog& log);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// Draws a list over black: each pass clears if it says so, then draws its items in order.
  /// Returns the rectangles it painted, which the caller presents: with the renderer, the whole
  /// framebuffer, or none when nothing changed since the last call (nothing is drawn then);
  /// with partial drawing, only what changed (none when nothing did).
  const std::vector<PixelRect>& draw(const DrawList& list);
  /// Paints from now on with the software rasteriser straight into the pixels of the surface
  /// target gives at each draw (the window's own surface, which keeps its pixels between
  /// presents), repainting only what changed: the picture is then exactly the headless one.
  /// Null goes back to painting whole frames with the renderer.
  void paintInto(std::function<SDL_Surface*()> target) {
    target_ = std::move(target);
    damage_.keepToPictures(static_cast<bool>(target_));
    damage_.invalidate();
  }
  /// The next draw paints everything (the window's pixels were lost or exposed).
  void invalidate() { damage_.invalidate(); }

  /// Frees every upload: the renderer lost its textures (a device reset).
  void forgetUploads();

  /// Whether the renderer blends premultiplied textures as they are (GPU renderers) rather than
  /// getting straight-alpha copies (SDL's software renderer).
  bool premultiplied() const { return colors_ == VertexColors::Premultiplied; }
  /// Frames the same leading items must stand still while later ones move before what they
  /// paint is kept (see below), and frames of a still screen after which it is let go.
  static constexpr int kOpeningAfterFrames = 90;
  static constexpr std::uint64_t kForgetOpeningAfterFrames = 120;
  /// Whether a kept picture of the still opening of the list (see below) is held now.
  bool keepsOpening() const { return opening_.pixels.width() > 0; }
  /// Number of textures uploaded and not yet freed.
  std::size_t uploadedCount() const { return uploads_.size(); }

  /// How a surface keeps its pixels, for painting into it: in the rasteriser's own byte order,
  /// with red and blue the other way round, or otherwise (converted from a picture of our own).
  enum class SurfaceOrder { Rgba, Bgra, Other };
  /// The order of a surface's pixels.
  static SurfaceOrder surfaceOrder(const SDL_Surface* surface);

 private:
  struct Upload {
    SDL_Texture* texture = nullptr;
    std::uint64_t fingerprint = 0;
    std::uint64_t lastFrame = 0;
    bool opaque = false;   // every texel of the picture is opaque
    bool blending = true;  // the texture's blend mode is the painter's blend, not none
  };
  Upload& textureFor(const Texture& t);
  static bool opaque(const Texture& t);
  SDL_Texture* upload(const Texture& t);
  void evictUnused();
  void paintAll(const DrawList& list);
  void copyToTarget(SDL_Surface* target, const std::vector<PixelRect>& rects);
  void drawBatches(const PassGeometry& geometry, const std::optional<PixelRect>& outer);

  SDL_Renderer* renderer_;
  EngineLog& log_;
  VertexColors colors_ = VertexColors::Premultiplied;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  std::unordered_map<const Texture*, Upload> uploads_;
  std::uint64_t frame_ = 0;
  PassGeometry geometry_;
  std::function<SDL_Surface*()> target_;
  DamageTracker damage_;
  std::vector<PixelRect> whole_;
  int lastWidth_ = -1, lastHeight_ = -1;  // the size of the renderer's last list
  // The picture the target shows, as the rasteriser paints it, for a target it cannot paint
  // into; empty while it paints straight into the target.
  Framebuffer framebuffer_;
  bool direct_ = false;  // the last frame was painted straight into the target

  // A level's movers sway over a backdrop that stands still, and most of a repaint's time went
  // into filtering that backdrop again under them. Once the same leading items have stood still
  // for kOpeningAfterFrames frames while later ones moved, what they paint on their own is kept,
  // and each repaint starts from a copy of it. A screen left still for kForgetOpeningAfterFrames
  // frames (a menu) gives the memory back.
  DrawPosition openingFor(const DrawList& list, const std::vector<PixelRect>& rects);
  void paintRects(const DrawList& list, const std::vector<PixelRect>& rects, const PixelView& view);
  struct Opening {
    Framebuffer pixels;
    DrawPosition end;
    std::uint64_t key = 0;
    std::uint64_t lastUsed = 0;
  };
  Opening opening_;
  std::uint64_t candidateKey_ = 0;
  int candidateFrames_ = 0;
  bool warnedUpload_ = false;
  bool warnedDraw_ = false;
};

/// A fingerprint of a texture's identity and content: size, name, where its pixels live and
/// texels sampled across it. Changing any of them changes it (unless the samples all miss).
std::uint64_t textureFingerprint(const Texture& t);

}  // namespace pp::sdl
