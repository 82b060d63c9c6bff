// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/desktop_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/render/texture_loader.h"

namespace pp::sdl {

void nameWindowClass() {
  // SDL names the class after the program's file otherwise ("pieceplay"), which no desktop
  // entry is called.
  ::setenv("SDL_VIDEO_X11_WMCLASS", kDesktopClass, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopClass, 0);
}

SDL_Rect firstWindowPlace(const SDL_Rect& usable, int width, int height, bool fit) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (usable.w <= 0 || usable.h <= 0)
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  const auto share = [&](double of) {
    return std::min(of * usable.w / width, of * usable.h / height);
  };
  // Too big for the screen: shrunk to fit. On a big screen (a 4K monitor) the usual size would
  // be a small picture in a corner of the desk: grown to the share a window usually takes.
  double scale = 1;
  if (fit) {
    if (share(kFirstWindowShare) < 1)
      scale = share(kFirstWindowShare);
    else if (share(kFirstWindowGrownShare) > 1)
      scale = share(kFirstWindowGrownShare);
  }
  if (scale != 1) {
    width = std::max(1, static_cast<int>(std::floor(width * scale + 1e-9)));
    height = std::max(1, static_cast<int>(std::floor(height * scale + 1e-9)));
  }
  return {usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height};
}

std::string setWindowIcon(SDL_Window* window) {
  TextureLoad icon = svgTextureFromText(windowIconSvg(), kWindowIconSide, kWindowIconSide, "icon");
  if (!icon.ok()) return icon.error;
  const Texture& t = *icon.texture;
  // A window icon's texels are straight, not premultiplied.
  std::vector<std::uint8_t> straight = t.straightRgba();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      straight.data(), t.width(), t.height(), 32, t.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return std::string("cannot make the icon's picture: ") + SDL_GetError();
  SDL_SetWindowIcon(window, surface);  // copied by the window; the surface goes at once
  SDL_FreeSurface(surface);
  return {};
}

}  // namespace pp::sdl
