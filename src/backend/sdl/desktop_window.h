// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include <SDL.h>

// What makes the game's window one of the desktop's own: the class the desktop entry names, the
// game's icon, and a first size that fits the screen it opens on.

namespace pp::sdl {

/// The desktop entry's name, which is also the window's class: docks and task bars match a
/// window to its launcher by it.
inline constexpr const char* kDesktopClass = "org.pieceplay.game";

/// Gives the windows opened from now on the desktop entry's class. Call before the video
/// subsystem starts; a class the player set in SDL's own variables is kept.
void nameWindowClass();

/// The share of the screen's usable area (the desktop less its panels) a first window may take.
inline constexpr double kFirstWindowShare = 0.9;
/// The share a first window grows to on a screen where the usual size would take less.
inline constexpr double kFirstWindowGrownShare = 2.0 / 3.0;

/// Where a first window opens on a screen whose usable area is `usable`: `width` x `height`
/// centred on it. When `fit`, a size that takes more than kFirstWindowShare of it is shrunk to
/// the largest of the same shape that does not, and one that takes less than
/// kFirstWindowGrownShare is grown to that; when not, the size is kept as it is. Pure.
SDL_Rect firstWindowPlace(const SDL_Rect& usable, int width, int height, bool fit);

/// Lets the screen saver start again after SDL_EnableScreenSaver, where SDL alone would not: on
/// X without a D-Bus screen saver service, SDL holds the screen saver off through the X screen
/// saver extension but lets go of it only through D-Bus. Does nothing where SDL's own way works.
void releaseScreenSaver(SDL_Window* window);

/// The game's icon, the desktop entry's drawing, as SVG text.
std::string_view windowIconSvg();

/// The side, in pixels, of the icon put on the window.
inline constexpr int kWindowIconSide = 256;

/// Puts the game's icon on the window. Returns an empty string, or what went wrong.
std::string setWindowIcon(SDL_Window* window);

}  // namespace pp::sdl
