// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/window.h"
#include "backend/sdl/window_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "backend/sdl/painter.h"
#include "backend/sdl/sdl_address_opener.h"
#include "platform/playback/sound_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/software_rasterizer.h"
#include "platform/services/services.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"

// These open a real window: under xvfb-run in CI, skipped where no display can be opened.

namespace pp::sdl {
namespace {

/// Counts the clicks its button hears; may ask the game to quit on the first.
class ClickCounter : public Component, public UiEventReceiver {
  PP_COMPONENT(ClickCounter)
  int clicks = 0;
  bool quitOnClick = false;
  void onUiClick() override {
    ++clicks;
    if (quitOnClick) engine().requestQuit();
  }
};

/// Ends the run after a number of frames, so a click that never arrives fails instead of hanging.
class FrameLimit : public Component {
  PP_COMPONENT(FrameLimit)
  int frames = 300;
  void update() override {
    if (--frames <= 0) engine().requestQuit();
  }
};

constexpr int kWidth = 320, kHeight = 240;
const Color kBackground{0.1f, 0.1f, 0.4f, 1.0f};

// A camera showing 24 pixels per world unit with the world origin at the screen's centre: a red
// square on the left, a half-transparent white one above it, a green button on the right and a
// white label at the top.
struct TestScene {
  Engine engine;
  Camera* camera = nullptr;
  ClickCounter* counter = nullptr;
  UiLabel* label = nullptr;
  TestScene() {
    engine.log().setEchoToStderr(false);
    registerUiComponents(engine.components());
    SceneObject& cam = engine.scene().createObject(std::string(kMainCameraName));
    cam.transform().setPosition({0, 0, -10});
    camera = &cam.addComponent<Camera>();
    camera->orthographicSize = 0.5f * kHeight / 24.0f;
    camera->backgroundColor = kBackground;
    cam.addComponent<UiCamera>();
    square("Red", {-3, 0}, {1, 0, 0, 1});
    square("Veil", {-3, 2.5f}, {1, 1, 1, 0.5f});
    SceneObject& button = square("Button", {3, -2}, {0, 1, 0, 1});
    addUiHitArea(button, {1, 1});
    counter = &button.addComponent<ClickCounter>();
    SceneObject& text = engine.scene().createObject("Title");
    text.transform().setPosition({0, 3.5f, 0});
    label = &text.addComponent<UiLabel>();
    label->text = "Hello";
    label->fontSize = 40;
    label->color = {1, 1, 1, 1};
    label->pixelsPerUnit = 24;
  }
  SceneObject& square(const std::string& name, glm::vec2 at, Color color) {
    SceneObject& o = engine.scene().createObject(name);
    o.transform().setPosition({at, 0});
    o.transform().setLocalScale({2, 2, 1});
    auto& s = o.addComponent<UiSprite>();
    s.sprite = makeWhiteSprite();
    s.color = color;
    return o;
  }
  // The framebuffer pixel (top-left origin) at a world point.
  glm::ivec2 pixelAt(glm::vec2 world) const {
    glm::vec3 s = camera->worldToScreenPoint(glm::vec3(world, 0), kWidth, kHeight);
    return {static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)};
  }
};

WindowSettings settingsFor(const std::string& renderer) {
  WindowSettings s;
  s.width = kWidth;
  s.height = kHeight;
  s.renderer = renderer;
  s.mute = true;
  s.title = "Piece & Play test";
  return s;
}

void pushClick(SDL_Window* window, glm::ivec2 at) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
  }
}

::testing::AssertionResult colorAt(const Texture& shot, glm::ivec2 p, Color want) {
  Color got = shot.colorAt(p.x, p.y);
  const float tol = 0.03f;
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at (" << p.x << ", " << p.y << ") got (" << got.r << ", " << got.g << ", " << got.b
         << ") want (" << want.r << ", " << want.g << ", " << want.b << ")";
}

// Whether a missing display fails the test instead of skipping it: set where a display is
// promised (the CTest run under xvfb-run), so a broken one cannot pass as skipped.
bool displayRequired() {
  const char* v = std::getenv("PIECEPLAY_REQUIRE_DISPLAY");
  return v && *v && std::string(v) != "0";
}

// Opens the window, or skips the test when there is no display to open it on.
#define OPEN_OR_SKIP(window, settings)                                \
  do {                                                                \
    std::string problem_ = (window).open(settings);                   \
    if (problem_.rfind("no display", 0) == 0 && !displayRequired()) { \
      GTEST_SKIP() << problem_;                                       \
    }                                                                 \
    ASSERT_EQ(problem_, "");                                          \
  } while (0)

class WindowUnderDisplay : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowUnderDisplay, DrawsTheSceneAndAClickReachesTheButton) {
  TestScene t;
  Window window(t.engine);
  OPEN_OR_SKIP(window, settingsFor(GetParam()));
  if (std::string(GetParam()) == "software") {
    EXPECT_EQ(window.renderer(), RendererKind::Software);
  }
  // GPU renderers blend the premultiplied textures as they are; SDL's software one cannot.
  EXPECT_EQ(window.painter()->premultiplied(), window.renderer() == RendererKind::Gpu);
  EXPECT_EQ(t.engine.input().screenWidth, kWidth);

  window.frame(1.0 / 60);
  Texture shot;
  ASSERT_TRUE(window.readPixels(shot)) << SDL_GetError();
  window.present();
  ASSERT_EQ(shot.width(), kWidth);
  ASSERT_EQ(shot.height(), kHeight);
  EXPECT_TRUE(colorAt(shot, {2, 2}, kBackground));
  EXPECT_TRUE(colorAt(shot, t.pixelAt({-3, 0}), {1, 0, 0, 1}));
  EXPECT_TRUE(colorAt(shot, t.pixelAt({3, -2}), {0, 1, 0, 1}));
  // Half white over the background: (1 + bg) / 2, whichever way the renderer blends.
  EXPECT_TRUE(
      colorAt(shot, t.pixelAt({-3, 2.5f}),
              {(1 + kBackground.r) / 2, (1 + kBackground.g) / 2, (1 + kBackground.b) / 2, 1}));
  // The label's letters: white pixels where its text stands and nowhere else near it.
  ASSERT_NE(t.label->textTexture(), nullptr);
  glm::vec2 size = t.label->size();
  glm::ivec2 a = t.pixelAt({-size.x / 2, 3.5f + size.y / 2});
  glm::ivec2 b = t.pixelAt({size.x / 2, 3.5f - size.y / 2});
  int white = 0;
  for (int y = a.y; y <= b.y; ++y) {
    for (int x = a.x; x <= b.x; ++x) {
      Color c = shot.colorAt(x, y);
      if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    }
  }
  EXPECT_GT(white, 50);
  EXPECT_TRUE(colorAt(shot, {a.x - 4, (a.y + b.y) / 2}, kBackground));
  // Everything else is the picture the headless rasteriser paints from the same list, but for
  // rounding at edges. (SDL's software renderer samples the nearest texel where the rasteriser
  // filters, which shows in letters that stand half a pixel off the grid.)
  Framebuffer headless;
  SoftwareRasterizer().render(t.engine.system<RenderSystem>().drawList(), headless);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (x >= a.x - 1 && x <= b.x + 1 && y >= a.y - 1 && y <= b.y + 1) continue;
      Color w = shot.colorAt(x, y), h = headless.colorAt(x, y);
      float d = std::max({std::abs(w.r - h.r), std::abs(w.g - h.g), std::abs(w.b - h.b)});
      if (d > 0.12f) ++differing;
    }
  }
  EXPECT_LT(differing, 64) << differing << " pixels differ";

  pushClick(window.sdlWindow(), t.pixelAt({3, -2}));
  for (int i = 0; i < 4; ++i) {
    window.frame(1.0 / 60);
    window.present();
  }
  EXPECT_EQ(t.counter->clicks, 1);
  pushClick(window.sdlWindow(), t.pixelAt({-3, -3}));  // beside the button
  for (int i = 0; i < 4; ++i) window.frame(1.0 / 60);
  EXPECT_EQ(t.counter->clicks, 1);
}

TEST_P(WindowUnderDisplay, AResizedWindowDrawsAtItsNewSize) {
  TestScene t;
  Window window(t.engine);
  OPEN_OR_SKIP(window, settingsFor(GetParam()));
  window.frame(1.0 / 60);
  window.present();
  SDL_SetWindowSize(window.sdlWindow(), 400, 300);
  for (int i = 0; i < 100 && t.engine.input().screenWidth != 400; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    window.frame(1.0 / 60);
    window.present();
  }
  ASSERT_EQ(t.engine.input().screenWidth, 400);
  EXPECT_EQ(t.engine.input().screenHeight, 300);
  window.frame(1.0 / 60);
  Texture shot;
  ASSERT_TRUE(window.readPixels(shot));
  EXPECT_EQ(shot.width(), 400);
  EXPECT_TRUE(colorAt(shot, {398, 298}, kBackground));
  // The camera keeps its height in world units: the red square is still at its place.
  glm::vec3 s = t.camera->worldToScreenPoint({-3, 0, 0}, 400, 300);
  EXPECT_TRUE(colorAt(shot, {static_cast<int>(s.x), 299 - static_cast<int>(s.y)}, {1, 0, 0, 1}));
}

// Left untouched for kRestAfterSeconds, the window paints every second frame while the game
// runs every one; a click is painted in the frame it comes, and a picture read after a frame
// left unpainted is that frame's, not the one before.
TEST_P(WindowUnderDisplay, UntouchedItPaintsEverySecondFrameAndAClickBringsEveryFrameBack) {
  TestScene t;
  Window window(t.engine);
  OPEN_OR_SKIP(window, settingsFor(GetParam()));
  SceneObject* red = t.engine.scene().find("Red");
  ASSERT_NE(red, nullptr);
  const int untouched = static_cast<int>(Window::kRestAfterSeconds * 60) - 2;
  int rested = 0;
  auto step = [&](float move = 0.01f) {
    red->transform().setPosition(red->transform().position() + glm::vec3(move, 0, 0));
    window.frame(1.0 / 60);
    rested += window.rested();
  };
  for (int i = 0; i < untouched; ++i) step();
  EXPECT_EQ(rested, 0);
  // Its start may take a frame or two more than the seconds say: it rests within a few more.
  for (int i = 0; i < 12 && !window.rested(); ++i) step();
  ASSERT_TRUE(window.rested());
  rested = 0;
  for (int i = 0; i < 40; ++i) {
    step(i == 39 ? 1.5f : 0.01f);  // the last, left unpainted, moves the square well away
    if (!window.rested()) window.present();
  }
  EXPECT_EQ(rested, 20);
  ASSERT_TRUE(window.rested());  // every second one, and so the last
  Texture shot;
  ASSERT_TRUE(window.readPixels(shot));
  const glm::vec3 at = red->transform().position();
  EXPECT_TRUE(colorAt(shot, t.pixelAt({at.x + 0.9f, at.y}), {1, 0, 0, 1}));
  EXPECT_TRUE(colorAt(shot, t.pixelAt({at.x - 1.2f, at.y}), kBackground));  // where it was
  pushClick(window.sdlWindow(), t.pixelAt({-3, -3}));                       // a click on nothing
  rested = 0;
  for (int i = 0; i < 6; ++i) step();
  EXPECT_EQ(rested, 0);
}

// A window narrower than 4:3 holds the game still under the turn picture (the veil, the device
// upright at first) and lets no touch through; widened again, the game goes on and hears them.
TEST_P(WindowUnderDisplay, ANarrowWindowHoldsTheGameUnderTheTurnPictureUntilItIsWideAgain) {
  TestScene t;
  Window window(t.engine);
  WindowSettings s = settingsFor(GetParam());
  s.width = 300;
  s.height = 500;
  OPEN_OR_SKIP(window, s);
  ASSERT_TRUE(window.turnAsked());
  auto buttonAt = [&](int w, int h) {
    glm::vec3 p = t.camera->worldToScreenPoint({3, -2, 0}, w, h);
    return glm::ivec2{static_cast<int>(p.x), h - 1 - static_cast<int>(p.y)};
  };
  pushClick(window.sdlWindow(), buttonAt(300, 500));
  for (int i = 0; i < 5; ++i) window.frame(1.0 / 60);
  EXPECT_EQ(t.engine.clock().frame(), 0u) << "the game ran under the turn picture";
  EXPECT_EQ(t.counter->clicks, 0);
  Texture shot;
  ASSERT_TRUE(window.readPixels(shot));
  ASSERT_EQ(shot.width(), 300);
  const Color veil = TurnPicture::kVeil;
  auto over = [&](Color under) {
    return Color{veil.r * veil.a + under.r * (1 - veil.a), veil.g * veil.a + under.g * (1 - veil.a),
                 veil.b * veil.a + under.b * (1 - veil.a), 1};
  };
  EXPECT_TRUE(colorAt(shot, {2, 2}, over(kBackground)));
  // The device's orange side, upright: 0.7 of the window's width across, centred.
  const float side = 0.7f * 300;
  auto inPicture = [&](float x, float y) {
    return glm::ivec2{static_cast<int>(150 - side / 2 + x / 512 * side),
                      static_cast<int>(250 - side / 2 + y / 512 * side)};
  };
  EXPECT_TRUE(colorAt(shot, inPicture(190, 260), {1, 0x8a / 255.0f, 0x5c / 255.0f, 1}));
  SDL_SetWindowSize(window.sdlWindow(), 500, 300);
  for (int i = 0; i < 100 && window.turnAsked(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    window.frame(1.0 / 60);
  }
  ASSERT_FALSE(window.turnAsked());
  window.frame(1.0 / 60);
  EXPECT_GT(t.engine.clock().frame(), 0u);
  ASSERT_TRUE(window.readPixels(shot));
  EXPECT_TRUE(colorAt(shot, {2, 2}, kBackground));
  pushClick(window.sdlWindow(), buttonAt(500, 300));
  for (int i = 0; i < 3; ++i) window.frame(1.0 / 60);
  EXPECT_EQ(t.counter->clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowUnderDisplay,
                         ::testing::Values("software", "gpu", "auto"),
                         [](const auto& info) { return std::string(info.param); });

// A kiosk's window fills the screen, keeps the keyboard from the desktop, and F11 does not take
// it out of full screen; an ordinary window's F11 does.
TEST(KioskWindow, FillsTheScreenGrabsTheKeyboardAndKeepsFullScreenAtF11) {
  for (bool kiosk : {true, false}) {
    SCOPED_TRACE(kiosk ? "kiosk" : "ordinary window");
    TestScene t;
    Window window(t.engine);
    WindowSettings s = settingsFor("software");
    s.kiosk = kiosk;
    s.fullscreen = true;  // as the game opens a kiosk
    OPEN_OR_SKIP(window, s);
    // The grab holds while the window has the focus, which comes with the window's first events.
    for (int i = 0; i < 100 && !(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_INPUT_FOCUS);
         ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      window.pollEvents();
    }
    EXPECT_EQ(SDL_GetWindowKeyboardGrab(window.sdlWindow()) == SDL_TRUE, kiosk);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(window.sdlWindow());
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    window.pollEvents();
    const bool full = SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    EXPECT_EQ(full, kiosk);
  }
}

TEST(RunWindow, RunsUntilTheGameQuitsLogsTheFirstFrameAndHandsTheMixerBack) {
  TestScene t;
  t.counter->quitOnClick = true;
  t.engine.scene().createObject("Limit").addComponent<FrameLimit>();
  LogCapture log(t.engine.log());
  int firstFrames = 0;
  // The click goes in once the first frame is up; the button's handler ends the run.
  int result = runWindow(t.engine, settingsFor("auto"), [&] {
    ++firstFrames;
    SDL_Window* w = SDL_GetWindowFromID(1);
    for (Uint32 id = 1; !w && id < 16; ++id) w = SDL_GetWindowFromID(id);
    ASSERT_NE(w, nullptr);
    pushClick(w, t.pixelAt({3, -2}));
  });
  if (log.count(LogLevel::Error, "no display") > 0 && !displayRequired()) {
    GTEST_SKIP() << "no display";
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(firstFrames, 1);
  EXPECT_EQ(t.counter->clicks, 1);
  EXPECT_EQ(log.count(LogLevel::Info, "first frame presented after"), 1);
  EXPECT_EQ(t.engine.system<SoundSystem>().mixer(), nullptr);
  EXPECT_NE(dynamic_cast<SdlAddressOpener*>(&t.engine.system<Services>().addresses()), nullptr);
}

}  // namespace
}  // namespace pp::sdl
