// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "input/input_receiver.h"
#include "levels/finale.h"
#include "levels/levels_fixture.h"
#include "levels/props.h"
#include "platform/data/asset_catalog.h"

namespace leveltest {
namespace {

// Plays levels through LogicState: a test hangs controllers on the template world, begins a level,
// touches the live copies and steps the clock. The order matters, since begin() copies the
// template and a controller added later would not be in the copy.
class TapAction : public ::testing::Test, public LevelFixture {
 protected:
  void SetUp() override { buildLevels(); }
  // The index is set first because entering the state loads the level at once; no frame is needed
  // before the live world can be used. Calling it again loads afresh.
  void begin(int level) {
    logicState->levelIndex = level;
    game->setState(logicState);
  }
};

TEST_F(TapAction, LoadShowsOnlyTheAskedSlotAndCountsThem) {
  pp::LogCapture logs(engine.log());
  begin(3);
  // The world in play is a copy of the template, so its slots can be shown and hidden without
  // touching the original.
  pp::SceneObject* world = logicState->gameWorldObject.get();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(logicState->levelCount, 5);
  for (int i = 1; i <= 5; ++i) {
    pp::SceneObject* slot = world->findPath("Levels/Level" + std::to_string(i));
    EXPECT_EQ(slot->activeSelf(), i == 3) << i;
  }
  EXPECT_FALSE(scene().find("GameWorld", true)->activeSelf());  // the template stays hidden
  // A slot found in the world must not be looked up in the resource store as well.
  EXPECT_EQ(logs.count(pp::LogLevel::Info, "Loading from prefab"), 0);
}

TEST_F(TapAction, ALevelMissingFromTheWorldComesFromTheResourceStore) {
  // The process id in the name keeps test runs at the same time from writing to one folder.
  auto folder = std::filesystem::temp_directory_path() / ("pp-store-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "resources/Levels");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the level is loaded.
  std::ofstream(folder / "resources/Levels/Level12.yaml")
      << "version: 1\nobjects:\n  - name: Level12\n    children:\n      - name: Interaction\n      "
         "- name: Puzzle\n";
  engine.system<pp::AssetCatalog>().setRoot(folder);
  pp::LogCapture logs(engine.log());
  // Only five slots exist in the world, so level 12 has to come from the file.
  begin(12);
  EXPECT_EQ(logs.count(pp::LogLevel::Info, "Loading from prefab level - Level12"), 1);
  ASSERT_TRUE(logicState->curLevelObject);
  EXPECT_EQ(logicState->curLevelObject->name(), "Level12");
  // The loaded level is placed where a slot of the world would be, so code that walks the levels
  // finds it in the usual place.
  EXPECT_EQ(logicState->curLevelObject->parent()->name(), "Levels");
  std::filesystem::remove_all(folder);
}

TEST_F(TapAction, TwoLoadsGiveIndependentCopies) {
  begin(2);
  // The reference turns false when its object is destroyed, which is how the test sees that the
  // second load removed the first world.
  pp::ObjectRef first = logicState->gameWorldObject;
  begin(2);
  EXPECT_FALSE(first);
  EXPECT_TRUE(logicState->gameWorldObject);
}

TEST_F(TapAction, ThreeStageZeroControllersThenAStageOneControllerWinTheLevel) {
  for (const char* name : {"Cow", "Hen", "Pig"})
    controller(1, name).action<ActionPlayAnim>(0).lengthTime = 1;
  controller(1, "Barn").action<ActionPlayAnim>(1).lengthTime = 1;
  begin(1);
  // Only the controllers of the current stage are listed; the barn waits for stage 1.
  EXPECT_EQ(logicState->activeControllers.size(), 3u);
  touch("Hen");
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Wait);
  touch("Cow");  // dropped during the wait
  // Only the hen has left the list. The dropped touch on the cow is not kept for later either: she
  // has to be touched again below.
  EXPECT_EQ(logicState->activeControllers.size(), 2u);
  step(61);
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Active);
  touch("Cow");
  step(61);
  touch("Pig");  // the stage's last: stage 1 begins at once, the barn joins the list
  EXPECT_EQ(logicState->curStageOrder, 1);
  ASSERT_EQ(logicState->activeControllers.size(), 1u);
  EXPECT_EQ(logicState->activeControllers[0]->object().name(), "Barn");
  // The new stage is listed at once, but the pig's wait of 1 s still has to run out before a touch
  // on the barn counts.
  step(61);
  touch("Barn");
  // 59 frames are just short of the barn's 1 s. The win comes when the last wait ends, not with
  // the last touch.
  step(59);
  EXPECT_NE(logicState->curState, LogicState::EIngameState::Win);
  step(3);
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Win);
}

TEST_F(TapAction, TheWaitIsTheLongestDelayPlusPlayTime) {
  auto c = controller(1, "Duck");
  // The sound takes 0.5 + 2.5 = 3 s and the animation 0 + 2 = 2 s. They run side by side, so the
  // wait is the longer one, 3 s, and not the sum.
  auto& sound = c.action<ActionPlaySound>(0, 0.5f);
  sound.audioToPlay = shelltest::silentClip("sounds/quack", 2.5);
  c.action<ActionPlayAnim>(0).lengthTime = 2;
  // The frog keeps the stage open, so the end of the duck's wait leads back to Active and not to a
  // win.
  controller(1, "Frog").action<ActionPlayAnim>(0).lengthTime = 1;
  begin(1);
  touch("Duck");
  EXPECT_FLOAT_EQ(logicState->waitTime, 3.0f);
  step(170);
  touch("Frog");  // still waiting: nothing
  EXPECT_EQ(logicState->activeControllers.size(), 1u);
  // 170 + 12 = 182 frames are 3.03 s, just past the wait.
  step(12);
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Active);
}

TEST_F(TapAction, AFinalTouchOfOnlyNonWaitingActionsDoesNotWin) {
  // The last argument makes the action one that is not waited for, so touching the sun starts no
  // wait.
  controller(1, "Sun").action<ActionPlayAnim>(0, 0, false).lengthTime = 1;
  auto bell = controller(1, "Bell");
  bell.action<ActionPlayAnim>(-1).lengthTime = 0.5f;
  begin(1);
  touch("Sun");
  // The list is empty although the bell was never touched: a controller with only an every-stage
  // action is not counted among those the stage needs.
  EXPECT_TRUE(logicState->activeControllers.empty());
  step(120);
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Active);
  touch("Bell");  // a waiting every-stage action: its wait's end wins
  // 40 frames are 0.67 s, past the bell's 0.5 s.
  step(40);
  EXPECT_EQ(logicState->curState, LogicState::EIngameState::Win);
}

TEST_F(TapAction, HintsComeAfterFiveSecondsThenEveryFifteenAtAnActiveController) {
  pp::SceneObject& hand = scene().createObject("Hand");
  // The template is inactive and has the same name as its copies, so hands() counts active roots
  // only.
  hand.setActive(false);
  logicState->handNotifyTemplate = pp::ObjectRef(&hand);
  controller(1, "Cow", {3, 1}).action<ActionPlayAnim>(0).lengthTime = 1;
  begin(1);
  auto hands = [&] {
    int n = 0;
    for (auto& r : scene().roots()) n += r->name() == "Hand" && r->activeSelf();
    return n;
  };
  // 299 frames are 4.98 s and two more make 5.02 s, one on each side of the first hint.
  step(299);
  EXPECT_EQ(hands(), 0);
  step(2);
  ASSERT_EQ(hands(), 1);
  EXPECT_NEAR(logicState->handNotifyObject->transform().position().x, 3, 1e-5);
  // That makes 301 + 895 = 1196 frames, or 19.93 s. The second hint is due at 20 s, 15 after the
  // first, and the next 10 frames pass it.
  step(15 * 60 - 5);
  EXPECT_EQ(hands(), 1);
  step(10);
  EXPECT_EQ(hands(), 2);  // an earlier hand is not removed by the next hint
  touch("Cow");           // an armed action removes the last hand
  EXPECT_EQ(hands(), 1);
  // After a touch the next hint is a full 15 s away; the short wait of 5 s is only for the start
  // of a level.
  EXPECT_FLOAT_EQ(logicState->timeToNotify, 15.0f);
}

TEST_F(TapAction, WinningShowsBalloonsAndGoesOnToTheNextPuzzle) {
  // One row for each way on: to the puzzle of the next level, to the level selection after the
  // last one, or straight to the next level when the puzzle is skipped.
  struct Case {
    int level;
    bool skipPuzzle;
    const char* next;
    int nextLevel;
    int levels = 11;  // in the world
  };
  // The last level is the data's: a twelfth one is played after the eleventh.
  for (const Case& c : {Case{10, false, "PuzzleState", 11}, Case{11, false, "ChooseLevelState", 0},
                        Case{4, true, "LogicState", 5}, Case{11, false, "PuzzleState", 12, 12}}) {
    // Each case gets a fixture with an engine of its own, because the number of levels differs and
    // a finished game should not carry over. The world built by SetUp is not used here.
    LevelFixture f;
    f.buildLevels(c.levels);
    pp::SceneObject* logic = f.scene().find("Logic");
    logic->addComponent<PuzzleState>().gameTemplate = f.logicState->gameTemplate;
    logic->addComponent<ChooseLevelState>();
    f.game->debugSkipPuzzle = c.skipPuzzle;
    f.logicState->timeToNextLevel = 2;
    f.controller(c.level, "Only").action<ActionPlayAnim>(0).lengthTime = 0.5f;
    f.logicState->levelIndex = c.level;
    f.game->setState(f.logicState);
    f.touch("Only");
    f.step(32);
    ASSERT_EQ(f.logicState->curState, LogicState::EIngameState::Win) << c.level;
    // The time to the next level is 2 s, or 120 frames, so the state must not have changed yet.
    f.step(119);
    EXPECT_EQ(f.game->GetState(), f.logicState) << c.level;
    // Long enough for the rest of the wait and the transition to the next state.
    f.step(200);
    ASSERT_NE(f.game->GetState(), nullptr);
    EXPECT_EQ(f.game->GetState()->className(), c.next) << c.level;
    // The name of the state alone would not show which level it was given.
    if (auto* next = dynamic_cast<BaseGameState*>(f.game->GetState())) {
      EXPECT_EQ(next->levelIndex, c.nextLevel);
    }
  }
}

// The finale is the level's data, whatever its number: level 3 given one wins with its party
// shown and balloons coming thicker and faster, and level 2 beside it keeps the regular win.
TEST_F(TapAction, ALevelWithAFinaleWinsWithItsPartyAndMoreBalloonsAndTheOthersDoNot) {
  pp::SceneObject& win = scene().createObject("WinTemplate");
  win.setActive(false);
  pp::SceneObject& balloon = scene().createObject("BalloonTemplate");
  balloon.addComponent<Baloon>();
  // Hidden like the win screen template, so that only the copies made during a win are seen.
  balloon.setActive(false);
  logicState->winScreenTemplate = pp::ObjectRef(&win);
  logicState->baloonsObject = {pp::ObjectRef(&balloon)};
  logicState->baloonsRespaunTimeMin = 0.4f;
  logicState->baloonsRespaunTimeMax = 1.0f;
  // The finale is built on the template's slot, before any level begins, so that the copy of level
  // 3 brings it along.
  pp::SceneObject* three = scene().findPath("GameWorld/Levels/Level3");
  pp::SceneObject& party = scene().createObject("Finale", three);
  scene().createObject("Cow", &scene().createObject("Guests", &party));
  party.setActive(false);
  LevelFinale& finale = three->addComponent<LevelFinale>();
  finale.party = pp::ObjectRef(&party);
  finale.guests = pp::ObjectRef(party.findPath("Guests"));
  scene().find("Logic")->addComponent<ChooseLevelState>();
  struct Result {
    int balloons = 0;
    float slowest = 100;
    bool partyShown = false;
  };
  // Plays one level to its win, lets three seconds of it pass and measures the balloons. It can be
  // called again for another level, since begin() loads a new world each time.
  auto winLevel = [&](int level) {
    controller(level, "Only").action<ActionPlayAnim>(0).lengthTime = 0.1f;
    begin(level);
    // Level 2 has no such object and level 3 a hidden one; both are right before the win.
    const pp::SceneObject* shown = live("Finale");
    EXPECT_TRUE(shown == nullptr || !shown->activeInScene()) << "before the win, level " << level;
    touch("Only");
    // 0.1 s are 6 frames, so after 10 the wait is over and the win has begun.
    step(10);
    EXPECT_EQ(logicState->curState, LogicState::EIngameState::Win) << level;
    step(180);  // three seconds of the win
    Result r;
    r.partyShown = live("Finale") && live("Finale")->activeInScene();
    for (Baloon* b : logicState->winScreenObject->getComponentsInChildren<Baloon>()) {
      ++r.balloons;
      r.slowest = std::min(r.slowest, b->riseSpeed());
    }
    return r;
  };
  const Result regular = winLevel(2);
  const Result last = winLevel(3);
  EXPECT_FALSE(regular.partyShown);
  EXPECT_TRUE(last.partyShown);
  // This also shows that the finale had balloons at all; with none, the next check would pass on
  // the starting value of 100.
  EXPECT_GT(last.balloons, regular.balloons);
  // 0.3 is the lowest speed of an ordinary balloon, so with the finale's factor even its slowest
  // one must reach 0.3 * balloonsRise.
  EXPECT_GE(last.slowest, 0.3f * finale.balloonsRise);
  // An ordinary balloon rises at 0.5 at most. With no balloon at all the value would still be 100,
  // so this fails too if the regular win shows none.
  EXPECT_LT(regular.slowest, 0.5f + 1e-4f);
}

TEST_F(TapAction, WinningTheLastLevelThatExistsLeadsToTheLevelSelection) {
  // Levels 1 to 5 exist; after 5 comes no 6, so no empty picture but the level selection.
  scene().find("Logic")->addComponent<ChooseLevelState>();
  // A puzzle state is there to go to, so the level selection is not reached merely for want of
  // one.
  scene().find("Logic")->addComponent<PuzzleState>().gameTemplate = logicState->gameTemplate;
  logicState->timeToNextLevel = 1;
  controller(5, "Only").action<ActionPlayAnim>(0).lengthTime = 0.1f;
  begin(5);
  touch("Only");
  step(200);
  EXPECT_EQ(game->GetState()->className(), "ChooseLevelState");
}

TEST_F(TapAction, TheBackKeyDuringTheWinScreenCancelsTheMoveOn) {
  controller(1, "Only").action<ActionPlayAnim>(0).lengthTime = 0.1f;
  logicState->timeToNextLevel = 3;  // longer than the transition's first half
  scene().find("Logic")->addComponent<ChooseLevelState>();
  begin(1);
  touch("Only");
  step(10);
  ASSERT_EQ(logicState->curState, LogicState::EIngameState::Win);
  // The key is down for a single frame, as one press would be.
  engine.input().backKeyDown = true;
  step();
  engine.input().backKeyDown = false;
  // 200 frames are 3.33 s, longer than the 3 s to the next level, so a move that was not cancelled
  // would have shown by now.
  step(200);
  EXPECT_EQ(game->GetState()->className(), "ChooseLevelState");
  EXPECT_FALSE(logicState->isSequenceRunning("GoToNextLevel"));
}

// Each case builds its own shell, with a menu of cards under the UI root. A card counts if its
// name is a number and its button sends onChooseLevel, and the count runs from 1 up to the first
// number that is lacking.
TEST(LevelCount, IsTheCardsThatStartALevelFromOneOnWithoutAGap) {
  struct Card {
    const char* name;
    const char* message;  // what the card's button sends; "" for a card that is not a button
  };
  // In the third row card 4 would start a level, but card 3 has no button, so the count stays at
  // 2.
  const struct {
    const char* what;
    bool selection;
    std::vector<Card> cards;
    int count;
  } cases[] = {
      {"no level selection", false, {{"1", "onChooseLevel"}}, 0},
      {"three cards out of order",
       true,
       {{"3", "onChooseLevel"}, {"1", "onChooseLevel"}, {"2", "onChooseLevel"}},
       3},
      {"a coming-soon card ends the run",
       true,
       {{"1", "onChooseLevel"}, {"2", "onChooseLevel"}, {"3", ""}, {"4", "onChooseLevel"}},
       2},
      {"no card 1", true, {{"2", "onChooseLevel"}, {"3", "onChooseLevel"}}, 0},
      {"other buttons are no levels",
       true,
       {{"1", "onChooseLevel"}, {"2", "onBack"}, {"Back", "onChooseLevel"}, {"0", "onChooseLevel"}},
       1},
  };
  for (const auto& c : cases) {
    LevelFixture f;
    f.buildLevels();
    pp::SceneObject& menu =
        f.scene().createObject("LevelMenu", f.scene().find(std::string(pp::kUiRootName), true));
    for (const Card& card : c.cards) {
      pp::SceneObject& o = f.scene().createObject(card.name, &menu);
      // A card without a message gets no receiver at all, like a picture that cannot be pressed.
      if (*card.message) o.addComponent<InputReceiver>().message = card.message;
    }
    // The cards are found through the rootMenu of the level selection, so without that component
    // the count is 0 even when a card exists.
    if (c.selection)
      f.scene().find("Logic")->addComponent<ChooseLevelState>().rootMenu = pp::ObjectRef(&menu);
    // No level has been started here: the count needs only the engine's scene.
    EXPECT_EQ(LogicState::LevelCount(f.engine), c.count) << c.what;
  }
}

}  // namespace
}  // namespace leveltest
