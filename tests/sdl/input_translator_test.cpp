// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/input_translator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pp::sdl {
namespace {

// The braces zero the whole event, so button.which is 0 and the press counts as a real mouse's,
// not as one SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// Finger coordinates are fractions of the window, not pixels: in the 200 x 100 window, (0.5, 0.25)
// is column 100, row 25. The fixed touchId puts all fingers on one device, so they differ by
// fingerId alone.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

// A 200 x 100 window, one frame of input at a time.
struct Frames {
  InputTranslator tr;
  Input input;
  // Window size and pixel size are the same here, so window coordinates are pixels already and
  // just the vertical flip remains to be seen.
  Frames() { tr.setGeometry(200, 100, 200, 100); }
  // Events are handed over at once, but what they do to the touches shows at the following next();
  // everything streamed between two calls belongs to one frame.
  Frames& operator<<(const SDL_Event& e) {
    tr.handle(e);
    return *this;
  }
  // The result refers to the one Input that is filled again each frame, so a test must read it
  // before it asks for the next frame.
  const Input& next() {
    tr.apply(input);
    return input;
  }
  // The phases of this frame's touches, "id:phase" in list order.
  std::string next(int) {
    std::string s;
    for (const Touch& t : next().touches) {
      // Indexed by the phase's numeric value, so the names must stand in the order of TouchPhase.
      static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Cancelled"};
      s += (s.empty() ? "" : " ") + std::to_string(t.id) + ":" + names[static_cast<int>(t.phase)];
    }
    return s;
  }
};

TEST(InputTranslator, TheMouseIsTouchZeroFromPressThroughMovesToReleaseThenGone) {
  Frames f;
  f << mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
  const Input& down = f.next();
  ASSERT_EQ(down.touches.size(), 1u);
  EXPECT_EQ(down.touches[0].id, 0);
  EXPECT_EQ(down.touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(down.touches[0].position, glm::vec2(10, 79));  // row 20 from the top of 100
  EXPECT_EQ(f.next(0), "0:Stationary");
  // Two moves in one frame become one Moved at the last place: row 40 from the top is 100 - 1 - 40
  // = 59 from the bottom.
  f << mouseMove(15, 20) << mouseMove(30, 40);
  const Input& moved = f.next();
  EXPECT_EQ(moved.touches.at(0).phase, TouchPhase::Moved);
  EXPECT_EQ(moved.touches.at(0).position, glm::vec2(30, 59));
  f << mouseMove(30, 40);  // no change of place is no move
  EXPECT_EQ(f.next(0), "0:Stationary");
  // The release carries a place of its own, which the Ended touch must show even though no move
  // led there: 100 - 1 - 41 = 58.
  f << mouseButton(SDL_MOUSEBUTTONUP, 31, 41);
  const Input& up = f.next();
  EXPECT_EQ(up.touches.at(0).phase, TouchPhase::Ended);
  EXPECT_EQ(up.touches.at(0).position, glm::vec2(31, 58));
  EXPECT_EQ(f.next(0), "");
}

TEST(InputTranslator, AMouseWithoutItsLeftButtonDownIsNoTouch) {
  Frames f;
  f << mouseMove(5, 5) << mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
  EXPECT_EQ(f.next(0), "");
  f << mouseButton(SDL_MOUSEBUTTONUP, 5, 5);  // a release of a press never seen
  EXPECT_EQ(f.next(0), "");
  // Mouse events SDL makes up from a touch screen would double every finger.
  SDL_Event synthetic = mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  f << synthetic;
  EXPECT_EQ(f.next(0), "");
}

TEST(InputTranslator, AClickWithinOneFrameIsSpreadOverTwoSoTheBeganFrameIsSeen) {
  Frames f;
  // Two whole clicks arrive in a single frame. The second press has to wait until the first touch
  // has been shown as Ended, so the four events take four frames.
  f << mouseButton(SDL_MOUSEBUTTONDOWN, 50, 50) << mouseButton(SDL_MOUSEBUTTONUP, 50, 50)
    << mouseButton(SDL_MOUSEBUTTONDOWN, 60, 50) << mouseButton(SDL_MOUSEBUTTONUP, 60, 50);
  EXPECT_EQ(f.next(0), "0:Began");
  EXPECT_EQ(f.next(0), "0:Ended");
  EXPECT_EQ(f.next(0), "0:Began");
  EXPECT_EQ(f.input.touches.at(0).position.x, 60);
  EXPECT_EQ(f.next(0), "0:Ended");
  EXPECT_EQ(f.next(0), "");
}

// A slow frame holds a whole quick gesture: the game must still see the finger go down where it
// went down, or a drag from a slot starts beside the slot and takes nothing.
TEST(InputTranslator, AGestureWithinOneFrameBeginsAtItsPressAndMovesOnTheFramesAfter) {
  // The mouse and a finger at the same window points: (10, 20), (150, 60), (160, 60).
  struct Device {
    const char* name;
    SDL_Event down, move1, move2, up;
  };
  // The finger's fractions are chosen to match the mouse's points: 0.05 x 200 = 10 and 0.2 x 100 =
  // 20, up to 0.8 x 200 = 160 and 0.6 x 100 = 60. One table of expectations then serves both
  // devices.
  const Device devices[] = {
      {"mouse", mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMove(100, 40), mouseMove(150, 60),
       mouseButton(SDL_MOUSEBUTTONUP, 160, 60)},
      {"finger", finger(SDL_FINGERDOWN, 5, 0.05f, 0.2f), finger(SDL_FINGERMOTION, 5, 0.5f, 0.4f),
       finger(SDL_FINGERMOTION, 5, 0.75f, 0.6f), finger(SDL_FINGERUP, 5, 0.8f, 0.6f)},
  };
  struct Seen {
    TouchPhase phase;
    glm::vec2 at;
  };
  struct Gesture {
    const char* name;
    // Pointers to members name the steps without a device, so the same gesture can be played by
    // the mouse and by the finger.
    std::vector<SDL_Event Device::*> batch;
    std::vector<std::optional<Seen>> frames;  // none: no touch that frame
  };
  const glm::vec2 press{10, 79}, moved{150, 39}, lifted{160, 39};
  // After Began, the moves that waited collapse into the last one, and (100, 40) is never shown.
  // If a release waits too, Ended at the lifting point takes the place of Moved, so the touch
  // lasts two frames.
  const Gesture gestures[] = {
      {"press and moves",
       {&Device::down, &Device::move1, &Device::move2},
       {Seen{TouchPhase::Began, press}, Seen{TouchPhase::Moved, moved},
        Seen{TouchPhase::Stationary, moved}}},
      {"press, moves and release",
       {&Device::down, &Device::move1, &Device::move2, &Device::up},
       {Seen{TouchPhase::Began, press}, Seen{TouchPhase::Ended, lifted}, std::nullopt}},
      {"press and release",
       {&Device::down, &Device::up},
       {Seen{TouchPhase::Began, press}, Seen{TouchPhase::Ended, lifted}, std::nullopt}},
  };
  for (const Device& d : devices) {
    for (const Gesture& g : gestures) {
      SCOPED_TRACE(std::string(d.name) + ": " + g.name);
      Frames f;
      for (SDL_Event Device::*e : g.batch) f << d.*e;
      for (std::size_t i = 0; i < g.frames.size(); ++i) {
        const Input& in = f.next();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        if (!g.frames[i]) {
          EXPECT_TRUE(in.touches.empty());
          continue;
        }
        EXPECT_EQ(in.touches.size(), 1u);
        if (in.touches.size() != 1u) continue;  // and on with the other cases
        EXPECT_EQ(in.touches[0].id, 0);
        // Comparing names rather than enum values makes a failure print the phases as words.
        EXPECT_STREQ(touchPhaseName(in.touches[0].phase), touchPhaseName(g.frames[i]->phase));
        EXPECT_EQ(in.touches[0].position, g.frames[i]->at);
      }
    }
  }
}

TEST(InputTranslator, TheBackKeyIsDownForTheOneFrameItWentDown) {
  struct Case {
    SDL_Scancode code;
    Uint8 repeat;
    bool back;
  };
  // The third case is a held key's automatic repeat, which must not count as another press; the
  // fourth is a key that has nothing to do with going back.
  for (Case c : {Case{SDL_SCANCODE_ESCAPE, 0, true}, Case{SDL_SCANCODE_AC_BACK, 0, true},
                 Case{SDL_SCANCODE_ESCAPE, 1, false}, Case{SDL_SCANCODE_SPACE, 0, false}}) {
    Frames f;
    f << key(c.code, c.repeat);
    EXPECT_EQ(f.next().backKeyDown, c.back) << c.code << " repeat " << int(c.repeat);
    EXPECT_FALSE(f.next().backKeyDown);
  }
}

TEST(InputTranslator, LosingFocusCancelsTheTouchOnceAndItsLateReleaseIsIgnored) {
  Frames f;
  f << mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  // This frame shows Began, so the cancel that follows has nothing to wait for and appears in the
  // very next frame.
  f.next();
  // The move before the focus loss still counts and the one after it does not, so the touch ends
  // at (12, 100 - 1 - 12) and not at (14, 85).
  f << mouseMove(12, 12) << windowEvent(SDL_WINDOWEVENT_FOCUS_LOST) << mouseMove(14, 14);
  const Input& lost = f.next();
  ASSERT_EQ(lost.touches.size(), 1u);
  EXPECT_EQ(lost.touches[0].phase, TouchPhase::Cancelled);
  EXPECT_EQ(lost.touches[0].position, glm::vec2(12, 87));  // where it was when cancelled
  EXPECT_EQ(f.next(0), "");
  f << mouseMove(20, 20) << mouseButton(SDL_MOUSEBUTTONUP, 20, 20);
  EXPECT_EQ(f.next(0), "");
}

TEST(InputTranslator, FocusLostOnTheFrameOfAPressStillShowsThePressFirst) {
  Frames f;
  // As with a release, the cancel is held back one frame so that the game sees the touch begin
  // before it ends.
  f << mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10) << windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(f.next(0), "0:Began");
  EXPECT_EQ(f.next(0), "0:Cancelled");
  EXPECT_EQ(f.next(0), "");
}

TEST(InputTranslator, FingersGetTheLowestFreeIdsAndPixelsFromTheBottomLeft) {
  Frames f;
  f << finger(SDL_FINGERDOWN, 100, 0.5f, 0.25f);
  const Input& one = f.next();
  ASSERT_EQ(one.touches.size(), 1u);
  EXPECT_EQ(one.touches[0].id, 0);
  EXPECT_EQ(one.touches[0].position, glm::vec2(100, 74));  // row 25 from the top of 100
  // A fraction of 1.0 gives column 200 and row 100, one past the last pixel. It is held to column
  // 199 and row 99, and the flip turns that row into 0.
  f << finger(SDL_FINGERDOWN, 200, 1.0f, 1.0f) << finger(SDL_FINGERMOTION, 100, 0.0f, 0.0f);
  const Input& two = f.next();
  ASSERT_EQ(two.touches.size(), 2u);
  EXPECT_EQ(two.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(two.touches[0].position, glm::vec2(0, 99));  // the top-left pixel
  EXPECT_EQ(two.touches[1].id, 1);
  EXPECT_EQ(two.touches[1].position, glm::vec2(199, 0));  // the far edge stays on screen
  f << finger(SDL_FINGERUP, 100, 0.0f, 0.0f);
  EXPECT_EQ(f.next(0), "0:Ended 1:Stationary");
  EXPECT_EQ(f.next(0), "1:Stationary");
  // Id 0 is free again; the mouse takes it, the finger keeps 1.
  f << mouseButton(SDL_MOUSEBUTTONDOWN, 3, 3);
  // Touches are listed in the order they began, not by id, so the mouse comes last although it has
  // the lower id.
  EXPECT_EQ(f.next(0), "1:Stationary 0:Began");
}

TEST(InputTranslator, ResizingChangesTheScreenSizeAndTheFlipOfLaterTouches) {
  Frames f;
  EXPECT_EQ(f.next().screenWidth, 200);
  f << windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
  const Input& in = f.next();
  EXPECT_EQ(in.screenWidth, 400);
  EXPECT_EQ(in.screenHeight, 300);
  f << mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0);
  EXPECT_EQ(f.next().touches.at(0).position, glm::vec2(0, 299));
}

TEST(InputTranslator, OnAHighDensityScreenWindowCoordinatesBecomePixels) {
  Frames f;
  // Two pixels to each window unit: (50, 10) becomes (100, 20), and the flip uses the pixel
  // height, 200 - 1 - 20 = 179.
  f.tr.setGeometry(200, 100, 400, 200);
  f << mouseButton(SDL_MOUSEBUTTONDOWN, 50, 10);
  const Input& in = f.next();
  EXPECT_EQ(in.screenWidth, 400);
  EXPECT_EQ(in.touches.at(0).position, glm::vec2(100, 179));
  // A resize keeps the window's own scale until the backend says otherwise.
  f << windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 150);
  // The event speaks in window units, so the earlier factor of two applies: 300 x 2 = 600.
  EXPECT_EQ(f.next().screenWidth, 600);
}

TEST(InputTranslator, ClosingTheWindowAsksToQuit) {
  // The initialiser of the second event sets the union's first member, its type. Both ways of
  // closing must lead to the same request.
  for (SDL_Event e : {windowEvent(SDL_WINDOWEVENT_CLOSE), SDL_Event{SDL_QUIT}}) {
    Frames f;
    EXPECT_FALSE(f.tr.quitRequested());
    f << e;
    // The request is visible as soon as the event is handled, without waiting for a frame to be
    // applied.
    EXPECT_TRUE(f.tr.quitRequested());
  }
}

}  // namespace
}  // namespace pp::sdl
