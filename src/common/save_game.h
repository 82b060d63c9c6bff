// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/singleton.h"
#include "platform/core/engine.h"

/// The save facade on "Logic". Nothing in the game saves through it yet.
class SaveGame : public pp::Component {
  PP_COMPONENT(SaveGame)
  /// The component on the active object "Logic".
  static SaveGame* Instance(pp::Engine& engine);
  void Save() { engine().log().info("Save game"); }
  void Load() {}
  void onApplicationQuit() override { instance = nullptr; }

 private:
  static inline SaveGame* instance = nullptr;
};

inline SaveGame* SaveGame::Instance(pp::Engine& engine) {
  return FindKeptInstance(engine, "Logic", instance);
}
