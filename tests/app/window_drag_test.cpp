// SPDX-License-Identifier: GPL-3.0-or-later
// A quick drag in the window, held whole in one slow frame's events, still takes the piece it
// started on: the window's events go through the window's own translation into the real game.
#include <gtest/gtest.h>

#include <string>

#include "app/game_fixture.h"
#include "backend/sdl/input_translator.h"
#include "drivers/autoplay.h"
#include "puzzle/puzzle_state.h"
#include "shell/game.h"

namespace pp::app {
namespace {
using namespace pp::drivers;

struct WindowDrag {
  const char* name;
  bool releaseInTheSameFrame;
};
void PrintTo(const WindowDrag& c, std::ostream* os) {
  *os << c.name;
}

class WindowDragInOneFrame : public ::testing::TestWithParam<WindowDrag> {};

TEST_P(WindowDragInOneFrame, TakesTheDeerFromItsSlotAndLandsItInItsPlace) {
  Engine engine;
  Game* game = startHeadlessGame(engine);
  ASSERT_NE(game, nullptr);
  auto* puzzle = dynamic_cast<PuzzleState*>(game->GetState("PuzzleState"));
  ASSERT_NE(puzzle, nullptr);
  puzzle->levelIndex = 8;  // the forest camp, whose second slot holds the deer
  game->setState(puzzle);
  for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
  ASSERT_EQ(game->GetState(), puzzle);
  ASSERT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::Wait);

  SceneObject* slotObject = puzzle->menuInstance()->find("ItemLocation2", true);
  ASSERT_NE(slotObject, nullptr);
  const SlotDrag drag = slotDrag(engine, *puzzle, *slotObject->getComponent<ItemLocation>());
  ASSERT_EQ(drag.piece, "Deer");
  ASSERT_TRUE(drag.slot && drag.place);
  const int piecesBefore = puzzle->piecesLeft();
  // Whole pixels, as a window gives them.
  const glm::vec2 from = glm::round(*drag.slot), to = glm::round(*drag.place);

  // The window as large as the game's screen; its rows count from the top.
  const int w = engine.input().screenWidth, h = engine.input().screenHeight;
  sdl::InputTranslator window;
  window.setGeometry(w, h, w, h);
  auto mouse = [&](Uint32 type, glm::vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(pixel.x), y = h - 1 - static_cast<int>(pixel.y);
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
    }
    window.handle(e);
  };
  auto frame = [&] {
    window.apply(engine.input());
    engine.frame(1.0 / 60);
  };

  mouse(SDL_MOUSEBUTTONDOWN, from);
  for (float t : {0.25f, 0.5f, 0.75f, 1.0f})
    mouse(SDL_MOUSEMOTION, glm::round(from + (to - from) * t));
  if (GetParam().releaseInTheSameFrame) mouse(SDL_MOUSEBUTTONUP, to);
  frame();
  ASSERT_EQ(engine.input().touches.size(), 1u);
  EXPECT_EQ(engine.input().touches[0].position, from);
  EXPECT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::ItemTaken) << "nothing was taken";
  ASSERT_NE(puzzle->grabbed(), nullptr);

  if (!GetParam().releaseInTheSameFrame) {
    frame();
    mouse(SDL_MOUSEBUTTONUP, to);
  }
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(puzzle->piecesLeft(), piecesBefore - 1);
  SceneObject* deer = puzzle->curLevelObject->find("Deer", true);
  ASSERT_NE(deer, nullptr);
  EXPECT_TRUE(deer->activeSelf()) << "the deer is not in its place";
}

INSTANTIATE_TEST_SUITE_P(Gestures, WindowDragInOneFrame,
                         ::testing::Values(WindowDrag{"PressAndMoves", false},
                                           WindowDrag{"PressMovesAndRelease", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pp::app
