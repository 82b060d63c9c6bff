// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/software_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pp {

namespace {

constexpr int kFracBits = 16;
constexpr double kOne = 1 << kFracBits;

// a + (b - a) * f / 256 on all four channels at once, two per 32-bit lane pair.
inline Texel lerpTexel(Texel a, Texel b, std::uint32_t f) {
  std::uint32_t g = 256 - f;
  std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// Premultiplied "over": s + d * (255 - sa) / 255, rounded, all channels at once.
inline Texel blendOver(Texel s, Texel d) {
  std::uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (s == 0) return d;
  std::uint32_t inv = 255 - sa;
  std::uint32_t rb = (d & 0x00FF00FFu) * inv + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return s + (rb | ag);
}

#if defined(__SSE2__)
// blendOver on four texels at once, in 16-bit lanes; the same rounding, so the same bytes.
inline __m128i blendOver4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255), k128 = _mm_set1_epi16(128);
  auto half = [&](__m128i s16, __m128i d16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(k255, a)), k128);
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    return _mm_add_epi16(t, s16);
  };
  __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
  __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
  return _mm_packus_epi16(lo, hi);
}
#endif

// Blends count texels of src over dst. Pictures are mostly runs of opaque or clear texels, so
// four at a time are checked for those first: opaque ones are stored, clear ones skipped.
void blendRow(Texel* dst, const Texel* src, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i a = _mm_and_si128(s, alpha);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(out, blendOver4(s, _mm_loadu_si128(out)));
  }
#endif
  for (; i < count; ++i) dst[i] = blendOver(src[i], dst[i]);
}

// Sets count texels to t, four at a time: clears and opaque fills are a large part of every
// repaint, and at the build's optimisation level the compiler leaves std::fill's loop one texel
// a step.
void fillTexels(Texel* dst, int count, Texel t) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(t));
  for (; i + 8 <= count; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), v);
  }
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
#endif
  for (; i < count; ++i) dst[i] = t;
}

// Blends one colour over count texels; c is neither clear nor opaque (callers fill those).
void blendConstant(Texel* dst, Texel c, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i s = _mm_set1_epi32(static_cast<int>(c));
  for (; i + 4 <= count; i += 4) {
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(out, blendOver4(s, _mm_loadu_si128(out)));
  }
#endif
  for (; i < count; ++i) dst[i] = blendOver(c, dst[i]);
}

// Paints one colour over count texels: a fill when opaque, nothing when clear.
void paintConstant(Texel* dst, Texel c, int count) {
  if ((c >> 24) == 255) {
    fillTexels(dst, count, c);
  } else if (c != 0) {
    blendConstant(dst, c, count);
  }
}

// Tint factors on a 0..256 scale, premultiplied: colour channels carry the tint's alpha.
struct Tint {
  std::uint32_t r, g, b, a;
  bool identity;
};

Tint makeTint(const Color& c) {
  auto scale = [](float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f));
  };
  float a = std::clamp(c.a, 0.0f, 1.0f);
  Tint t{scale(c.r * a), scale(c.g * a), scale(c.b * a), scale(a), false};
  t.identity = t.r == 256 && t.g == 256 && t.b == 256 && t.a == 256;
  return t;
}

inline Texel applyTint(Texel c, const Tint& t) {
  return (((c & 0xFFu) * t.r) >> 8) | (((((c >> 8) & 0xFFu) * t.g) >> 8) << 8) |
         (((((c >> 16) & 0xFFu) * t.b) >> 8) << 16) | ((((c >> 24) * t.a) >> 8) << 24);
}

// The pixel centres x + 0.5 of one row where 0 <= s0 + ds * x < 1, narrowed into [lo, hi).
inline void narrow(double s0, double ds, double& lo, double& hi) {
  if (std::abs(ds) < 1e-12) {
    if (!(s0 >= 0.0 && s0 < 1.0)) hi = lo;
    return;
  }
  double a = -s0 / ds, b = (1.0 - s0) / ds;
  if (a > b) std::swap(a, b);
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
  return -floorDiv(-a, b);
}

// Narrows [a, b) to the steps n with lo <= f0 + d * n < hi.
void narrowSteps(std::int64_t f0, std::int64_t d, std::int64_t lo, std::int64_t hi, std::int64_t& a,
                 std::int64_t& b) {
  if (d == 0) {
    if (!(lo <= f0 && f0 < hi)) b = a;
    return;
  }
  if (d > 0) {
    a = std::max(a, ceilDiv(lo - f0, d));
    b = std::min(b, ceilDiv(hi - f0, d));
  } else {
    a = std::max(a, floorDiv(f0 - hi, -d) + 1);
    b = std::min(b, floorDiv(f0 - lo, -d) + 1);
  }
}

// Bilinear taps of one sprite rectangle, tinted. Clamp repeats the rectangle's edge texels; the
// caller may leave it off where all four taps are known to lie inside.
struct Sampler {
  const Texel* texels;
  std::ptrdiff_t stride;
  int rx0, rx1, ry0, ry1;
  Tint tint;
  Texel lastRaw = 0, lastTinted = 0;

  // Texels are sampled into a small buffer and blended from there a stretch at a time.
  static constexpr int kChunk = 64;

  template <bool Clamp>
  inline void run(Texel* out, int count, std::int32_t fx, std::int32_t fy, std::int32_t dtx,
                  std::int32_t dty) {
    Texel buf[kChunk];
    for (int start = 0; start < count; start += kChunk) {
      const int n = std::min(kChunk, count - start);
      int i = 0;
#if defined(__SSE2__)
      if constexpr (!Clamp) i = filterTurnedPairs(buf, n, fx, fy, dtx, dty);
#endif
      for (; i < n; ++i, fx += dtx, fy += dty) buf[i] = sample<Clamp>(fx, fy);
      blendRow(out + start, buf, n);
    }
  }

  template <bool Clamp>
  inline Texel sample(std::int32_t fx, std::int32_t fy) {
    int xa = fx >> kFracBits, ya = fy >> kFracBits, xb = xa + 1, yb = ya + 1;
    if constexpr (Clamp) {
      xb = std::clamp(xb, rx0, rx1);
      xa = std::clamp(xa, rx0, rx1);
      yb = std::clamp(yb, ry0, ry1);
      ya = std::clamp(ya, ry0, ry1);
    }
    const Texel* rowA = texels + ya * stride;
    const Texel* rowB = texels + yb * stride;
    const Texel t00 = rowA[xa], t10 = rowA[xb], t01 = rowB[xa], t11 = rowB[xb];
    // Vector art is mostly flat colour: where all four taps agree there is nothing to filter,
    // and the tint of the last such texel can be reused.
    if (t00 == t10 && t00 == t01 && t00 == t11) return flatTexel(t00);
    const std::uint32_t ax = (static_cast<std::uint32_t>(fx) >> 8) & 0xFFu;
    const std::uint32_t ay = (static_cast<std::uint32_t>(fy) >> 8) & 0xFFu;
    Texel c = lerpTexel(lerpTexel(t00, t10, ax), lerpTexel(t01, t11, ax), ay);
    return tint.identity ? c : applyTint(c, tint);
  }

  // The same for a span that stays on one texel row pair (the sprite is upright): the rows and
  // their weight are fixed, and where the weight is 0 the lower row is not read at all.
  template <bool ClampX, bool TwoRows>
  inline void runRow(Texel* out, int count, std::int32_t fx, std::int32_t dtx, const Texel* rowA,
                     const Texel* rowB, std::uint32_t ay) {
    Texel buf[kChunk];
    for (int start = 0; start < count; start += kChunk) {
      const int n = std::min(kChunk, count - start);
      int i = 0;
#if defined(__SSE2__)
      if constexpr (!ClampX) i = filterPairs<TwoRows>(buf, n, fx, dtx, rowA, rowB, ay);
#endif
      for (; i < n; ++i, fx += dtx) {
        int xa = fx >> kFracBits, xb = xa + 1;
        if constexpr (ClampX) {
          xb = std::clamp(xb, rx0, rx1);
          xa = std::clamp(xa, rx0, rx1);
        }
        const Texel t00 = rowA[xa], t10 = rowA[xb];
        bool flat = t00 == t10;
        Texel t01 = 0, t11 = 0;
        if constexpr (TwoRows) {
          t01 = rowB[xa];
          t11 = rowB[xb];
          flat = flat && t00 == t01 && t00 == t11;
        }
        if (flat) {
          buf[i] = flatTexel(t00);
          continue;
        }
        const std::uint32_t ax = (static_cast<std::uint32_t>(fx) >> 8) & 0xFFu;
        Texel c = lerpTexel(t00, t10, ax);
        if constexpr (TwoRows) c = lerpTexel(c, lerpTexel(t01, t11, ax), ay);
        buf[i] = tint.identity ? c : applyTint(c, tint);
      }
      blendRow(out + start, buf, n);
    }
  }

#if defined(__SSE2__)
  // The left and right taps of one row under two pixels: left 0, left 1, right 0, right 1.
  static inline __m128i tapPairs(const Texel* at0, const Texel* at1) {
    return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at0)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at1)));
  }

  // One row's taps filtered across, by the right taps' weights (and 256 less for the left).
  static inline __m128i across(__m128i taps, __m128i left, __m128i right) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i l = _mm_unpacklo_epi8(taps, zero), r = _mm_unpackhi_epi8(taps, zero);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(l, left), _mm_mullo_epi16(r, right)), 8);
  }

  // Where all four taps of both pixels agree (a sky, a field) the filter gives the texel itself:
  // it is stored, tinted, and true returned.
  inline bool storeFlat(Texel* out, __m128i top, __m128i bottom, __m128i tints) const {
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(top, _mm_shuffle_epi32(top, 0x4E)),
                                       _mm_cmpeq_epi32(top, bottom));
    if (_mm_movemask_epi8(same) != 0xFFFF) return false;
    if (!tint.identity) {
      const __m128i c = _mm_unpacklo_epi8(top, _mm_setzero_si128());
      top = _mm_packus_epi16(_mm_srli_epi16(_mm_mullo_epi16(c, tints), 8), c);
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), top);
    return true;
  }

  // sample's filter, two pixels at a time: as filterPairs, each pixel with rows of its own.
  inline int filterTurnedPairs(Texel* buf, int n, std::int32_t& fx, std::int32_t& fy,
                               std::int32_t dtx, std::int32_t dty) const {
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i tints = tintLanes();
    auto weights = [](std::int32_t f0, std::int32_t f1) {
      const short w0 = static_cast<short>((static_cast<std::uint32_t>(f0) >> 8) & 0xFFu);
      const short w1 = static_cast<short>((static_cast<std::uint32_t>(f1) >> 8) & 0xFFu);
      return _mm_setr_epi16(w0, w0, w0, w0, w1, w1, w1, w1);
    };
    int i = 0;
    for (; i + 2 <= n; i += 2, fx += 2 * dtx, fy += 2 * dty) {
      const std::int32_t fx1 = fx + dtx, fy1 = fy + dty;
      const Texel* a0 = texels + (fy >> kFracBits) * stride + (fx >> kFracBits);
      const Texel* a1 = texels + (fy1 >> kFracBits) * stride + (fx1 >> kFracBits);
      // The next pixel row reads texel rows below these, which nothing has fetched yet and
      // which the cache cannot foresee along a slanted walk: they are asked for now, every
      // eight pixels (a prefetch never faults, so the address is only computed, never read).
      if ((i & 7) == 0) {
        const std::uintptr_t below = reinterpret_cast<std::uintptr_t>(a0) +
                                     static_cast<std::uintptr_t>(2 * stride * sizeof(Texel));
        _mm_prefetch(reinterpret_cast<const char*>(below), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(below + stride * sizeof(Texel)), _MM_HINT_T0);
      }
      const __m128i top = tapPairs(a0, a1), bottom = tapPairs(a0 + stride, a1 + stride);
      if (storeFlat(buf + i, top, bottom, tints)) continue;
      const __m128i right = weights(fx, fx1), left = _mm_sub_epi16(k256, right);
      const __m128i lower = weights(fy, fy1), upper = _mm_sub_epi16(k256, lower);
      __m128i c = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(across(top, left, right), upper),
                                               _mm_mullo_epi16(across(bottom, left, right), lower)),
                                 8);
      if (!tint.identity) c = _mm_srli_epi16(_mm_mullo_epi16(c, tints), 8);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(buf + i), _mm_packus_epi16(c, c));
    }
    return i;
  }

  // The tint's factors in the 16-bit lanes of two texels' channels.
  inline __m128i tintLanes() const {
    const auto r = static_cast<short>(tint.r), g = static_cast<short>(tint.g);
    const auto b = static_cast<short>(tint.b), a = static_cast<short>(tint.a);
    return _mm_setr_epi16(r, g, b, a, r, g, b, a);
  }

  // runRow's filter two pixels at a time, their channels in 16-bit lanes: every product and sum
  // of lerpTexel and applyTint stays below 65536 there, so each byte comes out as they make it
  // (a flat texel filters to itself, so no test for one is needed). Returns how many pixels of
  // buf it filled and moves fx past them; no tap may need clamping.
  template <bool TwoRows>
  inline int filterPairs(Texel* buf, int n, std::int32_t& fx, std::int32_t dtx, const Texel* rowA,
                         const Texel* rowB, std::uint32_t ay) const {
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i upper = _mm_set1_epi16(static_cast<short>(256 - ay));
    const __m128i lower = _mm_set1_epi16(static_cast<short>(ay));
    const __m128i tints = tintLanes();
    int i = 0;
    for (; i + 2 <= n; i += 2, fx += 2 * dtx) {
      const std::int32_t fx1 = fx + dtx;
      const int x0 = fx >> kFracBits, x1 = fx1 >> kFracBits;
      const __m128i top = tapPairs(rowA + x0, rowA + x1);
      const __m128i bottom = TwoRows ? tapPairs(rowB + x0, rowB + x1) : top;
      if (storeFlat(buf + i, top, bottom, tints)) continue;
      const short w0 = static_cast<short>((static_cast<std::uint32_t>(fx) >> 8) & 0xFFu);
      const short w1 = static_cast<short>((static_cast<std::uint32_t>(fx1) >> 8) & 0xFFu);
      const __m128i right = _mm_setr_epi16(w0, w0, w0, w0, w1, w1, w1, w1);
      const __m128i left = _mm_sub_epi16(k256, right);
      __m128i c = across(top, left, right);
      if constexpr (TwoRows)
        c = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(c, upper),
                                         _mm_mullo_epi16(across(bottom, left, right), lower)),
                           8);
      if (!tint.identity) c = _mm_srli_epi16(_mm_mullo_epi16(c, tints), 8);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(buf + i), _mm_packus_epi16(c, c));
    }
    return i;
  }
#endif

  inline Texel flatTexel(Texel t) {
    if (t == 0 || tint.identity) return t;
    if (t != lastRaw) {
      lastRaw = t;
      lastTinted = applyTint(t, tint);
    }
    return lastTinted;
  }

  // Texel centres on pixel centres at one texel per pixel: a straight copy of one texel row.
  inline void copy(Texel* out, int count, std::int32_t fx, std::int32_t fy) {
    const Texel* in = texels + (fy >> kFracBits) * stride + (fx >> kFracBits);
    if (tint.identity) {
      blendRow(out, in, count);
      return;
    }
    Texel buf[kChunk];
    for (int start = 0; start < count; start += kChunk) {
      const int n = std::min(kChunk, count - start);
      for (int i = 0; i < n; ++i) {
        Texel c = in[start + i];
        if (c != 0 && c != lastRaw) {
          lastRaw = c;
          lastTinted = applyTint(c, tint);
        }
        buf[i] = c == 0 ? 0 : lastTinted;
      }
      blendRow(out + start, buf, n);
    }
  }
};

// The one texel value of a small texel rectangle [x0, x1] x [y0, y1], if they are all equal.
// Larger pictures are never one colour in practice, and checking them would cost a frame.
std::optional<Texel> uniformTexel(const Texel* texels, std::ptrdiff_t stride, int x0, int x1,
                                  int y0, int y1) {
  constexpr long kMaxChecked = 4096;
  if (static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxChecked) return std::nullopt;
  const Texel first = texels[y0 * stride + x0];
  for (int y = y0; y <= y1; ++y) {
    const Texel* row = texels + y * stride;
    for (int x = x0; x <= x1; ++x) {
      if (row[x] != first) return std::nullopt;
    }
  }
  return first;
}

// One span of an upright sprite: pixels [inA, inB) of it need no clamping across.
void drawUprightSpan(Sampler& sampler, Texel* out, int count, std::int32_t fx, std::int32_t fy,
                     std::int32_t dtx, std::int64_t inA, std::int64_t inB) {
  const int yRaw = fy >> kFracBits;
  const int ya = std::clamp(yRaw, sampler.ry0, sampler.ry1);
  const int yb = std::clamp(yRaw + 1, sampler.ry0, sampler.ry1);
  const std::uint32_t ay = (static_cast<std::uint32_t>(fy) >> 8) & 0xFFu;
  const Texel* rowA = sampler.texels + ya * sampler.stride;
  const Texel* rowB = sampler.texels + yb * sampler.stride;
  // Equal rows, or a weight of 0 on the lower one, filter to the upper row alone.
  const bool twoRows = ya != yb && ay != 0;
#if defined(__SSE2__)
  // A level's picture is larger than the caches and each repainted row of it reads a texel row
  // the frame has not touched yet: the row below is asked for now, while this one is filtered,
  // rather than waited for a few texels at a time on the next.
  if (count > 0 && yb < sampler.ry1) {
    const std::int64_t last = fx + static_cast<std::int64_t>(count - 1) * dtx;
    const int from = std::clamp(static_cast<int>(std::min<std::int64_t>(fx, last) >> kFracBits),
                                sampler.rx0, sampler.rx1);
    const int to = std::clamp(static_cast<int>((std::max<std::int64_t>(fx, last) >> kFracBits) + 1),
                              sampler.rx0, sampler.rx1);
    // A picture drawn smaller steps more than one texel row a pixel row: two rows are asked.
    const char* next = reinterpret_cast<const char*>(rowB + sampler.stride);
    const bool second = yb + 1 < sampler.ry1;
    for (std::ptrdiff_t b = from * 4; b <= to * 4; b += 64) {
      _mm_prefetch(next + b, _MM_HINT_T0);
      if (second) _mm_prefetch(next + sampler.stride * 4 + b, _MM_HINT_T0);
    }
  }
#endif
  auto part = [&](bool clampX, Texel* o, int n, std::int32_t f) {
    if (n <= 0) return;
    if (clampX) {
      twoRows ? sampler.runRow<true, true>(o, n, f, dtx, rowA, rowB, ay)
              : sampler.runRow<true, false>(o, n, f, dtx, rowA, rowB, ay);
    } else if (!twoRows && dtx == (1 << kFracBits) && (f & 0xFFFF) == 0) {
      sampler.copy(o, n, f, static_cast<std::int32_t>(ya) << kFracBits);
    } else {
      twoRows ? sampler.runRow<false, true>(o, n, f, dtx, rowA, rowB, ay)
              : sampler.runRow<false, false>(o, n, f, dtx, rowA, rowB, ay);
    }
  };
  if (inA >= inB) {
    part(true, out, count, fx);
    return;
  }
  const int a = static_cast<int>(inA), b = static_cast<int>(inB);
  part(true, out, a, fx);
  part(false, out + a, b - a, fx + a * dtx);
  part(true, out + b, count - b, fx + b * dtx);
}

// The pixels an item may touch: its quad's bounding box inside the clip, [x0, x1) x [y0, y1).
struct PixelBox {
  int x0, x1, y0, y1;
};

// Nothing when the item covers no pixel of the clip or the window. A repaint of a small
// rectangle passes over every item: those that cannot reach it stop here, before the inverse and
// the look at their texels.
std::optional<PixelBox> itemBox(const DrawItem& item, const PixelRect& clipIn,
                                const PixelRect& window, const PixelView& fb) {
  PixelRect clip = clipIn.intersect({0, 0, fb.width, fb.height});
  if (item.clip) clip = clip.intersect(*item.clip);
  if (clip.empty()) return std::nullopt;
  const Affine2& m = item.transform;
  // Squashed flat: it covers no pixel centre.
  if (!(std::abs(m.determinant()) > 1e-9f)) return std::nullopt;

  // Only the quad's bounding box is scanned.
  glm::vec2 c0 = m.apply({0, 0}), c1 = m.apply({1, 0}), c2 = m.apply({0, 1}), c3 = m.apply({1, 1});
  glm::vec2 lo = glm::min(glm::min(c0, c1), glm::min(c2, c3));
  glm::vec2 hi = glm::max(glm::max(c0, c1), glm::max(c2, c3));
  PixelBox box{std::max(clip.x, static_cast<int>(std::floor(lo.x))),
               std::min(clip.x + clip.w, static_cast<int>(std::ceil(hi.x))),
               std::max(clip.y, static_cast<int>(std::floor(lo.y))),
               std::min(clip.y + clip.h, static_cast<int>(std::ceil(hi.y)))};
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return std::nullopt;
  if (box.x1 <= window.x || box.x0 >= window.x + window.w || box.y1 <= window.y ||
      box.y0 >= window.y + window.h)
    return std::nullopt;
  return box;
}

// How an item's pixels are painted: from its texels through the sampler, or with one colour.
struct ItemPaint {
  Affine2 inv;            // framebuffer pixel -> unit square
  Affine2 t;              // framebuffer pixel -> texel space
  std::int32_t dtx, dty;  // texel steps of one pixel to the right, in fixed point
  bool textured;
  Texel solid;  // the colour of every pixel when not textured
  Sampler sampler;
};

// Nothing when the item paints nothing: an empty texture, or a clear colour.
std::optional<ItemPaint> itemPaint(const DrawItem& item) {
  const Affine2 inv = item.transform.inverse();
  const Tint tint = makeTint(item.tint);
  const Texture* tex = item.texture;
  if (tex && (tex->width() == 0 || tex->height() == 0)) return std::nullopt;

  // Unit square -> texel space; sampling points sit half a texel off the texel corners.
  const Rect& src = item.source;
  Affine2 toTexel{{src.w, 0}, {0, src.h}, {src.x - 0.5f, src.y - 0.5f}};
  Affine2 t = toTexel * inv;
  const std::int32_t dtx = static_cast<std::int32_t>(std::lround(t.xAxis.x * kOne));
  const std::int32_t dty = static_cast<std::int32_t>(std::lround(t.xAxis.y * kOne));
  int rx0 = 0, rx1 = 0, ry0 = 0, ry1 = 0, tw = 0;
  const Texel* texels = nullptr;
  if (tex) {
    tw = tex->width();
    rx0 = std::clamp(static_cast<int>(std::floor(src.x)), 0, tex->width() - 1);
    rx1 = std::clamp(static_cast<int>(std::ceil(src.x + src.w)) - 1, rx0, tex->width() - 1);
    ry0 = std::clamp(static_cast<int>(std::floor(src.y)), 0, tex->height() - 1);
    ry1 = std::clamp(static_cast<int>(std::ceil(src.y + src.h)) - 1, ry0, tex->height() - 1);
    texels = tex->data();
  }
  Texel solid = premultipliedTexel(item.tint);
  if (tex) {
    // A picture of one colour (a white square stretched into a fade) samples to that colour
    // everywhere, edge texels repeated: it paints as a solid quad of its tinted texel.
    if (std::optional<Texel> one = uniformTexel(texels, tw, rx0, rx1, ry0, ry1)) {
      solid = (*one == 0 || tint.identity) ? *one : applyTint(*one, tint);
      tex = nullptr;
    }
  }
  if (!tex && solid == 0) return std::nullopt;
  return ItemPaint{
      inv, t, dtx, dty, tex != nullptr, solid, Sampler{texels, tw, rx0, rx1, ry0, ry1, tint}};
}

// The pixels [xs, xe) of row y whose centres the quad covers, inside the box; false for none.
inline bool rowSpan(const PixelBox& box, const Affine2& inv, int y, int& xs, int& xe) {
  const double py = y + 0.5;
  double spanLo = box.x0 + 0.5, spanHi = box.x1 + 0.5;
  narrow(inv.origin.x + inv.yAxis.x * py, inv.xAxis.x, spanLo, spanHi);
  narrow(inv.origin.y + inv.yAxis.y * py, inv.xAxis.y, spanLo, spanHi);
  if (!(spanLo < spanHi)) return false;
  // Pixel x is in when lo <= x + 0.5 < hi.
  xs = std::max(box.x0, static_cast<int>(std::ceil(spanLo - 0.5)));
  xe = std::min(box.x1, static_cast<int>(std::ceil(spanHi - 0.5)));
  return xs < xe;
}

// One span of a turned sprite, n pixels from texel point (kfx, kfy): only pixels [a, b) of it
// are known to need no clamping either way.
void drawTurnedSpan(Sampler& sampler, Texel* out, int n, std::int32_t kfx, std::int32_t kfy,
                    std::int32_t dtx, std::int32_t dty, int a, int b) {
  sampler.run<true>(out, a, kfx, kfy, dtx, dty);
  const std::int32_t ifx = kfx + a * dtx, ify = kfy + a * dty;
  if (dtx == (1 << kFracBits) && dty == 0 && (ifx & 0xFFFF) == 0 && (ify & 0xFFFF) == 0) {
    sampler.copy(out + a, b - a, ifx, ify);
  } else {
    sampler.run<false>(out + a, b - a, ifx, ify, dtx, dty);
  }
  sampler.run<true>(out + b, n - b, kfx + b * dtx, kfy + b * dty, dtx, dty);
}

// The pixels [wx0, wx1) of the item's span [xs, xe) of row y, from its texels. The span's
// fixed-point start and its clamped ends are worked out for the whole span, whatever the
// window cuts of it, so that a pixel samples the same either way.
void drawTexturedSpan(Sampler& sampler, const Affine2& t, std::int32_t dtx, std::int32_t dty,
                      Texel* out, int y, int xs, int xe, int wx0, int wx1) {
  const double py = y + 0.5;
  const double px = xs + 0.5;
  const std::int32_t fx =
      static_cast<std::int32_t>(std::lround((t.origin.x + t.xAxis.x * px + t.yAxis.x * py) * kOne));
  const std::int32_t fy =
      static_cast<std::int32_t>(std::lround((t.origin.y + t.xAxis.y * px + t.yAxis.y * py) * kOne));
  // Most of a span samples well inside the rectangle; only its ends need the clamps.
  std::int64_t inA = 0, inB = xe - xs;
  narrowSteps(fx, dtx, std::int64_t{sampler.rx0} << kFracBits,
              std::int64_t{sampler.rx1} << kFracBits, inA, inB);
  // The span as the window cuts it: k pixels in, n long, the unclamped run moved along.
  const int k = wx0 - xs, n = wx1 - wx0;
  auto cut = [&](std::int64_t v) { return std::clamp<std::int64_t>(v - k, 0, n); };
  const std::int32_t kfx = fx + k * dtx, kfy = fy + k * dty;
  if (dty == 0) {
    if (inA >= inB) {
      drawUprightSpan(sampler, out + wx0, n, kfx, kfy, dtx, 0, 0);
    } else {
      drawUprightSpan(sampler, out + wx0, n, kfx, kfy, dtx, cut(inA), cut(inB));
    }
    return;
  }
  narrowSteps(fy, dty, std::int64_t{sampler.ry0} << kFracBits,
              std::int64_t{sampler.ry1} << kFracBits, inA, inB);
  if (inA >= inB) {
    sampler.run<true>(out + wx0, n, kfx, kfy, dtx, dty);
    return;
  }
  drawTurnedSpan(sampler, out + wx0, n, kfx, kfy, dtx, dty, static_cast<int>(cut(inA)),
                 static_cast<int>(cut(inB)));
}

}  // namespace

void SoftwareRasterizer::drawItem(const DrawItem& item, const PixelRect& clipIn, Framebuffer& fb) {
  drawItemWithin(item, clipIn, {0, 0, fb.width(), fb.height()}, fb);
}

// The window only picks which of the item's pixels are written: spans, their split into clamped
// and unclamped runs and their fixed-point steps are those of the whole item, so a pixel comes
// out the same whether it is painted alone or with the rest.
void SoftwareRasterizer::drawItemWithin(const DrawItem& item, const PixelRect& clip,
                                        const PixelRect& window, Framebuffer& fb) {
  drawItemWithin(item, clip, window, viewOf(fb));
}

void SoftwareRasterizer::drawItemWithin(const DrawItem& item, const PixelRect& clipIn,
                                        const PixelRect& window, const PixelView& fb) {
  const std::optional<PixelBox> box = itemBox(item, clipIn, window, fb);
  if (!box) return;
  std::optional<ItemPaint> paint = itemPaint(item);
  if (!paint) return;
  // The rows read these in locals of their own: reached through the optional, the repaint of a
  // few movers ran 5% slower (bench/render_bench).
  Sampler sampler = paint->sampler;
  const Affine2 t = paint->t;
  const std::int32_t dtx = paint->dtx, dty = paint->dty;
  const int wy0 = std::max(box->y0, window.y), wy1 = std::min(box->y1, window.y + window.h);
  for (int y = wy0; y < wy1; ++y) {
    int xs = 0, xe = 0;
    if (!rowSpan(*box, paint->inv, y, xs, xe)) continue;
    const int wx0 = std::max(xs, window.x), wx1 = std::min(xe, window.x + window.w);
    if (wx0 >= wx1) continue;
    Texel* out = fb.row(y);
    if (paint->textured) {
      drawTexturedSpan(sampler, t, dtx, dty, out, y, xs, xe, wx0, wx1);
    } else {
      paintConstant(out + wx0, paint->solid, wx1 - wx0);
    }
  }
}

void SoftwareRasterizer::renderWithin(const DrawList& list, const PixelRect& rect,
                                      Framebuffer& target) const {
  if (target.width() != list.width || target.height() != list.height) {
    render(list, target);
    return;
  }
  renderWithin(list, rect, viewOf(target));
}

void SoftwareRasterizer::renderWithin(const DrawList& list, const PixelRect& rect,
                                      const PixelView& target) const {
  renderWithinFrom(list, {}, rect, target);
}

namespace {

// Paints the part of list from `from` up to `end` inside r: a pass's clear belongs to its
// start, so it is painted when from stands at or before it.
void paintRange(const DrawList& list, DrawPosition from, DrawPosition end, const PixelRect& r,
                const PixelView& target) {
  const PixelRect whole{0, 0, std::min(list.width, target.width),
                        std::min(list.height, target.height)};
  auto fillRect = [&](const PixelRect& f, Texel t) {
    for (int y = f.y; y < f.y + f.h; ++y) fillTexels(target.row(y) + f.x, f.w, t);
  };
  // A first camera that clears all of the rectangle paints every pixel of it anyway.
  if (from == DrawPosition{} &&
      (list.passes.empty() || list.passes[0].clearFlags != CameraClearFlags::SolidColor ||
       !(list.passes[0].viewport.intersect(whole).intersect(r) == r)))
    fillRect(r, 0);
  for (std::size_t p = from.pass; p < list.passes.size() && p <= end.pass; ++p) {
    const CameraPass& pass = list.passes[p];
    PixelRect vp = pass.viewport.intersect(whole);
    if (vp.empty()) continue;
    const std::size_t first = p == from.pass ? from.item : 0;
    const std::size_t last =
        p == end.pass ? std::min(end.item, pass.items.size()) : pass.items.size();
    if (first == 0 && pass.clearFlags == CameraClearFlags::SolidColor)
      fillRect(vp.intersect(r), premultipliedTexel(pass.background));
    for (std::size_t i = first; i < last; ++i)
      SoftwareRasterizer::drawItemWithin(pass.items[i], vp, r, target);
  }
}

}  // namespace

void SoftwareRasterizer::renderWithinFrom(const DrawList& list, DrawPosition from,
                                          const PixelRect& rect, const PixelView& target) const {
  const PixelRect r = rect.intersect(
      {0, 0, std::min(list.width, target.width), std::min(list.height, target.height)});
  if (r.empty()) return;
  paintRange(list, from, {list.passes.size(), 0}, r, target);
}

void SoftwareRasterizer::renderUntil(const DrawList& list, DrawPosition end,
                                     Framebuffer& target) const {
  if (target.width() != list.width || target.height() != list.height)
    target.resize(list.width, list.height);
  paintRange(list, {}, end, {0, 0, list.width, list.height}, viewOf(target));
}

void SoftwareRasterizer::render(const DrawList& list, Framebuffer& target) const {
  const PixelRect whole{0, 0, list.width, list.height};
  if (target.width() != list.width || target.height() != list.height) {
    target.resize(list.width, list.height);
  } else if (list.passes.empty() || list.passes[0].clearFlags != CameraClearFlags::SolidColor ||
             !(list.passes[0].viewport.intersect(whole) == whole)) {
    // A first camera that clears the whole target paints every pixel anyway.
    target.fill(0);
  }
  for (const CameraPass& pass : list.passes) {
    PixelRect vp = pass.viewport.intersect(whole);
    if (vp.empty()) continue;
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
      Texel bg = premultipliedTexel(pass.background);
      for (int y = vp.y; y < vp.y + vp.h; ++y) {
        fillTexels(target.row(y) + vp.x, vp.w, bg);
      }
    }
    for (const DrawItem& item : pass.items) drawItem(item, vp, target);
  }
}

}  // namespace pp
