#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "backend/sdl/input_translator.h"
#include "backend/sdl/renderer_choice.h"
#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace pp::sdl {

class Painter;

/// How the game's window opens.
struct WindowSettings {
  /// Size in window coordinates (pixels on ordinary screens).
  int width = 1280, height = 720;
  /// Fill the screen at its own resolution instead.
  bool fullscreen = false;
  /// "auto", "gpu" or "software" (see renderer_choice.h).
  std::string renderer = "auto";
  /// Open no audio device.
  bool mute = false;
  /// The window's caption.
  std::string title = "Piece & Play";
  /// Called every frame once the window's events are in the engine's input, before the engine's
  /// frame: a driver may put its own touches there (the automatic player on the web page).
  std::function<void()> beforeFrame;
  /// More than 1: every frame shown runs this many engine frames of fixedStep seconds each
  /// instead of one of the real frame time, so the game's clock outruns the display's (the web
  /// page's test of the whole game plays it so, as the headless runs do).
  int stepsPerFrame = 1;
  double fixedStep = 1.0 / 60.0;
};

/// The game's window: an SDL window with its renderer, the sound device as the engine's mixer,
/// and the system's address opener. `runWindow` drives it; tests drive it a frame at a time.
class Window {
 public:
  /// A window for engine, which must outlive it; nothing opens until `open`.
  explicit Window(Engine& engine);
  /// Closes it if open.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and its renderer, installs the mixer (unless muted or without a device)
  /// and the address opener. Returns an empty string, or why no window could be opened (starting
  /// with "no display" when there is nothing to show a window on).
  std::string open(const WindowSettings& settings);
  /// Gives the mixer back to the engine (it goes silent), then closes the window. Safe to repeat.
  void close();

  /// One frame: this frame's events into the engine's input, `Engine::frame(dt)` with dt in
  /// seconds (or stepsPerFrame fixed steps, see WindowSettings), then the picture drawn at the
  /// window's pixel size (not presented yet). Nothing runs once the player has closed the window.
  void frame(double dt);
  /// Shows the picture drawn by the last `frame`: on the software renderer only what it
  /// painted, and nothing when nothing changed. After kRestAfterSeconds without input every
  /// second frame is left unpainted and unpresented (see below).
  void present();
  /// The player closed the window, or the game asked to quit.
  bool quitRequested() const;

  /// Reads the picture drawn but not yet presented into out (resized to the window's pixels,
  /// opaque, top row first); false when the renderer cannot.
  bool readPixels(Texture& out) const;
  /// Seconds one frame of the display lasts (1/60 when the display does not say).
  double frameBudget() const;

  /// The renderer in use; meaningful once open.
  RendererKind renderer() const { return kind_; }
  /// Whether sound goes to a device.
  bool hasAudio() const { return hasAudio_; }
  /// The SDL window and renderer while open, else null.
  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  /// Left untouched, a level only sways and bobs by itself, which a child sees as smoothly at
  /// half the display's rate: after this long without a touch, a click or a key the window
  /// paints every second frame, and a phone spends half as much on it. The game still runs
  /// every frame, and the first touch is painted in the frame it comes.
  static constexpr double kRestAfterSeconds = 3.0;
  /// Whether the last frame was left unpainted (see kRestAfterSeconds).
  bool rested() const { return rested_; }
  /// The painter's state, for tests.
  const Painter* painter() const { return painter_.get(); }

 private:
  std::string createRenderer(const WindowSettings& settings, RendererKind kind, std::string& why);
  void destroyRenderer();
  void updateGeometry();

  Engine& engine_;
  InputTranslator translator_;
  std::function<void()> beforeFrame_;
  int stepsPerFrame_ = 1;
  double fixedStep_ = 1.0 / 60.0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  RendererKind kind_ = RendererKind::Software;
  bool videoStarted_ = false;
  bool hasAudio_ = false;
  bool audioStarted_ = false;            // our own hold on SDL's audio, kept until close
  mutable std::vector<SDL_Rect> shown_;  // what the last frame painted, to present

  double sinceInput_ = 0;
  std::uint64_t frames_ = 0;
  mutable bool rested_ = false;  // the last frame was not painted
};

/// Opens the window and runs the game in it until the player closes it or the game quits:
/// events, `Engine::frame` with the real frame time (at most kMaxFrameDelta, so a stall does not
/// make the game jump), drawing and presenting, paced to the display. Logs how long after the
/// process started the first frame was presented, then calls onFirstFrame (if set) once.
/// Returns the exit code: 0, 2 when there is no display to open a window on, or 1 when a
/// window could not be opened for another reason.
int runWindow(Engine& engine, const WindowSettings& settings,
              std::function<void()> onFirstFrame = {});

/// Why a window cannot open at all, asked before SDL is started (and its drivers have had their
/// say on the terminal): no $DISPLAY, no $WAYLAND_DISPLAY and no $SDL_VIDEODRIVER naming a driver
/// of its own. One line that points at --headless; empty when a display may be there.
std::string displayProblem();

/// The longest frame time, in seconds, that a frame is given.
inline constexpr double kMaxFrameDelta = 0.1;

}  // namespace pp::sdl
