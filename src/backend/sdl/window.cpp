// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/window.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend/sdl/desktop_window.h"
#include "backend/sdl/painter.h"
#include "platform/data/asset_catalog.h"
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

// Whether an X server answers on a local $DISPLAY (":0", "unix:1.0"), as Xlib would reach it:
// the abstract socket first, then the one in /tmp/.X11-unix. A display on another host is
// taken on trust: only connecting over the network would tell.
bool localXServerAnswers(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return true;
  const std::string_view host = display.substr(0, colon);
  if (!host.empty() && host != "unix") return true;
  std::string_view number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos)
    return true;
  const std::string path = "/tmp/.X11-unix/X" + std::string(number);
  for (bool abstract : {true, false}) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a NUL
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    if (answered) return true;
  }
  return false;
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
  if (given("SDL_VIDEODRIVER") || given("WAYLAND_DISPLAY")) return {};
  // A display that is named but not there would have the libraries try their every way to it,
  // each with a line of its own; it is told in one line, as a missing one is.
  if (given("DISPLAY")) {
    const char* display = std::getenv("DISPLAY");
    if (localXServerAnswers(display)) return {};
    return std::string("no display to open a window on (no X server answers on $DISPLAY ") +
           display + "); --headless runs without one";
  }
  return "no display to open a window on ($DISPLAY and $WAYLAND_DISPLAY are unset); "
         "--headless runs without one";
}

namespace {
// SDL reads the windows' class as its video starts, so the class is named first.
bool startVideo() {
  nameWindowClass();
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
}  // namespace

EarlyVideo::EarlyVideo() : started_(startVideo()) {}

EarlyVideo::~EarlyVideo() {
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
  // Centred on what the desktop's panels leave of the first screen, where SDL would centre it
  // on the whole screen, and off it when the screen is smaller than the window.
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  const SDL_Rect place = firstWindowPlace(usable, s.width, s.height, s.fitScreen);
  window_ = SDL_CreateWindow(s.title.c_str(), place.x, place.y, place.w, place.h, flags);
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
  rest_ = RestPolicy{};
  noDisplay_ = false;
  RendererKind kind = chooseRenderer(s.renderer, probeGpu());
  std::string why =
      s.renderer == "auto"
          ? (kind == RendererKind::Gpu ? "auto: a GPU device is present" : "auto: no GPU device")
          : "asked for";
  nameWindowClass();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    noDisplay_ = true;
    return std::string("no display to open a window on (") + SDL_GetError() +
           "); --headless runs without one";
  }
  videoStarted_ = true;
  // Without a display SDL falls back to drivers that show nothing; a game nobody can see would
  // run forever, so those count as no display unless asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    close();
    noDisplay_ = true;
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
  // A child at a shared screen must not reach the desktop by Alt+Tab or the system's keys.
  kiosk_ = s.kiosk;
  if (kiosk_) SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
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

  return {};
}

void Window::close() {
  destroyRenderer();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

void Window::updateGeometry() {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) pw = ww, ph = wh;
  translator_.setGeometry(ww, wh, pw, ph);
#ifndef __EMSCRIPTEN__
  const bool turn = asksToTurn(pw, ph);
  if (turn != turnAsked_)
    engine_.log().info(std::string(turn ? "window: too narrow for the game, asking to turn it ("
                                        : "window: wide enough again, playing on (") +
                       std::to_string(pw) + "x" + std::to_string(ph) + " pixels)");
  turnAsked_ = turn;
#endif
}

void Window::setFullScreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::showIcon() {
  if (!window_) return;
  if (std::string problem = setWindowIcon(window_); !problem.empty())
    engine_.log().warning("window: no icon on the window (" + problem + ")");
}

void Window::allowScreenSaver(bool allowed) {
#ifdef __EMSCRIPTEN__
  // A page has no screen saver of its own to hold off: it keeps the screen on by a wake lock,
  // which the page's script takes and lets go of as the game says.
  EM_ASM(
      {
        if (Module.screenMayRest) Module.screenMayRest(!!$0);
      },
      allowed);
#else
  if (!videoStarted_) return;
  if (allowed) {
    SDL_EnableScreenSaver();
    releaseScreenSaver(window_);
  } else {
    SDL_DisableScreenSaver();
  }
#endif
}

bool Window::pollEvents() {
  if (!renderer_) return false;
  SDL_Event e;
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
        input_ = true;
        break;
      case SDL_MOUSEMOTION:  // a pointer passing over the window is no touch; a drag is
        input_ = input_ || e.motion.state != 0;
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
      // F11 and Alt+Enter, as in the desktop's other games; a page leaves full screen to its
      // browser. The parents' switch follows, and the choice is saved.
#ifndef __EMSCRIPTEN__
    if (e.type == SDL_KEYDOWN && !e.key.repeat && !kiosk_ &&
        (e.key.keysym.sym == SDLK_F11 ||
         (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
      const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
      setFullScreen(on);
      engine_.system<Services>().fullScreenChanged(on);
      continue;
    }
#endif
    // A child touching the turn picture touches nothing under it.
    if (turnAsked_ && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
                       e.type == SDL_KEYDOWN || e.type == SDL_MOUSEWHEEL))
      continue;
    translator_.handle(e);
  }
  if (translator_.quitRequested()) return false;
  updateGeometry();
  return true;
}

void Window::deliverInput() {
  if (!turnAsked_) translator_.apply(engine_.input());
}

void Window::noteStep() {
  // A touch held still sends no events, and the page's automatic player puts its own.
  input_ = input_ || !engine_.input().touches.empty() || engine_.input().backKeyDown;
}

void Window::draw(double seconds, bool fastForward) {
  if (!renderer_) return;
  turnSeconds_ = turnAsked_ ? turnSeconds_ + seconds : 0;
  const bool rest = rest_.rest(input_, seconds, fastForward);
  input_ = false;
  shown_.clear();
  if (!rest) paint();
}

// Only the last of several engine frames is drawn: drawing is what a display's frame pays for.
void Window::paint() {
  for (const PixelRect& r : painter_->draw(shownList())) shown_.push_back({r.x, r.y, r.w, r.h});
}

const DrawList& Window::shownList() {
  const int w = translator_.pixelWidth(), h = translator_.pixelHeight();
  RenderSystem& render = engine_.system<RenderSystem>();
  const DrawList* list = &render.drawList();
  // The frame built its list at the input's screen size, which is the window's (a game held
  // still under the turn picture built none since the window's last change).
  if (list->width != w || list->height != h) list = &render.buildDrawList(w, h);
  if (!turnAsked_) return *list;
  if (!turn_) turn_ = std::make_unique<TurnPicture>(engine_.system<AssetCatalog>(), engine_.log());
  turnList_ = *list;
  turn_->drawOver(turnList_, turnSeconds_);
  return turnList_;
}

void Window::frame(double dt) {
  if (!pollEvents()) return;
  if (!turnAsked_) {
    deliverInput();
    engine_.frame(dt);
    noteStep();
  }
  draw(dt);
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

bool Window::readPixels(Texture& out) {
  if (!renderer_) return false;
  if (rest_.rested() && painter_) {
    // The frame was left unpainted: what it would have shown is painted now.
    rest_.painted();
    paint();
  }
  // A frame that drew nothing left the renderer's back buffer as a present left it, undefined:
  // it is drawn whole again (and shown by the next present) before it is read.
  if (kind_ != RendererKind::Software && shown_.empty() && painter_) {
    painter_->invalidate();
    for (const PixelRect& r : painter_->draw(shownList())) shown_.push_back({r.x, r.y, r.w, r.h});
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

}  // namespace pp::sdl
