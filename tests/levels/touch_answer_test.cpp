// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/touch_answer.h"

#include <gtest/gtest.h>

#include "levels/levels_fixture.h"
#include "platform/core/trace.h"
#include "platform/playback/sound_source.h"

namespace leveltest {
namespace {

// Level 1 with a cow that moos on every touch (1 s) and wiggles in stage 0, a hen of stage 0
// with no voice of its own, and a bell of stage 1. Every sound the game starts is counted.
class Answers : public ::testing::Test, public LevelFixture {
 protected:
  void SetUp() override {
    buildLevels();
    auto cow = controller(1, "Cow");
    cow.object->addComponent<pp::SoundSource>();
    cow.action<ActionPlaySound>(-1, 0, false).audioToPlay = shelltest::silentClip("moo", 1.0);
    cow.action<ActionPlayAnim>(0).lengthTime = 1;
    controller(1, "Hen").action<ActionPlayAnim>(0).lengthTime = 1;
    controller(1, "Bell").action<ActionPlayAnim>(1).lengthTime = 1;
    logicState->audioAnswer = shelltest::silentClip("soft", 0.3);
    engine.system<pp::Trace>().addListener([this](std::string_view kind, std::string_view f) {
      if (kind == "sound") sounds.emplace_back(f);
    });
    logicState->levelIndex = 1;
    game->setState(logicState);
  }
  // The soft voice of a live thing, or null when it has not answered.
  pp::SoundSource* softVoice(const std::string& name) {
    auto sources = live(name)->getComponentsInChildren<pp::SoundSource>(true);
    return live(name)->getComponent<TouchAnswer>() && !sources.empty() ? sources.back() : nullptr;
  }
  float squashY(const std::string& name) { return live(name)->transform().poseScale().y; }
  std::vector<std::string> sounds;
};

TEST_F(Answers, ATouchDuringAWaitSquashesAndSpeaksSoftlyAndMovesNothingOn) {
  touch("Cow");
  ASSERT_EQ(logicState->curState, LogicState::EIngameState::Wait);
  ASSERT_EQ(sounds.size(), 0u);  // the moo is performed in the frame's per-frame step
  step();
  ASSERT_EQ(sounds.size(), 1u);
  step(20);
  const float wait = logicState->waitTime;
  const auto controllers = logicState->activeControllers.size();
  touch("Hen");  // in play, but the level waits: answered and still to do
  touch("Cow");  // its moo still sounds: the soft take goes to a source of its own
  step();
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Wait);
  EXPECT_EQ(logicState->waitTime, wait);
  EXPECT_EQ(logicState->curStageOrder, 0);
  EXPECT_EQ(logicState->activeControllers.size(), controllers);
  for (ActionBase* a : live("Hen")->getComponentsInChildren<ActionBase>(true))
    EXPECT_FALSE(a->started());
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_NE(sounds[1].find("\"soft\""), std::string::npos) << "a thing without a voice";
  EXPECT_NE(sounds[2].find("\"moo\""), std::string::npos) << "a thing's own voice";
  ASSERT_NE(softVoice("Cow"), nullptr);
  EXPECT_FLOAT_EQ(softVoice("Cow")->volume, TouchAnswer::kVoiceVolume);
  EXPECT_NE(live("Cow")->getComponent<pp::SoundSource>(), softVoice("Cow"));
  EXPECT_LT(squashY("Cow"), 1.0f);  // down first
  EXPECT_LT(squashY("Hen"), 1.0f);
  step(static_cast<int>(TouchAnswer::kSquashTime * 60));
  EXPECT_EQ(live("Cow")->transform().poseScale(), glm::vec3(1.0f));
  EXPECT_EQ(live("Cow")->transform().localScale(), glm::vec3(1.0f));
  step(static_cast<int>((TouchAnswer::kVoiceLength - TouchAnswer::kSquashTime) * 60) + 1);
  EXPECT_FALSE(softVoice("Cow")->isPlaying()) << "the soft voice is cut short";
  step(40);
  ASSERT_EQ(logicState->curState, LogicState::EIngameState::Active);
  touch("Hen");  // the wait is over: the touch plays and counts again
  EXPECT_EQ(logicState->curStageOrder, 1);
}

// A child drumming on a thing hears every touch, and sees one bounce at a time: the squash
// begins again only once its interval is over.
TEST_F(Answers, EveryTouchIsHeardButAThingSquashesAtMostOnceInItsInterval) {
  touch("Cow");  // its own stage: it plays
  step(10);
  const std::size_t before = sounds.size();
  touch("Cow");  // nothing new: the soft voice and a squash
  step(10);      // the squash past its middle: up and narrow
  ASSERT_GT(squashY("Cow"), 1.0f);
  touch("Cow");
  step();
  EXPECT_EQ(sounds.size(), before + 2) << "a quick third touch was not heard";
  EXPECT_GT(squashY("Cow"), 1.0f) << "the squash began again (down first) inside its interval";
  step(static_cast<int>(TouchAnswer::kMinInterval * 60));
  touch("Cow");
  step();
  EXPECT_EQ(sounds.size(), before + 3);
  EXPECT_LT(squashY("Cow"), 1.0f) << "no new squash after the interval";
}

TEST_F(Answers, AThingWithNothingNewToSayAnswersWhileTheLevelPlays) {
  touch("Bell");  // stage 1's bell in stage 0: no voice, nothing of this stage, nothing armed
  step();
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Active);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NE(sounds[0].find("\"soft\""), std::string::npos);
  EXPECT_LT(squashY("Bell"), 1.0f);
}

TEST_F(Answers, ThingsThatMoveNothingOnBringTheHintAtOnceAndItStaysUntilFollowed) {
  pp::SceneObject& hand = scene().createObject("Hand");
  hand.setActive(false);
  logicState->handNotifyTemplate = pp::ObjectRef(&hand);
  auto hands = [&] {
    int n = 0;
    for (auto& r : scene().roots()) n += r->name() == "Hand" && r->activeSelf();
    return n;
  };
  for (int i = 0; i < LogicState::kMissesBeforeHint; ++i) {
    EXPECT_EQ(hands(), 0) << i;
    touch("Bell");
    step(20);
  }
  ASSERT_EQ(hands(), 1) << "long before the first hint's five seconds";
  // Touching something else, even what plays on every touch, leaves the hand pointing.
  auto& ring = live("Bell")->addComponent<ActionPlayAnim>();
  ring.stageOrder = -1;
  ring.waitForAction = false;
  touch("Bell");
  ASSERT_TRUE(ring.started());
  step();
  EXPECT_EQ(hands(), 1);
  touch("Hen");  // what it asks for: the hand goes
  EXPECT_EQ(hands(), 0);
  EXPECT_EQ(logicState->missedTouches, 0);
}

TEST_F(Answers, ACopyHungOnASquashingThingKeepsItsSizeAtRest) {
  pp::SceneObject* carrier = live("Cow");
  pp::SceneObject& ball = scene().createObject("Ball", carrier->parent());
  ball.transform().setLocalScale({0.5f, 0.5f, 1});
  auto& attach = carrier->addComponent<ActionAttachObject>();
  attach.attachedObject = pp::ObjectRef(&ball);
  attach.parentObject = pp::ObjectRef(carrier);
  TouchAnswer::answer(*carrier, nullptr);
  step(3);
  ASSERT_NE(carrier->transform().poseScale(), glm::vec3(1.0f));
  attach.DoActionInternal();
  pp::SceneObject* copy = carrier->find("Ball", true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(carrier->transform().poseScale(), glm::vec3(1.0f));
  EXPECT_NEAR(copy->transform().localScale().x, 0.5f, 1e-6);
  EXPECT_NEAR(copy->transform().localScale().y, 0.5f, 1e-6);
}

}  // namespace
}  // namespace leveltest
