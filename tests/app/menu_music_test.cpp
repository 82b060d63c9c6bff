// SPDX-License-Identifier: GPL-3.0-or-later
// The menus' tune reaches a sound device that comes after the scene: a window opens its device
// once the game has woken, and the logo has started the tune by then.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "app/game_setup.h"
#include "backend/sdl/mixer_output.h"
#include "shell/game.h"

namespace pp::app {
namespace {

// What the device was handed since the last reset, over every channel mixed: SDL's dummy
// driver asks for it in real time, as a sound card would.
std::atomic<double> squares{0};
std::atomic<long long> samples{0};
void listen(void*, Uint8* bytes, int length) {
  const auto* s = reinterpret_cast<const Sint16*>(bytes);
  double sum = 0;
  for (int i = 0; i < length / 2; ++i) sum += static_cast<double>(s[i]) * s[i];
  squares.fetch_add(sum);
  samples += length / 2;
}
double rms() {
  return samples == 0 ? 0 : std::sqrt(squares.load() / static_cast<double>(samples)) / 32768;
}

// Frames of game clock as a window runs them, each lasting its time for the device too.
void run(Engine& engine, int frames, bool realTime) {
  for (int i = 0; i < frames; ++i) {
    engine.frame(1.0 / 60);
    if (realTime) std::this_thread::sleep_for(std::chrono::microseconds(16667));
  }
}

TEST(MenuMusic, TheLogosTuneIsHeardInTheMenuOnADeviceOpenedAfterTheGameWoke) {
  Engine engine;
  engine.log().setEchoToStderr(false);
  Options options;  // a window's run: no mixer until the window has opened
  ASSERT_EQ(startGame(engine, options), "");
  Game* game = Game::Instance(engine);
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->GetState()->className(), "LogoState");

  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  const bool device = sdl::MixerOutput::attach(engine, error);
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
  if (!device) GTEST_SKIP() << error;
  Uint16 format = 0;
  Mix_QuerySpec(nullptr, &format, nullptr);
  if (format != AUDIO_S16SYS) GTEST_SKIP() << "the device took another sample format";
  Mix_SetPostMix(&listen, nullptr);

  // Through the logo, the tune's fade-in and the fade into the menu, as fast as it goes.
  run(engine, 60 * 4, false);
  ASSERT_EQ(game->GetState()->className(), "MenuState");
  squares = 0;
  samples = 0;
  run(engine, 30, true);  // half a second of the menu
  Mix_SetPostMix(nullptr, nullptr);
  ASSERT_GT(samples.load(), 0) << "the device asked for nothing";
  // The tune plays at about -20 dBFS; silence, the fault this guards against, is 0.
  EXPECT_GT(rms(), 0.01) << "the menu is silent on the device";
  engine.shutdown();
}

}  // namespace
}  // namespace pp::app
