// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

class b2World;
class b2Body;
struct b2FixtureDef;

namespace pp {

/// Every layer: the default mask of the casts.
inline constexpr int kAllLayers = -1;
/// The layer of the UI toolkit's hit areas.
inline constexpr int kUILayer = 5;

/// One collider met by a line cast.
struct RaycastHit2D {
  /// The collider met; alive at the time of the cast.
  Collider2D* collider = nullptr;
  /// Where the segment first meets the collider (the start point if it starts inside), world units.
  glm::vec2 point{0.0f};
  /// From the start of the segment to `point`, world units.
  float distance = 0.0f;
};

/// The 2D physics world (Box2D). Colliders and bodies join it by themselves when their objects
/// first become active. It steps once per frame after destroyed objects are reclaimed, with the
/// scaled frame time, while at least one `Rigidbody2D` exists. Colliders are brought up to date
/// with their objects right before every cast (see `setAutoSync`) and every step, so a cast
/// sees the scene as it stands at that moment.
class Physics2D final : public EngineSystem {
 public:
  /// An empty world; made by `Engine::system<Physics2D>()` when the first collider or body wakes.
  explicit Physics2D(Engine& engine);
  ~Physics2D() override;

  /// After destroyed objects are reclaimed, first of that stage (before the draw list).
  FrameStage stage() const override { return FrameStage::AfterReclaim; }
  int order() const override { return 0; }
  /// Steps the simulation by the frame time and moves dynamic and kinematic bodies' objects.
  void step() override;

  /// World gravity, world units per second squared; (0, -9.81) unless set.
  glm::vec2 gravity() const;
  void setGravity(glm::vec2 g);

  /// Every collider the segment from..to meets, in a layer of layerMask (bit n: layer n),
  /// nearest first (ties by the order the colliders joined the world); a collider that contains
  /// `from` counts at distance 0. A zero-length cast (shorter than 1e-6 world units) returns
  /// every collider that contains the point, edges included, in the order the colliders joined
  /// the world (the order their objects first became active), all at distance 0. Any time
  /// outside a physics step.
  std::vector<RaycastHit2D> lineCastAll(glm::vec2 from, glm::vec2 to, int layerMask = kAllLayers);

  /// Every Rigidbody2D on an object active in the scene, in scene order (roots in order, depth
  /// first), enabled or not.
  std::vector<Rigidbody2D*> bodiesOnActiveObjects() const;

  /// Brings every collider and body up to date with its object now. Casts and steps do this
  /// themselves unless auto sync is off.
  void syncTransforms();
  /// Whether a cast first brings the colliders up to date when the scene changed since the last
  /// refresh (on by default), so that it sees moves, turns, scale, shows, hides and new or
  /// destroyed colliders made a moment before; a scene that stands still costs nothing. Edits of
  /// a collider's own shape fields (size, radius, points, offset) show at the first cast of the
  /// next frame, or at once after `syncTransforms()`: the game sets them from data only. Off,
  /// colliders are brought up to date only at the first cast of each frame, at physics steps and
  /// by `syncTransforms()`. Destroyed, disabled and inactive colliders are left out at once
  /// either way.
  bool autoSync() const { return autoSync_; }
  void setAutoSync(bool on) { autoSync_ = on; }

  /// Colliders currently in the world (on inactive objects and disabled ones included).
  std::size_t colliderCount() const { return colliders_.size() - holes_; }
  /// The Box2D world, for what this class does not offer.
  b2World& world() { return *world_; }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  void addCollider(Collider2D& c);
  void removeCollider(Collider2D& c);
  void addBody(Rigidbody2D& rb);
  void removeBody(Rigidbody2D& rb);
  void attach(Collider2D& c, Rigidbody2D& rb);
  void dropShape(Collider2D& c);
  void syncBody(Rigidbody2D& rb);
  void syncCollider(Collider2D& c);
  b2Body* placeBody(Collider2D& c);
  void rebuildShape(Collider2D& c, const glm::mat4& m, b2Body* body, const float key[6]);
  void addCircle(Collider2D& c, b2Body* body, b2FixtureDef& def);
  void addPolygons(Collider2D& c, b2Body* body, b2FixtureDef& def);
  void applySensor(Collider2D& c);
  void applyBodyFields(Rigidbody2D& rb);
  void applyMass(Rigidbody2D& rb);
  void writeBack();
  void compact();
  void collectContaining(glm::vec2 point, int layerMask, std::vector<RaycastHit2D>& out);

  std::unique_ptr<b2World> world_;
  std::vector<Collider2D*> colliders_;  // in the order they joined; null where one left
  std::size_t holes_ = 0;
  std::vector<Rigidbody2D*> bodies_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t castPass_ = 0;
  std::uint64_t syncedFrame_ = ~std::uint64_t{0};
  std::uint64_t syncedChanges_ = ~std::uint64_t{0};
  bool autoSync_ = true;
  ColliderOutline scratch_;
  std::vector<glm::vec2> localScratch_;
};

/// Registers the physics components under their class names for the scene loader.
void registerPhysicsComponents(ComponentRegistry& r);

}  // namespace pp
