// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "shell/shell_fixture.h"

namespace shelltest {
namespace {

// Checks how MusicManager fades the volume of the SoundSource beside it as music starts and stops.
// Frames last a sixtieth of a second, so step(75) is 1.25 s and a whole fade-in of 2.5 s takes 150
// frames. Each test shuts its engine down at the end, because the manager found by Instance is
// kept until the application quits.
class Music : public ::testing::Test, public pp::testing::EngineFixture {
 protected:
  void SetUp() override {
    pp::SceneObject& o = scene().createObject("Music");
    source = &o.addComponent<pp::SoundSource>();
    music = &o.addComponent<MusicManager>();
    music->tracks = {silentClip("music/a", 60), silentClip("music/b", 60)};
  }
  void TearDown() override { engine.shutdown(); }
  pp::SoundSource* source = nullptr;
  MusicManager* music = nullptr;
};

TEST_F(Music, FadesInOverTwoAndAHalfSecondsAndLoops) {
  ASSERT_EQ(MusicManager::Instance(engine), music);
  music->PlayMusic();
  EXPECT_TRUE(music->IsMusicPlaying());
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.0f);
  step(75);  // 1.25 s: half way
  EXPECT_NEAR(source->volume, 0.5f, 1e-3);
  step(75);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
  EXPECT_FALSE(music->isSequenceRunning("FadeSound"));
}

TEST_F(Music, StopDuringAFadeInFadesOutFromTheVolumeReached) {
  music->PlayMusic();
  step(75);
  music->StopMusic();
  // Read before any further frame, so the fade-out is measured from where the fade-in really
  // stopped: from about 0.5 it should be at about 0.25 after 45 frames.
  const float reached = source->volume;
  EXPECT_NEAR(reached, 0.5f, 1e-3);
  step(45);  // half of the 1.5 s fade-out
  EXPECT_NEAR(source->volume, reached / 2, 1e-3);
  EXPECT_TRUE(music->IsMusicPlaying());  // playing during a fade-out too
  step(45);
  EXPECT_FLOAT_EQ(source->volume, 0.0f);
  EXPECT_FALSE(music->IsMusicPlaying());
}

TEST_F(Music, PlayDuringAFadeOutStartsANewTrackFromSilence) {
  music->PlayMusic();
  // 200 frames are well past the 150 of the fade-in, so the stop begins at full volume.
  step(200);
  music->StopMusic();
  step(30);
  music->PlayMusic();
  EXPECT_FLOAT_EQ(source->volume, 0.0f);
  // Reaching full volume also shows that the interrupted fade-out no longer pulls the sound down.
  step(150);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
  EXPECT_TRUE(music->IsMusicPlaying());
}

TEST_F(Music, StopWhenSilentEndsAtOnceAndAnEmptyListPlaysNothing) {
  // At volume 0 there is nothing to fade, so the stop must take effect without starting the
  // FadeSound sequence.
  source->volume = 0;
  music->StopMusic();
  EXPECT_FALSE(music->isSequenceRunning("FadeSound"));
  EXPECT_FALSE(music->IsMusicPlaying());
  music->tracks.clear();
  music->PlayMusic();
  EXPECT_FALSE(music->IsMusicPlaying());
}

}  // namespace
}  // namespace shelltest
