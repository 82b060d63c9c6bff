// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/place_look.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace {

// Sizes in world units: the rim a little wider than the
// pieces' outline, so that it still reads on a phone; dashes long enough to read as a line
// that a piece fills, gaps short enough that the shape stays whole.
constexpr float kRimWidth = 0.09f;
// Dashed, the rim is all there is: narrower, so that a thin part (a pole, a string) shows as
// two dashed edges rather than a row of stripes across it.
constexpr float kDashedRimWidth = 0.075f;
constexpr float kDashOn = 0.22f;
constexpr float kDashPeriod = 0.34f;
// The rim is drawn in the shadows' own rim ink; the outline look's inside keeps a third of
// the shadow, enough to show where the piece goes, little enough to show the picture under it.
const pp::Color kRimInk{0.122f, 0.094f, 0.2f, 0.92f};
constexpr float kLightInside = 0.32f;

// Distance (pixels) from each pixel inside the silhouette to the nearest one outside it, by
// two chamfer passes: exact enough for a rim a few pixels wide, and cheap.
std::vector<float> edgeDistance(const std::vector<bool>& inside, int w, int h) {
  constexpr float kBig = 1e9f, kSide = 1.0f, kDiag = 1.4142f;
  std::vector<float> d(inside.size());
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = inside[i] ? kBig : 0.0f;
  // Beyond the picture's border is outside too.
  auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : d[y * w + x]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float& v = d[y * w + x];
      if (v == 0.0f) continue;
      v = std::min({v, at(x - 1, y) + kSide, at(x, y - 1) + kSide, at(x - 1, y - 1) + kDiag,
                    at(x + 1, y - 1) + kDiag});
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      float& v = d[y * w + x];
      if (v == 0.0f) continue;
      v = std::min({v, at(x + 1, y) + kSide, at(x, y + 1) + kSide, at(x + 1, y + 1) + kDiag,
                    at(x - 1, y + 1) + kDiag});
    }
  }
  return d;
}

// Length along the rim from where each stretch of it starts, by a shortest-path walk over
// the rim's own pixels: dashes cut at equal lengths follow every curve of the silhouette,
// which a pattern fixed on the picture (stripes, a checkerboard) does not. Where the walks
// from both ways round meet, one dash comes out shorter; a stretch of rim is one loop.
std::vector<float> lengthAlong(const std::vector<bool>& rim, int w, int h) {
  constexpr float kNone = -1.0f;
  std::vector<float> g(rim.size(), kNone);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  for (int start = 0; start < w * h; ++start) {
    if (!rim[start] || g[start] != kNone) continue;
    g[start] = 0;
    open.push({0.0f, start});
    while (!open.empty()) {
      auto [dist, i] = open.top();
      open.pop();
      if (dist > g[i]) continue;
      const int x = i % w, y = i / w;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int n = ny * w + nx;
          if (!rim[n]) continue;
          const float nd = dist + (dx != 0 && dy != 0 ? 1.4142f : 1.0f);
          if (g[n] == kNone || nd < g[n]) {
            g[n] = nd;
            open.push({nd, n});
          }
        }
      }
    }
  }
  return g;
}

// Clear pixels that the outside cannot reach (the hole between a swing's frame and its seat)
// count as inside: the rim follows the silhouette's outer edge, not every gap in it, which
// would only crowd a small place with lines.
void fillHoles(std::vector<bool>& inside, int w, int h) {
  std::vector<bool> reached(inside.size(), false);
  std::vector<int> open;
  auto reach = [&](int x, int y) {
    const int i = y * w + x;
    if (inside[i] || reached[i]) return;
    reached[i] = true;
    open.push_back(i);
  };
  for (int x = 0; x < w; ++x) reach(x, 0), reach(x, h - 1);
  for (int y = 0; y < h; ++y) reach(0, y), reach(w - 1, y);
  while (!open.empty()) {
    const int i = open.back();
    open.pop_back();
    const int x = i % w, y = i / w;
    if (x > 0) reach(x - 1, y);
    if (x + 1 < w) reach(x + 1, y);
    if (y > 0) reach(x, y - 1);
    if (y + 1 < h) reach(x, y + 1);
  }
  for (std::size_t i = 0; i < inside.size(); ++i) inside[i] = !reached[i];
}

}  // namespace

std::shared_ptr<pp::Texture> placeLookTexture(const pp::Texture& shadow, PlaceLook look,
                                              float texelsPerUnit) {
  const int w = shadow.width(), h = shadow.height();
  const float rimWidth = (look == PlaceLook::dashed ? kDashedRimWidth : kRimWidth) * texelsPerUnit,
              dashOn = kDashOn * texelsPerUnit, dashPeriod = kDashPeriod * texelsPerUnit;
  auto out = std::make_shared<pp::Texture>(w, h, shadow.name());
  if (look == PlaceLook::filled) {
    *out = shadow;
    return out;
  }
  std::vector<float> alpha(static_cast<std::size_t>(w) * h);
  std::vector<bool> inside(alpha.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float a = shadow.colorAt(x, y).a;
      alpha[y * w + x] = a;
      inside[y * w + x] = a > 0.5f;
    }
  }
  fillHoles(inside, w, h);
  const std::vector<float> d = edgeDistance(inside, w, h);
  // The rim: the silhouette's soft outer fringe and the band inside its edge; its inner
  // border is smoothed over a pixel.
  std::vector<float> rimWeight(alpha.size(), 0.0f);
  std::vector<bool> rim(alpha.size(), false);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    if (alpha[i] <= 0.0f && !inside[i]) continue;
    rimWeight[i] = inside[i] ? std::clamp(rimWidth + 0.5f - d[i], 0.0f, 1.0f) : 1.0f;
    rim[i] = rimWeight[i] > 0.0f;
  }
  std::vector<float> along;
  if (look == PlaceLook::dashed) along = lengthAlong(rim, w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (alpha[i] <= 0.0f) continue;
      float rimA = alpha[i] * rimWeight[i] * kRimInk.a;
      pp::Color c = kRimInk;
      if (look == PlaceLook::dashed) {
        // A pixel of softness at each end of a dash.
        const float phase = std::fmod(along[i], dashPeriod);
        rimA *= std::clamp(std::min(phase, dashOn - phase) + 0.5f, 0.0f, 1.0f);
        c.a = rimA;
      } else {
        // The rim over the lightened shadow, as one straight-alpha colour.
        const pp::Color under = shadow.colorAt(x, y);
        const float underA = alpha[i] * (1.0f - rimWeight[i]) * kLightInside;
        const float a = rimA + underA * (1.0f - rimA);
        if (a <= 0.0f) continue;
        c.r = (kRimInk.r * rimA + under.r * underA * (1.0f - rimA)) / a;
        c.g = (kRimInk.g * rimA + under.g * underA * (1.0f - rimA)) / a;
        c.b = (kRimInk.b * rimA + under.b * underA * (1.0f - rimA)) / a;
        c.a = a;
      }
      out->setTexel(x, y, pp::premultipliedTexel(c));
    }
  }
  return out;
}

void applyPlaceLook(pp::SpriteRenderer& place, PlaceLook look) {
  if (look == PlaceLook::filled || !place.sprite || !place.sprite->texture()) return;
  const pp::Sprite& s = *place.sprite;
  auto made = pp::Sprite::create(placeLookTexture(*s.texture(), look, s.pixelsPerUnit()), s.rect(),
                                 s.pivot(), s.pixelsPerUnit());
  if (!made) return;
  place.sprite = made;
  // The look carries its own see-through; the shadow's tint would fade the rim as well.
  place.color.a = 1.0f;
}
