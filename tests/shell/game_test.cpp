// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "case_names.h"
#include "debug/debug_console.h"
#include "platform/services/advertising.h"
#include "shell/shell_fixture.h"

namespace shelltest {
namespace {

using Journal = std::vector<std::string>;

// Drives the controller through its state stack, halfway transitions, covered waits, menu copies,
// one-shot sounds and advertisement counting. The flow tests compare whole journals: the recording
// states a, b and c write to one list, so an entry out of order fails as surely as a missing one,
// and the list is cleared after set-up calls that do not matter. Time moves only through step(),
// at 60 frames a second, which is why frame counts stand for exact delays. The lookup tests need
// just a bare engine, while the advert tests build their own shell because the edition is fixed
// when the scene is built.
class GameFlow : public ::testing::Test, public ShellFixture {
 protected:
  void SetUp() override { build(); }
  // Counts active children only, because the switched-off template sits under the same holder with
  // the same name and would otherwise be counted along with the playing copy.
  std::size_t transitionCopies(const std::string& name) {
    std::size_t n = 0;
    pp::SceneObject* holder = scene().findPath("Logic/Transition");
    for (auto& child : holder->children()) n += child->name() == name && child->activeSelf();
    return n;
  }
};

TEST_F(GameFlow, StartUpSetsTheSceneInOrderAndBeginsTheLogo) {
  EXPECT_EQ(game->GetState(), logoState);
  EXPECT_FALSE(scene().findPath("Logic/Winscreen")->activeSelf());
  EXPECT_FALSE(scene().findPath("Logic/Transition/FadeTransition")->activeSelf());
  EXPECT_FALSE(scene().findPath("GameWorld/Levels/Level1")->activeSelf());
  EXPECT_EQ(Game::Instance(engine), game);
  // Every build is a release one: the development switches are the debug fields and options.
  EXPECT_FALSE(game->IsDevelopBuild());
}

TEST_F(GameFlow, SwitchesPushesAndPopsCallTheLifecycleInOrder) {
  game->setState(a);
  game->pushState(b);
  game->pushState(c);
  // "Popped" is what a state gets when another covers it, and "Continued" when it comes back. The
  // logo state that A replaces is no Recorder, so its end leaves no entry here.
  EXPECT_EQ(journal, (Journal{"A.Begin", "A.Popped", "B.Begin", "B.Popped", "C.Begin"}));
  journal.clear();
  game->popState();
  EXPECT_EQ(journal, (Journal{"C.End", "B.Continued"}));
  EXPECT_EQ(game->GetState(), b);
  journal.clear();
  game->pushState(c);
  game->setState(a);  // every stacked state ends, oldest first, then the current one
  // B and C are in front when the switch comes, with A and B on the stack. A is therefore ended as
  // a stacked state and begun again as the new one, within the same call.
  EXPECT_EQ(journal, (Journal{"B.Popped", "C.Begin", "A.End", "B.End", "C.End", "A.Begin"}));
  EXPECT_TRUE(game->stateStack.empty());
}

TEST_F(GameFlow, AStateResumedByPopStillStandsOnTheStackDuringContinued) {
  game->setState(a);
  game->pushState(b);
  game->popState();
  // The count is taken inside ContinuedState: 1 there against 0 after popState returns shows that
  // the entry is removed only once the resumed state has been called.
  EXPECT_EQ(a->stackAtContinue, 1u);  // A was still the stack's last element
  EXPECT_TRUE(game->stateStack.empty());
  EXPECT_EQ(game->GetState(), a);
}

TEST_F(GameFlow, ATransitionSwitchesHalfwayAndLeavesItsCopyPlaying) {
  game->setState(a);
  journal.clear();
  game->setState(b, "MainTransition");  // 2 s: the switch comes after 1 s
  EXPECT_EQ(game->GetState(), a);
  EXPECT_EQ(transitionCopies("MainTransition"), 1u);
  // 59 frames are just short of the one second at which the switch is due, so the next single
  // frame must bring it.
  step(59);
  EXPECT_TRUE(journal.empty());
  step(1);
  EXPECT_EQ(journal, (Journal{"A.End", "B.Begin"}));
  EXPECT_EQ(transitionCopies("MainTransition"), 1u);
}

TEST_F(GameFlow, ASecondSwitchInTheFirstHalfCancelsTheFirst) {
  game->setState(a);
  journal.clear();
  game->setState(b, "MainTransition");
  step(30);
  game->setState(c, "FadeTransition");  // 1 s: half of it later, C follows; B never begins
  // Cancelling takes away only the pending switch; the picture already playing for it stays beside
  // the new one.
  EXPECT_EQ(transitionCopies("MainTransition"), 1u);
  EXPECT_EQ(transitionCopies("FadeTransition"), 1u);
  step(29);
  EXPECT_TRUE(journal.empty());
  // This is frame 30 of the second transition and also frame 60 of the first, the very moment B
  // would have begun. A journal without B thus proves the cancelling.
  step(1);
  EXPECT_EQ(journal, (Journal{"A.End", "C.Begin"}));
  // Two more seconds outlast both copies, so a switch that was merely late would show up here.
  step(120);
  EXPECT_EQ(journal, (Journal{"A.End", "C.Begin"}));
}

TEST_F(GameFlow, ASwitchInTheSecondHalfStartsFromTheNewState) {
  game->setState(a);
  journal.clear();
  game->setState(b, "MainTransition");
  // 75 frames are 1.25 s, past the halfway point at frame 60. The next switch then has B to end,
  // 30 frames after it is asked for.
  step(75);  // B is current; the first copy still plays
  game->setState(c, "FadeTransition");
  EXPECT_EQ(game->GetState(), b);
  step(30);
  EXPECT_EQ(journal, (Journal{"A.End", "B.Begin", "B.End", "C.Begin"}));
}

TEST_F(GameFlow, TheBackKeyDuringTheFirstHalfReachesTheOldState) {
  game->setState(a);
  game->setState(b, "MainTransition");
  engine.input().backKeyDown = true;
  // The key is down for exactly one frame, so a count of 1 means one press was handled once.
  step();
  engine.input().backKeyDown = false;
  EXPECT_EQ(a->keyBacks, 1);
  EXPECT_EQ(b->keyBacks, 0);
}

TEST_F(GameFlow, AnUnknownOrEmptyTransitionSwitchesAtOnce) {
  game->setState(a, "NoSuchTransition");
  EXPECT_EQ(game->GetState(), a);
  game->setState(b, "");
  EXPECT_EQ(game->GetState(), b);
}

TEST_F(GameFlow, TheStateTimeWaitStandsStillWhileCovered) {
  game->setState(a);
  bool finished = false;
  // The state and the flag come in as parameters because a coroutine copies its parameters into
  // its own frame, where they last across the waits.
  auto seq = [](BaseState* s, bool* flag) -> pp::Sequence {
    co_await s->StateWaitForSeconds(1.0f);
    *flag = true;
  };
  b->startSequence(seq(a, &finished), "wait");  // the wait may run on another component
  // The wait needs 60 frames of A's own time. 30 pass here, the 600 under C count for nothing, and
  // 29 after the pop make 59, so it must still be pending then.
  step(30);
  game->pushState(c);
  step(600);
  EXPECT_FALSE(finished);
  game->popState();
  step(29);
  EXPECT_FALSE(finished);
  step(3);  // the last frame's step may land a hair above zero
  EXPECT_TRUE(finished);
}

TEST_F(GameFlow, AWaitOfZeroEndsWithinTheCallThatStartsIt) {
  game->setState(a);
  bool finished = false;
  auto seq = [](BaseState* s, bool* flag) -> pp::Sequence {
    co_await s->StateWaitForSeconds(0.0f);
    *flag = true;
  };
  // No frame is stepped before the check, so a zero wait that put the sequence off until the next
  // frame would fail.
  a->startSequence(seq(a, &finished));
  EXPECT_TRUE(finished);
}

TEST_F(GameFlow, EachBeginMakesAFreshMenuCopyUnderTheTemplatesParent) {
  game->setState(a);
  pp::SceneObject* first = a->menuInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), a->rootMenu->parent());
  // The raw pointer dangles once the copy is gone, so the test asks the reference, which reads as
  // empty after its object is destroyed.
  pp::ObjectRef firstRef(first);
  game->setState(b);
  EXPECT_FALSE(firstRef);
  game->setState(a);
  EXPECT_NE(a->menuInstance(), nullptr);
  EXPECT_TRUE(a->menuInstance()->activeSelf());
}

TEST_F(GameFlow, Play2dSoundPlaysOnceAndRemovesItsObject) {
  auto clip = silentClip("test/beep", 0.5);
  game->Play2dSound(clip);
  pp::SceneObject* sound = scene().find("Sound");
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->getComponent<pp::SoundSource>()->isPlaying());
  pp::ObjectRef ref(sound);
  step(30);  // removal is due clip-length seconds after its first frame
  EXPECT_TRUE(ref);
  step(1);
  EXPECT_FALSE(ref);
  // A null clip must make no object at all; the earlier one is already gone, so anything found
  // would come from this call.
  game->Play2dSound(nullptr);
  EXPECT_EQ(scene().find("Sound"), nullptr);
}

// A creation hook that takes another object away, as a level's own set-up may.
struct DestroysOnAwake : pp::Component {
  PP_COMPONENT(DestroysOnAwake)
  pp::ObjectRef victim;
  void awake() override {
    if (victim) scene().destroy(*victim);
  }
};

TEST(GameLookups, SetActiveRecursivelyReachesEveryObjectWhenAHookDestroysAnEarlierOne) {
  pp::testing::EngineFixture f;
  pp::SceneObject& root = f.scene().createObject("R");
  pp::SceneObject& a = f.scene().createObject("A", &root);
  pp::SceneObject& b = f.scene().createObject("B", &root);
  pp::SceneObject& c = f.scene().createObject("C", &root);
  // The objects are switched off before the hook is added, so that it runs on activation. Were it
  // to run inside addComponent, its victim would still be unset and nothing would be destroyed.
  for (pp::SceneObject* o : {&a, &b, &c}) o->setActive(false);
  b.addComponent<DestroysOnAwake>().victim = pp::ObjectRef(&a);
  // Switching B on destroys A in the middle of the walk. A loop by position over the live child
  // list would then find C moved down one place and skip it.
  Game::setActiveRecursively(&root, true, false);
  EXPECT_TRUE(b.activeInScene());
  EXPECT_TRUE(c.activeInScene());
}

TEST(GameLookups, SetActiveRecursivelyLeavesTheRootUnlessAsked) {
  pp::testing::EngineFixture f;
  pp::SceneObject& root = f.scene().createObject("R");
  pp::SceneObject& child = f.scene().createObject("C", &root);
  pp::SceneObject& grand = f.scene().createObject("G", &child);
  // The last argument says whether the root itself is switched too; its descendants are switched
  // at every depth either way.
  Game::setActiveRecursively(&root, false, false);
  EXPECT_TRUE(root.activeSelf());
  EXPECT_FALSE(child.activeSelf());
  EXPECT_FALSE(grand.activeSelf());
  Game::setActiveRecursively(&root, false, true);
  EXPECT_FALSE(root.activeSelf());
  Game::setActiveRecursively(nullptr, true, true);  // nothing happens
  // All the objects are inactive by now, so false leaves them out. With true the count is 1 and
  // not 2, as only direct children are listed and the grandchild is not.
  EXPECT_EQ(Game::getChildrenInObject(&root, false).size(), 0u);
  EXPECT_EQ(Game::getChildrenInObject(&root, true).size(), 1u);
  EXPECT_EQ(Game::getChildGameObject(nullptr, "C", true), nullptr);
}

// One row holds the edition, the debug flag, the number of calls and the hold time in seconds,
// then the expected advertisements and final counter. The text also becomes the test's name, so it
// must differ from row to row.
struct AdsCase {
  const char* what;
  MarketType market;
  bool always;
  int calls;
  float hold;
  int shown;
  int counter;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing row is printed as raw bytes.
void PrintTo(const AdsCase& k, std::ostream* os) {
  *os << pp::testing::caseName(k.what);
}

class Adverts : public ::testing::TestWithParam<AdsCase> {};

TEST_P(Adverts, AreCountedAndShownAsTheEditionAndHoldTimeSay) {
  const AdsCase& k = GetParam();
  ShellFixture f;
  f.build(k.market);
  f.game->debugAlwaysShowAds = k.always;
  f.game->_holdTime = k.hold;
  f.step(10);  // the game clock must be past the start for a zero hold time to mean anything
  for (int i = 0; i < k.calls; ++i) {
    f.game->ShowAds();
    // Each advertisement is closed before the next call, so no call meets one still on show.
    if (auto& ads = f.engine.system<pp::Advertising>(); ads.showing()) ads.close();
  }
  EXPECT_EQ(f.engine.system<pp::Advertising>().shownCount(), k.shown) << k.what;
  EXPECT_EQ(f.game->adsCounter(), k.counter) << k.what;
}

// With a frequency of 2, calls one and two raise the counter to 2 and call three shows and sets it
// back to 1. Seven calls therefore show at the third, fifth and seventh. The 60 second hold runs
// from the last advertisement, not from the start, so the first one still appears.
INSTANTIATE_TEST_SUITE_P(
    Editions, Adverts,
    ::testing::Values(
        AdsCase{"full edition: nothing, not even counting", MarketType::Full, false, 5, 0, 0, 0},
        AdsCase{"free: the third call shows, the counter restarts at 1", MarketType::FreeWithAds,
                false, 3, 0, 1, 1},
        AdsCase{"free: every second call after that", MarketType::FreeWithAds, false, 7, 0, 3, 1},
        AdsCase{"free: inside the hold time nothing counts", MarketType::FreeWithAds, false, 7, 60,
                1, 1},
        AdsCase{"debug flag: every call in any edition", MarketType::Full, true, 4, 0, 4, 1},
        AdsCase{"debug flag keeps the hold time", MarketType::Full, true, 4, 60, 1, 1}),
    [](const auto& info) { return pp::testing::caseName(info.param.what); });

TEST(AdvertsNotReady, WriteTheirLineAndStillRestartTheCounter) {
  ShellFixture f;
  f.build(MarketType::FreeWithAds);
  f.engine.system<pp::Advertising>().setReady(false);
  f.game->_holdTime = 0;
  for (int i = 0; i < 3; ++i) f.game->ShowAds();
  EXPECT_EQ(f.game->adsCounter(), 1);
  auto& lines = f.engine.system<DebugConsole>().lines();
  // Guards the size() - 2 below, which would wrap round to a huge index on a shorter list.
  ASSERT_GE(lines.size(), 2u);
  // The request is logged first and the error after it, so the request is the last line but one.
  EXPECT_EQ(lines[lines.size() - 2].text,
            "Try show ads. toAdsCount=2, frequency=2, debugAlwaysShowAds=False");
  EXPECT_EQ(lines.back().colour, "error");
}

}  // namespace
}  // namespace shelltest
