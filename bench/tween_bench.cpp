// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "tween/tween.h"
#include "tween/tween_helper.h"

namespace {

constexpr int kObjects = 10000;
constexpr int kPropertiesPerObject = 4;

TweenParam running(TweenType type, float from, float to, EasingCallback easing) {
  TweenParam p;
  p.type = type;
  p.initTime = 0;
  p.endTime = 1e6f;  // long enough to stay running for the whole measurement
  p.initValue = from;
  p.endValue = to;
  p.offsetType = OffsetType::GLOBAL;
  p.easing = easing;
  return p;
}

// One frame of a Tween instance driving 10,000 root objects, each with four running sine
// segments (X, Y, XSCALE, YSCALE). Reported per property written.
void BM_TweenUpdate(benchmark::State& state) {
  pp::Engine engine;
  engine.log().setEchoToStderr(false);
  Tween tween;
  const std::vector<TweenParam> segments = {
      running(TweenType::X, 0, 1000, &Easing::Sine::easeIn),
      running(TweenType::Y, 0, 1000, &Easing::Sine::easeOut),
      running(TweenType::XSCALE, 1, 50, &Easing::Sine::easeIn),
      running(TweenType::YSCALE, 1, 50, &Easing::Sine::easeOut),
  };
  for (int i = 0; i < kObjects; ++i) {
    pp::SceneObject& o = engine.scene().createObject("O" + std::to_string(i));
    tween.addObjectTween(&o, segments, true, 0);
  }
  for (auto _ : state) tween.update(1.0f / 60.0f);
  // Seconds over (properties / 1e9): nanoseconds per property.
  state.counters["ns_per_property"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kObjects * kPropertiesPerObject / 1e9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

// The floor for the figure above: the same easing calls through the same function pointers,
// writing into a plain array, with no bookkeeping and no scene objects.
void BM_EasingArithmeticOnly(benchmark::State& state) {
  const int n = kObjects * kPropertiesPerObject;
  std::vector<float> out(static_cast<std::size_t>(n));
  EasingCallback fns[2] = {&Easing::Sine::easeIn, &Easing::Sine::easeOut};
  benchmark::DoNotOptimize(fns);
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = fns[i & 1](t, 0, 1000, 1e6f);
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_property"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n / 1e9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EasingArithmeticOnly)->Unit(benchmark::kMicrosecond);

// A closed spline through 20 points on a circle of radius 3 (about 190 samples).
void BM_CreateSpline20(benchmark::State& state) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 20; ++i) {
    float a = static_cast<float>(i) / 20.0f * 6.2831853f;
    points.emplace_back(3.0f * std::cos(a), 3.0f * std::sin(a));
  }
  std::size_t segments = 0;
  for (auto _ : state) {
    auto list = TweenHelper::createSpline(10.0f, points, true, 0.1f);
    segments = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_CreateSpline20)->Unit(benchmark::kMicrosecond);

}  // namespace
