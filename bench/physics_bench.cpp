// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics2d.h"

namespace {

// Colliders on a grid 40 wide, a unit apart, each a little smaller than its cell: boxes (turned
// by various angles), circles and triangles in turn, as a busy level would hold them.
struct Field {
  pp::Engine engine;
  pp::Physics2D& physics = engine.system<pp::Physics2D>();
  std::vector<glm::vec2> probes;
  std::vector<pp::SceneObject*> objects;

  explicit Field(int count) {
    engine.log().setEchoToStderr(false);
    for (int i = 0; i < count; ++i) {
      pp::SceneObject& o = engine.scene().createObject("C" + std::to_string(i));
      o.transform().setPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
      switch (i % 3) {
        case 0: {
          auto& b = o.addComponent<pp::BoxCollider2D>();
          b.size = {0.8f, 0.6f};
          o.transform().setEulerAngles({0, 0, static_cast<float>(i % 90)});
          break;
        }
        case 1:
          o.addComponent<pp::CircleCollider2D>().radius = 0.4f;
          break;
        default:
          o.addComponent<pp::PolygonCollider2D>().points = {
              {-0.4f, -0.4f}, {0.4f, -0.4f}, {0, 0.4f}};
      }
      objects.push_back(&o);
    }
    const float rows = static_cast<float>((count + 39) / 40);
    for (int i = 0; i < 1024; ++i) {
      probes.push_back({engine.random().range(0.0f, 40.0f), engine.random().range(0.0f, rows)});
    }
    physics.syncTransforms();
  }
};

// The default: every cast first checks every collider against its object.
void BM_PointCast(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)));
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    glm::vec2 p = f.probes[i++ & 1023];
    auto result = f.physics.lineCastAll(p, p);
    hits += result.size();
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["hitsPerCast"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PointCast)->Arg(100)->Arg(1000);

// The same while one collider is dragged about between casts, as a finger drags a piece.
void BM_PointCastWhileOneColliderMoves(benchmark::State& state) {
  Field f(1000);
  std::size_t i = 0;
  for (auto _ : state) {
    glm::vec2 p = f.probes[i++ & 1023];
    f.objects[500]->transform().setPosition({p.x, p.y, 0});
    auto result = f.physics.lineCastAll(p, p);
    benchmark::DoNotOptimize(result.data());
  }
}
BENCHMARK(BM_PointCastWhileOneColliderMoves);

// Auto sync off: colliders are checked once per frame, so a cast is Box2D's query alone.
void BM_PointCastSyncedOncePerFrame(benchmark::State& state) {
  Field f(1000);
  f.physics.setAutoSync(false);
  std::size_t i = 0;
  for (auto _ : state) {
    glm::vec2 p = f.probes[i++ & 1023];
    auto result = f.physics.lineCastAll(p, p);
    benchmark::DoNotOptimize(result.data());
  }
}
BENCHMARK(BM_PointCastSyncedOncePerFrame);

void BM_SegmentCastAcrossTheField(benchmark::State& state) {
  Field f(1000);
  std::size_t i = 0;
  for (auto _ : state) {
    glm::vec2 a = f.probes[i++ & 1023], b = f.probes[i++ & 1023];
    auto result = f.physics.lineCastAll(a, b);
    benchmark::DoNotOptimize(result.data());
  }
}
BENCHMARK(BM_SegmentCastAcrossTheField);

// A collider made and removed after range(0) frames in which 20 tappable things moved every
// frame (as tweens move them) and the touch was cast each frame. The cost must not grow with
// how long the game has run: Box2D queues every move until its broad phase takes the queue.
void BM_ColliderChurnAfterFramesOfMovingColliders(benchmark::State& state) {
  Field f(200);
  const auto frames = static_cast<int>(state.range(0));
  for (int frame = 0; frame < frames; ++frame) {
    for (int i = 0; i < 20; ++i) {
      f.objects[static_cast<std::size_t>(i)]->transform().setPosition(
          {static_cast<float>(i % 40) + 0.01f * static_cast<float>(frame % 7), 0, 0});
    }
    benchmark::DoNotOptimize(f.physics.lineCastAll(f.probes[0], f.probes[0]).size());
    f.engine.frame(1.0 / 60);
  }
  for (auto _ : state) {
    pp::SceneObject& o = f.engine.scene().createObject("Churn");
    o.addComponent<pp::CircleCollider2D>().radius = 0.3f;
    f.physics.syncTransforms();
    f.engine.scene().destroy(o);
    f.engine.frame(1.0 / 60);
  }
}
BENCHMARK(BM_ColliderChurnAfterFramesOfMovingColliders)
    ->Arg(60)
    ->Arg(6000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
