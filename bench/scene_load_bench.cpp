// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a scene file: 2,000 objects with 5,000 components, parsed and built through the field
// tables, with references resolved.
#include <benchmark/benchmark.h>

#include <sstream>

#include "platform/core/engine.h"
#include "platform/data/scene_loader.h"

namespace {

// The keys registered in describe must match those makeScene writes, or the text and the fields no
// longer meet.
struct Prop : pp::Component {
  PP_COMPONENT(Prop)
  float speed = 0;
  int stage = 0;
  std::string label;
  glm::vec3 where{0};
  pp::ObjectRef target;
  static void describe(pp::FieldTable& f) {
    f.add("speed", &Prop::speed);
    f.add("stage", &Prop::stage);
    f.add("label", &Prop::label);
    f.add("where", &Prop::where);
    f.add("target", &Prop::target);
  }
};

// Yields World plus objects - 1 children under it, so the count includes the root.
std::string makeScene(int objects, int components) {
  std::ostringstream s;
  s << "version: 1\nobjects:\n  - name: World\n    children:\n";
  int made = 0;
  for (int i = 0; i < objects - 1; ++i) {
    s << "      - name: Obj" << i << "\n        position: [" << i % 50 << ", " << i / 50
      << ", 0]\n";
    // Shares what is left among the objects still to come, so the total comes out exact: for 2000
    // and 5000, Obj0 to Obj996 get two components each and the other 1002 get three. The last
    // divisor is 1, which takes any remainder.
    int here = (components - made) / (objects - 1 - i);
    if (here > 0) s << "        components:\n";
    for (int k = 0; k < here; ++k, ++made) {
      // Each target is the next object, mostly one further down the text; the modulo turns the
      // last, Obj1998, back to Obj0.
      s << "          - class: Prop\n            speed: " << (k + 1) * 0.5
        << "\n            stage: " << k << "\n            label: prop" << i
        << "\n            where: [1, 2, 3]\n            target: World/Obj"
        << (i + 1) % (objects - 1) << "\n";
    }
  }
  return s.str();
}

void BM_LoadScene(benchmark::State& state) {
  pp::Engine engine;
  engine.log().setEchoToStderr(false);
  engine.components().add<Prop>();
  // Built once, outside the timed loop, so generating the text is not measured.
  const std::string text = makeScene(2000, 5000);
  for (auto _ : state) {
    pp::LoadedFile f = pp::SceneLoader(engine).loadText(text, "bench.yaml");
    // SkipWithError does not leave the loop body: the rest of this pass still runs before the loop
    // ends.
    if (!f.ok()) state.SkipWithError(f.errors.front().c_str());
    benchmark::DoNotOptimize(f.roots.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
