// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/turn_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture_loader.h"

namespace pp::sdl {

namespace {

// The unit square onto a square of side pixels about centre, turned by degrees (clockwise on
// the screen for positive ones: y runs down).
Affine2 squareAt(glm::vec2 centre, float side, double degrees) {
  const double a = degrees * M_PI / 180.0;
  const glm::vec2 x{static_cast<float>(std::cos(a)) * side, static_cast<float>(std::sin(a)) * side};
  const glm::vec2 y{-x.y, x.x};
  return {x, y, centre - 0.5f * (x + y)};
}

DrawItem itemOf(const Texture* texture, const Affine2& at, Color tint) {
  DrawItem item;
  item.texture = texture;
  if (texture)
    item.source = {0, 0, static_cast<float>(texture->width()),
                   static_cast<float>(texture->height())};
  item.transform = at;
  item.tint = tint;
  return item;
}

}  // namespace

double TurnPicture::angleAt(double seconds) {
  // Upright for a quarter of the time, turning (easing in and out) until six tenths, then
  // lying on its side until it starts again.
  const double p = std::fmod(std::max(seconds, 0.0), kTurnSeconds) / kTurnSeconds;
  const double u = std::clamp((p - 0.25) / 0.35, 0.0, 1.0);
  return 90.0 * u * u * (3 - 2 * u);
}

void TurnPicture::make(int side) {
  side_ = side;
  arrow_.reset();
  phone_.reset();
  for (auto [name, out] :
       {std::pair{"art/ui/turn_arrow.svg", &arrow_}, std::pair{"art/ui/turn_phone.svg", &phone_}}) {
    TextureLoad load = loadSvgTexture(assets_.resolve(name), side, side);
    if (load.ok()) {
      *out = load.texture;
    } else if (!warned_) {
      warned_ = true;
      log_.warning("window: the picture asking to turn the screen is missing (" + load.error + ")");
    }
  }
}

void TurnPicture::drawOver(DrawList& list, double seconds) {
  const int w = list.width, h = list.height;
  // As large as the page shows it: seven tenths of the window's shorter side.
  const int side = std::max(1, static_cast<int>(0.7 * std::min(w, h)));
  if (side != side_) make(side);
  CameraPass pass;
  pass.clearFlags = CameraClearFlags::Depth;
  pass.viewport = {0, 0, w, h};
  const glm::vec2 centre{0.5f * w, 0.5f * h};
  pass.items.push_back(itemOf(nullptr, {{float(w), 0}, {0, float(h)}, {0, 0}}, kVeil));
  const Color opaque{1, 1, 1, 1};
  if (arrow_) pass.items.push_back(itemOf(arrow_.get(), squareAt(centre, side, 0), opaque));
  if (phone_)
    pass.items.push_back(itemOf(phone_.get(), squareAt(centre, side, angleAt(seconds)), opaque));
  list.passes.push_back(std::move(pass));
}

}  // namespace pp::sdl
