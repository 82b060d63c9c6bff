// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace pp::testing {

/// A component that writes every hook it gets into a shared journal, tagged with its label.
class Probe : public Component {
  PP_COMPONENT(Probe)
  std::string label;
  ObjectRef target;
  ComponentRef<Probe> peer;
  std::vector<ObjectRef> targets;
  std::vector<std::string>* journal = nullptr;
  int updates = 0;

  static void describe(FieldTable& f) {
    f.add("label", &Probe::label);
    f.add("target", &Probe::target);
    f.add("peer", &Probe::peer);
    f.add("targets", &Probe::targets);
  }
  void note(const std::string& what) {
    if (journal) journal->push_back(label + ":" + what);
  }
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    note("update");
  }
  void onDestroy() override { note("destroy"); }
  void onApplicationQuit() override { note("quit"); }
  void onMessage(std::string_view m, const std::any& arg) override {
    if (m == "Poke") note("poke " + std::to_string(std::any_cast<int>(arg)));
  }
};

/// An engine with a quiet log, stepped at 60 frames per second.
struct EngineFixture {
  std::vector<std::string> journal;  // declared first: it must outlive the engine's last hooks
  Engine engine;
  EngineFixture() { engine.log().setEchoToStderr(false); }
  Scene& scene() { return engine.scene(); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.frame(1.0 / 60.0);
  }
  Probe& probe(SceneObject& o, std::string label, std::vector<std::string>* journal) {
    // Filled in before it is attached, so that its creation hook is journalled too.
    auto made = std::make_unique<Probe>();
    made->label = std::move(label);
    made->journal = journal;
    return static_cast<Probe&>(o.attach(std::move(made)));
  }
};

}  // namespace pp::testing
