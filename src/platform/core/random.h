// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <random>

namespace pp {

/// Pseudo-random numbers for the game; seed it for repeatable runs.
class Random {
 public:
  explicit Random(std::uint64_t seed = kDefaultSeed) : engine_(seed) {}
  /// Restarts the sequence from a seed.
  void seed(std::uint64_t s) { engine_.seed(s); }
  /// A float in [min, max] (min when max <= min).
  float range(float min, float max) {
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
  }
  /// An integer in [min, max) (min when max <= min).
  int range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
  }
  /// A float in [0, 1).
  float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }

  /// The seed of a generator made without one.
  static constexpr std::uint64_t kDefaultSeed = 20261223;

 private:
  std::mt19937_64 engine_;
};

}  // namespace pp
