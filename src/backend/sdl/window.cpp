#include "backend/sdl/window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <dlfcn.h>
#endif

#include "backend/sdl/mixer_output.h"
#include "backend/sdl/painter.h"
#include "backend/sdl/sdl_address_opener.h"
#include "backend/sdl/start_time.h"
#include "platform/playback/sound_clip.h"
#include "platform/playback/sound_system.h"
#include "platform/render/render_system.h"
#include "platform/services/services.h"

namespace pp::sdl {

namespace {

// GL_RENDERER from the context SDL's OpenGL renderer made current; empty for other renderers.
std::string glRendererString(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* s = getString(kGlRenderer);
  return s ? reinterpret_cast<const char*>(s) : "";
}

#ifndef __EMSCRIPTEN__
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine without a sound card ALSA prints eight lines of its own to stderr while SDL looks
// for a device, and SDL has no switch for that; ALSA itself has one, its error handler. The
// library is opened by its soname, the very one SDL opens later, and stays loaded.
void quietSoundLibrary() {
#ifndef __EMSCRIPTEN__
  static const bool done = [] {
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return true;  // no ALSA, no noise
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
      set(&silentAlsaError);
    return true;
  }();
  (void)done;
#endif
}

}  // namespace

std::string displayProblem() {
#ifdef __EMSCRIPTEN__
  return {};  // a page always has its canvas
#endif
  auto given = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0';
  };
  // A driver named by hand (offscreen, kmsdrm on a console) is the asker's to judge.
  if (given("SDL_VIDEODRIVER") || given("DISPLAY") || given("WAYLAND_DISPLAY")) return {};
  return "no display to open a window on ($DISPLAY and $WAYLAND_DISPLAY are unset); "
         "--headless runs without one";
}

Window::Window(Engine& engine) : engine_(engine) {}

Window::~Window() {
  close();
}

std::string Window::createRenderer(const WindowSettings& s, RendererKind kind, std::string& why) {
  // Without this hint SDL backs the software renderer's window surface with an OpenGL texture
  // if it can, loading the very OpenGL rasteriser the software choice is meant to avoid.
  if (kind == RendererKind::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(s.width, 1), std::max(s.height, 1), flags);
  if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
  Uint32 rflags = kind == RendererKind::Gpu ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC
                                            : SDL_RENDERER_SOFTWARE;
  renderer_ = SDL_CreateRenderer(window_, -1, rflags);
  if (!renderer_ && kind == RendererKind::Gpu) {
    why = std::string("no GPU renderer: ") + SDL_GetError();
    destroyRenderer();
    return createRenderer(s, RendererKind::Software, why);
  }
  if (!renderer_) return std::string("cannot make a renderer: ") + SDL_GetError();
  kind_ = kind;
  return {};
}

void Window::destroyRenderer() {
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

std::string Window::open(const WindowSettings& s) {
  close();
  translator_ = InputTranslator{};
  beforeFrame_ = s.beforeFrame;
  stepsPerFrame_ = std::max(s.stepsPerFrame, 1);
  fixedStep_ = s.fixedStep > 0 ? s.fixedStep : 1.0 / 60.0;
  RendererKind kind = chooseRenderer(s.renderer, probeGpu());
  std::string why =
      s.renderer == "auto"
          ? (kind == RendererKind::Gpu ? "auto: a GPU device is present" : "auto: no GPU device")
          : "asked for";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return std::string("no display to open a window on (") + SDL_GetError() +
           "); --headless runs without one";
  videoStarted_ = true;
  // Without a display SDL falls back to drivers that show nothing; a game nobody can see would
  // run forever, so those count as no display unless asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    close();
    return "no display to open a window on (SDL offers only its '" + driver +
           "' driver, which shows nothing); --headless runs without one";
  }
  if (std::string problem = createRenderer(s, kind, why); !problem.empty()) {
    close();
    return problem;
  }
  if (kind_ == RendererKind::Gpu) {
    std::string gl = glRendererString(renderer_);
    if (!gl.empty() && isSoftwareGl(gl)) {
      if (s.renderer == "auto") {
        destroyRenderer();
        why = "auto: OpenGL runs in software (" + gl + ")";
        if (std::string problem = createRenderer(s, RendererKind::Software, why);
            !problem.empty()) {
          close();
          return problem;
        }
      } else {
        why += ", OpenGL runs in software (" + gl + ")";
      }
    }
  }
  painter_ = std::make_unique<Painter>(renderer_, engine_.log());
  // SDL's software renderer draws into the window's surface, which keeps its pixels from one
  // present to the next: the game's own rasteriser paints there only what changed, and only
  // that is shown. A GPU's back buffer is undefined after a present: it is painted whole.
  if (kind_ == RendererKind::Software)
    painter_->paintInto([this] { return SDL_GetWindowSurface(window_); });
  updateGeometry();
  translator_.apply(engine_.input());  // the screen size, before anything is laid out for it
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  engine_.log().info("window: " + std::to_string(translator_.pixelWidth()) + "x" +
                     std::to_string(translator_.pixelHeight()) + " pixels, " + rendererName(kind_) +
                     " renderer '" + (info.name ? info.name : "?") + "' (" + why + ")");

  if (!s.mute) {
    // Our own hold on the audio subsystem, let go at close: without it a failed open would
    // shut the subsystem down at once, and on a machine without sound that waits ~100 ms for
    // SDL's device watcher, right before the first frame.
    quietSoundLibrary();
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    std::string problem;
    hasAudio_ = MixerOutput::attach(engine_, problem);
    if (!hasAudio_) engine_.log().info("window: playing without sound (" + problem + ")");
  }
  Services& services = engine_.system<Services>();
  services.setAddressOpener(
      std::make_unique<SdlAddressOpener>(engine_.log(), services.addresses().policy()));
  return {};
}

void Window::close() {
  if (hasAudio_) {
    // The mixer closes the device when it goes; the engine must not call it after that.
    engine_.system<SoundSystem>().setMixer(nullptr);
    hasAudio_ = false;
  }
  destroyRenderer();
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioStarted_ = false;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

void Window::updateGeometry() {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) pw = ww, ph = wh;
  translator_.setGeometry(ww, wh, pw, ph);
}

void Window::frame(double dt) {
  if (!renderer_) return;
  SDL_Event e;
  bool input = false;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL:
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        input = true;
        break;
      case SDL_MOUSEMOTION:  // a pointer passing over the window is no touch; a drag is
        input = input || e.motion.state != 0;
        break;
      default:
        break;
    }
    if (e.type == SDL_RENDER_DEVICE_RESET) painter_->forgetUploads();
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET ||
        (e.type == SDL_WINDOWEVENT &&
         (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_RESTORED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)))
      painter_->invalidate();  // what the window showed may be gone
    translator_.handle(e);
  }
  if (translator_.quitRequested()) return;
  updateGeometry();
  // Only the last of several steps is drawn: drawing is what a display's frame pays for.
  const int steps = stepsPerFrame_;
  for (int i = 0; i < steps && !engine_.quitRequested(); ++i) {
    translator_.apply(engine_.input());
    if (beforeFrame_) beforeFrame_();
    // A touch held still sends no events, and the page's automatic player puts its own.
    input = input || !engine_.input().touches.empty() || engine_.input().backKeyDown;
    engine_.frame(steps > 1 ? fixedStep_ : dt);
  }
  sinceInput_ = input ? 0.0 : sinceInput_ + (steps > 1 ? steps * fixedStep_ : dt);
  rested_ = steps == 1 && sinceInput_ >= kRestAfterSeconds && (++frames_ % 2 == 1);
  if (rested_) {
    shown_.clear();
    return;
  }
  const int w = translator_.pixelWidth(), h = translator_.pixelHeight();
  RenderSystem& render = engine_.system<RenderSystem>();
  const DrawList* list = &render.drawList();
  // The frame built its list at the input's screen size, which is the window's.
  if (list->width != w || list->height != h) list = &render.buildDrawList(w, h);
  const std::vector<PixelRect>& painted = painter_->draw(*list);
  shown_.assign(painted.size(), SDL_Rect{});
  for (std::size_t i = 0; i < painted.size(); ++i)
    shown_[i] = {painted[i].x, painted[i].y, painted[i].w, painted[i].h};
}

void Window::present() {
  if (!renderer_) return;
  if (kind_ != RendererKind::Software) {
    // Nothing drawn, nothing presented: the display keeps the last frame, and the loop sleeps
    // away the time vsync would have waited.
    if (!shown_.empty()) SDL_RenderPresent(renderer_);
    shown_.clear();
    return;
  }
  // A still screen shows nothing new and costs nothing more; otherwise only the painted
  // rectangles go to the display (the software renderer's own present sends the whole surface).
  if (shown_.empty()) return;
  SDL_RenderFlush(renderer_);
  if (SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size())) != 0)
    SDL_RenderPresent(renderer_);
  shown_.clear();
}

bool Window::quitRequested() const {
  return translator_.quitRequested() || engine_.quitRequested();
}

bool Window::readPixels(Texture& out) const {
  if (!renderer_) return false;
  if (rested_ && painter_) {
    // The frame was left unpainted: what it would have shown is painted now.
    rested_ = false;
    const DrawList& list = engine_.system<RenderSystem>().drawList();
    for (const PixelRect& r : painter_->draw(list)) shown_.push_back({r.x, r.y, r.w, r.h});
  }
  // A frame that drew nothing left the renderer's back buffer as a present left it, undefined:
  // it is drawn whole again (and shown by the next present) before it is read.
  if (kind_ != RendererKind::Software && shown_.empty() && painter_) {
    painter_->invalidate();
    const DrawList& list = engine_.system<RenderSystem>().drawList();
    for (const PixelRect& r : painter_->draw(list)) shown_.push_back({r.x, r.y, r.w, r.h});
  }
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  out.resize(w, h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) != 0)
    return false;
  // What is on a screen is opaque, whatever the framebuffer's alpha says.
  for (int i = 0; i < w * h; ++i) out.data()[i] |= 0xFF000000u;
  return true;
}

double Window::frameBudget() const {
  SDL_DisplayMode mode{};
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60.0;
}

namespace {

// Logs the first frame's time and starts making the sounds, once the first frame is up.
void afterFirstFrame(Engine& engine, Window& window, const std::function<void()>& onFirstFrame) {
  char line[160];
  std::snprintf(line, sizeof line,
                "window: first frame presented after %.0f ms (%s renderer, peak memory %ld "
                "MiB)",
                millisecondsSinceStart(), rendererName(window.renderer()).c_str(),
                peakResidentKiB() / 1024);
  engine.log().info(line);
  // The sounds of each screen are made on a worker ahead of it, from once the first frame is
  // up, so they never delay it; the logo's tune needs no making, it is played as it is
  // rendered. A page has no worker thread: each sound is made when first played.
#ifndef __EMSCRIPTEN__
  if (window.hasAudio())
    if (auto* library = engine.findSystem<SoundLibrary>()) library->setMakeAhead(true);
#endif
  if (onFirstFrame) onFirstFrame();
}

}  // namespace

int runWindow(Engine& engine, const WindowSettings& settings, std::function<void()> onFirstFrame) {
  processStartTime();  // fixed before anything slow happens here
#ifdef __EMSCRIPTEN__
  // A page must hand the thread back to the browser after every frame: the browser calls the
  // frame at its display's pace. The loop's state lives as long as the page.
  struct PageLoop {
    Engine& engine;
    Window window;
    std::function<void()> onFirstFrame;
    double last = 0;
    bool first = true;
  };
  auto* loop = new PageLoop{engine, Window(engine), std::move(onFirstFrame)};
  if (std::string problem = loop->window.open(settings); !problem.empty()) {
    engine.log().error("window: " + problem);
    return 1;
  }
  emscripten_set_main_loop_arg(
      [](void* arg) {
        auto& l = *static_cast<PageLoop*>(arg);
        const double now = emscripten_get_now() / 1000.0;
        const double dt =
            l.first ? l.window.frameBudget() : std::clamp(now - l.last, 0.0, kMaxFrameDelta);
        l.last = now;
        if (l.window.quitRequested()) {
          emscripten_cancel_main_loop();
          return;
        }
        l.window.frame(dt);
        l.window.present();
        if (l.first) {
          l.first = false;
          afterFirstFrame(l.engine, l.window, l.onFirstFrame);
        }
      },
      loop, 0, 1);
  return 0;  // not reached: the page's loop goes on in the browser
#else
  Window window(engine);
  if (std::string problem = window.open(settings); !problem.empty()) {
    engine.log().error("window: " + problem);
    // No display is how the machine is, like a bad option, not a fault of the game.
    return problem.rfind("no display", 0) == 0 ? 2 : 1;
  }
  using Clock = std::chrono::steady_clock;
  const double budget = window.frameBudget();
  Clock::time_point last = Clock::now();
  bool first = true;
  while (!window.quitRequested()) {
    const Clock::time_point begin = Clock::now();
    const double dt = first ? budget
                            : std::clamp(std::chrono::duration<double>(begin - last).count(), 0.0,
                                         kMaxFrameDelta);
    last = begin;
    window.frame(dt);
    if (window.quitRequested() && !engine.quitRequested()) break;  // closed: nothing was drawn
    window.present();
    if (first) {
      first = false;
      afterFirstFrame(engine, window, onFirstFrame);
    }
    // A renderer that waits for the display paces itself; one that does not (software, or a
    // hidden window) would spin, so the rest of the frame's time is slept away.
    const double spent = std::chrono::duration<double>(Clock::now() - begin).count();
    if (spent < budget - 0.0005 && !window.quitRequested())
      std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
  }
  window.close();
  return 0;
#endif
}

}  // namespace pp::sdl
