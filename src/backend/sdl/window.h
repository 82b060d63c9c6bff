// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "backend/sdl/input_translator.h"
#include "backend/sdl/renderer_choice.h"
#include "backend/sdl/rest_policy.h"
#include "backend/sdl/turn_picture.h"
#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace pp::sdl {

class Painter;

/// How the game's window opens and runs.
struct WindowSettings {
  /// Size in window coordinates (pixels on ordinary screens).
  int width = 1280, height = 720;
  /// Smaller, of the same shape, where that size does not fit the screen (see
  /// firstWindowPlace); off, the size is kept as asked. Either way the window opens centred on
  /// the screen's usable area.
  bool fitScreen = false;
  /// Fill the screen at its own resolution instead.
  bool fullscreen = false;
  /// "auto", "gpu" or "software" (see renderer_choice.h).
  std::string renderer = "auto";
  /// Open no audio device.
  bool mute = false;
  /// The window's caption.
  std::string title = "Piece & Play";
  /// More than 1: every frame shown runs this many engine frames of fixedStep seconds each
  /// instead of one of the real frame time, so the game's clock outruns the display's (the web
  /// page's test of the whole game plays it so, as the headless runs do).
  int stepsPerFrame = 1;
  double fixedStep = 1.0 / 60.0;
  /// Measuring start-up: the game quits once its first frame is on screen.
  bool quitAfterFirstFrame = false;
  /// A shared screen's game: full screen, the keyboard's shortcuts kept from the desktop, and
  /// no key of its own to leave full screen.
  bool kiosk = false;
};

/// The game's window: an SDL window with its renderer and the painter that draws the engine's
/// frames into it. It reads the window's events into touches, draws and presents; the window
/// backend runs it, tests drive it a frame at a time.
class Window {
 public:
  /// A window for engine, which must outlive it; nothing opens until `open`.
  explicit Window(Engine& engine);
  /// Closes it if open.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and its renderer. Returns an empty string, or why no window could be
  /// opened (see `noDisplay`).
  std::string open(const WindowSettings& settings);
  /// Whether the last `open` failed because there is nothing to show a window on.
  bool noDisplay() const { return noDisplay_; }
  /// Closes the window. Safe to repeat.
  void close();

  /// Reads the events that came since the last frame; false once the player closed the window.
  bool pollEvents();
  /// Fills the screen (the desktop's size, not a mode change) or goes back to a window.
  void setFullScreen(bool on);
  /// Puts the game's icon on the window; a failure is logged as a warning.
  void showIcon();
  /// Lets the screen saver start, or holds it off (as SDL does while a window is open).
  void allowScreenSaver(bool allowed);
  /// One engine frame's touches and keys from those events into the engine's input.
  void deliverInput();
  /// After an engine frame: notes whether it had touches or keys, a driver's included.
  void noteStep();
  /// Draws the engine's last frame at the window's pixel size (not presented yet), unless the
  /// window rests (see RestPolicy); seconds is the displayed frame's length.
  void draw(double seconds, bool fastForward = false);
  /// Events, one engine frame of dt seconds, the picture drawn: a frame as a test steps it.
  /// Nothing runs once the player has closed the window.
  void frame(double dt);
  /// Shows the picture drawn by the last `draw`: on the software renderer only what it
  /// painted, and nothing when nothing changed or the frame rested.
  void present();
  /// The player closed the window, or the game asked to quit.
  bool quitRequested() const;
  /// Whether the window is too narrow for the game (see asksToTurn): the game then holds still
  /// under the turn picture, and new touches and keys are let go, until the shape fits again.
  /// Never on a page, whose own picture asks it.
  bool turnAsked() const { return turnAsked_; }

  /// Reads the picture drawn but not yet presented into out (resized to the window's pixels,
  /// opaque, top row first), painting first a frame left unpainted; false when the renderer
  /// cannot.
  bool readPixels(Texture& out);
  /// Seconds one frame of the display lasts (1/60 when the display does not say).
  double frameBudget() const;

  /// The renderer in use; meaningful once open.
  RendererKind renderer() const { return kind_; }
  /// The SDL window and renderer while open, else null.
  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  /// See RestPolicy.
  static constexpr double kRestAfterSeconds = RestPolicy::kRestAfterSeconds;
  /// Whether the last frame was left unpainted.
  bool rested() const { return rest_.rested(); }
  /// The painter's state, for tests.
  const Painter* painter() const { return painter_.get(); }

 private:
  std::string createRenderer(const WindowSettings& settings, RendererKind kind, std::string& why);
  void destroyRenderer();
  void updateGeometry();
  void paint();
  // What a frame shows: the game's list at the window's size, the turn picture over it if asked.
  const DrawList& shownList();

  Engine& engine_;
  InputTranslator translator_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  RendererKind kind_ = RendererKind::Software;
  bool videoStarted_ = false;
  bool noDisplay_ = false;
  bool kiosk_ = false;
  std::vector<SDL_Rect> shown_;  // what the last frame painted, to present
  bool input_ = false;           // the frame being made had touches, clicks or keys
  RestPolicy rest_;
  std::unique_ptr<TurnPicture> turn_;
  bool turnAsked_ = false;
  double turnSeconds_ = 0;  // since the turn picture showed
  DrawList turnList_;       // the game's last frame with the picture over it
};

/// Why a window cannot open at all, asked before SDL is started (and its drivers have had their
/// say on the terminal): no $DISPLAY, no $WAYLAND_DISPLAY and no $SDL_VIDEODRIVER naming a driver
/// of its own. One line that points at --headless; empty when a display may be there.
std::string displayProblem();

/// SDL's video started ahead of the window and held while this lives (the window's own start
/// then only counts up). Made before the game has a thread of its own: SDL's start reads the
/// locale's compose table through stdio a character at a time, which costs a third more once a
/// process has had a second thread. Where it fails, the window's start says why.
class EarlyVideo {
 public:
  EarlyVideo();
  ~EarlyVideo();
  EarlyVideo(const EarlyVideo&) = delete;
  EarlyVideo& operator=(const EarlyVideo&) = delete;

 private:
  bool started_ = false;
};

/// The longest frame time, in seconds, that a frame is given.
inline constexpr double kMaxFrameDelta = 0.1;

}  // namespace pp::sdl
