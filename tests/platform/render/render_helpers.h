// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace pp::testing {

/// Where the test pictures live.
inline std::string renderData(const std::string& file) {
  return std::string(PIECEPLAY_TEST_DATA) + "/render/" + file;
}

/// A texture of one straight-alpha colour.
inline std::shared_ptr<Texture> solidTexture(int w, int h, Color c) {
  auto t = std::make_shared<Texture>(w, h, "solid");
  t->fill(premultipliedTexel(c));
  return t;
}

/// Colours match channel by channel within tolerance (0..1 units).
inline ::testing::AssertionResult colorNear(const Color& got, const Color& want, float tol) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol && std::abs(got.a - want.a) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ") want ("
         << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

/// An engine with a render system, a screen of the given size and helpers to place things.
struct RenderFixture : EngineFixture {
  RenderSystem& render;
  explicit RenderFixture(int w = 320, int h = 240) : render(engine.system<RenderSystem>()) {
    engine.input().screenWidth = w;
    engine.input().screenHeight = h;
  }
  /// A camera object at (x, y, -10) of the given size.
  Camera& camera(const std::string& name, float size = 5, glm::vec3 pos = {0, 0, -10}) {
    SceneObject& o = scene().createObject(name);
    o.transform().setPosition(pos);
    Camera& c = o.addComponent<Camera>();
    c.orthographicSize = size;
    return c;
  }
  /// A sprite renderer on a new object.
  SpriteRenderer& sprite(const std::string& name, std::shared_ptr<const Sprite> s,
                         glm::vec3 pos = {0, 0, 0}, SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(name, parent);
    o.transform().setLocalPosition(pos);
    SpriteRenderer& r = o.addComponent<SpriteRenderer>();
    r.sprite = std::move(s);
    return r;
  }
};

}  // namespace pp::testing
