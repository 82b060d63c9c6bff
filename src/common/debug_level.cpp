// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/debug_level.h"

#include <glm/glm.hpp>

#include "platform/core/transform.h"

void DebugLevel::drawOverlay(pp::OverlaySink& sink) const {
  if (!show) return;
  // 10.1 units along the view: just beyond the picture plane of a level.
  glm::vec3 c = transform().position() + glm::vec3(0.0f, 0.0f, 10.1f);
  glm::vec3 strip = c + glm::vec3(-1.25f, 0.0f, 0.0f);
  sink.box(c, {3.6f, 2.0f, 0.0f}, {1.0f, 0.5f, 0.5f, 1.0f}, false);
  sink.box(c, {3.0f, 2.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 1.0f}, false);
  sink.box(strip, {0.5f, 2.0f, 0.0f}, {0.5f, 1.0f, 0.5f, 1.0f}, false);
  sink.box(strip, {0.5f, 2.0f, 0.0f}, {0.5f, 1.0f, 0.5f, 0.3f}, true);
}
