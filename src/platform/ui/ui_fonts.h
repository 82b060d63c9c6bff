// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace pp {

/// A line of text rendered to a texture, or what went wrong.
struct TextRender {
  /// The text in its colour, straight from the font's anti-aliased glyphs; null on failure or
  /// for empty text.
  std::shared_ptr<Texture> texture;
  /// Height of a line of the font in pixels (also for empty text); 0 when no font was found.
  int lineHeight = 0;
  /// What went wrong, empty on success.
  std::string error;
};

/// TrueType fonts for labels (SDL2_ttf), found through fontconfig by a pattern such as
/// "DejaVu Sans:bold" so that no path of any one machine is written down; a font file set here
/// (a setting, e.g. a font shipped with the game) is used instead of every pattern. Fonts stay
/// open per file and pixel size while the engine lives. Main thread only (a prefetch's lookup
/// runs on its own thread, joined before any other call reads what it found).
class UiFonts : public EngineSystem {
 public:
  /// Opens nothing yet: fontconfig and SDL_ttf start at the first text.
  explicit UiFonts(Engine& engine);
  ~UiFonts() override;

  /// Uses this font file for every label from now on; empty goes back to fontconfig.
  void setFontFile(std::string path);
  /// Starts looking the pattern up on a thread of its own, so that fontconfig reads its
  /// configuration and font list while the window opens rather than before the first frame.
  /// Nothing when a font file is set, the pattern is known or a lookup has begun.
  void prefetch(std::string_view pattern);
  /// The font file a fontconfig pattern names here (the override if set), or empty.
  std::string fileFor(std::string_view pattern);
  /// Whether the pattern's own font is installed (its family in its weight, slant and width) or
  /// a font file is set; if not, standIn gets the file labels would be drawn with instead (empty:
  /// there is no font at all).
  bool hasFont(std::string_view pattern, std::string* standIn = nullptr);
  /// Renders one line of UTF-8 text at sizePx pixels in the colour's red, green and blue (alpha
  /// left to the tint of whoever draws it), on a transparent background.
  TextRender render(std::string_view text, std::string_view pattern, int sizePx,
                    const Color& color);
  /// The characters of this UTF-8 text that the font of the pattern has no glyph for (they
  /// would show as empty boxes), each once, in order; spaces and line breaks never count.
  /// Every character when no font can be opened.
  std::u32string missingGlyphs(std::string_view text, std::string_view pattern);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pp
