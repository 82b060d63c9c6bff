// SPDX-License-Identifier: GPL-3.0-or-later
// Apart from the rest of the window: the X headers SDL_syswm.h brings define words (Bool, None,
// Status) that the platform's own headers use.
#include <SDL_syswm.h>

#include "backend/sdl/desktop_window.h"

namespace pp::sdl {

void releaseScreenSaver(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // The library SDL itself loads for the extension; a process's suspension that is not there
  // (SDL's D-Bus way held it off instead) makes the call do nothing.
  static void* library = SDL_LoadObject("libXss.so.1");
  if (!library) return;
  using Suspend = void (*)(Display*, int);
  if (auto suspend = reinterpret_cast<Suspend>(SDL_LoadFunction(library, "XScreenSaverSuspend")))
    suspend(info.info.x11.display, 0);
#else
  (void)window;
#endif
}

}  // namespace pp::sdl
