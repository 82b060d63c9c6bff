// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/playback/sound_fixture.h"

namespace pp {
namespace {

using testing::kClipRate;
using testing::silentClip;
using testing::SoundFixture;

// ---------------------------------------------------------------------------------------------
// How long a play lasts

struct TimingCase {
  const char* label;
  std::size_t clipFrames;  // at kClipRate
  int fps;
  int framesBefore;  // frames run before play()
  double timeScale;
  bool withMixer;
  long long endFrame;  // the first frame after the start on which it no longer plays
};
void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.label;
}

class SoundSourceTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SoundSourceTiming, NonLoopingSourcePlaysExactlyItsClipLengthOnTheRealClock) {
  const TimingCase& c = GetParam();
  SoundFixture f(c.withMixer);
  f.engine.clock().setTimeScale(c.timeScale);
  const double dt = 1.0 / c.fps;
  for (int i = 0; i < c.framesBefore; ++i) f.engine.frame(dt);
  SoundSource& s = f.source("Src", silentClip("clip", c.clipFrames));
  s.play();
  // j frames after the start, j/fps seconds have passed: the clip still sounds while that is
  // short of its length. Counted in whole numbers so the expectation has no rounding of its own.
  auto shouldPlay = [&](long long j) {
    return j * kClipRate < static_cast<long long>(c.clipFrames) * c.fps;
  };
  long long end = 0;  // the first frame on which it no longer plays
  while (shouldPlay(end)) ++end;
  ASSERT_EQ(end, c.endFrame) << "the table disagrees with itself";
  for (long long j = 0; j <= end + 2; ++j) {
    if (j > 0) f.engine.frame(dt);
    SCOPED_TRACE("frame " + std::to_string(j) + " after play");
    ASSERT_EQ(s.isPlaying(), shouldPlay(j));
    if (f.mixer) {
      EXPECT_EQ(f.mixer->isPlaying(s.soundId()), shouldPlay(j));
    }
    if (shouldPlay(j)) {
      EXPECT_NEAR(s.time(), j * dt, 1e-5);
    }
  }
  EXPECT_EQ(s.time(), 0.0f);
  EXPECT_EQ(f.sounds().activeCount(), 0u) << "a played-out source stays on the books";
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundSourceTiming,
    ::testing::Values(
        // Half a second ends exactly on a frame: playing on frame 29, silent on frame 30.
        TimingCase{"EndsOnAFrame", 22050, 60, 0, 1.0, true, 30},
        TimingCase{"EndsBetweenFrames", 22491, 60, 0, 1.0, true, 31},
        TimingCase{"StartedLateInTheRun", 22050, 60, 137, 1.0, true, 30},
        TimingCase{"ThirtyFps", 10000, 30, 5, 1.0, true, 7},
        TimingCase{"OneSampleLong", 1, 60, 2, 1.0, true, 1},
        // Sound runs in real time: a paused or slowed game clock does not stretch it.
        TimingCase{"GamePaused", 22050, 60, 3, 0.0, true, 30},
        TimingCase{"GameSlowed", 22050, 60, 3, 0.25, true, 30},
        // Without any mixer (no device, --mute) the flag follows the clip all the same.
        TimingCase{"NoMixer", 22050, 60, 0, 1.0, false, 30},
        TimingCase{"NoMixerBetweenFrames", 22491, 60, 9, 1.0, false, 31}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SoundSource, LoopingSourcePlaysUntilStoppedAndStopSilencesAtOnce) {
  for (bool withMixer : {true, false}) {
    SCOPED_TRACE(withMixer ? "with mixer" : "without mixer");
    SoundFixture f(withMixer);
    SoundSource& s = f.source("Music", silentClip("tune", 22050), /*loop=*/true);
    s.stop();  // nothing plays yet: harmless
    s.play();
    f.step(100);
    ASSERT_TRUE(s.isPlaying());
    // 100 frames are 1 2/3 s: three loops and 1/6 s into the fourth.
    EXPECT_NEAR(s.time(), 1.0 / 6.0, 1e-5);
    if (f.mixer) {
      auto v = f.mixer->voice(s.soundId());
      ASSERT_TRUE(v.has_value());
      EXPECT_TRUE(v->loop);
      EXPECT_NEAR(v->time, 1.0 / 6.0, 1e-5);
    }
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    if (f.mixer) {
      EXPECT_TRUE(f.mixer->playing().empty()) << "stop must reach the mixer at once";
    }
    s.stop();
    f.step(40);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(f.sounds().activeCount(), 0u);
  }
}

TEST(SoundSource, PlayingAgainRestartsWithTheClipAndLoopOfThatMoment) {
  SoundFixture f;
  auto longClip = silentClip("long", 22050);   // 30 frames
  auto shortClip = silentClip("short", 7350);  // 10 frames
  SoundSource& s = f.source("Src", longClip);
  s.play();
  f.step(20);
  // Fields changed while playing wait for the next play.
  s.clip = shortClip;
  s.loop = true;
  f.step(5);
  ASSERT_TRUE(s.isPlaying());
  EXPECT_EQ(f.mixer->voice(s.soundId())->clip, "long");
  s.loop = false;
  s.play();
  EXPECT_EQ(s.time(), 0.0f);
  ASSERT_EQ(f.mixer->playing().size(), 1u) << "a restart must not leave the old sound on";
  EXPECT_EQ(f.mixer->playing()[0].clip, "short");
  EXPECT_EQ(f.mixer->playing()[0].time, 0.0f);
  EXPECT_EQ(f.mixer->startCount(), 2u);
  // The restart counts from its own start: the short clip's 10 frames, not what was left.
  f.step(9);
  EXPECT_TRUE(s.isPlaying());
  f.step(1);
  EXPECT_FALSE(s.isPlaying());

  // A clip that has played out plays again from the start.
  s.play();
  f.step(5);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 5.0 / 60.0, 1e-5);
}

TEST(SoundSource, PlayWithoutAPlayableClipOnlyStops) {
  SoundFixture f;
  SoundSource& s = f.source("Src", silentClip("a", 22050), true);
  s.play();
  f.step(2);
  for (auto clip : {std::shared_ptr<const SoundClip>(), silentClip("empty", 0)}) {
    s.clip = clip;
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(f.mixer->playing().empty());
  }
  EXPECT_EQ(f.soundRecords.size(), 1u) << "nothing started, so nothing is recorded";
}

TEST(SoundSource, VolumeChangesReachTheMixerClampedInTheFrameTheyAreMade) {
  SoundFixture f;
  SoundSource& s = f.source("Src", silentClip("a", 22050), true);
  s.volume = 0.25f;
  s.play();
  EXPECT_FLOAT_EQ(f.mixer->voice(s.soundId())->volume, 0.25f) << "the start carries the volume";
  struct Step {
    float set, heard;
  };
  const Step steps[] = {{0.6f, 0.6f}, {0.0f, 0.0f},
                        {1.5f, 1.0f}, {-0.2f, 0.0f},
                        {0.8f, 0.8f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Step& st : steps) {
    s.volume = st.set;
    f.step();
    EXPECT_FLOAT_EQ(f.mixer->voice(s.soundId())->volume, st.heard) << "set " << st.set;
  }
}

// A fade as the music and the stop-sound action make it: a timed sequence that lowers the volume
// each frame. The sound step runs after the sequences, so each frame's value is heard that frame.
class Fader : public Component {
  PP_COMPONENT(Fader)
  ComponentRef<SoundSource> source;
  std::vector<float>* heard = nullptr;
  HeadlessMixer* mixer = nullptr;
  static void describe(FieldTable&) {}
  void update() override {
    if (source && mixer) heard->push_back(mixer->voice(source->soundId())->volume);
  }
};

Sequence fadeOut(SoundSource& s) {
  for (int i = 4; i >= 0; --i) {
    s.volume = i / 4.0f;
    co_await NextFrame{};
  }
}

TEST(SoundSource, AVolumeSetByATimedSequenceIsHeardInTheSameFrame) {
  SoundFixture f;
  SoundSource& s = f.source("Src", silentClip("a", 44100), true);
  s.play();
  std::vector<float> heard;
  Fader& fader = s.object().addComponent<Fader>();
  fader.source = &s;
  fader.heard = &heard;
  fader.mixer = f.mixer;
  f.step();  // update hears 1 (start); the sequence started below runs from the next frame
  fader.startSequence(fadeOut(s));  // first step at once: volume 1
  f.step(5);
  // Each update sees what the previous frame's sequence step set.
  EXPECT_EQ(heard, (std::vector<float>{1, 1, 0.75f, 0.5f, 0.25f, 0}));
}

// ---------------------------------------------------------------------------------------------
// Destroyed sources

enum class Kill { Object, Component, Parent, ObjectLater };

struct DestroyCase {
  const char* label;
  Kill kill;
};
void PrintTo(const DestroyCase& c, std::ostream* os) {
  *os << c.label;
}

class SoundSourceDestroyed : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(SoundSourceDestroyed, StopsItsSoundAndOnlyItsSound) {
  SoundFixture f;
  auto tune = silentClip("tune", 44100);
  SoundSource& keep = f.source("Keep", tune, true);
  SceneObject& parent = f.scene().createObject("Parent");
  SoundSource& gone = f.scene().createObject("Gone", &parent).addComponent<SoundSource>();
  gone.clip = tune;
  gone.loop = true;
  keep.play();
  gone.play();
  const SoundSourceId goneId = gone.soundId();
  ComponentRef<SoundSource> goneRef(&gone);
  f.step(3);
  ASSERT_EQ(f.mixer->playing().size(), 2u);

  switch (GetParam().kill) {
    case Kill::Object:
      f.scene().destroy(gone.object());
      break;
    case Kill::Component:
      f.scene().destroy(gone);
      break;
    case Kill::Parent:
      f.scene().destroy(parent);
      break;
    case Kill::ObjectLater:
      // Falls due in the reclaim step, after the frame's sound step.
      f.scene().destroy(gone.object(), 0.05);
      break;
  }
  if (!goneRef) {
    EXPECT_FALSE(gone.isPlaying());
  }
  // By the end of the frame in which the source goes, its sound is gone too.
  for (int i = 0; i < 6; ++i) {
    f.step();
    if (!goneRef) {
      EXPECT_FALSE(f.mixer->isPlaying(goneId)) << "frame " << i;
    }
  }
  ASSERT_FALSE(goneRef);
  EXPECT_TRUE(f.mixer->isPlaying(keep.soundId()));
  EXPECT_TRUE(keep.isPlaying());
  EXPECT_EQ(f.sounds().activeCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundSourceDestroyed,
                         ::testing::Values(DestroyCase{"Object", Kill::Object},
                                           DestroyCase{"Component", Kill::Component},
                                           DestroyCase{"Parent", Kill::Parent},
                                           DestroyCase{"ObjectLater", Kill::ObjectLater}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------------------------
// Play on awake, copies and the trace

TEST(SoundSource, PlayOnAwakeStartsWhenFirstActiveAndCopiesDoTheSame) {
  SoundFixture f;
  SceneObject& tpl = f.scene().createObject("Tpl");
  tpl.setActive(false);
  SoundSource& s = tpl.addComponent<SoundSource>();
  s.clip = silentClip("moo", 22050);
  s.volume = 0.5f;
  s.playOnAwake = true;
  f.step();
  EXPECT_FALSE(s.isPlaying()) << "a hidden source has not woken";

  SceneObject& copy = f.scene().instantiate(tpl);
  copy.setActive(true);
  SoundSource* c = copy.getComponent<SoundSource>();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isPlaying());
  EXPECT_FALSE(s.isPlaying());
  ASSERT_EQ(f.mixer->playing().size(), 1u);
  EXPECT_EQ(f.mixer->playing()[0].clip, "moo");
  EXPECT_FLOAT_EQ(f.mixer->playing()[0].volume, 0.5f);
}

TEST(SoundSource, EveryStartIsTracedOnceWithItsClipName) {
  SoundFixture f;
  SoundSource& a = f.source("A", SoundClip::create("sounds/pop.recipe", [] {
                              synth::PcmBuffer p;
                              p.samples.assign(4410, 0.0f);
                              return p;
                            }()));
  SoundSource& b = f.source("B", silentClip("sounds/say \"moo\".wav", 44100), true);
  a.play();
  f.step(3);
  b.play();
  f.step(20);  // a ends, b loops on: neither is a new start
  a.play();
  EXPECT_EQ(f.soundRecords, (std::vector<std::string>{"\"clip\":\"sounds/pop.recipe\"",
                                                      "\"clip\":\"sounds/say \\\"moo\\\".wav\"",
                                                      "\"clip\":\"sounds/pop.recipe\""}));
}

// A window opens its device after the scene has woken, and the logo starts the menus' tune as
// it wakes: what plays by then must go on on the mixer that comes.
// The parents' sounds switch: effects, those sounding and those to come, go quiet while the
// music plays on; their plays keep their time, so the game's waits on them do not change.
TEST(SoundSystem, EffectsSwitchedOffAreNeitherHeardNorTracedAndTheMusicGoesOn) {
  SoundFixture f;
  SoundSource& music = f.source("Music", silentClip("tune", 22050), /*loop=*/true);
  music.music = true;
  SoundSource& early = f.source("Early", silentClip("early", 44100));
  music.play();
  early.play();
  f.sounds().setEffectsOn(false);
  EXPECT_FALSE(f.mixer->voice(early.soundId()).has_value()) << "a sounding effect stops";
  SoundSource& late = f.source("Late", silentClip("late", 4410));
  late.play();
  EXPECT_TRUE(late.isPlaying());
  EXPECT_FALSE(f.mixer->voice(late.soundId()).has_value());
  ASSERT_TRUE(f.mixer->voice(music.soundId()).has_value());
  EXPECT_EQ(f.soundRecords.size(), 2u);  // the music and the first effect, before the switch
  f.step(12);  // a tenth of a second and more: the late clip has played out
  EXPECT_FALSE(late.isPlaying());
  f.sounds().setEffectsOn(true);
  late.play();
  EXPECT_TRUE(f.mixer->voice(late.soundId()).has_value());
  EXPECT_EQ(f.soundRecords.size(), 3u);
}

TEST(SoundSystem, SoundsUnderWayGoOnOnANewMixerAndShutdownSilencesEverything) {
  SoundFixture f(false);
  SoundSource& tune = f.source("Tune", silentClip("tune", 44100), true);
  SoundSource& once = f.source("Once", silentClip("once", 44100));  // 1 s
  SoundSource& over = f.source("Over", silentClip("over", 4410));   // 0.1 s
  tune.volume = 0.25f;
  tune.play();
  once.play();
  over.play();
  // Played out on the books, though no frame has retired it yet: too late to be heard.
  f.engine.clock().advance(0.5);
  auto first = std::make_unique<HeadlessMixer>(f.engine.clock());
  HeadlessMixer* device = first.get();
  f.sounds().setMixer(std::move(first));
  ASSERT_TRUE(device->voice(tune.soundId()));
  EXPECT_EQ(device->voice(tune.soundId())->clip, "tune");
  EXPECT_TRUE(device->voice(tune.soundId())->loop);
  EXPECT_FLOAT_EQ(device->voice(tune.soundId())->volume, 0.25f);
  EXPECT_TRUE(device->isPlaying(once.soundId()));
  EXPECT_FALSE(device->isPlaying(over.soundId()));
  EXPECT_EQ(device->startCount(), 2u);
  EXPECT_EQ(f.soundRecords.size(), 3u) << "going on is not a new start";

  // From one mixer to the next alike, and the flags keep their own time.
  f.step();
  auto second = std::make_unique<HeadlessMixer>(f.engine.clock());
  HeadlessMixer* next = second.get();
  f.sounds().setMixer(std::move(second));
  EXPECT_TRUE(next->isPlaying(tune.soundId()));
  EXPECT_TRUE(next->isPlaying(once.soundId()));
  EXPECT_NEAR(once.time(), 0.5 + 1.0 / 60, 1e-6);
  f.engine.shutdown();
  EXPECT_EQ(f.sounds().mixer(), nullptr);
  EXPECT_EQ(f.sounds().activeCount(), 0u);
}

TEST(HeadlessMixer, EndsSoundsByItselfAndIgnoresSourcesThatPlayNothing) {
  Clock clock;
  HeadlessMixer mixer(clock);
  mixer.setVolume(7, 0.5f);  // nothing plays: ignored
  mixer.stop(7);
  mixer.start(7, silentClip("once", 4410), false, 0.5f);  // 0.1 s
  mixer.start(8, silentClip("loop", 4410), true, 1.0f);
  for (int i = 0; i < 5; ++i) clock.advance(0.02);
  EXPECT_FALSE(mixer.isPlaying(7)) << "0.1 s have passed";
  mixer.setVolume(7, 0.9f);
  ASSERT_EQ(mixer.playing().size(), 1u);
  EXPECT_EQ(mixer.playing()[0].source, 8u);
  EXPECT_NEAR(mixer.playing()[0].time, 0.0, 1e-5) << "one full loop is its start again";
  clock.advance(0.03);
  EXPECT_NEAR(mixer.voice(8)->time, 0.03, 1e-5);
  mixer.start(8, silentClip("other", 4410), false, 0.2f);
  ASSERT_EQ(mixer.playing().size(), 1u) << "one sound per source";
  EXPECT_EQ(mixer.playing()[0].clip, "other");
  EXPECT_EQ(mixer.startCount(), 3u);
}

}  // namespace
}  // namespace pp
