// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of a frame of animation players and particle systems, as a busy level has them.
#include <benchmark/benchmark.h>

#include "platform/anim/animation_player.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace {

constexpr const char* kWalk = R"(
layers:
  - states:
      Walk:
        length: 2
        wrap: loop
        tracks:
          - {property: position, keys: [[0, [0, 0]], [1, [3, 1]], [2, [0, 0]]]}
          - {property: rotation, keys: [[0, -10, smooth], [1, 10, smooth], [2, -10]]}
          - {property: alpha, keys: [[0, 1], [2, 0.5]]}
          - {path: Leg, property: scale.y, keys: [[0, 1], [1, 0.8], [2, 1]]}
)";

// Frames of n animation players, each with four tracks on itself and a child.
void BM_AnimationPlayers(benchmark::State& state) {
  pp::Engine engine;
  engine.log().setEchoToStderr(false);
  auto controller = pp::parseAnimationController(engine, kWalk, "walk.anim").controller;
  for (int i = 0; i < state.range(0); ++i) {
    pp::SceneObject& o = engine.scene().createObject("Walker");
    engine.scene().createObject("Leg", &o);
    auto& p = o.addComponent<pp::AnimationPlayer>();
    p.controller = controller;
    p.play("Walk", -1, static_cast<float>(i % 10) / 10);
  }
  for (auto _ : state) engine.frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationPlayers)->Arg(10)->Arg(100);

// Frames of one steady emitter holding about n particles, simulated and drawn.
void BM_ParticleFrame(benchmark::State& state) {
  pp::Engine engine;
  engine.log().setEchoToStderr(false);
  engine.input().screenWidth = 640;
  engine.input().screenHeight = 480;
  auto& render = engine.system<pp::RenderSystem>();
  pp::SceneObject& cam = engine.scene().createObject("Main Camera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<pp::Camera>();
  pp::SceneObject& o = engine.scene().createObject("Fountain");
  o.setActive(false);
  auto& ps = o.addComponent<pp::ParticleSystem>();
  const auto n = static_cast<float>(state.range(0));
  ps.emissionRate = n;  // a second's lifetime: about n alive at once
  ps.startLifetime = {1, 1};
  ps.maxParticles = static_cast<int>(n) * 2;
  ps.spread = 40;
  ps.gravity = {0, -5};
  ps.sizeOverLife = {1, 0};
  ps.endColor = {1, 0, 0, 0};
  o.setActive(true);
  for (int i = 0; i < 90; ++i) engine.frame(1.0 / 60);
  for (auto _ : state) engine.frame(1.0 / 60);
  benchmark::DoNotOptimize(render.drawList().itemCount());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ps.particleCount()));
}
BENCHMARK(BM_ParticleFrame)->Arg(100)->Arg(1000);

}  // namespace
