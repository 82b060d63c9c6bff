// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/animation_controller.h"

#include <algorithm>
#include <cmath>

namespace pp {

namespace {

// Turns a state's playing time into channel values. A caller passes seconds of play through
// localTime, which folds them into the state's length by its wrap mode, and hands the result to
// each curve's sample, which blends two neighbouring keys with the ease of the earlier one.
// Lookups by name are linear and the first match wins.
float ease(KeyEase e, float f) {
  switch (e) {
    case KeyEase::Linear:
      return f;
    case KeyEase::Step:
      return 0.0f;
    case KeyEase::Smooth:
      return f * f * (3.0f - 2.0f * f);
    case KeyEase::EaseIn:
      return f * f;
    case KeyEase::EaseOut:
      return f * (2.0f - f);
  }
  return f;
}

}  // namespace

float AnimationCurve::sample(float t) const {
  if (keys.empty()) return 0.0f;
  // The last key at or before t: among keys of one time the later wins, which makes jumps.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const AnimationKey& k) { return time < k.time; });
  if (next == keys.begin()) return keys.front().value;
  const AnimationKey& a = *(next - 1);
  if (next == keys.end() || a.ease == KeyEase::Step) return a.value;
  const AnimationKey& b = *next;
  // b.time is above t and a.time is not, so the divisor is above zero even where keys share a
  // time. Keys at 1 s and 3 s with t = 1.5 give f = 0.25.
  float f = (t - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * ease(a.ease, f);
}

float AnimationState::localTime(double t) const {
  if (!(length > 0) || t <= 0) return 0.0f;
  const double len = length;
  switch (wrap) {
    case AnimationWrap::Once:
      return static_cast<float>(std::min(t, len));
    case AnimationWrap::Loop:
      return static_cast<float>(std::fmod(t, len));
    case AnimationWrap::PingPong: {
      double m = std::fmod(t, 2 * len);
      // With a length of 3, t = 4 gives m = 4 and so 2 s, on the way back.
      return static_cast<float>(m <= len ? m : 2 * len - m);
    }
  }
  return 0.0f;
}

const AnimationState* AnimationLayer::find(std::string_view stateName) const {
  for (const AnimationState& s : states) {
    if (s.name == stateName) return &s;
  }
  return nullptr;
}

int AnimationController::layerOf(std::string_view stateName) const {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].find(stateName)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace pp
