// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "common/music_manager.h"
#include "common/user_pref.h"
#include "platform/core/core_fixture.h"
#include "platform/core/scene_names.h"
#include "platform/playback/sound_source.h"
#include "platform/render/camera.h"
#include "platform/services/services.h"
#include "shell/game.h"
#include "shell/menu_states.h"

namespace shelltest {

/// A silent clip of the given length, made in code.
inline std::shared_ptr<const pp::SoundClip> silentClip(const std::string& name, double seconds) {
  pp::synth::PcmBuffer pcm;
  pcm.sampleRate = 1000;
  pcm.channels = 1;
  // At 1000 samples a second, 0.5 s gives 500 samples. The cast cuts off any fraction, so lengths
  // are exact to a millisecond at best.
  pcm.samples.assign(static_cast<std::size_t>(seconds * 1000), 0.0f);
  return pp::SoundClip::create(name, std::move(pcm));
}

/// A screen state that writes its lifecycle calls into the fixture's journal.
class Recorder : public BaseState {
  PP_COMPONENT(Recorder)
  std::string label;
  // Not owned; while it is null, notes are dropped.
  std::vector<std::string>* journal = nullptr;
  int keyBacks = 0;
  // Starts at a count no test reaches, so a ContinuedState that never ran cannot be mistaken for
  // one that saw an empty stack.
  std::size_t stackAtContinue = 99;
  void note(const std::string& what) {
    if (journal) journal->push_back(label + "." + what);
  }
  void EndState() override {
    BaseState::EndState();
    note("End");
  }
  // The base call does the real work, including making the menu copy, so it must stay. The note
  // follows it and therefore marks a finished step.
  void BeginState() override {
    BaseState::BeginState();
    note("Begin");
  }
  void PoppedState() override {
    BaseState::PoppedState();
    note("Popped");
  }
  void ContinuedState() override {
    BaseState::ContinuedState();
    if (Game* g = Game::Instance(engine())) stackAtContinue = g->stateStack.size();
    note("Continued");
  }
  // Does not call the base, so the back key is only counted and the state stays where it is.
  void onKeyBack() override { ++keyBacks; }
  void ping(pp::SceneObject* sender) {
    note("ping " + (sender ? sender->name() : std::string("none")));
  }
  PP_STATE_HANDLERS(Recorder, BaseState, PP_HANDLER(Recorder, ping))
};

/// The smallest scene the controller accepts: "Logic" with the controller and a logo state,
/// transitions, the UI root, the world with its levels, the main camera and the music.
class ShellFixture : public pp::testing::EngineFixture {
 public:
  // The preferences live in a static singleton and would carry over from an earlier test, so they
  // are reset first. The process id keeps parallel runs apart and the address keeps fixtures
  // within one process apart. Addresses get reused, hence the folder is emptied before the
  // services are pointed at it.
  ShellFixture() {
    Singleton<UserPref>::resetStaticState();
    folder = std::filesystem::temp_directory_path() /
             ("pp-shell-" + std::to_string(::getpid()) + "-" +
              std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(folder);
    engine.system<pp::Services>().configure(folder);
  }
  // The engine stops first, while its folder still exists; removing the folder earlier would pull
  // it from under services that are still running.
  ~ShellFixture() {
    engine.shutdown();
    Singleton<UserPref>::resetStaticState();
    std::filesystem::remove_all(folder);
  }

  /// Builds the scene; the controller wakes last, when everything else stands.
  void build(MarketType market = MarketType::Full) {
    auto& s = scene();
    auto logic = s.createDetached("Logic");
    auto* transition = &s.adopt(s.createDetached("Transition"), logic.get());
    // Switches come at half these times, so after 30 frames for the fade and 60 for the other two.
    for (auto [name, time] : {std::pair{"FadeTransition", 1.0f},
                              {"MainTransition", 2.0f},
                              {"NextLevelTransition", 2.0f}}) {
      auto& t = s.adopt(s.createDetached(name), transition);
      t.addComponent<Transition>().transitionTime = time;
    }
    s.adopt(s.createDetached("Winscreen"), logic.get());
    logoState = &logic->addComponent<LogoStateProbe>();
    a = &logic->addComponent<Recorder>();
    b = &logic->addComponent<Recorder>();
    c = &logic->addComponent<Recorder>();
    a->label = "A";
    b->label = "B";
    c->label = "C";
    for (Recorder* r : {a, b, c}) r->journal = &journal;
    auto ui = s.createDetached(std::string(pp::kUiRootName));
    auto& menu = s.adopt(s.createDetached("MenuA"), ui.get());
    menu.setActive(true);
    a->rootMenu = pp::ObjectRef(&menu);
    auto world = s.createDetached("GameWorld");
    auto& levels = s.adopt(s.createDetached("Levels"), world.get());
    s.adopt(s.createDetached("Level1"), &levels);
    auto cam = s.createDetached(std::string(pp::kMainCameraName));
    s.adopt(s.createDetached("MainBackground"), cam.get());
    auto music = s.createDetached("Music");
    music->addComponent<pp::SoundSource>();
    // The list is filled by push_back inside a lambda called on the spot, because a braced
    // initializer list would have to copy the unique pointers, which cannot be copied.
    s.adoptAll([&] {
      std::vector<std::unique_ptr<pp::SceneObject>> v;
      v.push_back(std::move(ui));
      v.push_back(std::move(world));
      v.push_back(std::move(cam));
      v.push_back(std::move(music));
      return v;
    }());
    Game& g = logic->addComponent<Game>();
    // Has to be set before Logic joins the scene below, as that is when the controller wakes and
    // may read it.
    g.market = market;
    game = &g;
    std::vector<std::unique_ptr<pp::SceneObject>> last;
    last.push_back(std::move(logic));
    s.adoptAll(std::move(last));
  }

  /// A logo state that does not move on by itself, so tests choose every switch.
  class LogoStateProbe : public LogoState {
   public:
    // Passes over LogoState's own version but keeps the common set-up of BaseState.
    void BeginState() override { BaseState::BeginState(); }
  };

  std::filesystem::path folder;
  // This and the pointers below are null until build() has run. The scene owns what they point to,
  // so they must not be used after the engine has shut down.
  Game* game = nullptr;
  LogoState* logoState = nullptr;
  Recorder *a = nullptr, *b = nullptr, *c = nullptr;
};

}  // namespace shelltest
