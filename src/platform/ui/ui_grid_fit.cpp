// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ui_grid_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_anchor.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_scroll_view.h"

namespace pp {

// Fits a scroll window and its grid to the camera's view, doing the work only when the view's size
// differs from the last one laid out. The column count comes first, since the window's width and
// the content's start follow from it; the grid is laid out last, with the new count.
void UiGridFit::apply() {
  const Camera* cam = UiAnchor::viewCamera(scene());
  auto* view = object().getComponent<UiScrollView>();
  SceneObject* content = object().children().empty() ? nullptr : object().children().front().get();
  auto* grid = content ? content->getComponent<UiGrid>() : nullptr;
  if (!cam || !view || !grid) return;
  const glm::vec2 screen = cam->viewSize();
  if (screen == laidView_) return;
  // Stored only once camera, view and grid are all found, so until then each frame tries again.
  laidView_ = screen;
  const glm::vec3 c = cam->transform().position();

  const float width = std::max(screen.x - 2.0f * side, grid->cellSize.x);
  const float height = std::max(screen.y - top - bottom, grid->cellSize.y);
  const float pitch = grid->cellSize.x + grid->spacing.x;
  // n columns have n - 1 gaps, hence the one gap added: width 10, cells of 2 and gaps of 0.5 give
  // 10.5 / 2.5 = 4.2, so 4 columns, using 9.5.
  const int fit = static_cast<int>(std::floor((width + grid->spacing.x) / pitch));
  grid->columns = std::clamp(fit, std::max(1, minColumns), std::max(1, maxColumns));
  const float used = grid->columns * pitch - grid->spacing.x;

  glm::vec3 p = transform().position();
  p.x = c.x;
  // Unequal margins shift the middle: top 1 and bottom 0.5 put the window 0.25 below the camera's
  // centre.
  p.y = c.y + 0.5f * (bottom - top);
  transform().setPosition(p);
  // The window as wide as the cells it shows (and half a gap of air at each side), so nothing
  // sticks out at its sides to be cut off.
  view->viewSize = {std::min(width, used + grid->spacing.x), height};

  glm::vec3 g = content->transform().localPosition();
  const float air = 0.5f * grid->spacing.y + 0.05f;
  if (view->direction == UiScrollDirection::Vertical) {
    g.x = -0.5f * used;
    g.y = 0.5f * view->viewSize.y - air;
  } else {
    g.x = -0.5f * view->viewSize.x + air;
    g.y = 0.5f * view->viewSize.y - air;
  }
  content->transform().setLocalPosition(g);
  grid->layout();
}

}  // namespace pp
