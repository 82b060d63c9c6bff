// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/engine.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/trace.h"

namespace pp {

Engine::Engine() : scene_(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
  shutdown();
  // The scene goes before the systems, so components can still reach them in their last hooks.
  scene_.reset();
  // Systems go in the reverse order of their making: a later one may lean on an earlier one.
  for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) {
    const EngineSystem& sys = **it;
    systems_.erase(std::type_index(typeid(sys)));
  }
}

void Engine::stepSystems(FrameStage stage) {
  std::vector<EngineSystem*> due;
  for (EngineSystem* s : systemOrder_) {
    if (s->stage() == stage) due.push_back(s);
  }
  std::stable_sort(due.begin(), due.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
  for (EngineSystem* s : due) s->step();
}

void Engine::recordTouches() {
  Trace* trace = findSystem<Trace>();
  if (!trace || !trace->listening()) return;
  for (const Touch& t : input_.touches) {
    char fields[160];
    std::snprintf(fields, sizeof fields,
                  "\"id\":%d,\"phase\":\"%s\",\"x\":%.1f,\"y\":%.1f,\"screen\":[%d,%d]", t.id,
                  touchPhaseName(t.phase), t.position.x, t.position.y, input_.screenWidth,
                  input_.screenHeight);
    trace->record("touch", fields);
  }
}

void Engine::frame(double realDelta) {
  // The order of a frame. Tests and the game's own rules rely on it; change it only here.
  //  1. The clock moves on: frame time and game clock by the time scale, real clock unscaled.
  //  2. Input: the backend has already written this frame's touches and keys into input(); the
  //     trace hears every touch, then systems of the BeforeStart stage (the UI toolkit's
  //     pointer) read them.
  //  3. Start hooks of components that are active and have not had theirs yet.
  //  4. Per-frame hooks, in the order the components were created.
  //  5. AfterUpdate systems (animation players).
  //  6. Timed sequences, in the order they were started, each up to its next wait.
  //  7. AfterSequences systems (particles, sound).
  //  8. Delayed destroys that are due; then every object destroyed this frame gets its
  //     destruction hooks and its memory is reclaimed.
  //  9. AfterReclaim systems: physics steps, then the draw list is built. The backend presents
  //     it after this function returns.
  clock_.advance(realDelta);
  recordTouches();
  stepSystems(FrameStage::BeforeStart);
  scene_->runStartHooks();
  scene_->runUpdateHooks();
  stepSystems(FrameStage::AfterUpdate);
  sequences_.advance();
  stepSystems(FrameStage::AfterSequences);
  scene_->reclaim();
  stepSystems(FrameStage::AfterReclaim);
}

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scene_->shutdown();
  for (EngineSystem* s : systemOrder_) s->onShutdown();
  sequences_.stopEverything();
}

}  // namespace pp
