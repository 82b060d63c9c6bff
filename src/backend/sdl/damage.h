// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"

// A frame drawn in software costs what it paints, so the window repaints only the pixels whose
// picture can have changed since the last frame it showed. An item is known by everything that
// decides its pixels (pass, texture and its content, source, map, tint, clip); the items of two
// frames are matched in drawing order, and every item left unmatched on either side damages the
// pixels it covers. Outside the damage every pixel is covered by the same items in the same order
// as before, over the same pass backgrounds, so it would be painted exactly as it already is.

namespace pp::sdl {

/// Mixes v into the running hash h: splitmix64's finaliser over a running sum, cheap and spreading
/// every input bit. The keys of the frame's damage and of the painter's textures are made with it.
inline std::uint64_t mixHash(std::uint64_t h, std::uint64_t v) {
  h += v + 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

/// The framebuffer pixels an item can touch: its quad's bounding box grown by a pixel (filtered
/// edges), inside its clip and the framebuffer. Empty for an item that shows nothing. Given
/// `shown`, the texels of the item's texture that are not clear lie inside it (texel units), and
/// only the part of the quad that samples them (and a texel around) counts.
PixelRect itemBounds(const DrawItem& item, const PixelRect& viewport,
                     const PixelRect* shown = nullptr);

/// The smallest texel rectangle holding every texel of t that is not clear; empty when all are.
PixelRect shownTexels(const Texture& t);

/// What a rectangle of damage costs beyond its pixels, in pixels: the pass over the draw list's
/// items for it, the conversion call and the window surface's update of it.
inline constexpr std::int64_t kRectCost = 64 * 64;
/// At most this many rectangles are repainted apart; more are painted as their box.
inline constexpr std::size_t kMaxRects = 32;

/// Whether painting a and b as their bounding box costs no more than painting them apart.
bool worthMerging(const PixelRect& a, const PixelRect& b);
/// Appends to out the parts of r outside cut: at most four rectangles that do not overlap.
void subtractRect(const PixelRect& r, const PixelRect& cut, std::vector<PixelRect>& out);

/// Finds what changed between the draw lists of consecutive frames.
class DamageTracker {
 public:
  /// Compares list with the list of the last call and returns the rectangles to repaint, which
  /// do not overlap one another; empty when nothing changed. The first list, a new size or a
  /// change of the camera passes' clears damages the whole framebuffer.
  const std::vector<PixelRect>& update(const DrawList& list);
  /// The next update damages the whole framebuffer (the window lost its pixels).
  void invalidate() { valid_ = false; }
  /// Whether damage keeps to the part of each item whose texels are not clear (for repainting
  /// only what changed), rather than its whole quad (enough to tell whether anything did).
  void keepToPictures(bool on) { tight_ = on; }
  /// Where the first item of the last update's list stands that differs from the list before
  /// (the end of the list when none does): every item before it paints what it painted then.
  DrawPosition firstChange() const { return firstChange_; }
  /// A key of everything that decides what the last update's list paints before end: the size,
  /// the passes' clears and the items before end. Equal keys paint the same pixels there.
  std::uint64_t openingKey(DrawPosition end) const;

 private:
  struct Seen {
    std::uint64_t key;
    PixelRect bounds;
    DrawPosition at;
  };
  std::uint64_t contentKey(const Texture* t);
  const PixelRect* shownFor(const Texture* t, std::uint64_t fingerprint);
  void add(const PixelRect& r);
  void settle(int width, int height);
  std::uint64_t see(const DrawList& list);
  static std::uint64_t itemKey(std::size_t pass, const DrawItem& item, std::uint64_t content);
  DrawPosition firstDifference(std::size_t passes) const;
  void addUnmatched();

  bool valid_ = false;
  DrawPosition firstChange_;
  bool tight_ = false;
  int width_ = 0, height_ = 0;
  std::uint64_t passesKey_ = 0;
  std::vector<Seen> last_, now_;
  std::vector<PixelRect> damage_;
  std::vector<PixelRect> disjoint_, pieces_, cut_;  // the storage of settle, kept
  std::vector<std::uint8_t> matched_;
  // Old item indices by key, in drawing order, and how far each key's list has been used.
  std::unordered_map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> byKey_;
  // Texture fingerprints of this frame, each texture's taken once.
  std::unordered_map<const Texture*, std::uint64_t> fingerprints_;
  // Where each texture's picture is not clear, for the fingerprint it was found with; a
  // texture undrawn for a while is forgotten.
  struct Shown {
    std::uint64_t fingerprint = 0;
    PixelRect box;
    std::uint64_t lastUpdate = 0;
  };
  std::unordered_map<const Texture*, Shown> shown_;
  std::uint64_t updates_ = 0;
};

}  // namespace pp::sdl
