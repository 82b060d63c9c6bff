// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/painter.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pp::sdl {

namespace {

// Straight-alpha ARGB8888, what SDL's software renderer blends with its plain alpha blend.
std::uint32_t straightArgb(Texel t) {
  std::uint32_t a = t >> 24;
  if (a == 0) return 0;
  auto channel = [a](std::uint32_t c) {
    return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
  };
  return a << 24 | channel(t & 0xFF) << 16 | channel((t >> 8) & 0xFF) << 8 |
         channel((t >> 16) & 0xFF);
}

// Swaps the first and third byte of every pixel of r: the rasteriser's RGBA order into a BGRA
// surface's, in place.
void swapRedBlue(SDL_Surface* surface, const PixelRect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch) +
                r.x;
    int i = 0;
#if defined(__SSE2__)
    const __m128i ag = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= r.w; i += 4) {
      __m128i* at = reinterpret_cast<__m128i*>(row + i);
      const __m128i p = _mm_loadu_si128(at);
      const __m128i swapped = _mm_or_si128(
          _mm_or_si128(_mm_and_si128(p, ag), _mm_and_si128(_mm_srli_epi32(p, 16), low)),
          _mm_slli_epi32(_mm_and_si128(p, low), 16));
      _mm_storeu_si128(at, swapped);
    }
#endif
    for (; i < r.w; ++i) {
      const std::uint32_t p = row[i];
      row[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
  }
}

}  // namespace

Painter::SurfaceOrder Painter::surfaceOrder(const SDL_Surface* surface) {
  if (surface->format->BytesPerPixel != 4 || surface->pitch % 4 != 0) return SurfaceOrder::Other;
    // The byte order in memory is what counts: the rasteriser writes R, G, B, A.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  constexpr Uint32 kRgba = SDL_PIXELFORMAT_ABGR8888, kRgbx = SDL_PIXELFORMAT_XBGR8888;
  constexpr Uint32 kBgra = SDL_PIXELFORMAT_ARGB8888, kBgrx = SDL_PIXELFORMAT_XRGB8888;
#else
  constexpr Uint32 kRgba = SDL_PIXELFORMAT_RGBA8888, kRgbx = SDL_PIXELFORMAT_RGBX8888;
  constexpr Uint32 kBgra = SDL_PIXELFORMAT_BGRA8888, kBgrx = SDL_PIXELFORMAT_BGRX8888;
#endif
  const Uint32 f = surface->format->format;
  if (f == kRgba || f == kRgbx) return SurfaceOrder::Rgba;
  if (f == kBgra || f == kBgrx) return SurfaceOrder::Bgra;
  return SurfaceOrder::Other;
}

std::uint64_t textureFingerprint(const Texture& t) {
  std::uint64_t h = mixHash(
      0, static_cast<std::uint64_t>(t.width()) << 32 | static_cast<std::uint32_t>(t.height()));
  h = mixHash(h, reinterpret_cast<std::uintptr_t>(t.data()));
  h = mixHash(h, std::hash<std::string>{}(t.name()));
  if (t.width() <= 0 || t.height() <= 0) return h;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      h = mixHash(h, t.texel((2 * i + 1) * t.width() / 8, (2 * j + 1) * t.height() / 8));
    }
  }
  return h;
}

Painter::Painter(SDL_Renderer* renderer, EngineLog& log) : renderer_(renderer), log_(log) {
  // Premultiplied textures blend as they are where the renderer can be told how; SDL's software
  // renderer knows only its fixed modes, so it gets straight-alpha copies and the classic blend.
  const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  SDL_Texture* probe =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  bool custom = probe && SDL_SetTextureBlendMode(probe, premultiplied) == 0 &&
                SDL_SetRenderDrawBlendMode(renderer_, premultiplied) == 0;
  if (probe) SDL_DestroyTexture(probe);
  if (custom) {
    blend_ = premultiplied;
  } else {
    colors_ = VertexColors::Straight;
    blend_ = SDL_BLENDMODE_BLEND;
    SDL_SetRenderDrawBlendMode(renderer_, blend_);
  }
}

Painter::~Painter() {
  forgetUploads();
}

void Painter::forgetUploads() {
  for (auto& [texture, up] : uploads_) {
    if (up.texture) SDL_DestroyTexture(up.texture);
  }
  uploads_.clear();
}

SDL_Texture* Painter::upload(const Texture& t) {
  const int w = t.width(), h = t.height();
  SDL_Texture* tex = nullptr;
  if (colors_ == VertexColors::Premultiplied) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (tex && SDL_UpdateTexture(tex, nullptr, t.data(), w * 4) != 0) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  } else {
    // Converted straight into the texture's own memory: a picture is held twice (ours and the
    // renderer's), never three times.
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
      const Texel* src = t.data();
      for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < w; ++x) row[x] = straightArgb(src[static_cast<std::size_t>(y) * w + x]);
      }
      SDL_UnlockTexture(tex);
    } else if (tex) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  }
  if (!tex) {
    if (!warnedUpload_) {
      log_.warning("window: cannot upload texture " + t.name() + " (" + std::to_string(w) + "x" +
                   std::to_string(h) + "): " + SDL_GetError());
      warnedUpload_ = true;
    }
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, blend_);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

bool Painter::opaque(const Texture& t) {
  const Texel* p = t.data();
  const std::size_t n = static_cast<std::size_t>(t.width()) * t.height();
  for (std::size_t i = 0; i < n; ++i)
    if ((p[i] >> 24) != 255) return false;
  return n > 0;
}

Painter::Upload& Painter::textureFor(const Texture& t) {
  auto [it, made] = uploads_.try_emplace(&t);
  Upload& up = it->second;
  if (!made && up.lastFrame == frame_) return up;
  std::uint64_t fingerprint = textureFingerprint(t);
  if (made || fingerprint != up.fingerprint) {
    if (up.texture) SDL_DestroyTexture(up.texture);
    // A failed upload is remembered too, so a texture the renderer cannot take is not retried
    // every frame; it is when its content changes.
    up.texture = upload(t);
    up.fingerprint = fingerprint;
    up.opaque = up.texture && colors_ == VertexColors::Premultiplied && opaque(t);
    up.blending = true;
  }
  up.lastFrame = frame_;
  return up;
}

void Painter::evictUnused() {
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    if (frame_ - it->second.lastFrame <= kEvictAfterFrames) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = uploads_.erase(it);
  }
}

void Painter::drawBatches(const PassGeometry& geometry, const std::optional<PixelRect>& outer) {
  std::optional<PixelRect> clip = outer;
  bool first = true;
  for (const GeometryBatch& b : geometry.batches) {
    Upload* up = b.texture ? &textureFor(*b.texture) : nullptr;
    SDL_Texture* tex = up ? up->texture : nullptr;
    if (b.texture && !tex) continue;
    if (up && up->opaque) {
      // An opaque picture drawn at full alpha covers what is under it whatever the blend: not
      // blending it spares a GPU (and a software GL most of all) reading back every pixel of a
      // level's full-screen picture. The bytes are the same: ONE, ONE_MINUS_SRC_ALPHA at alpha 1.
      bool full = true;
      for (int v = b.firstVertex; v < b.firstVertex + b.vertexCount && full; ++v)
        full = geometry.vertices[v].color.a == 255;
      if (full == up->blending) {
        up->blending = !full;
        SDL_SetTextureBlendMode(tex, full ? SDL_BLENDMODE_NONE : blend_);
      }
    }
    if (first || b.clip != clip) {
      first = false;
      clip = b.clip;
      SDL_Rect r{};
      if (clip) r = {clip->x, clip->y, clip->w, clip->h};
      SDL_RenderSetClipRect(renderer_, clip ? &r : nullptr);
    }
    if (SDL_RenderGeometry(renderer_, tex, geometry.vertices.data() + b.firstVertex, b.vertexCount,
                           geometry.indices.data() + b.firstIndex, b.indexCount) != 0 &&
        !warnedDraw_) {
      log_.warning(std::string("window: drawing failed: ") + SDL_GetError());
      warnedDraw_ = true;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::paintAll(const DrawList& list) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (const CameraPass& pass : list.passes) {
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
      // What the rasteriser leaves over black: the background premultiplied.
      Texel bg = premultipliedTexel(pass.background);
      SDL_SetRenderDrawColor(renderer_, bg & 0xFF, (bg >> 8) & 0xFF, (bg >> 16) & 0xFF, 255);
      SDL_RenderClear(renderer_);
    }
    buildPassGeometry(pass, colors_, geometry_);
    drawBatches(geometry_, std::nullopt);
  }
}

void Painter::copyToTarget(SDL_Surface* target, const std::vector<PixelRect>& rects) {
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const PixelRect bounds{0, 0, std::min(target->w, framebuffer_.width()),
                         std::min(target->h, framebuffer_.height())};
  for (const PixelRect& rect : rects) {
    const PixelRect r = rect.intersect(bounds);
    if (r.empty()) continue;
    // Premultiplied over black is what the screen shows; the alpha byte goes unread.
    auto* dst = static_cast<std::uint8_t*>(target->pixels) + r.y * target->pitch +
                r.x * target->format->BytesPerPixel;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGBA32, framebuffer_.row(r.y) + r.x,
                      framebuffer_.width() * 4, target->format->format, dst, target->pitch);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

DrawPosition Painter::openingFor(const DrawList& list, const std::vector<PixelRect>& rects) {
  if (rects.empty()) return {};
  if (keepsOpening() && opening_.pixels.width() == list.width &&
      opening_.pixels.height() == list.height && damage_.openingKey(opening_.end) == opening_.key) {
    opening_.lastUsed = frame_;
    return opening_.end;
  }
  const DrawPosition end = damage_.firstChange();
  bool anyItem = end.item > 0;
  for (std::size_t p = 0; p < end.pass && p < list.passes.size() && !anyItem; ++p)
    anyItem = !list.passes[p].items.empty();
  if (!anyItem) {
    candidateFrames_ = 0;
    return {};
  }
  const std::uint64_t key = damage_.openingKey(end);
  if (key != candidateKey_) {
    candidateKey_ = key;
    candidateFrames_ = 0;
  }
  if (++candidateFrames_ < kOpeningAfterFrames) return {};
  SoftwareRasterizer().renderUntil(list, end, opening_.pixels);
  opening_.end = end;
  opening_.key = key;
  opening_.lastUsed = frame_;
  return end;
}

void Painter::paintRects(const DrawList& list, const std::vector<PixelRect>& rects,
                         const PixelView& view) {
  const DrawPosition from = openingFor(list, rects);
  const SoftwareRasterizer rasterizer;
  for (const PixelRect& r : rects) {
    if (from != DrawPosition{}) {
      const PixelRect c = r.intersect({0, 0, view.width, view.height});
      for (int y = c.y; y < c.y + c.h; ++y)
        std::copy_n(opening_.pixels.row(y) + c.x, c.w, view.row(y) + c.x);
    }
    rasterizer.renderWithinFrom(list, from, r, view);
  }
}

const std::vector<PixelRect>& Painter::draw(const DrawList& list) {
  ++frame_;
  const PixelRect screen{0, 0, list.width, list.height};
  whole_.assign(1, screen);
  SDL_Surface* target = target_ ? target_() : nullptr;
  if (keepsOpening() && frame_ - opening_.lastUsed > kForgetOpeningAfterFrames) opening_ = {};
  if (!target) {
    // A renderer's back buffer is undefined after a present: the whole frame is drawn when
    // anything changed, and nothing (to be presented: nothing) when nothing did.
    if (list.width != lastWidth_ || list.height != lastHeight_) damage_.invalidate();
    lastWidth_ = list.width;
    lastHeight_ = list.height;
    if (damage_.update(list).empty()) {
      // Still on show, so still wanted; what the list no longer holds ages as it would.
      for (const CameraPass& pass : list.passes) {
        for (const DrawItem& item : pass.items) {
          if (!item.texture) continue;
          if (auto it = uploads_.find(item.texture); it != uploads_.end())
            it->second.lastFrame = frame_;
        }
      }
      if (frame_ % 60 == 0) evictUnused();
      whole_.clear();
      return whole_;
    }
    paintAll(list);
  } else {
    // Painted straight into the surface where it keeps our bytes in our order (or the reverse
    // of red and blue, swapped back after): no picture of the screen of our own to keep.
    const SurfaceOrder order = target->w == list.width && target->h == list.height
                                   ? surfaceOrder(target)
                                   : SurfaceOrder::Other;
    const bool direct = order != SurfaceOrder::Other;
    if (direct != direct_ ||
        (!direct && (framebuffer_.width() != list.width || framebuffer_.height() != list.height)) ||
        target->w != list.width || target->h != list.height)
      damage_.invalidate();
    direct_ = direct;
    const std::vector<PixelRect>& rects = damage_.update(list);
    const SoftwareRasterizer rasterizer;
    if (direct) {
      if (framebuffer_.width() != 0) framebuffer_ = Framebuffer();
      if (rects.empty() || (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)) return rects;
      const PixelView view{static_cast<Texel*>(target->pixels), target->w, target->h,
                           target->pitch / 4};
      // Every rectangle is painted whole before any pixel of it is read, so the bytes a swap
      // left there last time never reach the blending.
      paintRects(list, rects, view);
      if (order == SurfaceOrder::Bgra)
        for (const PixelRect& r : rects) swapRedBlue(target, r.intersect(screen));
      if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
      return rects;
    }
    if (rects.size() == 1 && rects.front() == screen && !keepsOpening()) {
      rasterizer.render(list, framebuffer_);
    } else {
      if (framebuffer_.width() != list.width || framebuffer_.height() != list.height)
        framebuffer_.resize(list.width, list.height);
      paintRects(list, rects, viewOf(framebuffer_));
    }
    copyToTarget(target, rects);
    return rects;
  }
  if (frame_ % 60 == 0) evictUnused();
  return whole_;
}

}  // namespace pp::sdl
