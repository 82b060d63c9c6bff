// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/data/file_assets.h"

// Particle settings are written either as fields of a ParticleSystem component in a scene file,
// or in a settings file (`particles/*.particles` under the asset folder) that the component's
// `settings` field names, so that many emitters share one look. The file is data text whose
// entries are the very field names below, every one optional:
//
//   # particles/sparkle.particles: a short burst of yellow stars that fade as they fall
//   duration: 1
//   looping: false
//   emissionRate: 0
//   bursts: [[0, 24]]                 # [time s, count] pairs
//   startLifetime: [0.6, 1.0]         # [min, max] seconds
//   startSpeed: [2, 4]                # [min, max] world units per second
//   direction: 90                     # degrees, 0 = +x, 90 = up, turned with the emitter
//   spread: 360                       # full cone angle, degrees
//   gravity: [0, -6]                  # world units per second squared
//   startSize: [0.2, 0.4]             # [min, max] world units
//   sizeOverLife: [1, 0.2]            # factor at birth -> factor at death
//   startColor: "#ffe040"
//   endColor: "#ff800000"             # colour at death; alpha fades too
//   sprite: art/star.svg
//   sortingLayerName: Effects
//
// Ranges are [min, max]; each particle draws its own value from the engine's random numbers.

namespace pp {

class Sprite;

/// Where particles live once born.
enum class ParticleSpace {
  World,  // they stay where they were emitted when the emitter moves
  Local   // they move, turn and scale with the emitter
};

template <>
struct EnumNames<ParticleSpace> {
  static constexpr EnumEntry entries[] = {{"World", 0}, {"Local", 1}};
};

/// Everything that decides how an emitter looks and behaves. Times in seconds, distances in
/// world units, angles in degrees.
struct ParticleSettings {
  /// Length of one emission cycle.
  float duration = 5.0f;
  /// Whether the cycle repeats; else emission ends after duration.
  bool looping = true;
  /// Whether the system starts by itself when its object first becomes active.
  bool playOnAwake = true;
  /// Particles per second emitted evenly through the cycle.
  float emissionRate = 10.0f;
  /// Bursts: (time into the cycle in seconds, particle count).
  std::vector<glm::vec2> bursts;
  /// Seconds a particle lives: [min, max].
  glm::vec2 startLifetime{1.0f, 1.0f};
  /// Speed at birth, world units per second: [min, max].
  glm::vec2 startSpeed{1.0f, 1.0f};
  /// Direction of travel at birth, degrees from +x counter-clockwise, turned with the emitter.
  float direction = 90.0f;
  /// Full angle of the cone around direction, degrees (360: every way).
  float spread = 30.0f;
  /// Particles are born within this distance of the emitter; 0 at its centre.
  float shapeRadius = 0.0f;
  /// Acceleration of every particle, world units per second squared.
  glm::vec2 gravity{0.0f, 0.0f};
  /// Size at birth, world units across: [min, max].
  glm::vec2 startSize{0.25f, 0.25f};
  /// Factor on the size at birth and at death, linear in between.
  glm::vec2 sizeOverLife{1.0f, 1.0f};
  /// Turn at birth, degrees: [min, max].
  glm::vec2 startRotation{0.0f, 0.0f};
  /// Turning speed, degrees per second: [min, max].
  glm::vec2 rotationSpeed{0.0f, 0.0f};
  /// Colour at birth and at death (alpha included), linear in between.
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  /// Particles alive at once at most; emission pauses at the cap.
  int maxParticles = 100;
  /// The picture of every particle; none draws plain squares of the particle colour.
  std::shared_ptr<const Sprite> sprite;
  /// Sorting layer and order of the particles among the other renderers.
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  /// Where particles live once born.
  ParticleSpace simulationSpace = ParticleSpace::World;
};

/// Calls visit(name, member pointer) for every setting, in file order: the one list of settings
/// that both the component's field table and the settings file reader are made from.
template <class Visit>
void visitParticleSettings(Visit&& visit) {
  visit("duration", &ParticleSettings::duration);
  visit("looping", &ParticleSettings::looping);
  visit("playOnAwake", &ParticleSettings::playOnAwake);
  visit("emissionRate", &ParticleSettings::emissionRate);
  visit("bursts", &ParticleSettings::bursts);
  visit("startLifetime", &ParticleSettings::startLifetime);
  visit("startSpeed", &ParticleSettings::startSpeed);
  visit("direction", &ParticleSettings::direction);
  visit("spread", &ParticleSettings::spread);
  visit("shapeRadius", &ParticleSettings::shapeRadius);
  visit("gravity", &ParticleSettings::gravity);
  visit("startSize", &ParticleSettings::startSize);
  visit("sizeOverLife", &ParticleSettings::sizeOverLife);
  visit("startRotation", &ParticleSettings::startRotation);
  visit("rotationSpeed", &ParticleSettings::rotationSpeed);
  visit("startColor", &ParticleSettings::startColor);
  visit("endColor", &ParticleSettings::endColor);
  visit("maxParticles", &ParticleSettings::maxParticles);
  visit("sprite", &ParticleSettings::sprite);
  visit("sortingLayerName", &ParticleSettings::sortingLayerName);
  visit("sortingOrder", &ParticleSettings::sortingOrder);
  visit("simulationSpace", &ParticleSettings::simulationSpace);
}

/// The most particles one system may keep alive: far above the game's own (100 at most), low
/// enough that a phone draws every one of them each frame.
inline constexpr int kMaxParticles = 1000;
/// The highest steady emission, particles per second (the game's own go up to 40).
inline constexpr float kMaxEmissionRate = 1000.0f;
/// The most bursts one cycle may have (the game's own have up to three).
inline constexpr std::size_t kMaxBursts = 32;

/// Adds (setting, what is wrong) for every setting outside what a device can draw: a cap on
/// particles from 1 to kMaxParticles, a rate from 0 to kMaxEmissionRate, at most kMaxBursts
/// bursts, each at a time from 0 on and with a whole count from 0 to kMaxParticles.
void particleSettingsProblems(const ParticleSettings& s, std::vector<Component::DataProblem>& out);

/// What reading a settings file gave: the settings, or every problem "file:line: what".
struct ParticleSettingsLoad {
  /// The settings; null when the file had problems.
  std::shared_ptr<const ParticleSettings> settings;
  /// Every problem found, "file:line: what is wrong".
  std::vector<std::string> errors;
  /// True when the file was read without a problem.
  bool ok() const { return settings != nullptr; }
};

/// Reads settings text as if it came from the named file; the sprite is loaded through the
/// engine's asset catalog.
ParticleSettingsLoad parseParticleSettings(Engine& engine, std::string_view text,
                                           std::string_view fileName);

/// Settings files by asset path, each read once and shared. Made, it registers the "particles"
/// asset loader with the asset catalog, so scene files can name settings files.
class ParticleLibrary : public EngineSystem {
 public:
  /// Registers the "particles" loader with the engine's asset catalog.
  explicit ParticleLibrary(Engine& engine);

  /// The settings at that path under the asset folder, read on first use and kept (broken files
  /// too, with their problems).
  const ParticleSettingsLoad& load(std::string_view assetPath);
  /// How many settings files were read so far.
  int filesRead() const { return files_.filesRead(); }

  /// Lets go of every settings file at shut-down.
  void onShutdown() override { files_.clear(); }

 private:
  CachedDataFiles<ParticleSettingsLoad> files_;
};

/// Makes the particle library of an engine, so the scene loader can read settings fields.
/// Call once at start-up, before loading a scene.
void registerParticleAssets(Engine& engine);

/// Settings-file fields of components: the scene loader fills them from asset paths.
template <>
struct FieldTraits<std::shared_ptr<const ParticleSettings>> {
  static constexpr FieldKind kind = FieldKind::Asset;
  static constexpr std::string_view name = "particles";
};

}  // namespace pp
