// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/input_translator.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pp::sdl {

void InputTranslator::setGeometry(int windowWidth, int windowHeight, int pixelWidth,
                                  int pixelHeight) {
  // At least 1 each, so the scale divisions and the "size - 1" edges hold for a window of size 0.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
}

glm::vec2 InputTranslator::fromWindow(int x, int y) const {
  // Whole pixels, as the scripts name them; a held mouse may leave the window, so no clamping.
  float px = std::floor(static_cast<float>(x) * pixelWidth_ / std::max(windowWidth_, 1));
  float py = std::floor(static_cast<float>(y) * pixelHeight_ / std::max(windowHeight_, 1));
  // With a 600 high window of 1200 pixels, y = 10 is row 20 from the top and becomes 1199 - 20 =
  // 1179.
  return {px, static_cast<float>(pixelHeight_ - 1) - py};
}

glm::vec2 InputTranslator::fromNormalised(float x, float y) const {
  // Fingers come as 0..1 of the window; 1 itself would be one pixel past the edge.
  float px = std::clamp(std::floor(x * pixelWidth_), 0.0f, static_cast<float>(pixelWidth_ - 1));
  float py = std::clamp(std::floor(y * pixelHeight_), 0.0f, static_cast<float>(pixelHeight_ - 1));
  return {px, static_cast<float>(pixelHeight_ - 1) - py};
}

void InputTranslator::handle(const SDL_Event& e) {
  // Button and motion events share this one source, so a motion finds the touch its press began.
  Source mouse{true, 0, 0};
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events that SDL made up from a touch screen would count every finger twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pending_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, mouse,
                          fromWindow(e.button.x, e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Queued even with no button down; take drops a move whose source has no live touch.
      pending_.push_back({Kind::Move, mouse, fromWindow(e.motion.x, e.motion.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Fingers SDL made up from the mouse already arrive as mouse events.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      Kind k =
          e.type == SDL_FINGERDOWN ? Kind::Down : (e.type == SDL_FINGERUP ? Kind::Up : Kind::Move);
      pending_.push_back({k, Source{false, e.tfinger.touchId, e.tfinger.fingerId},
                          fromNormalised(e.tfinger.x, e.tfinger.y)});
      break;
    }
    case SDL_KEYDOWN:
      // Key repeats are skipped, so holding the key counts as one press.
      if (e.key.repeat == 0 && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
        pending_.push_back({Kind::Back, {}, {}});
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      pending_.push_back({Kind::CancelAll, {}, {}});
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          pending_.push_back({Kind::CancelAll, {}, {}});
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          // The pixel size follows at the window's own scale until the backend says exactly.
          double sx = static_cast<double>(pixelWidth_) / std::max(windowWidth_, 1);
          double sy = static_cast<double>(pixelHeight_) / std::max(windowHeight_, 1);
          int w = e.window.data1, h = e.window.data2;
          setGeometry(w, h, static_cast<int>(std::lround(w * sx)),
                      static_cast<int>(std::lround(h * sy)));
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
}

InputTranslator::Active* InputTranslator::find(const Source& s) {
  for (Active& a : active_) {
    if (a.source == s) return &a;
  }
  return nullptr;
}

// The lowest unused id: with 0 and 2 taken it gives 1. A touch that ended keeps its id until the
// next apply erases it, so no two touches of one frame share an id.
int InputTranslator::freeId() const {
  for (int id = 0;; ++id) {
    bool taken = std::any_of(active_.begin(), active_.end(),
                             [id](const Active& a) { return a.touch.id == id; });
    if (!taken) return id;
  }
}

bool InputTranslator::moveTo(Active& a, glm::vec2 position) {
  if (a.touch.position == position) return true;
  // The game hit-tests a touch where it began: a move in its Began frame would take the press
  // away from what the finger went down on (a slot, a button), so it waits for the next frame.
  if (a.touch.phase == TouchPhase::Began) return false;
  a.touch.position = position;
  a.touch.phase = TouchPhase::Moved;
  return true;
}

bool InputTranslator::take(const Pending& p, bool& back) {
  auto live = [](const Active& a) {
    return a.touch.phase != TouchPhase::Ended && a.touch.phase != TouchPhase::Cancelled;
  };
  switch (p.kind) {
    case Kind::Back:
      back = true;
      return true;
    case Kind::CancelAll:
      for (const Active& a : active_) {
        if (live(a) && a.touch.phase == TouchPhase::Began) return false;
      }
      for (Active& a : active_) {
        if (!live(a)) continue;
        a.touch.phase = TouchPhase::Cancelled;
      }
      return true;
    case Kind::Down: {
      Active* a = find(p.source);
      if (a && !live(*a)) return false;      // the same finger again: after its Ended frame
      if (a) return moveTo(*a, p.position);  // a second press without a release: a move
      active_.push_back({p.source, Touch{freeId(), p.position, TouchPhase::Began}});
      return true;
    }
    case Kind::Move: {
      Active* a = find(p.source);
      if (!a || !live(*a)) return true;
      return moveTo(*a, p.position);
    }
    case Kind::Up: {
      Active* a = find(p.source);
      if (!a || !live(*a)) return true;  // cancelled before it lifted
      if (a->touch.phase == TouchPhase::Began) return false;
      a->touch.position = p.position;
      a->touch.phase = TouchPhase::Ended;
      return true;
    }
  }
  return true;
}

void InputTranslator::apply(Input& input) {
  // Last frame's ends leave; everything else starts the frame at rest.
  std::erase_if(active_, [](const Active& a) {
    return a.touch.phase == TouchPhase::Ended || a.touch.phase == TouchPhase::Cancelled;
  });
  for (Active& a : active_) a.touch.phase = TouchPhase::Stationary;
  bool back = false;
  while (!pending_.empty() && take(pending_.front(), back)) pending_.pop_front();

  input.touches.clear();
  for (const Active& a : active_) input.touches.push_back(a.touch);
  input.backKeyDown = back;
  if (pixelWidth_ > 0 && pixelHeight_ > 0) {
    input.screenWidth = pixelWidth_;
    input.screenHeight = pixelHeight_;
  }
#ifdef __EMSCRIPTEN__
  // The page measures the browser's safe-area insets in CSS pixels (left, bottom, right, top).
  const float scale =
      static_cast<float>(pixelWidth_) / static_cast<float>(std::max(windowWidth_, 1));
  for (int edge = 0; edge < 4; ++edge) {
    input.safeInsets[edge] =
        scale * static_cast<float>(EM_ASM_DOUBLE(
                    { return Module['safeInset'] ? Module['safeInset']($0) : 0; }, edge));
  }
#endif
}

}  // namespace pp::sdl
