// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/sprite.h"

namespace pp {

namespace {

template <class M>
struct MemberValue;
template <class V, class C>
struct MemberValue<V C::*> {
  using type = V;
};

constexpr float kDegrees = 3.14159265358979f / 180.0f;

Color mix(const Color& a, const Color& b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
          a.a + (b.a - a.a) * f};
}

float lifeFraction(const ParticleSystem::Particle& p) {
  return p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
}

// A long stall (a debugger, a slow load) must not make a short looping cycle spin for ages.
constexpr int kMaxCyclesPerStep = 64;
// The most births one step tries for one burst or one rate, whatever the settings say: the data
// is held within kMaxParticles, code that sets a field is not.
constexpr int kMaxSpawnsPerStep = 4 * kMaxParticles;

}  // namespace

void ParticleSystem::describe(FieldTable& f) {
  Drawable::describe(f);
  visitParticleSettings([&f](std::string_view name, auto member) {
    using V = typename MemberValue<decltype(member)>::type;
    f.add<V, ParticleSystem>(std::string(name), member);
  });
  f.add("settings", &ParticleSystem::settings);
}

void ParticleSystem::awake() {
  if (settings) static_cast<ParticleSettings&>(*this) = *settings;
  engine().system<ParticleSimulation>().add(*this);
  lastEmitterPosition_ = transform().position();
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0;
  debt_ = 0;
  cycleFresh_ = true;
  holdThisFrame_ = !engine().system<ParticleSimulation>().steppedThisFrame();
  lastEmitterPosition_ = transform().position();
}

void ParticleSystem::stop() {
  emitting_ = false;
  playing_ = false;
}

void ParticleSystem::clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

Color ParticleSystem::colorOf(const Particle& p) const {
  return mix(startColor, endColor, lifeFraction(p));
}

float ParticleSystem::sizeOf(const Particle& p) const {
  float f = lifeFraction(p);
  return p.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * f);
}

glm::vec3 ParticleSystem::worldPositionOf(const Particle& p) const {
  if (simulationSpace == ParticleSpace::World) return p.position;
  return transform().transformPoint(p.position);
}

void ParticleSystem::move(Particle& p, float seconds) const {
  // Exact for constant gravity, so the path does not depend on the frame rate.
  glm::vec2 d = p.velocity * seconds + 0.5f * gravity * seconds * seconds;
  p.position.x += d.x;
  p.position.y += d.y;
  p.velocity += gravity * seconds;
  p.rotation += p.spin * seconds;
  p.age += seconds;
}

void ParticleSystem::simulate(float seconds) {
  seconds = std::max(seconds, 0.0f);
  for (Particle& p : particles_) move(p, seconds);
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  const glm::vec3 here = transform().position();
  if (emitting_) {
    float span = seconds;
    if (holdThisFrame_) {
      holdThisFrame_ = false;
      span = 0;
    }
    emit(span);
  }
  lastEmitterPosition_ = here;
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::emit(float seconds) {
  const glm::vec3 from = lastEmitterPosition_;
  const glm::vec3 to = transform().position();
  const double step = seconds;
  double start = time_;       // cycle time at the start of the piece being emitted
  double local = 0;           // step time at that moment
  double end = time_ + step;  // cycle time the step reaches
  for (int cycles = 0;; ++cycles) {
    const bool reachesEnd = end >= duration;
    const double pieceEnd = reachesEnd ? std::max<double>(duration, start) : end;
    // A birth at step time b is (step - b) seconds old at the end of the step.
    auto born = [&](double cycleTime) {
      double b = local + std::max(0.0, cycleTime - start);
      float age = static_cast<float>(std::max(0.0, step - b));
      float fraction = step > 0 ? static_cast<float>(b / step) : 1.0f;
      return std::pair{age, fraction};
    };
    // Bursts are read as they stand, so a change between frames counts from the next one on.
    // The first piece of a cycle includes its start; later ones begin just after theirs.
    for (const glm::vec2& burst : bursts) {
      const bool inPiece =
          burst.x <= pieceEnd && (burst.x > start || (cycleFresh_ && burst.x >= start));
      if (!inPiece) continue;
      auto [age, fraction] = born(burst.x);
      // Counted in double and capped before the cast: a count past an int's range is no count,
      // and no burst makes more than the cap allows.
      const int n = static_cast<int>(
          std::clamp(static_cast<double>(burst.y), 0.0, static_cast<double>(kMaxSpawnsPerStep)));
      for (int k = 0; k < n && !full(); ++k) spawn(age, fraction, from, to);
    }
    cycleFresh_ = false;
    if (emissionRate > 0) {
      debt_ += emissionRate * (pieceEnd - start);
      const auto count = static_cast<long>(std::min(std::floor(debt_), 1e15));
      debt_ -= static_cast<double>(count);
      // Births past the cap would each be turned away unseen; a rate set far too high in code
      // must not spin through them either.
      for (long k = 0; k < std::min<long>(count, kMaxSpawnsPerStep) && !full(); ++k) {
        // Oldest first: the k-th was due (debt + count - 1 - k) particles before the piece ends.
        double due = pieceEnd - (debt_ + static_cast<double>(count - 1 - k)) / emissionRate;
        auto [age, fraction] = born(std::max(due, start));
        spawn(age, fraction, from, to);
      }
    }
    if (!reachesEnd) {
      time_ = end;
      return;
    }
    if (!looping || !(duration > 0)) {
      // The cycle is over: what is alive finishes its life.
      time_ = std::max<double>(duration, 0.0);
      emitting_ = false;
      return;
    }
    if (cycles >= kMaxCyclesPerStep) {
      time_ = std::fmod(end - duration, static_cast<double>(duration));  // skip the rest
      return;
    }
    local += pieceEnd - start;
    end -= duration;
    start = 0;
    cycleFresh_ = true;
  }
}

void ParticleSystem::spawn(float age, float stepFraction, const glm::vec3& from,
                           const glm::vec3& to) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Random& rng = engine().random();
  // Always the same draws in the same order, so a seeded run repeats particle for particle.
  Particle p;
  p.lifetime = rng.range(startLifetime.x, startLifetime.y);
  const float speed = rng.range(startSpeed.x, startSpeed.y);
  const float angle = (direction + rng.range(-0.5f * spread, 0.5f * spread)) * kDegrees;
  p.size = rng.range(startSize.x, startSize.y);
  p.rotation = rng.range(startRotation.x, startRotation.y);
  p.spin = rng.range(rotationSpeed.x, rotationSpeed.y);
  glm::vec3 offset(0.0f);
  if (shapeRadius > 0) {
    const float a = rng.range(0.0f, 360.0f) * kDegrees;
    const float r = shapeRadius * std::sqrt(rng.value());
    offset = {r * std::cos(a), r * std::sin(a), 0.0f};
  }
  if (!(p.lifetime > 0) || age >= p.lifetime) return;
  glm::vec3 dir(std::cos(angle), std::sin(angle), 0.0f);
  if (simulationSpace == ParticleSpace::World) {
    const glm::quat turn = transform().rotation();
    dir = turn * dir;
    // Born along the emitter's path through the step, so a moving emitter leaves a trail.
    p.position = from + (to - from) * stepFraction + turn * offset;
  } else {
    p.position = offset;
  }
  p.velocity = glm::vec2(dir) * speed;
  move(p, age);
  particles_.push_back(p);
}

void ParticleSystem::pictures(std::vector<const Texture*>& out) const {
  const std::shared_ptr<const Sprite>& drawn = settings ? settings->sprite : sprite;
  if (drawn && drawn->texture()) out.push_back(drawn->texture().get());
}

void ParticleSystem::collect(DrawContext& ctx) const {
  if (particles_.empty()) return;
  const bool local = simulationSpace == ParticleSpace::Local;
  const glm::mat4 base = local ? transform().localToWorld() : glm::mat4(1.0f);
  const Affine2 toPixels = ctx.project(base);
  DrawItem item;
  float aspect = 1.0f;
  if (sprite) {
    item.texture = sprite->texture().get();
    item.source = sprite->rect();
    aspect = sprite->rect().h / sprite->rect().w;
  }
  item.sortingLayerID =
      ctx.sortingLayers().idOf(sortingLayerName).value_or(SortingLayers::kDefaultId);
  item.sortingOrder = sortingOrder;
  item.owner = this;
  for (const Particle& p : particles_) {
    const Color c = colorOf(p);
    const float w = sizeOf(p);
    if (c.a <= 0.0f || !(w > 0.0f)) continue;
    const float h = w * aspect;
    const float cs = std::cos(p.rotation * kDegrees), sn = std::sin(p.rotation * kDegrees);
    auto turn = [&](glm::vec2 v) { return glm::vec2(cs * v.x - sn * v.y, sn * v.x + cs * v.y); };
    // The unit square's (0, 0) is the picture's top-left corner, centred on the particle.
    Affine2 quad{turn({w, 0.0f}), turn({0.0f, -h}),
                 glm::vec2(p.position) + turn({-0.5f * w, 0.5f * h})};
    item.transform = toPixels * quad;
    item.tint = c;
    item.distance =
        ctx.distanceTo(local ? glm::vec3(base * glm::vec4(p.position, 1.0f)) : p.position);
    ctx.submit(item);
  }
}

void ParticleSimulation::step() {
  lastStepFrame_ = engine().clock().frame();
  const float dt = engine().clock().deltaTime();
  bool dropped = false;
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    ParticleSystem* s = systems_[i].get();
    if (!s) {
      dropped = true;
      continue;
    }
    if (s->isActiveAndEnabled()) s->simulate(dt);
  }
  if (dropped) std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
}

void registerParticleComponents(ComponentRegistry& registry) {
  registry.add<ParticleSystem>();
}

}  // namespace pp
