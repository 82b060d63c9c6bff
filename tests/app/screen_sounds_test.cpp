// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds of each screen are made ahead of it and let go of after it, in a whole game: a
// first tap finds its sound made (or being made), and a run without a device makes none.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "drivers/autoplay.h"
#include "platform/playback/screen_sounds.h"
#include "platform/playback/sound_system.h"
#include "shell/game.h"

namespace pp::app {
namespace {
using namespace pp::drivers;

constexpr int kMaxFrames = 60 * 600;  // ten minutes of game clock

// Notes, at each start of a held clip, whether its samples were made or being made by then.
class NotingMixer : public AudioMixer {
 public:
  struct Start {
    std::string clip;
    bool asked;
  };
  std::vector<Start>* starts;
  explicit NotingMixer(std::vector<Start>& out) : starts(&out) {}
  void start(SoundSourceId, std::shared_ptr<const SoundClip> clip, bool, float) override {
    if (clip && !clip->streams()) starts->push_back({clip->name(), clip->samplesAsked()});
  }
  void setVolume(SoundSourceId, float) override {}
  void stop(SoundSourceId) override {}
  bool isPlaying(SoundSourceId) const override { return false; }
};

struct GameRun {
  Engine engine;
  std::vector<NotingMixer::Start> starts;
  Game* game = nullptr;

  // Starts the game headless with the noting mixer, making ahead when a device would.
  void begin(bool device) {
    game = startHeadlessGame(engine);
    ASSERT_NE(game, nullptr);
    engine.system<SoundSystem>().setMixer(std::make_unique<NotingMixer>(starts));
    if (device) engine.system<SoundLibrary>().setMakeAhead(true);
  }
  // Plays level 1 (or every level) through the real input path, then goes back to the main
  // menu.
  void playAndGoBack(AutoPlayGoal::Kind kind) {
    AutoPlayer player(engine, {kind, 1});
    std::optional<int> code;
    for (int i = 0; i < kMaxFrames && !code; ++i) {
      code = player.next();
      if (!code) engine.frame(1.0 / 60);
    }
    ASSERT_EQ(code, 0) << player.message();
    game->setState("MenuState");
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60);
    ASSERT_EQ(game->GetState()->className(), "MenuState");
  }
  std::vector<const SceneObject*> menuShows() {
    std::vector<const SceneObject*> shown;
    game->GetState()->shownObjects(shown);
    return shown;
  }
};

struct WholeGame : GameRun, ::testing::TestWithParam<bool> {
  void SetUp() override { begin(GetParam()); }
};
struct SoundingGame : GameRun, ::testing::Test {
  void SetUp() override { begin(true); }
};

TEST_P(WholeGame, EveryHeldSoundIsMadeAheadOfItsFirstPlayOnlyWithADevice) {
  playAndGoBack(AutoPlayGoal::Kind::EveryLevel);
  ASSERT_GT(starts.size(), 50u);  // every level sounded: puzzle pieces, taps, the wins
  for (const auto& s : starts) EXPECT_EQ(s.asked, GetParam()) << s.clip;
  if (!GetParam()) {
    for (const auto& clip : engine.system<SoundLibrary>().clips())
      EXPECT_FALSE(clip->samplesAsked()) << clip->name() << " was made without a device";
  }
}

TEST_F(SoundingGame, BackAtTheMenuOnlyTheMenusSoundsAreHeld) {
  playAndGoBack(AutoPlayGoal::Kind::Level);
  std::vector<std::shared_ptr<const SoundClip>> menu;
  soundsOfScreen(menuShows(), game->GetState(), menu);
  auto onMenu = [&](const SoundClip* c) {
    for (const auto& m : menu)
      if (m.get() == c) return true;
    return false;
  };
  // The level selection is asked ahead from the menu, so its sounds may be held too.
  std::vector<std::shared_ptr<const SoundClip>> next;
  std::vector<const SceneObject*> chooseShows;
  game->GetState("ChooseLevelState")->shownObjects(chooseShows);
  soundsOfScreen(chooseShows, game->GetState("ChooseLevelState"), next);
  for (const auto& n : next) menu.push_back(n);
  std::size_t released = 0;
  for (const auto& clip : engine.system<SoundLibrary>().clips()) {
    if (clip->streams()) continue;
    if (onMenu(clip.get())) {
      EXPECT_TRUE(clip->samplesAsked()) << clip->name();
    } else {
      EXPECT_FALSE(clip->samplesAsked()) << clip->name() << " is held off its screen";
    }
    released += clip->releases() > 0 ? 1 : 0;
  }
  EXPECT_GT(released, 3u);  // the level's own sounds were made, and let go of
}

INSTANTIATE_TEST_SUITE_P(Device, WholeGame, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Sounding" : "Headless"; });

}  // namespace
}  // namespace pp::app
