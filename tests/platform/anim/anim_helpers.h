// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_player.h"
#include "platform/core/core_fixture.h"
#include "platform/data/asset_catalog.h"

namespace pp::testing {

/// An engine whose asset folder is the tests' data folder, with the animation assets registered.
/// Frames are a quarter second long, so key times land exactly on frames.
struct AnimFixture : EngineFixture {
  static constexpr double kFrame = 0.25;

  AnimFixture() {
    engine.system<AssetCatalog>().setRoot(PIECEPLAY_TEST_DATA);
    registerAnimationAssets(engine);
    registerAnimationComponents(engine.components());
  }
  /// Controller text that must read without problems.
  std::shared_ptr<const AnimationController> parse(const std::string& text) {
    AnimationLoad r = parseAnimationController(engine, text, "test.anim");
    std::string all;
    for (auto& e : r.errors) all += e + "\n";
    EXPECT_TRUE(r.ok()) << all;
    return r.controller;
  }
  /// A player on a new object, holding the given controller.
  AnimationPlayer& player(const std::string& name, std::shared_ptr<const AnimationController> c) {
    SceneObject& o = scene().createObject(name);
    AnimationPlayer& p = o.addComponent<AnimationPlayer>();
    p.controller = std::move(c);
    return p;
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
};

}  // namespace pp::testing
