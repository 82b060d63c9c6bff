// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "levels/levels_fixture.h"
#include "platform/playback/sound_source.h"

namespace leveltest {
namespace {

// Actions are driven directly here, with no controller or level around them. Action() only arms an
// action; the countdown and the effect happen in the frames stepped afterwards.
class Actions : public ::testing::Test, public pp::testing::EngineFixture {
 protected:
  // Each call makes a new holder object, so actions made here share no components. Stage -1 stands
  // for an action of every stage.
  template <class A>
  A& make(int stage = 0, float delay = 0) {
    A& a = scene().createObject("Holder").addComponent<A>();
    a.stageOrder = stage;
    a.delay = delay;
    return a;
  }
};

TEST_F(Actions, ADelayZeroActionActsAtItsNextStepAndADelayedOneOnTime) {
  pp::SceneObject& target = scene().createObject("Target");
  auto& now = make<ActionActivateObject>(0, 0);
  now.target = pp::ObjectRef(&target);
  now.activate = false;
  // At 60 frames a second, 29 frames are 0.483 s, just short of the delay, and the 30th brings it
  // to 0.5 s.
  auto& later = make<ActionActivateObject>(0, 0.49f);
  later.target = pp::ObjectRef(&target);
  later.activate = true;
  step();
  now.Action();
  step();
  EXPECT_FALSE(target.activeSelf());
  later.Action();
  step(29);
  EXPECT_FALSE(target.activeSelf());
  step(1);
  EXPECT_TRUE(target.activeSelf());
  engine.clock().setTimeScale(0);  // with the clock stopped, no countdown moves
  later.activate = false;
  // It is armed with the opposite effect, so the target would be switched off if the countdown
  // moved during the 100 frames.
  later.Action();
  step(100);
  EXPECT_TRUE(target.activeSelf());
}

TEST_F(Actions, ReArmingFollowsTheStageRules) {
  auto& stage = make<ActionActivateObject>(0, 1.0f);
  auto& every = make<ActionActivateObject>(-1, 1.0f);
  step();
  stage.Action();
  step(30);
  stage.Action();  // re-armed while armed: the countdown starts over
  // Half of the second had passed, so a countdown that went on would show about 0.5 here.
  EXPECT_FLOAT_EQ(stage.timeToStart(), 1.0f);
  every.Action();
  step(30);
  every.Action();  // armed, not performed yet: also starts over
  EXPECT_FLOAT_EQ(every.timeToStart(), 1.0f);
  // 60 frames make up the delay of 1 s; the extra one allows for rounding in the summed frame
  // times.
  step(61);  // performed now; it counts as playing for delay + play time = 1 s
  // started() means armed and not yet performed, so it is false again although the action still
  // counts as playing.
  EXPECT_FALSE(every.started());
  EXPECT_GT(every.playTimeLeft(), 0.0f);
  every.Action();
  EXPECT_FALSE(every.started());  // still playing: left alone
  // These frames use up the rest of the 1 s of play time, after which the action can be armed
  // again.
  step(60);
  every.Action();
  EXPECT_TRUE(every.started());
}

TEST_F(Actions, AnEveryStageActionWithDelayOneAndPlayTimeTwoBlocksItselfForThreeSeconds) {
  auto& a = make<ActionPlayAnim>(-1, 1.0f);
  // The delay counts twice: once as the countdown before the action is performed, and again in the
  // block that follows, which is 1 + 2 = 3 s.
  a.lengthTime = 2;
  step();
  a.Action();
  step(61);  // performed
  EXPECT_FALSE(a.started());
  // 170 frames are 2.83 s, and the 12 below bring it to 182 frames, or 3.03 s.
  step(170);  // 2.8 s later: still counts as playing
  a.Action();
  EXPECT_FALSE(a.started());
  step(12);  // past 3 s
  a.Action();
  EXPECT_TRUE(a.started());
  EXPECT_FLOAT_EQ(a.GetPlayTime(), 3.0f);
}

TEST_F(Actions, AttachingKeepsTheSizeOnScreenAndFollowsTheNewParent) {
  pp::SceneObject& thing = scene().createObject("Apple");
  thing.transform().setPosition({1, 2, 0});
  thing.transform().setLocalScale({2, 2, 1});
  pp::SceneObject& carrier = scene().createObject("Bird");
  carrier.transform().setPosition({5, 5, 0});
  // The uneven scale shows that each axis is corrected by itself.
  carrier.transform().setLocalScale({4, 1, 1});
  auto& a = make<ActionAttachObject>();
  a.attachedObject = pp::ObjectRef(&thing);
  a.parentObject = pp::ObjectRef(&carrier);
  step();
  a.Action();
  step();
  // The original is only hidden; what hangs on the carrier is a copy of it.
  EXPECT_FALSE(thing.activeSelf());
  ASSERT_EQ(carrier.children().size(), 1u);
  pp::SceneObject& copy = *carrier.children()[0];
  // The world scale (2, 2, 1) divided by the carrier's (4, 1, 1) gives (0.5, 2, 1), so the copy
  // looks as large as the original did.
  EXPECT_EQ(copy.transform().localScale(), glm::vec3(0.5f, 2, 1));
  EXPECT_NEAR(copy.transform().position().x, 1, 1e-5);
  EXPECT_NEAR(copy.transform().position().y, 2, 1e-5);
  carrier.transform().setPosition({6, 5, 0});  // picked up: it moves with the bird
  EXPECT_NEAR(copy.transform().position().x, 2, 1e-5);
  a.Action();
  step();
  EXPECT_EQ(carrier.children().size(), 2u);  // every performance makes a new copy
}

TEST_F(Actions, MissingTargetsSkipTheEffectButKeepThePlayTime) {
  // No targets are set, and the holders have no sound source or clip. The actions must still run
  // through without a crash.
  auto& attach = make<ActionAttachObject>();
  auto& sound = make<ActionPlaySound>();
  auto& anim = make<ActionPlayAnim>();
  anim.lengthTime = 1.5f;
  step();
  attach.Action();
  sound.Action();
  anim.Action();
  step();
  // The length of a sound comes from its clip, so without one it is 0, while the animation's
  // length is a field of the action and stays.
  EXPECT_FLOAT_EQ(sound.GetPlayTime(), 0.0f);
  EXPECT_FLOAT_EQ(anim.GetPlayTime(), 1.5f);
}

TEST_F(Actions, APlaySoundActionUsesItsObjectsSourceAndReportsOneClipLength) {
  pp::SceneObject& o = scene().createObject("Cow");
  auto& source = o.addComponent<pp::SoundSource>();
  // A low volume to start with, to show that performing the action sets it back to full.
  source.volume = 0.2f;
  auto& a = o.addComponent<ActionPlaySound>();
  a.audioToPlay = shelltest::silentClip("sounds/moo", 1.25);
  a.loop = true;
  EXPECT_FLOAT_EQ(a.GetPlayTime(), 1.25f);  // one length, looping or not
  step();
  a.Action();
  step();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(source.loop);
  EXPECT_FLOAT_EQ(source.volume, 1.0f);
}

TEST_F(Actions, AStopSoundFadesLinearlyOnTheGameClockAndStopsAtZero) {
  pp::SceneObject& o = scene().createObject("Radio");
  auto& source = o.addComponent<pp::SoundSource>();
  source.clip = shelltest::silentClip("music/loop", 10);
  source.loop = true;
  source.play();
  source.volume = 0.8f;
  auto& stop = o.addComponent<ActionStopSound>();
  // 0.5 s are 30 frames, so the volume falls by 0.8 / 30 in each, and 15 frames bring it to half,
  // 0.4.
  stop.fadeTime = 0.5f;
  step();
  stop.Action();
  step();  // performed this frame: the first fade step leaves the volume as it was
  EXPECT_FLOAT_EQ(source.volume, 0.8f);
  step(15);
  EXPECT_NEAR(source.volume, 0.4f, 1e-3);
  EXPECT_TRUE(source.isPlaying());
  step(15);
  EXPECT_FLOAT_EQ(source.volume, 0.0f);
  // The source loops and its clip is 10 s long, so it can only have been stopped by the fade.
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Actions, AStopSoundWithNoFadeTimeStopsAtOnce) {
  pp::SceneObject& o = scene().createObject("Radio");
  auto& source = o.addComponent<pp::SoundSource>();
  source.clip = shelltest::silentClip("music/loop", 10);
  source.loop = true;
  source.play();
  auto& stop = o.addComponent<ActionStopSound>();
  // With no time to fade over, the source must stop in the frame the action is performed, without
  // a fading frame first.
  stop.fadeTime = 0;
  step();
  stop.Action();
  step();
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace leveltest
