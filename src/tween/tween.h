// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "tween/easing.h"
#include "tween/small_vector.h"
#include "tween/tween_param.h"

/// Writes one property of the scene object it is bound to. A plain function and its object, so
/// a segment can call it without an allocation or a type-erased wrapper.
class TweenSetCallback {
 public:
  using Fn = void (*)(pp::SceneObject& obj, float value);
  TweenSetCallback() = default;
  /// Binds fn to target; target must outlive every call.
  TweenSetCallback(Fn fn, pp::SceneObject* target) : fn_(fn), target_(target) {}
  /// Writes value.
  void operator()(float value) const { fn_(*target_, value); }
  /// True when bound.
  explicit operator bool() const { return fn_ != nullptr && target_ != nullptr; }

 private:
  Fn fn_ = nullptr;
  pp::SceneObject* target_ = nullptr;
};

/// Reads one property of the scene object it is bound to.
class TweenGetCallback {
 public:
  using Fn = float (*)(pp::SceneObject& obj);
  TweenGetCallback() = default;
  /// Binds fn to target; target must outlive every call.
  TweenGetCallback(Fn fn, pp::SceneObject* target) : fn_(fn), target_(target) {}
  /// Reads the current value.
  float operator()() const { return fn_(*target_); }
  /// True when bound.
  explicit operator bool() const { return fn_ != nullptr && target_ != nullptr; }

 private:
  Fn fn_ = nullptr;
  pp::SceneObject* target_ = nullptr;
};

/// Animates numeric properties of scene objects along timed segments, at most one tween per
/// object. A plain object: its owner calls `update` once per frame; nothing else advances it.
/// `ALPHA` is the alpha of the material colour of the object's first drawable that has one; on
/// an object without such a drawable it reads 0 and writes nothing.
/// The owner must clear it (or stop updating) before a tweened object is destroyed; a tween whose
/// object is gone is dropped silently rather than written.
class Tween {
 public:
  /// Reader and writer of one property of one object.
  struct _TweenCallbacks {
    /// Writes the property.
    TweenSetCallback setCallback;
    /// Reads the property (only to resolve `LOCAL` values).
    TweenGetCallback getCallback;
  };

  /// A segment with its values resolved to absolute ones.
  struct _TweenParam {
    /// Start and end, seconds from the start of the pass.
    float initialTime = 0;
    float endTime = 0;
    /// Absolute values at the start and the end.
    float initialValue = 0;
    float endValue = 0;
    /// Dropped once finished, so only the first pass of a loop plays it.
    bool playOnce = false;
    /// Copied from the caller's segment; nothing reads it.
    float progress = 0;
    /// The writer of the segment's property.
    TweenSetCallback callback;
    /// The easing equation, shared with the caller's segment.
    EasingCallback easingFunc = &Easing::Linear::easeNone;
    /// Writes the value at t (seconds into the pass); true while the segment is still pending.
    bool update(float t) const;
  };

  /// The segments of a tween, one list per property.
  struct _ParamHolder {
    /// The segments of one property, in the order added; one is kept inline.
    struct _Params {
      /// First segment of the current pass that has not finished.
      int curParam = 0;
      /// The segments, in time order.
      tween_detail::SmallVector<_TweenParam, 1> data;
    };
    /// Properties in the order they first appeared; the later one wins where two share an axis.
    /// Up to four (position and scale in the plane) are kept inline.
    tween_detail::SmallVector<std::pair<TweenType, _Params>, 4> paramsList;

    /// Appends a segment to its property's list, making the list on first use.
    void addParam(TweenType type, const _TweenParam& param);
    /// Writes every property at t, seconds into the pass.
    void update(float t);
    /// Starts a new pass: every property from its first remaining segment.
    void reset();
    /// The segments of a property, or null.
    const _Params* find(TweenType type) const;
  };

  /// One tween: its pass length, where it stands and its segments.
  struct _TweenData {
    /// Whether a finished pass starts over.
    bool loop = true;
    /// Seconds since the start of the current pass.
    float curTime = 0;
    /// Length of a pass, seconds.
    float maxTime = 1;
    /// The segments by property.
    _ParamHolder paramHolder;
  };

  /// An instance with no tweens.
  Tween();

  /// Replaces key's tween with these segments, resolving `LOCAL` values now, then advances the
  /// whole instance by progress of the new pass length. A null or destroyed key is ignored.
  void addObjectTween(pp::SceneObject* key, const std::vector<TweenParam>& tweenParams, bool loop,
                      float progress);
  /// Advances every tween by dt seconds (not negative) and writes what runs or just finished.
  void update(float dt);
  /// Drops every tween without writing anything.
  void clear();
  /// The X/Y corner points of key's tween (resolved values), or none when key has no tween.
  std::optional<std::vector<glm::vec2>> getPoints(const pp::SceneObject* key) const;

  /// Key's tween, or null; for owners and tests that need to see where it stands.
  const _TweenData* find(const pp::SceneObject* key) const;
  /// Number of objects with a tween.
  std::size_t size() const { return tweensData.size(); }

 private:
  using Callbacks = std::array<_TweenCallbacks, static_cast<std::size_t>(TweenType::COUNT)>;

  /// The map from scene object to tween. Kept dense so a frame walks it in one sweep, with an
  /// index for lookups by object; the order of the objects carries no meaning.
  class TweenMap {
   public:
    struct Entry {
      pp::ObjectRef key;
      _TweenData data;
    };
    _TweenData* find(const pp::SceneObject* key);
    const _TweenData* find(const pp::SceneObject* key) const;
    _TweenData& insert(pp::SceneObject& key, _TweenData data);
    void removeAt(std::size_t i);
    void clear();
    std::size_t size() const { return entries_.size(); }
    Entry& at(std::size_t i) { return entries_[i]; }

   private:
    std::vector<Entry> entries_;
    std::unordered_map<const pp::SceneObject*, std::size_t> index_;
  };

  static Callbacks makeCallbacks(pp::SceneObject& key);
  void addTween(pp::SceneObject& key, const Callbacks& callbacks,
                const std::vector<TweenParam>& tweenParams, bool loop, float progress);
  static _TweenParam parseParam(const TweenParam& param, const _TweenCallbacks& callbacks);

  TweenMap tweensData;
};

// The per-frame walk lives here so it inlines into `Tween::update`: a frame of a busy scene
// makes tens of thousands of these calls.

inline bool Tween::_TweenParam::update(float t) const {
  if (t < initialTime) return true;
  if (t >= endTime) {
    // A finished segment gets its end value directly: the easing never sees t = d or d = 0.
    callback(endValue);
    return false;
  }
  callback(
      easingFunc(t - initialTime, initialValue, endValue - initialValue, endTime - initialTime));
  return true;
}

inline void Tween::_ParamHolder::update(float t) {
  for (auto& entry : paramsList) {
    _Params& p = entry.second;
    // Every segment that finished by t writes its end value in order, so a long frame never
    // skips one; the first pending segment then writes its eased value and ends the walk.
    while (p.curParam < static_cast<int>(p.data.size())) {
      const _TweenParam& seg = p.data[static_cast<std::size_t>(p.curParam)];
      if (seg.update(t)) break;
      if (seg.playOnce) {
        p.data.erase(p.data.begin() + p.curParam);
      } else {
        ++p.curParam;
      }
    }
  }
}
