// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "levels/levels_fixture.h"

namespace leveltest {
namespace {

class Props : public ::testing::Test, public LevelFixture {
 protected:
  // A plain state is set, so no level is loaded unless a test enters logicState itself.
  void SetUp() override {
    buildLevels();
    game->setState(a);
  }
  // Counts hidden roots too, so a template is included in the number along with its copies.
  int rootsNamed(const std::string& name) {
    int n = 0;
    for (auto& r : scene().roots()) n += r->name() == name;
    return n;
  }
};

TEST_F(Props, ABalloonRisesAtItsSpeedAndStandsStillAtTimeScaleZero) {
  pp::SceneObject& o = scene().createObject("Balloon");
  auto& b = o.addComponent<Baloon>();
  step();
  // A balloon has a speed between 0.3 and 0.5 by its first frame; the test then sets its own to
  // get an exact distance.
  EXPECT_GE(b.riseSpeed(), 0.3f);
  EXPECT_LE(b.riseSpeed(), 0.5f);
  b.setRiseSpeed(0.4f);
  const float y0 = o.transform().position().y;
  // 60 frames are 1 s, so at speed 0.4 the balloon rises by 0.4 units.
  step(60);
  EXPECT_NEAR(o.transform().position().y - y0, 0.4f, 1e-4);
  engine.clock().setTimeScale(0);
  step(60);
  EXPECT_NEAR(o.transform().position().y - y0, 0.4f, 1e-4);
}

TEST_F(Props, ABalloonPopsOnAClickNotOnAPress) {
  pp::SceneObject& burst = scene().createObject("Burst");
  burst.setActive(false);
  pp::SceneObject& o = scene().createObject("Balloon");
  o.transform().setPosition({2, 3, 0});
  auto& b = o.addComponent<Baloon>();
  b.destroyParticle = pp::ObjectRef(&burst);
  b.destroySound = shelltest::silentClip("sounds/pop", 0.3);
  // Turns false as soon as the balloon is destroyed, so no frame has to be stepped between the
  // messages.
  pp::ObjectRef ref(&o);
  o.sendMessage("OnInputDown");
  o.sendMessage("OnInputUp");
  EXPECT_TRUE(ref);
  o.sendMessage("OnInputClick");
  EXPECT_FALSE(ref);
  EXPECT_EQ(rootsNamed("Burst"), 2);  // the template and its copy where the balloon was
  // The pop sounds from a root object of its own, the newest one, since a source on the balloon
  // would go with it.
  EXPECT_NEAR(scene().roots().back()->name() == "Sound" ? 1 : 0, 1, 0);
}

// The press is heard in its own frame (a squeak and a squeeze); the balloon stays until let go.
TEST_F(Props, APressedBalloonSqueaksAtOnceAndPopsOnlyWhenLetGo) {
  pp::SceneObject& o = scene().createObject("Balloon");
  auto& b = o.addComponent<Baloon>();
  b.destroySound = shelltest::silentClip("sounds/pop", 0.3);
  b.pressSound = shelltest::silentClip("sounds/squeak", 0.2);
  pp::ObjectRef ref(&o);
  o.sendMessage("OnInputDown");
  // The test added no source, so the press itself must have put one on the balloon.
  auto* voice = o.getComponent<pp::SoundSource>();
  ASSERT_NE(voice, nullptr);
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_EQ(voice->clip, b.pressSound);
  step(3);
  // The squeeze is read from the pose scale, which the balloon reaches in the frames after the
  // press.
  EXPECT_NE(o.transform().poseScale(), glm::vec3(1.0f)) << "no squeeze";
  EXPECT_TRUE(ref);
  o.sendMessage("OnInputClick");
  EXPECT_FALSE(ref);
}

TEST_F(Props, AFlapperBurstsOnceByItselfThenOnTapsWithACooldown) {
  pp::SceneObject& burst = scene().createObject("Feathers");
  pp::SceneObject& o = scene().createObject("Hen");
  auto& f = o.addComponent<Flapper>();
  f.particleObject = pp::ObjectRef(&burst);
  // The template is a root of the same name, so it is taken off the count.
  auto copies = [&] { return rootsNamed("Feathers") - 1; };
  step();
  EXPECT_FALSE(burst.activeSelf());  // the template hides at start
  // 59 frames so far, just under the second after which the first burst comes by itself.
  step(58);
  EXPECT_EQ(copies(), 0);
  step(3);
  EXPECT_EQ(copies(), 1);  // the burst of its own, a second in
  step(30);
  o.sendMessage("OnInputClick");  // half a second later: dropped
  EXPECT_EQ(copies(), 1);
  // With the 30 above this makes 61 frames since the first burst was seen, so the cooldown of a
  // second is over.
  step(31);
  o.sendMessage("OnInputClick");
  EXPECT_EQ(copies(), 2);
}

TEST_F(Props, ATapBeforeTheAutomaticBurstFiresAndTheAutomaticOneIsDropped) {
  pp::SceneObject& burst = scene().createObject("Feathers");
  pp::SceneObject& o = scene().createObject("Hen");
  auto& f = o.addComponent<Flapper>();
  f.particleObject = pp::ObjectRef(&burst);
  step(20);
  o.sendMessage("OnInputClick");
  // 80 frames in all, well past the second at which the automatic burst would have come.
  step(60);
  EXPECT_EQ(rootsNamed("Feathers") - 1, 1);
}

TEST_F(Props, AChildColliderPassesPressAndClickToItsParentButNotRelease) {
  controller(1, "Barn").action<ActionPlayAnim>(0).lengthTime = 1;
  pp::SceneObject* barn = scene().findPath("GameWorld/Levels/Level1/Interaction/Barn");
  pp::SceneObject& door = scene().createObject("Door", barn);
  // Added to the template before the level is entered, so the live copy of the barn has the door
  // as well.
  door.addComponent<ChildCollider>();
  logicState->levelIndex = 1;
  game->setState(logicState);
  pp::SceneObject* liveDoor = live("Door");
  ASSERT_NE(liveDoor, nullptr);
  // A release that was passed on would not be allowed to count as a touch, so the level still
  // waits for one.
  liveDoor->sendMessage("OnInputUp");
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Active);
  liveDoor->sendMessage("OnInputDown");  // plays the barn's actions as a touch on the barn would
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Wait);
  // The barn was the only controller of stage 0, so the press on its door finished the stage.
  EXPECT_EQ(logicState->curStageOrder, 1);
  liveDoor->getComponent<ChildCollider>()->setEnabled(false);
  step(61);
  liveDoor->sendMessage("OnInputDown");
  // The win comes from the first press, whose wait of 1 s ended within the 61 frames. A press
  // passed on by the disabled door would have begun another wait.
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Win);
}

TEST_F(Props, AStateObjectCallsItsStateWithItsTime) {
  auto& so = scene().createObject("Machine").addComponent<StateObject>();
  std::vector<float> times;
  so.AddState(1, [&](float t) { times.push_back(t); });
  // The second state stores its time negated, so the sign of an entry tells which state wrote it.
  so.AddState(2, [&](float t) { times.push_back(-t); });
  step();
  EXPECT_TRUE(times.empty());
  so.SetState(1);
  step(2);
  // A change of state starts the time anew: the entries are 1/60, 2/60 and then -1/60, not -3/60.
  so.SetState(2);
  step();
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[1], 2 / 60.0f, 1e-6);
  EXPECT_NEAR(times[2], -1 / 60.0f, 1e-6);
}

}  // namespace
}  // namespace leveltest
