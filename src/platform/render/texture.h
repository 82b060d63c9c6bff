// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/fields.h"

// Pixels are kept with PREMULTIPLIED alpha: bilinear filtering and blending are then plain sums,
// and a transparent texel never bleeds its (meaningless) colour into a filtered edge. A GPU
// backend uploads them as they are and blends with (ONE, ONE_MINUS_SRC_ALPHA).

namespace pp {

static_assert(std::endian::native == std::endian::little,
              "texels are packed so that their bytes read R, G, B, A in memory");

/// One texel: red in the low byte, then green, blue and alpha; colour premultiplied by alpha.
using Texel = std::uint32_t;

/// Packs straight-alpha bytes into a premultiplied texel.
Texel premultipliedTexel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
/// Packs a straight-alpha colour (components 0..1, clamped) into a premultiplied texel.
Texel premultipliedTexel(const Color& c);
/// The straight-alpha colour (components 0..1) of a premultiplied texel.
Color straightColor(Texel t);

/// An RGBA8 picture in memory with premultiplied alpha, top row first, rows tightly packed.
/// Textures of sprites and the rasteriser's framebuffer are both of this kind.
class Texture {
 public:
  Texture() = default;
  /// A picture of width x height pixels, all transparent black.
  Texture(int width, int height, std::string name = {});
  // A copy is of the picture as made: one being made ahead is waited for first.
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  Texture(Texture&&) noexcept;
  Texture& operator=(Texture&&) noexcept;
  ~Texture();

  /// Width in pixels.
  int width() const { return width_; }
  /// Height in pixels.
  int height() const { return height_; }
  /// Where it came from (a file path or a caller's label), for messages.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  /// Changes the size; every pixel becomes transparent black.
  void resize(int width, int height);
  /// Sets every pixel to t.
  void fill(Texel t);

  /// width() * height() texels, top row first.
  Texel* data() {
    ensure();
    return pixels_.data();
  }
  const Texel* data() const {
    ensure();
    return pixels_.data();
  }
  /// First texel of row y (0 = top).
  Texel* row(int y) { return data() + static_cast<std::size_t>(y) * width_; }
  const Texel* row(int y) const { return data() + static_cast<std::size_t>(y) * width_; }

  /// Makes the texels only when something first reads them (pictures of menus and levels that
  /// are not on screen yet cost nothing at start-up), the work cut into `parts` pieces that may
  /// run at once on different threads: fill(texture, i) gets the texture at its size, all
  /// transparent, and draws piece i (0 to parts - 1), touching no texel another piece touches.
  void setDeferredFill(std::function<void(Texture&, int part)> fill, int parts) {
    settle();
    // Kept whole beside the waiting copy, so that the texels can be let go and made again.
    remake_ = std::make_shared<const std::function<void(Texture&, int)>>(std::move(fill));
    fill_ = [remake = remake_](Texture& t, int part) { (*remake)(t, part); };
    parts_ = std::max(1, parts);
    std::vector<Texel>().swap(pixels_);  // no memory either until then
  }
  /// Lets go of the texels of a texture made by a deferred fill (made ahead and done counts as
  /// made), so that it holds no texel memory until it is read again, when the fill makes the
  /// same texels anew (ahead or on first read). False, and nothing changes, when it was never
  /// made, is still being made ahead, or its texels were set by hand since (those could not be
  /// made again). Only for textures whose texels nobody changes once made, as the sprite
  /// library's. Main thread, as its other reads; never waits.
  bool release();
  /// Whether release would let go of texels now.
  bool releasable() const {
    return remake_ && !fill_ && (ahead_ ? !makingAhead() : !pixels_.empty());
  }
  /// A texture of width x height whose texels are made by fill when first read (see
  /// setDeferredFill), holding no texel memory until then, not even for a moment.
  static std::shared_ptr<Texture> deferred(int width, int height, std::string name,
                                           std::function<void(Texture&, int part)> fill,
                                           int parts) {
    auto t = std::make_shared<Texture>(0, 0, std::move(name));
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->setDeferredFill(std::move(fill), parts);
    return t;
  }
  /// Whether the texels are made (false while a deferred fill waits or is being made ahead).
  bool filled() const { return !fill_ && !ahead_; }
  /// Makes the texels of every texture listed whose deferred fill waits, their pieces spread
  /// over worker threads, and returns when all are made. Call it from the thread that owns the
  /// textures; nothing else may use them meanwhile. The texels come out as ensure would make
  /// them one by one.
  static void fillDeferred(std::span<const Texture* const> textures);
  /// Starts making the texels of every texture listed whose deferred fill waits, on two
  /// threads beside this one, and returns at once: the pictures of a screen about to be shown. The
  /// first read of such a texture (or fillDeferred) waits for it to be done, so what is drawn is
  /// never half made and the texels are those ensure would make. Call it from the thread that
  /// owns the textures. Where no thread is to be had, the texture stays as it was.
  static void makeAhead(std::span<const Texture* const> textures);
  /// Whether this texture is being made ahead and is not done yet; never waits.
  bool makingAhead() const;
  /// Whether the next read must make the texels itself: never made (or let go), and not being
  /// made ahead either; never waits.
  bool waitingForRead() const { return static_cast<bool>(fill_); }
  /// The texel at column x, row y from the top; both must be inside.
  Texel texel(int x, int y) const { return row(y)[x]; }
  void setTexel(int x, int y, Texel t) { row(y)[x] = t; }
  /// The straight-alpha colour at column x, row y from the top.
  Color colorAt(int x, int y) const { return straightColor(texel(x, y)); }

  /// The picture as straight-alpha RGBA bytes, top row first: what PNG writers want.
  std::vector<std::uint8_t> straightRgba() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::string name_;
  std::vector<Texel> pixels_;
  mutable std::function<void(Texture&, int)> fill_;
  mutable int parts_ = 1;
  // The deferred fill as it was given, for making the texels again after a release; none for a
  // picture drawn by hand.
  std::shared_ptr<const std::function<void(Texture&, int)>> remake_;
  // The making ahead in flight, if any: its workers paint a texture of their own, and only this
  // texture's owner thread takes the texels from it (settle). The batch is shared by the
  // textures of one makeAhead; the last of them to let go ends its threads.
  struct Ahead;
  mutable std::shared_ptr<Ahead> ahead_;
  mutable int aheadIndex_ = 0;  // this texture's job in the batch
  // Waits for the making ahead (if any) and takes its texels in.
  void settle() const;
  // Takes the waiting fill and gives the texture its (transparent) texels to draw into; the
  // fill is gone first, so the pieces' own reads of the texture find nothing left to do.
  std::function<void(Texture&, int)> takeFill() const {
    auto fill = std::move(fill_);
    fill_ = nullptr;
    const_cast<Texture&>(*this).pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
    return fill;
  }
  void ensure() const {
    if (ahead_) settle();
    if (!fill_) return;
    auto fill = takeFill();
    for (int i = 0; i < parts_; ++i) fill(const_cast<Texture&>(*this), i);
  }
};

}  // namespace pp
