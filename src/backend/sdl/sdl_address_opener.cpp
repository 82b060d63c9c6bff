// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/sdl_address_opener.h"

#include <string>

#include <SDL.h>

namespace pp::sdl {

// Gives SDL a null-terminated copy, since a string_view need not end in one.
bool SdlAddressOpener::openChecked(std::string_view address) {
  return SDL_OpenURL(std::string(address).c_str()) == 0;
}

}  // namespace pp::sdl
