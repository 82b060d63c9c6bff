// SPDX-License-Identifier: GPL-3.0-or-later
#include "tween/tween.h"

#include <utility>

#include "common/utils.h"
#include "platform/core/transform.h"
#include "platform/render/drawable.h"

namespace {

float readX(pp::SceneObject& o) {
  return o.transform().position().x;
}
float readY(pp::SceneObject& o) {
  return o.transform().position().y;
}
float readZ(pp::SceneObject& o) {
  return o.transform().position().z;
}
float readScaleX(pp::SceneObject& o) {
  return o.transform().localScale().x;
}
float readScaleY(pp::SceneObject& o) {
  return o.transform().localScale().y;
}
float readScaleZ(pp::SceneObject& o) {
  return o.transform().localScale().z;
}
float readEulerX(pp::SceneObject& o) {
  return o.transform().eulerAngles().x;
}
float readEulerY(pp::SceneObject& o) {
  return o.transform().eulerAngles().y;
}
float readEulerZ(pp::SceneObject& o) {
  return o.transform().eulerAngles().z;
}

// Looked up at every read and write rather than kept from when the tween was added: a renderer
// may be added to or removed from the object while its fade runs. Only the alpha is written, so
// a tint changed elsewhere meanwhile is kept.
float readAlpha(pp::SceneObject& o) {
  const pp::Color* c = pp::tintOf(o).colour;
  return c ? c->a : 0.0f;
}

void writeAlpha(pp::SceneObject& o, float v) {
  if (pp::Color* c = pp::tintOf(o).colour) c->a = v;
}

void writeScale(pp::SceneObject& o, float v) {
  o.transform().setLocalScale(glm::vec3(v));
}

struct Accessor {
  TweenGetCallback::Fn get;
  TweenSetCallback::Fn set;
};

// Indexed by TweenType.
constexpr Accessor kAccessors[] = {
    {&readX, &Utils::SetX},           {&readY, &Utils::SetY},
    {&readZ, &Utils::SetZ},           {&readAlpha, &writeAlpha},
    {&readScaleX, &writeScale},       {&readScaleX, &Utils::SetScaleX},
    {&readScaleY, &Utils::SetScaleY}, {&readScaleZ, &Utils::SetScaleZ},
    {&readEulerX, &Utils::SetEulerX}, {&readEulerY, &Utils::SetEulerY},
    {&readEulerZ, &Utils::SetEulerZ},
};
static_assert(std::size(kAccessors) == static_cast<std::size_t>(TweenType::COUNT));

bool validType(TweenType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(TweenType::COUNT);
}

}  // namespace

// --- segments ---------------------------------------------------------------------------------

void Tween::_ParamHolder::addParam(TweenType type, const _TweenParam& param) {
  for (auto& [t, params] : paramsList) {
    if (t == type) {
      params.data.push_back(param);
      return;
    }
  }
  paramsList.emplace_back(type, _Params{});
  paramsList.back().second.data.push_back(param);
}

void Tween::_ParamHolder::reset() {
  for (auto& entry : paramsList) entry.second.curParam = 0;
}

const Tween::_ParamHolder::_Params* Tween::_ParamHolder::find(TweenType type) const {
  for (const auto& [t, params] : paramsList) {
    if (t == type) return &params;
  }
  return nullptr;
}

// --- the map of tweens ------------------------------------------------------------------------

Tween::_TweenData* Tween::TweenMap::find(const pp::SceneObject* key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  Entry& e = entries_[it->second];
  // A dead entry may share its address with a new object; it is not that object's tween.
  return e.key.get() == key ? &e.data : nullptr;
}

const Tween::_TweenData* Tween::TweenMap::find(const pp::SceneObject* key) const {
  return const_cast<TweenMap*>(this)->find(key);
}

Tween::_TweenData& Tween::TweenMap::insert(pp::SceneObject& key, _TweenData data) {
  auto it = index_.find(&key);
  if (it != index_.end()) {
    Entry& e = entries_[it->second];
    e.key = pp::ObjectRef(&key);
    e.data = std::move(data);
    return e.data;
  }
  index_.emplace(&key, entries_.size());
  entries_.push_back(Entry{pp::ObjectRef(&key), std::move(data)});
  return entries_.back().data;
}

void Tween::TweenMap::removeAt(std::size_t i) {
  index_.erase(entries_[i].key.raw());
  std::size_t last = entries_.size() - 1;
  if (i != last) {
    entries_[i] = std::move(entries_[last]);
    index_[entries_[i].key.raw()] = i;
  }
  entries_.pop_back();
}

void Tween::TweenMap::clear() {
  entries_.clear();
  index_.clear();
}

// --- the engine -------------------------------------------------------------------------------

Tween::Tween() = default;

Tween::Callbacks Tween::makeCallbacks(pp::SceneObject& key) {
  Callbacks c;
  for (std::size_t i = 0; i < c.size(); ++i) {
    c[i] = _TweenCallbacks{TweenSetCallback(kAccessors[i].set, &key),
                           TweenGetCallback(kAccessors[i].get, &key)};
  }
  return c;
}

void Tween::addObjectTween(pp::SceneObject* key, const std::vector<TweenParam>& tweenParams,
                           bool loop, float progress) {
  if (key == nullptr || !key->alive()) return;
  addTween(*key, makeCallbacks(*key), tweenParams, loop, progress);
}

Tween::_TweenParam Tween::parseParam(const TweenParam& param, const _TweenCallbacks& callbacks) {
  _TweenParam p;
  p.initialTime = param.initTime;
  p.endTime = param.endTime;
  p.initialValue = param.initValue;
  p.endValue = param.endValue;
  p.playOnce = param.playOnce;
  p.progress = param.progress;
  if (param.offsetType == OffsetType::LOCAL) {
    // Read before any segment of the new tween is written: every LOCAL segment of a property is
    // an offset from the same value, not from the end of the one before.
    float base = callbacks.getCallback();
    p.initialValue += base;
    p.endValue += base;
  }
  p.callback = callbacks.setCallback;
  p.easingFunc = param.easing;
  return p;
}

void Tween::addTween(pp::SceneObject& key, const Callbacks& callbacks,
                     const std::vector<TweenParam>& tweenParams, bool loop, float progress) {
  // Replacing stops the old tween where it stands; nothing of it is written.
  _TweenData& data = tweensData.insert(key, _TweenData{});
  float m = 0.0f;
  for (const TweenParam& param : tweenParams) {
    if (m < param.endTime) m = param.endTime;
    // Properties without an accessor (COUNT, stray values) are dropped rather than trusted.
    if (!validType(param.type)) continue;
    data.paramHolder.addParam(param.type,
                              parseParam(param, callbacks[static_cast<std::size_t>(param.type)]));
  }
  data.maxTime = m;
  data.loop = loop;
  data.curTime = 0.0f;
  // The whole instance moves on, not only the new tween: with progress 0 this puts every
  // property whose first segment starts at 0 on its start value at once.
  update(m * progress);
}

void Tween::update(float dt) {
  std::size_t i = 0;
  // Removal swaps the last entry into place i, which is then examined in the same sweep, so
  // every tween present at the start is advanced exactly once.
  while (i < tweensData.size()) {
    TweenMap::Entry& e = tweensData.at(i);
    if (!e.key) {
      tweensData.removeAt(i);
      continue;
    }
    _TweenData& d = e.data;
    d.curTime += dt;
    d.paramHolder.update(d.curTime);
    if (d.curTime > d.maxTime) {
      if (!d.loop) {
        tweensData.removeAt(i);
        continue;
      }
      // The time past the end of the pass is dropped on purpose: a loop restarts at exactly 0.
      d.curTime = 0.0f;
      d.paramHolder.reset();
    }
    ++i;
  }
}

void Tween::clear() {
  tweensData.clear();
}

const Tween::_TweenData* Tween::find(const pp::SceneObject* key) const {
  return tweensData.find(key);
}

std::optional<std::vector<glm::vec2>> Tween::getPoints(const pp::SceneObject* key) const {
  const _TweenData* d = tweensData.find(key);
  if (d == nullptr) return std::nullopt;
  std::vector<glm::vec2> points;
  const _ParamHolder::_Params* xs = d->paramHolder.find(TweenType::X);
  const _ParamHolder::_Params* ys = d->paramHolder.find(TweenType::Y);
  // Only paths from the builders are asked about; anything else gets an empty list, not a crash.
  if (xs == nullptr || ys == nullptr || xs->data.empty() || ys->data.size() < xs->data.size()) {
    return points;
  }
  std::size_t n = xs->data.size();
  points.reserve(n + 1);
  for (std::size_t i = 0; i < n; ++i) {
    points.emplace_back(xs->data[i].initialValue, ys->data[i].initialValue);
  }
  points.emplace_back(xs->data[n - 1].endValue, ys->data[n - 1].endValue);
  return points;
}
