// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/system_info.h"

#include <cstdlib>

#include <SDL.h>

#include "platform/text/translations.h"

namespace pp::sdl {

std::filesystem::path executableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path p(base);
  SDL_free(base);
  return p;
}

std::vector<std::string> preferredLanguages() {
#ifdef __EMSCRIPTEN__
  // The page has no locale environment; SDL hands on the browser's list of languages.
  std::vector<std::string> out;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (SDL_Locale* l = locales; l->language; ++l) {
      std::string tag = l->language;
      if (l->country) tag += std::string("_") + l->country;
      for (std::string& c : languageCandidates(tag)) out.push_back(std::move(c));
    }
    SDL_free(locales);
  }
  return out;
#else
  // The environment is read by hand rather than by SDL, so that LANGUAGE is honoured and the C
  // locale of a test run means English, as gettext would have it.
  return languagesFromEnvironment([](const char* k) { return std::getenv(k); });
#endif
}

}  // namespace pp::sdl
