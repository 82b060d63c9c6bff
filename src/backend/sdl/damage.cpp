// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/sdl/painter.h"

namespace pp::sdl {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return mixHash(h, v);
}

std::uint64_t mix(std::uint64_t h, float v) {
  std::uint32_t bits;  // the float's own bits: libc++ 13 of the web build has no bit_cast
  std::memcpy(&bits, &v, sizeof bits);
  return mix(h, static_cast<std::uint64_t>(bits));
}

std::uint64_t mix(std::uint64_t h, const PixelRect& r) {
  h = mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x)) << 32 |
                 static_cast<std::uint32_t>(r.y));
  return mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.w)) << 32 |
                    static_cast<std::uint32_t>(r.h));
}

std::int64_t area(const PixelRect& r) {
  return static_cast<std::int64_t>(r.w) * r.h;
}

PixelRect bounding(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

std::int64_t overlap(const PixelRect& a, const PixelRect& b) {
  return area(a.intersect(b));
}

}  // namespace

bool worthMerging(const PixelRect& a, const PixelRect& b) {
  // Painted apart, the two cost their pixels (the overlap once it is cut away) and a pass each;
  // painted as their box, its pixels and one pass.
  return area(bounding(a, b)) <= area(a) + area(b) - overlap(a, b) + kRectCost;
}

void subtractRect(const PixelRect& r, const PixelRect& cut, std::vector<PixelRect>& out) {
  const PixelRect common = r.intersect(cut);
  if (common.empty()) {
    out.push_back(r);
    return;
  }
  auto keep = [&out](int x, int y, int w, int h) {
    if (w > 0 && h > 0) out.push_back({x, y, w, h});
  };
  // Full-width bands above and below, then what is left beside the cut in its rows.
  keep(r.x, r.y, r.w, common.y - r.y);
  keep(r.x, common.y + common.h, r.w, r.y + r.h - (common.y + common.h));
  keep(r.x, common.y, common.x - r.x, common.h);
  keep(common.x + common.w, common.y, r.x + r.w - (common.x + common.w), common.h);
}

PixelRect shownTexels(const Texture& t) {
  const int w = t.width(), h = t.height();
  if (w <= 0 || h <= 0) return {};
  // A level's picture is opaque to its corners: the whole of it, without looking further.
  if (t.texel(0, 0) && t.texel(w - 1, 0) && t.texel(0, h - 1) && t.texel(w - 1, h - 1))
    return {0, 0, w, h};
  auto rowClear = [&](int y) {
    const Texel* row = t.row(y);
    return std::all_of(row, row + w, [](Texel v) { return v == 0; });
  };
  int top = 0, bottom = h - 1;
  while (top < h && rowClear(top)) ++top;
  if (top == h) return {};
  while (rowClear(bottom)) --bottom;
  int left = w - 1, right = 0;
  for (int y = top; y <= bottom; ++y) {
    const Texel* row = t.row(y);
    for (int x = 0; x < left; ++x)
      if (row[x]) left = x;
    for (int x = w - 1; x > right; --x)
      if (row[x]) right = x;
  }
  if (right < left) right = left;  // one column only
  return {left, top, right - left + 1, bottom - top + 1};
}

PixelRect itemBounds(const DrawItem& item, const PixelRect& viewport, const PixelRect* shown) {
  if (!(item.tint.a > 0.0f) || item.transform.determinant() == 0.0f) return {};
  if (item.texture && (item.texture->width() <= 0 || item.texture->height() <= 0)) return {};
  // The part of the unit square whose pixels can take a tap that is not clear: a pixel's taps
  // lie within a texel of its sample point (u = source.x - 0.5 + source.w * s), and one texel
  // more covers the rounding of the rasteriser's fixed-point steps.
  float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
  if (shown && item.texture && item.source.w > 0 && item.source.h > 0) {
    if (shown->empty()) return {};
    const Rect& src = item.source;
    s0 = std::max(0.0f, (static_cast<float>(shown->x) - 1.5f - src.x) / src.w);
    s1 = std::min(1.0f, (static_cast<float>(shown->x + shown->w) + 1.5f - src.x) / src.w);
    t0 = std::max(0.0f, (static_cast<float>(shown->y) - 1.5f - src.y) / src.h);
    t1 = std::min(1.0f, (static_cast<float>(shown->y + shown->h) + 1.5f - src.y) / src.h);
    if (!(s0 < s1) || !(t0 < t1)) return {};
  }
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (glm::vec2 c : {glm::vec2(s0, t0), glm::vec2(s1, t0), glm::vec2(s1, t1), glm::vec2(s0, t1)}) {
    const glm::vec2 p = item.transform.apply(c);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return viewport;
  // Far off screen the float corners would overflow an int; the viewport holds what matters.
  auto clampPx = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
  const int l = clampPx(std::floor(x0)) - 1, t = clampPx(std::floor(y0)) - 1;
  const int r = clampPx(std::ceil(x1)) + 1, b = clampPx(std::ceil(y1)) + 1;
  PixelRect box = PixelRect{l, t, r - l, b - t}.intersect(viewport);
  if (item.clip) box = box.intersect(*item.clip);
  return box;
}

std::uint64_t DamageTracker::contentKey(const Texture* t) {
  if (!t) return 0;
  auto [it, made] = fingerprints_.try_emplace(t, 0);
  if (made) it->second = textureFingerprint(*t);
  return it->second;
}

const PixelRect* DamageTracker::shownFor(const Texture* t, std::uint64_t fingerprint) {
  if (!t) return nullptr;
  auto [it, made] = shown_.try_emplace(t);
  Shown& s = it->second;
  if (made || s.fingerprint != fingerprint) {
    s.fingerprint = fingerprint;
    s.box = shownTexels(*t);
  }
  s.lastUpdate = updates_;
  return &s.box;
}

void DamageTracker::add(const PixelRect& r) {
  if (!r.empty()) damage_.push_back(r);
}

// Merges the damage into rectangles that do not overlap, so no pixel is painted twice. A scene
// of a dozen small movers stays a dozen small rectangles: merging them into their boxes would
// repaint the space between them.
void DamageTracker::settle(int width, int height) {
  const std::int64_t screenArea = static_cast<std::int64_t>(width) * height;
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < damage_.size(); ++i) {
      for (std::size_t j = i + 1; j < damage_.size();) {
        if (worthMerging(damage_[i], damage_[j])) {
          damage_[i] = bounding(damage_[i], damage_[j]);
          damage_[j] = damage_.back();
          damage_.pop_back();
          merged = true;
        } else {
          ++j;
        }
      }
    }
  }
  // What still overlaps (a long bar across another: their box would waste much) is cut apart.
  disjoint_.clear();
  for (const PixelRect& r : damage_) {
    pieces_.assign(1, r);
    for (const PixelRect& done : disjoint_) {
      cut_.clear();
      for (const PixelRect& p : pieces_) subtractRect(p, done, cut_);
      pieces_.swap(cut_);
      if (pieces_.empty()) break;
    }
    disjoint_.insert(disjoint_.end(), pieces_.begin(), pieces_.end());
  }
  damage_.swap(disjoint_);
  std::int64_t total = 0;
  for (const PixelRect& r : damage_) total += area(r);
  // Too many passes over the list, or most of the screen: one pass over the box of it all (or
  // the whole screen) is cheaper than many over its parts.
  if (damage_.size() > kMaxRects) {
    PixelRect box = damage_.front();
    for (const PixelRect& r : damage_) box = bounding(box, r);
    damage_.assign(1, box);
    total = area(box);
  }
  if (total * 3 > screenArea * 2) damage_ = {{0, 0, width, height}};
}

std::uint64_t DamageTracker::openingKey(DrawPosition end) const {
  // After update the list just seen is last_.
  std::uint64_t k =
      mix(mix(passesKey_, static_cast<std::uint64_t>(width_)), static_cast<std::uint64_t>(height_));
  for (const Seen& s : last_) {
    if (!(s.at < end)) break;
    k = mix(k, s.key);
  }
  return k;
}

const std::vector<PixelRect>& DamageTracker::update(const DrawList& list) {
  ++updates_;
  if (updates_ % 600 == 0) {
    for (auto it = shown_.begin(); it != shown_.end();)
      it = updates_ - it->second.lastUpdate > 600 ? shown_.erase(it) : std::next(it);
  }
  damage_.clear();
  fingerprints_.clear();
  const std::uint64_t passesKey = see(list);
  const bool whole =
      !valid_ || list.width != width_ || list.height != height_ || passesKey != passesKey_;
  firstChange_ = whole ? DrawPosition{} : firstDifference(list.passes.size());
  valid_ = true;
  width_ = list.width;
  height_ = list.height;
  passesKey_ = passesKey;
  if (whole) {
    add({0, 0, list.width, list.height});
    last_.swap(now_);
    return damage_;
  }
  addUnmatched();
  last_.swap(now_);
  settle(list.width, list.height);
  return damage_;
}

// Lists what each item of the list paints and where, as now_; returns the key of the passes'
// sizes and clears.
std::uint64_t DamageTracker::see(const DrawList& list) {
  now_.clear();
  const PixelRect screen{0, 0, list.width, list.height};
  std::uint64_t passesKey = mix(0, static_cast<std::uint64_t>(list.passes.size()));
  for (std::size_t p = 0; p < list.passes.size(); ++p) {
    const CameraPass& pass = list.passes[p];
    passesKey = mix(passesKey, static_cast<std::uint64_t>(pass.clearFlags));
    passesKey =
        mix(mix(mix(mix(passesKey, pass.background.r), pass.background.g), pass.background.b),
            pass.background.a);
    passesKey = mix(passesKey, pass.viewport);
    const PixelRect view = pass.viewport.intersect(screen);
    for (const DrawItem& item : pass.items) {
      const std::uint64_t content = contentKey(item.texture);
      const PixelRect bounds =
          itemBounds(item, view, tight_ ? shownFor(item.texture, content) : nullptr);
      if (bounds.empty()) continue;  // paints nothing, so it cannot change anything
      now_.push_back({itemKey(p, item, content),
                      bounds,
                      {p, static_cast<std::size_t>(&item - pass.items.data())}});
    }
  }
  return passesKey;
}

// Everything of an item that decides its pixels: its pass, its picture and how it is drawn.
std::uint64_t DamageTracker::itemKey(std::size_t pass, const DrawItem& item,
                                     std::uint64_t content) {
  std::uint64_t k = mix(static_cast<std::uint64_t>(pass),
                        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item.texture)));
  k = mix(k, content);
  for (float v : {item.source.x, item.source.y, item.source.w, item.source.h,
                  item.transform.xAxis.x, item.transform.xAxis.y, item.transform.yAxis.x,
                  item.transform.yAxis.y, item.transform.origin.x, item.transform.origin.y,
                  item.tint.r, item.tint.g, item.tint.b, item.tint.a})
    k = mix(k, v);
  return mix(k, item.clip ? mix(1, *item.clip) : 0);
}

// Where now_ first differs from last_ (the end of a list of that many passes when nowhere).
DrawPosition DamageTracker::firstDifference(std::size_t passes) const {
  const DrawPosition end{passes, 0};
  std::size_t i = 0;
  while (i < now_.size() && i < last_.size() && now_[i].key == last_[i].key) ++i;
  // An item that left the list changed what is painted where it stood, as one that came did.
  if (i >= now_.size() && i >= last_.size()) return end;
  return std::min(i < now_.size() ? now_[i].at : end, i < last_.size() ? last_[i].at : end);
}

// Damages where an item of now_ has no unchanged match in last_, and where an item of last_
// has none in now_. Matches keep the drawing order: an item that moved in front of others
// repaints as a change.
void DamageTracker::addUnmatched() {
  // Old items sorted by key, then drawing order; each key's run is used front to back.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> old;
  old.reserve(last_.size());
  for (std::uint32_t i = 0; i < last_.size(); ++i) old.push_back({last_[i].key, i});
  std::sort(old.begin(), old.end());
  byKey_.clear();
  for (std::uint32_t i = 0; i < old.size(); ++i) {
    auto [it, made] = byKey_.try_emplace(old[i].first, i, i + 1);
    if (!made) it->second.second = i + 1;
  }
  matched_.assign(last_.size(), 0);
  std::int64_t lastMatched = -1;
  for (const Seen& s : now_) {
    auto it = byKey_.find(s.key);
    bool found = false;
    if (it != byKey_.end()) {
      auto& [next, end] = it->second;
      while (next < end && static_cast<std::int64_t>(old[next].second) <= lastMatched) ++next;
      if (next < end) {
        lastMatched = old[next].second;
        matched_[old[next].second] = 1;
        ++next;
        found = true;
      }
    }
    if (!found) add(s.bounds);
  }
  for (std::size_t i = 0; i < last_.size(); ++i)
    if (!matched_[i]) add(last_[i].bounds);
}

}  // namespace pp::sdl
