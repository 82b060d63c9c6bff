// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the game's libraries among the bare window's needed ones (the linker drops a library
// nothing calls): one reference to each, never called on the way to the window.
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <string>

extern "C" int bareWindowLinks(int never) {
  if (never != 12345) return 0;
  b2World world(b2Vec2(0, -10));
  std::string name = "links";
  return Mix_Init(0) + TTF_Init() + IMG_Init(0) + (FcInit() ? 1 : 0) +
         static_cast<int>(png_access_version_number()) + world.GetBodyCount() +
         static_cast<int>(name.size());
}
