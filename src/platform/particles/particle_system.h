// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/particles/particle_settings.h"
#include "platform/render/drawable.h"

namespace pp {

/// Emits, moves and draws particles: a steady rate and timed bursts over a cycle of `duration`
/// seconds, each particle with its own lifetime, speed, size and turn, bent by gravity, sized and
/// coloured over its life, drawn as a sprite quad (or a plain square without a sprite).
/// Simulated on the game clock once per frame after timed sequences, with the engine's random
/// numbers, so a seeded run repeats exactly. The settings are the component's own fields, or,
/// when `settings` names a file, that file's values, which replace every one of them when the
/// component wakes. In Local space gravity acts along the emitter's own axes.
class ParticleSystem : public Drawable, public ParticleSettings {
  PP_COMPONENT(ParticleSystem)
  /// A shared settings file; when set, it replaces the settings fields when the component wakes.
  std::shared_ptr<const ParticleSettings> settings;

  /// The fields the scene files set: every setting, then `settings`.
  static void describe(FieldTable& f);
  /// Settings outside what a device can draw (see particleSettingsProblems).
  void dataProblems(std::vector<DataProblem>& out) const override {
    particleSettingsProblems(*this, out);
  }

  /// One live particle. Position in world space, or in the emitter's space for Local.
  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec2 velocity{0.0f};  // units per second
    float age = 0;             // seconds since birth
    float lifetime = 1;        // seconds
    float size = 1;            // world units across at birth
    float rotation = 0;        // degrees
    float spin = 0;            // degrees per second
  };

  /// Starts emitting from the start of the cycle; a system that is emitting goes on as it is.
  /// Bursts at time 0 appear in the frame this is called (when called before the particle step).
  void play();
  /// Stops emitting; live particles finish their lives.
  void stop();
  /// Removes every live particle at once.
  void clear();
  /// From play until stop, or until a non-looping cycle has ended and its last particle died.
  bool isPlaying() const { return playing_; }
  /// Whether new particles are being emitted.
  bool isEmitting() const { return emitting_; }
  /// Emitting, or particles still alive.
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  /// Particles alive now.
  std::size_t particleCount() const { return particles_.size(); }
  /// The live particles, oldest first.
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current emission cycle.
  double cycleTime() const { return time_; }

  /// A particle's colour now: startColor to endColor over its life.
  Color colorOf(const Particle& p) const;
  /// A particle's size now, world units across: its birth size times sizeOverLife.
  float sizeOf(const Particle& p) const;
  /// A particle's position in world space.
  glm::vec3 worldPositionOf(const Particle& p) const;

  /// Moves the system on by seconds of game clock (already scaled): ages, moves and removes
  /// particles, then emits. The particle simulation calls it once per frame.
  void simulate(float seconds);

  /// Takes the settings file's values, joins the particle simulation, plays if playOnAwake.
  void awake() override;
  /// Adds one quad per visible particle, oldest first.
  void collect(DrawContext& ctx) const override;
  /// The texture of the sprite the particles are drawn with: the settings file's when one is
  /// named (it takes the place of the component's own on waking), whether or not it woke yet.
  void pictures(std::vector<const Texture*>& out) const override;

 private:
  void emit(float seconds);
  void spawn(float age, float stepFraction, const glm::vec3& from, const glm::vec3& to);
  void move(Particle& p, float seconds) const;
  // Whether as many particles live as the cap allows: every further birth is turned away.
  bool full() const { return static_cast<long>(particles_.size()) >= maxParticles; }

  std::vector<Particle> particles_;
  double time_ = 0;  // seconds into the cycle
  double debt_ = 0;  // fraction of a particle owed by the rate
  glm::vec3 lastEmitterPosition_{0.0f};
  bool playing_ = false;
  bool emitting_ = false;
  bool holdThisFrame_ = false;  // played before this frame's step: the cycle starts in it
  bool cycleFresh_ = false;     // the start of the cycle is still to be emitted
};

/// Simulates every particle system on an active object once per frame, after timed sequences.
class ParticleSimulation : public EngineSystem {
 public:
  /// Made on first use, by the first particle system that wakes.
  explicit ParticleSimulation(Engine& engine) : EngineSystem(engine) {}
  /// After timed sequences, so a burst they start is simulated in the same frame.
  FrameStage stage() const override { return FrameStage::AfterSequences; }
  /// Moves the systems on by the frame time, in the order they woke.
  void step() override;

  /// Adds a system; systems add themselves when they wake.
  void add(ParticleSystem& system) { systems_.emplace_back(&system); }
  /// Whether this frame's step has run already.
  bool steppedThisFrame() const { return lastStepFrame_ == engine().clock().frame(); }

 private:
  std::vector<Ref<ParticleSystem>> systems_;
  std::uint64_t lastStepFrame_ = ~std::uint64_t{0};
};

/// Registers the particle components (ParticleSystem) for the scene loader.
void registerParticleComponents(ComponentRegistry& registry);

}  // namespace pp
