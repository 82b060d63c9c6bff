// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/physics2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box2d_vectors.h"
#include "platform/physics/convex_pieces.h"

namespace pp {

using detail::toB2;
using detail::toGlm;

namespace {

// A zero-length cast asks which colliders hold a point; Box2D's ray cast cannot take one.
constexpr float kZeroCast = 1e-6f;
// Points of a shape closer than this merge. Box2D itself merges at half this distance, so a
// shape that passes here reaches it unchanged.
constexpr float kWeld = b2_linearSlop;
constexpr float kMinArea = 1e-6f;
constexpr float kFriction = 0.4f;
constexpr float kMaxStep = 1.0f / 60.0f;
constexpr int kMaxSubsteps = 8;

struct Frame {
  b2Vec2 position;
  float angle;  // radians, counter-clockwise
};

// A body stands at its object's world position, turned like the object's x axis. Scale and
// any skew stay in the shapes.
Frame frameOf(const detail::Placement2D& p) {
  return {b2Vec2(p.origin[0], p.origin[1]), std::atan2(p.xAxis[1], p.xAxis[0])};
}

// The part of the object's world matrix that the shape depends on once the body's own
// placement is taken out: the 2x2 linear part and the object's offset from the body.
void relativeKey(const detail::Placement2D& p, const b2Transform& xf, float key[6]) {
  b2Vec2 c0 = b2MulT(xf.q, b2Vec2(p.xAxis[0], p.xAxis[1]));
  b2Vec2 c1 = b2MulT(xf.q, b2Vec2(p.yAxis[0], p.yAxis[1]));
  b2Vec2 t = b2MulT(xf, b2Vec2(p.origin[0], p.origin[1]));
  key[0] = c0.x, key[1] = c0.y, key[2] = c1.x, key[3] = c1.y, key[4] = t.x, key[5] = t.y;
}

// A body that moves writes its pose back to the transform in floats; the key read back from
// it wobbles in the last bits. Rebuilding the shape for that would drop its contacts.
bool sameKey(const float a[6], const float b[6]) {
  for (int i = 0; i < 6; ++i) {
    float tol = 1e-5f * (1.0f + std::max(std::abs(a[i]), std::abs(b[i])));
    if (!(std::abs(a[i] - b[i]) <= tol)) return false;
  }
  return true;
}

bool inMask(const Collider2D& c, int layerMask) {
  return c.layer >= 0 && c.layer < 32 &&
         ((static_cast<std::uint32_t>(layerMask) >> static_cast<std::uint32_t>(c.layer)) & 1u) != 0;
}

Collider2D* colliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

b2BodyType toB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// Box2D wakes only the body whose fixture changed or that was moved by hand; a body asleep
// against it must wake too, or it would rest on a floor that has gone.
void wakeTouching(b2Body* body) {
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

std::string describeObject(const Component& c) {
  return c.className() + " on '" + c.object().name() + "'";
}

}  // namespace

Physics2D::Physics2D(Engine& engine)
    : EngineSystem(engine), world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {}

Physics2D::~Physics2D() {
  // The scene goes before the systems, so normally nobody is left; if someone is, it must not
  // reach into a world that is gone.
  for (Collider2D* c : colliders_) {
    if (!c) continue;
    c->physics_ = nullptr;
    c->ownBody_ = c->builtOn_ = nullptr;
    c->fixtures_.clear();
    c->rigidbody_ = nullptr;
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->physics_ = nullptr;
    rb->body_ = nullptr;
    rb->colliders_.clear();
  }
}

glm::vec2 Physics2D::gravity() const {
  return toGlm(world_->GetGravity());
}
void Physics2D::setGravity(glm::vec2 g) {
  world_->SetGravity(toB2(g));
}

// ---- membership ------------------------------------------------------------------------

void Physics2D::addCollider(Collider2D& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.serial_ = nextSerial_++;
  c.slot_ = colliders_.size();
  c.built_ = false;
  colliders_.push_back(&c);
  if (Rigidbody2D* rb = c.object().getComponent<Rigidbody2D>(); rb && rb->physics_ == this) {
    attach(c, *rb);
  }
}

void Physics2D::removeCollider(Collider2D& c) {
  if (c.physics_ != this) return;
  dropShape(c);
  if (c.rigidbody_) {
    Rigidbody2D& rb = *c.rigidbody_;
    std::erase(rb.colliders_, &c);
    c.rigidbody_ = nullptr;
    applyMass(rb);
  }
  if (c.ownBody_) world_->DestroyBody(c.ownBody_);
  c.ownBody_ = nullptr;
  colliders_[c.slot_] = nullptr;
  ++holes_;
  c.physics_ = nullptr;
}

void Physics2D::addBody(Rigidbody2D& rb) {
  if (rb.physics_) return;
  rb.physics_ = this;
  const detail::Placement2D placed = detail::Placement2D::of(rb.transform().localToWorld());
  Frame f = frameOf(placed);
  b2BodyDef def;
  def.type = toB2(rb.bodyType);
  def.position = f.position;
  def.angle = f.angle;
  def.linearVelocity = toB2(rb.pendingVelocity_);
  def.awake = rb.pendingAwake_;
  def.gravityScale = rb.gravityScale;
  def.fixedRotation = rb.fixedRotation;
  def.enabled = rb.object().activeInScene();
  rb.body_ = world_->CreateBody(&def);
  rb.placed_ = placed;
  rb.builtType_ = rb.bodyType;
  rb.builtGravityScale_ = rb.gravityScale;
  rb.builtMass_ = rb.mass;
  rb.builtFixedRotation_ = rb.fixedRotation;
  applyMass(rb);
  bodies_.push_back(&rb);
  // Colliders of the object that woke first now ride on the body.
  for (auto& comp : rb.object().components()) {
    auto* c = dynamic_cast<Collider2D*>(comp.get());
    if (c && c->alive() && c->physics_ == this && !c->rigidbody_) attach(*c, rb);
  }
}

void Physics2D::removeBody(Rigidbody2D& rb) {
  if (rb.physics_ != this) return;
  for (Collider2D* c : rb.colliders_) {
    dropShape(*c);
    c->rigidbody_ = nullptr;  // its own static body is made at the next sync
  }
  rb.colliders_.clear();
  if (rb.body_) {
    b2Body* b = rb.body_;
    rb.pendingVelocity_ = toGlm(b->GetLinearVelocity());
    rb.pendingAwake_ = b->IsAwake();
    world_->DestroyBody(b);
  }
  rb.body_ = nullptr;
  std::erase(bodies_, &rb);
  rb.physics_ = nullptr;
}

void Physics2D::attach(Collider2D& c, Rigidbody2D& rb) {
  dropShape(c);
  if (c.ownBody_) world_->DestroyBody(c.ownBody_);
  c.ownBody_ = nullptr;
  c.rigidbody_ = &rb;
  rb.colliders_.push_back(&c);
}

void Physics2D::dropShape(Collider2D& c) {
  if (c.builtOn_) {
    for (b2Fixture* f : c.fixtures_) c.builtOn_->DestroyFixture(f);
  }
  const bool hadFixtures = !c.fixtures_.empty();
  c.fixtures_.clear();
  c.builtOn_ = nullptr;
  c.built_ = false;
  if (hadFixtures && c.rigidbody_) applyMass(*c.rigidbody_);
}

void Physics2D::compact() {
  if (holes_ == 0) return;
  std::erase(colliders_, nullptr);
  for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
  holes_ = 0;
}

// ---- keeping Box2D in step with the scene ------------------------------------------------

void Physics2D::applyMass(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Box2D derives mass from density and area; scale its answer to the mass asked for, so the
  // shapes keep their share of it and the body its balance.
  b2MassData md;
  b->GetMassData(&md);
  const float want = rb.mass > 0.0f ? rb.mass : 1.0f;
  if (md.mass > 0.0f) {
    md.I *= want / md.mass;
    md.mass = want;
  } else {
    md = b2MassData{want, b2Vec2_zero, 0.0f};
  }
  b->SetMassData(&md);
}

void Physics2D::applyBodyFields(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (rb.bodyType != rb.builtType_) {
    b->SetType(toB2(rb.bodyType));
    rb.builtType_ = rb.bodyType;
    rb.builtMass_ = -1.0f;  // SetType recomputed the mass
  }
  if (rb.gravityScale != rb.builtGravityScale_) {
    b->SetGravityScale(rb.gravityScale);
    rb.builtGravityScale_ = rb.gravityScale;
  }
  if (rb.fixedRotation != rb.builtFixedRotation_) {
    b->SetFixedRotation(rb.fixedRotation);
    rb.builtFixedRotation_ = rb.fixedRotation;
    rb.builtMass_ = -1.0f;
  }
  if (rb.mass != rb.builtMass_) {
    b->ResetMassData();
    applyMass(rb);
    rb.builtMass_ = rb.mass;
  }
}

void Physics2D::syncBody(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  const bool live = rb.alive() && rb.object().activeInScene();
  if (b->IsEnabled() != live) b->SetEnabled(live);
  if (!live) return;
  if (rb.bodyType != rb.builtType_ || rb.gravityScale != rb.builtGravityScale_ ||
      rb.mass != rb.builtMass_ || rb.fixedRotation != rb.builtFixedRotation_) {
    applyBodyFields(rb);
  }
  const glm::mat4& m = rb.transform().localToWorld();
  if (!detail::Placement2D::same(m, rb.placed_)) {
    // Someone moved the object: the body goes where it now stands, and wakes to carry on.
    rb.placed_ = detail::Placement2D::of(m);
    Frame f = frameOf(rb.placed_);
    b->SetTransform(f.position, f.angle);
    b->SetAwake(true);
  }
}

void Physics2D::applySensor(Collider2D& c) {
  if (c.sensor_ == c.isTrigger) return;
  for (b2Fixture* f : c.fixtures_) f->SetSensor(c.isTrigger);
  c.sensor_ = c.isTrigger;
  if (c.builtOn_) wakeTouching(c.builtOn_);
}

void Physics2D::syncCollider(Collider2D& c) {
  // Runs for every collider before every cast: the common case, nothing changed, must stay a
  // handful of loads and compares. A component destroyed on its own is not looked for here (one
  // more cache miss per collider); the casts test every hit for it.
  SceneObject& o = c.object();
  if (!(c.enabled() && o.activeInScene())) {
    if (c.builtOn_) dropShape(c);
    c.built_ = false;
    return;
  }
  const glm::mat4& m = o.transform().localToWorld();
  const bool unmoved = c.built_ && detail::Placement2D::same(m, c.placed_);
  const bool fieldsChanged = c.shapeFieldsChanged();
  if (unmoved && !fieldsChanged) {
    applySensor(c);
    return;
  }
  c.placed_ = detail::Placement2D::of(m);

  b2Body* body = placeBody(c);
  const b2Transform& xf = body->GetTransform();
  float key[6];
  relativeKey(c.placed_, xf, key);
  // Moved without a change of scale or shape: the body's placement says it all.
  if (c.built_ && !fieldsChanged && c.builtOn_ == body && sameKey(key, c.key_)) {
    applySensor(c);
    return;
  }
  rebuildShape(c, m, body, key);
}

b2Body* Physics2D::placeBody(Collider2D& c) {
  if (c.rigidbody_) return c.rigidbody_->body_;
  // A collider without a rigidbody stands on a static body of its own, made at its first
  // placement and moved with it.
  Frame f = frameOf(c.placed_);
  if (!c.ownBody_) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = f.position;
    def.angle = f.angle;
    c.ownBody_ = world_->CreateBody(&def);
  } else if (c.ownBody_->GetPosition() != f.position || c.ownBody_->GetAngle() != f.angle) {
    c.ownBody_->SetTransform(f.position, f.angle);
    wakeTouching(c.ownBody_);
  }
  return c.ownBody_;
}

void Physics2D::rebuildShape(Collider2D& c, const glm::mat4& m, b2Body* body, const float key[6]) {
  dropShape(c);
  if (!c.warned_) {
    // Checked when the shape is built, not when the collider wakes: code that adds one sets
    // its fields after adding it.
    if (std::string problem = c.shapeProblem(); !problem.empty()) {
      engine().log().warning(describeObject(c) + ": " + problem + "; no cast will hit it");
      c.warned_ = true;
    }
  }
  std::copy(key, key + 6, c.key_);
  c.rememberShapeFields();
  c.builtOn_ = body;
  c.built_ = true;
  c.sensor_ = c.isTrigger;

  b2FixtureDef def;
  def.density = 1.0f;
  def.friction = kFriction;
  def.isSensor = c.isTrigger;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  scratch_.points.clear();
  scratch_.isCircle = false;
  c.outline(m, scratch_);
  if (scratch_.isCircle) {
    // A circle of no size (or a broken one) gets no fixture and leaves the mass as it was.
    if (!(scratch_.radius > 0.0f) || !std::isfinite(scratch_.radius)) return;
    addCircle(c, body, def);
  } else {
    addPolygons(c, body, def);
  }
  if (c.rigidbody_ && !c.fixtures_.empty()) applyMass(*c.rigidbody_);
}

void Physics2D::addCircle(Collider2D& c, b2Body* body, b2FixtureDef& def) {
  b2CircleShape circle;
  circle.m_p = b2MulT(body->GetTransform(), toB2(scratch_.center));
  circle.m_radius = scratch_.radius;
  def.shape = &circle;
  c.fixtures_.push_back(body->CreateFixture(&def));
}

// Box2D takes only convex polygons of a few points: an outline of any other shape is cut into
// pieces that are, each a fixture of its own.
void Physics2D::addPolygons(Collider2D& c, b2Body* body, b2FixtureDef& def) {
  const b2Transform& xf = body->GetTransform();
  localScratch_.clear();
  for (glm::vec2 w : scratch_.points) localScratch_.push_back(toGlm(b2MulT(xf, toB2(w))));
  auto pieces = detail::convexPieces(localScratch_, kWeld, kMinArea, b2_maxPolygonVertices);
  for (auto& piece : pieces) {
    b2Vec2 v[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < piece.size(); ++i) v[i] = toB2(piece[i]);
    b2PolygonShape poly;
    poly.Set(v, static_cast<int>(piece.size()));
    def.shape = &poly;
    c.fixtures_.push_back(body->CreateFixture(&def));
  }
}

void Physics2D::syncTransforms() {
  syncedFrame_ = engine().clock().frame();
  syncedChanges_ = engine().scene().changeCount();
  // A destroyed body lets go of its colliders at once, not at the end of the frame: they stay
  // in the casts, standing alone, until they go too.
  for (std::size_t i = bodies_.size(); i-- > 0;) {
    if (!bodies_[i]->alive()) removeBody(*bodies_[i]);
  }
  compact();
  // Bodies first: a collider's shape is laid out relative to where its body now stands.
  for (Rigidbody2D* rb : bodies_) syncBody(*rb);
  for (Collider2D* c : colliders_) syncCollider(*c);
}

// ---- simulation ------------------------------------------------------------------------

void Physics2D::step() {
  if (bodies_.empty()) {
    // Colliders alone never move by themselves, so there is nothing to simulate. But Box2D
    // queues every collider placed or moved (a tween carrying a tappable thing does, every
    // frame) until a step takes the queue, and each removal searches it from end to end: left
    // alone, a long game grows slower and bigger by the hour. Take the queue every frame.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    return;
  }
  const float dt = engine().clock().deltaTime();
  if (!(dt > 0.0f)) return;
  syncTransforms();
  for (Rigidbody2D* rb : bodies_) {
    rb->placedPosition_ = toGlm(rb->body_->GetPosition());
    rb->placedAngle_ = rb->body_->GetAngle();
  }
  // A long frame is cut into equal steps the solver stays stable with; the whole frame time
  // is always simulated.
  const int n = std::clamp(static_cast<int>(std::ceil(dt / kMaxStep - 1e-3f)), 1, kMaxSubsteps);
  for (int i = 0; i < n; ++i) world_->Step(dt / static_cast<float>(n), 8, 3);
  writeBack();
}

void Physics2D::writeBack() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    const glm::vec2 p = toGlm(b->GetPosition());
    const float a = b->GetAngle();
    if (p == rb->placedPosition_ && a == rb->placedAngle_) continue;
    Transform& t = rb->transform();
    t.setPosition({p.x, p.y, t.position().z});
    const float turned = a - rb->placedAngle_;
    if (turned != 0.0f) {
      t.setRotation(glm::angleAxis(turned, glm::vec3(0.0f, 0.0f, 1.0f)) * t.rotation());
    }
    // The body already stands here; the next sync must not take this for a move by hand.
    rb->placed_ = detail::Placement2D::of(t.localToWorld());
  }
}

// ---- queries -----------------------------------------------------------------------------

namespace {

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, int mask, std::vector<Collider2D*>& out)
      : point_(point), mask_(mask), out_(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = colliderOf(fixture);
    if (c && fixture->TestPoint(point_) && c->isActiveAndEnabled() && inMask(*c, mask_)) {
      out_.push_back(c);
    }
    return true;
  }

 private:
  b2Vec2 point_;
  int mask_;
  std::vector<Collider2D*>& out_;
};

struct SegmentHit {
  Collider2D* collider;
  float fraction;
  b2Vec2 point;
};

class SegmentQuery final : public b2RayCastCallback {
 public:
  SegmentQuery(int mask, std::vector<SegmentHit>& out) : mask_(mask), out_(out) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&,
                      float fraction) override {
    Collider2D* c = colliderOf(fixture);
    if (c && c->isActiveAndEnabled() && inMask(*c, mask_)) out_.push_back({c, fraction, point});
    return 1.0f;  // keep going to the end of the segment: every collider is wanted
  }

 private:
  int mask_;
  std::vector<SegmentHit>& out_;
};

}  // namespace

void Physics2D::collectContaining(glm::vec2 point, int layerMask, std::vector<RaycastHit2D>& out) {
  std::vector<Collider2D*> found;
  const b2Vec2 p = toB2(point);
  PointQuery query(p, layerMask, found);
  b2AABB box;
  box.lowerBound = p;
  box.upperBound = p;
  world_->QueryAABB(&query, box);
  // A collider cut into several pieces may hold the point in more than one of them.
  std::sort(found.begin(), found.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (Collider2D* c : found) {
    c->mark_ = castPass_;
    out.push_back({c, point, 0.0f});
  }
}

std::vector<RaycastHit2D> Physics2D::lineCastAll(glm::vec2 from, glm::vec2 to, int layerMask) {
  // Exact without paying for it: a cast refreshes only when the scene changed since the last
  // refresh (or a new frame began, which also catches edits of the colliders' own fields).
  const bool changed = syncedChanges_ != engine().scene().changeCount();
  if ((autoSync_ && changed) || syncedFrame_ != engine().clock().frame()) syncTransforms();
  std::vector<RaycastHit2D> hits;
  ++castPass_;
  const glm::vec2 d = to - from;
  const float length = std::sqrt(glm::dot(d, d));
  collectContaining(from, layerMask, hits);
  if (!(length >= kZeroCast)) return hits;

  std::vector<SegmentHit> crossed;
  SegmentQuery query(layerMask, crossed);
  world_->RayCast(&query, toB2(from), toB2(to));
  std::sort(crossed.begin(), crossed.end(), [](const SegmentHit& a, const SegmentHit& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->serial_ < b.collider->serial_;
  });
  for (const SegmentHit& h : crossed) {
    if (h.collider->mark_ == castPass_) continue;  // met already: inside at the start, or nearer
    h.collider->mark_ = castPass_;
    hits.push_back({h.collider, toGlm(h.point), h.fraction * length});
  }
  return hits;
}

std::vector<Rigidbody2D*> Physics2D::bodiesOnActiveObjects() const {
  return engine().scene().findAll<Rigidbody2D>(false);
}

void registerPhysicsComponents(ComponentRegistry& r) {
  r.add<BoxCollider2D>();
  r.add<CircleCollider2D>();
  r.add<PolygonCollider2D>();
  r.add<Rigidbody2D>();
}

}  // namespace pp
