// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <box2d/box2d.h>
#include <glm/glm.hpp>

namespace pp::detail {

/// A world vector as Box2D takes it, and back. Internal to the physics files.
inline b2Vec2 toB2(glm::vec2 v) {
  return b2Vec2(v.x, v.y);
}
inline glm::vec2 toGlm(const b2Vec2& v) {
  return {v.x, v.y};
}

}  // namespace pp::detail
