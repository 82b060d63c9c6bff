// SPDX-License-Identifier: GPL-3.0-or-later
// Costs of the scene core that every frame pays: the per-frame hook dispatch and template copies.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

struct Ticker : pp::Component {
  PP_COMPONENT(Ticker)
  int ticks = 0;
  void update() override { ++ticks; }
};

struct Holder : pp::Component {
  PP_COMPONENT(Holder)
  float speed = 1;
  int count = 3;
  std::string label = "cow";
  pp::ObjectRef target;
  static void describe(pp::FieldTable& f) {
    f.add("speed", &Holder::speed);
    f.add("count", &Holder::count);
    f.add("label", &Holder::label);
    f.add("target", &Holder::target);
  }
};

// Only the per-frame hooks: 10,000 components on 1,000 objects, one frame's pass each iteration.
void BM_UpdateDispatch(benchmark::State& state) {
  pp::Engine engine;
  engine.log().setEchoToStderr(false);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n / 10; ++i) {
    pp::SceneObject& o = engine.scene().createObject("O" + std::to_string(i));
    for (int k = 0; k < 10; ++k) o.addComponent<Ticker>();
  }
  engine.frame(1.0 / 60);  // start hooks
  for (auto _ : state) engine.scene().runUpdateHooks();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Copying a 1,000-object template (a tree ten wide) with three components per object, one of
// which refers to a sibling so that remapping is paid for; the copy is destroyed and reclaimed
// outside the timed part.
void BM_CopyTemplate(benchmark::State& state) {
  pp::Engine engine;
  engine.log().setEchoToStderr(false);
  const int n = static_cast<int>(state.range(0));
  pp::SceneObject& tpl = engine.scene().createObject("Template");
  tpl.setActive(false);
  std::vector<pp::SceneObject*> all{&tpl};
  for (int i = 1; i < n; ++i) {
    pp::SceneObject* parent = all[(i - 1) / 10];
    pp::SceneObject& o = engine.scene().createObject("Obj" + std::to_string(i), parent);
    all.push_back(&o);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      Holder& h = all[i]->addComponent<Holder>();
      h.target = pp::ObjectRef(all[(i + 1) % all.size()]);
    }
  }
  for (auto _ : state) {
    pp::SceneObject& copy = engine.scene().instantiate(tpl, {1, 2, 0}, glm::quat(1, 0, 0, 0));
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    engine.scene().destroy(copy);
    engine.scene().reclaim();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CopyTemplate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
