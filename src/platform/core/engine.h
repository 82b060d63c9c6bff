// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/engine_log.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"

namespace pp {

class Engine;

/// Where in the frame a system's step runs (see `Engine::frame`).
enum class FrameStage {
  BeforeStart,     // after input is in, before any hook: input dispatch of the platform
  AfterUpdate,     // after the per-frame hooks, before timed sequences: animation players
  AfterSequences,  // after timed sequences: particles, sound, UI
  AfterReclaim,    // after destroyed objects are gone: physics, then the draw list
};

/// A platform system that lives as long as the engine (physics, sound, UI, ...). It is made on
/// first use with `Engine::system<S>()` and steps once per frame at its stage.
class EngineSystem {
 public:
  explicit EngineSystem(Engine& engine) : engine_(engine) {}
  virtual ~EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;
  /// The stage at which `step` runs.
  virtual FrameStage stage() const { return FrameStage::AfterSequences; }
  /// Order among the systems of one stage; lower first.
  virtual int order() const { return 0; }
  /// Once per frame at the system's stage.
  virtual void step() {}
  /// At shut-down, after the scene's quit hooks ran and its objects were destroyed.
  virtual void onShutdown() {}
  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
};

/// The context everything in the game stands on: log, clock, random numbers, input, the scene
/// and its timed sequences. Components reach it through `Component::engine()`; there are no
/// globals. `frame` is the one function that owns the order of a frame.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  EngineLog& log() { return log_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Scene& scene() { return *scene_; }
  SequenceScheduler& sequences() { return sequences_; }
  ComponentRegistry& components() { return registry_; }

  /// The engine's system of type S, made on first use as S(Engine&).
  template <class S>
  S& system() {
    auto it = systems_.find(std::type_index(typeid(S)));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto made = std::make_unique<S>(*this);
    S& ref = *made;
    systems_.emplace(std::type_index(typeid(S)), std::move(made));
    systemOrder_.push_back(&ref);
    return ref;
  }
  /// The system of type S if it was made, else null.
  template <class S>
  S* findSystem() {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  /// Runs one frame that lasted realDelta seconds of real time. The backend fills `input()`
  /// before and presents the picture after.
  void frame(double realDelta);
  /// Quits: every component's quit hook, then the whole scene is destroyed. Safe to call twice.
  void shutdown();
  /// Asks the main loop to stop after this frame (the game's own quit button).
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  EngineLog log_;
  Clock clock_;
  Random random_;
  Input input_;
  ComponentRegistry registry_;
  SequenceScheduler sequences_{clock_};
  std::unique_ptr<Scene> scene_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  void stepSystems(FrameStage stage);
  // Every touch of this frame into the trace, when anybody listens.
  void recordTouches();
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace pp
