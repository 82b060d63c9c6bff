// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ui_fonts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#include <pthread.h>
#endif

namespace pp {

namespace {

// Clamping first keeps colours outside 0 to 1 from wrapping in the byte; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

struct UiFonts::Impl {
#ifdef __EMSCRIPTEN__
  // A browser has no font configuration to ask: the page carries its one font file with it.
  void* config = nullptr;
  std::string match(std::string_view) {
    return PIECEPLAY_WEB_FONT;
  }
#else
  FcConfig* config = nullptr;
#endif
  bool ttf = false;
  std::string override;
  std::map<std::string, std::string, std::less<>> files;  // pattern -> file ("" = none found)
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;

#ifndef __EMSCRIPTEN__
  // One pattern looked up on a thread of its own (see prefetch); joined before anything reads
  // the configuration or the files.
  struct Lookup {
    Impl* impl;
    std::string pattern;
    std::string file;
  };
  std::unique_ptr<Lookup> lookup;
  pthread_t lookupThread{};

  static void* runLookup(void* arg) {
    auto* l = static_cast<Lookup*>(arg);
    l->file = l->impl->match(l->pattern);
    return nullptr;
  }

  void prefetch(std::string_view pattern) {
    if (lookup || config || !override.empty() || files.count(pattern) != 0) return;
    lookup = std::make_unique<Lookup>(Lookup{this, std::string(pattern), {}});
    if (pthread_create(&lookupThread, nullptr, runLookup, lookup.get()) != 0) lookup.reset();
  }

  void finishLookup() {
    if (!lookup) return;
    pthread_join(lookupThread, nullptr);
    files.emplace(std::move(lookup->pattern), std::move(lookup->file));
    lookup.reset();
  }
#else
  void prefetch(std::string_view) {}
  void finishLookup() {}
#endif

  ~Impl() {
    finishLookup();
    for (auto& [key, font] : fonts) {
      if (font) TTF_CloseFont(font);
    }
    // SDL_ttf counts its users, so another engine in the same process keeps its fonts.
    if (ttf) TTF_Quit();
#ifndef __EMSCRIPTEN__
    if (config) FcConfigDestroy(config);
#endif
  }

#ifndef __EMSCRIPTEN__
  std::string match(std::string_view pattern) {
    std::string file;
    bool itself = false;
    match(pattern, file, itself);
    return file;
  }

  // The file fontconfig picks for a pattern, and whether it is that font itself: fontconfig
  // always offers its best stand-in, which may lack the letters or the weight the labels need.
  void match(std::string_view pattern, std::string& file, bool& itself) {
    if (!config) config = FcInitLoadConfigAndFonts();
    if (!config) return;
    std::string p(pattern);
    FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(p.c_str()));
    if (!asked) return;
    FcPattern* pat = FcPatternDuplicate(asked);
    // SDL_ttf wants outlines; a bitmap font would come out at one size only.
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pat, &result);
    FcChar8* name = nullptr;
    if (found && FcPatternGetString(found, FC_FILE, 0, &name) == FcResultMatch && name) {
      file = reinterpret_cast<const char*>(name);
      itself = isItself(asked, pat, found);
    }
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(pat);
    FcPatternDestroy(asked);
  }

  // The family the pattern names first, among the found font's names, in the weight, slant and
  // width the pattern comes to with fontconfig's defaults (a condensed or a synthetic bold
  // stand-in lays the labels out otherwise).
  static bool isItself(FcPattern* asked, FcPattern* wanted, FcPattern* found) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(asked, FC_FAMILY, 0, &family) == FcResultMatch) {
      bool same = false;
      FcChar8* has = nullptr;
      for (int i = 0; !same && FcPatternGetString(found, FC_FAMILY, i, &has) == FcResultMatch; ++i)
        same = FcStrCmpIgnoreCase(has, family) == 0;
      if (!same) return false;
    }
    for (const char* style : {FC_WEIGHT, FC_SLANT, FC_WIDTH}) {
      int want = 0, has = 0;
      if (FcPatternGetInteger(wanted, style, 0, &want) == FcResultMatch &&
          FcPatternGetInteger(found, style, 0, &has) == FcResultMatch && want != has)
        return false;
    }
    return true;
  }
#endif

  TTF_Font* open(const std::string& file, int size, std::string& error) {
    auto key = std::make_pair(file, size);
    auto it = fonts.find(key);
    if (it != fonts.end()) {
      if (!it->second) error = file + ": the font could not be opened";
      return it->second;
    }
    if (!ttf) {
      // A failed start is not remembered: the next call tries again.
      if (TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return nullptr;
      }
      ttf = true;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) error = file + ": " + TTF_GetError();
    fonts.emplace(key, font);
    return font;
  }
};

UiFonts::UiFonts(Engine& engine) : EngineSystem(engine), impl_(std::make_unique<Impl>()) {}

UiFonts::~UiFonts() = default;

void UiFonts::setFontFile(std::string path) {
  impl_->override = std::move(path);
}

void UiFonts::prefetch(std::string_view pattern) {
  impl_->prefetch(pattern);
}

std::string UiFonts::fileFor(std::string_view pattern) {
  impl_->finishLookup();
  if (!impl_->override.empty()) return impl_->override;
  auto it = impl_->files.find(pattern);
  if (it == impl_->files.end()) {
    it = impl_->files.emplace(std::string(pattern), impl_->match(pattern)).first;
  }
  return it->second;
}

bool UiFonts::hasFont(std::string_view pattern, std::string* standIn) {
#ifdef __EMSCRIPTEN__
  (void)pattern;
  (void)standIn;
  return true;  // the page's own font file stands for every pattern
#else
  if (!impl_->override.empty()) return true;
  std::string file;
  bool itself = false;
  impl_->match(pattern, file, itself);
  if (standIn) *standIn = itself ? std::string() : file;
  return itself;
#endif
}

TextRender UiFonts::render(std::string_view text, std::string_view pattern, int sizePx,
                           const Color& color) {
  TextRender out;
  std::string file = fileFor(pattern);
  if (file.empty()) {
    out.error = "no font matches \"" + std::string(pattern) + "\"";
    return out;
  }
  TTF_Font* font = impl_->open(file, std::max(1, sizePx), out.error);
  if (!font) return out;
  out.lineHeight = TTF_FontHeight(font);
  if (text.empty()) return out;

  std::string line(text);
  SDL_Color ink{toByte(color.r), toByte(color.g), toByte(color.b), 255};
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), ink);
  if (!glyphs) {
    out.error = file + ": " + TTF_GetError();
    return out;
  }
  // SDL_ttf's blended text is ARGB8888 in the ink's colour with the glyphs' coverage as alpha:
  // read as it is, each pixel is its alpha's premultiplied ink (a table of 256), with no
  // converted copy in between. Any other layout is converted to R, G, B, A bytes first.
  SDL_Surface* rgba = glyphs;
  const bool argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888;
  if (!argb) {
    rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) {
      out.error = std::string("SDL: ") + SDL_GetError();
      return out;
    }
  }
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h, "text \"" + line + "\"");
  const std::uint32_t inkRgb = (std::uint32_t{ink.r} << 16) | (std::uint32_t{ink.g} << 8) | ink.b;
  Texel byAlpha[256];
  bool made[256] = {};
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    Texel* dst = texture->row(y);
    if (!argb) {
      for (int x = 0; x < rgba->w; ++x)
        dst[x] = premultipliedTexel(src[4 * x], src[4 * x + 1], src[4 * x + 2], src[4 * x + 3]);
      continue;
    }
    const auto* px = reinterpret_cast<const std::uint32_t*>(src);
    for (int x = 0; x < rgba->w; ++x) {
      const std::uint32_t p = px[x];
      const auto a = static_cast<std::uint8_t>(p >> 24);
      const auto r = static_cast<std::uint8_t>(p >> 16), g = static_cast<std::uint8_t>(p >> 8),
                 b = static_cast<std::uint8_t>(p);
      if ((p & 0xFFFFFFu) != inkRgb) {
        dst[x] = premultipliedTexel(r, g, b, a);
        continue;
      }
      if (!made[a]) {
        byAlpha[a] = premultipliedTexel(r, g, b, a);
        made[a] = true;
      }
      dst[x] = byAlpha[a];
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  out.texture = std::move(texture);
  return out;
}

std::u32string UiFonts::missingGlyphs(std::string_view text, std::string_view pattern) {
  // Decoded here rather than by SDL_ttf so that each character is asked about on its own.
  std::u32string chars;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, and the text is taken to be valid UTF-8. For 0xc3 0xa9, n is
    // 2 and cp starts at 3; the loop makes it (3 << 6) | 0x29 = 0xe9.
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
    for (int k = 1; k < n && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    i += static_cast<size_t>(n);
    // Each character is kept once, in order of first appearance; spaces and line breaks need no
    // glyph.
    if (cp != U' ' && cp != U'\n' && chars.find(cp) == std::u32string::npos) chars += cp;
  }
  std::string error;
  std::string file = fileFor(pattern);
  // Which glyphs a font has does not depend on the size, so one fixed size serves; the error text
  // is dropped.
  TTF_Font* font = file.empty() ? nullptr : impl_->open(file, 16, error);
  if (!font) return chars;
  std::u32string missing;
  for (char32_t cp : chars) {
    if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) missing += cp;
  }
  return missing;
}

}  // namespace pp
