// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/physics/collider2d.h"
#include "platform/ui/ui_layer.h"

#include <fstream>
#include <sstream>

#include "common/user_pref.h"
#include "levels/logic_state.h"
#include "platform/anim/animation_controller.h"
#include "platform/anim/animation_player.h"
#include "platform/core/trace.h"
#include "platform/playback/sound_system.h"
#include "platform/services/services.h"
#include "platform/services/usage_stats.h"
#include "platform/ui/ui_label.h"
#include "puzzle/puzzle_state.h"
#include "shell/choose_level_state.h"
#include "shell/parents_state.h"
#include "shell/shell_fixture.h"

namespace shelltest {
namespace {

using Journal = std::vector<std::string>;

// The shell's scene with a main menu holding the two gates, a parents' area and a level
// selection, menus built in code.
class Menus : public ::testing::Test, public ShellFixture {
 protected:
  // The shell comes first, since the states are added to its Logic object and the menus to its UI
  // root. The menus made here are templates: each state shows a copy, so tests must look objects
  // up through inMenu and not keep the ones created here.
  void SetUp() override {
    // The menus' store buttons are there only in a build for a store.
    engine.system<pp::Services>().setStore("google-play");
    build();
    std::ifstream in(std::string(PIECEPLAY_TEST_DATA) + "/anim/progress.anim");
    std::stringstream text;
    text << in.rdbuf();
    auto load = pp::parseAnimationController(engine, text.str(), "anim/progress.anim");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with players
    // that have no controller.
    ASSERT_TRUE(load.controller);
    progress = load.controller;
    pp::SceneObject* logic = scene().find("Logic");
    pp::SceneObject* ui = scene().find(pp::kUiRootName, true);
    menu = &logic->addComponent<MenuState>();
    menu->rootMenu = pp::ObjectRef(&gatedMenu(*ui, "MainMenu"));
    choose = &logic->addComponent<ChooseLevelState>();
    pp::SceneObject& levels = gatedMenu(*ui, "LevelMenu");
    // These level objects carry nothing but a name, and the name is what tells the choosing state
    // which level was touched.
    for (int n : {1, 7}) scene().createObject(std::to_string(n), &levels);
    choose->rootMenu = pp::ObjectRef(&levels);
    parents = &logic->addComponent<ParentsState>();
    pp::SceneObject& area = scene().createObject("ParentsMenu", ui);
    // This button stands before the four others, which hold pictures of the same names. A search
    // of the whole menu for "IconOn" must meet this one first, and the easy mode test relies on
    // that.
    pp::SceneObject& mode = scene().createObject("ButtonMode", &area);
    scene().createObject("IconOn", &mode);
    scene().createObject("IconOff", &mode);
    for (const char* name :
         {"ButtonMusic", "ButtonSounds", "ButtonFullScreen", "ButtonHoldToLeave"}) {
      pp::SceneObject& b = scene().createObject(name, &area);
      scene().createObject("IconOn", &b);
      scene().createObject("IconOff", &b);
      scene().createObject("Label", &b).addComponent<pp::UiLabel>();
    }
    parents->rootMenu = pp::ObjectRef(&area);
    puzzle = &logic->addComponent<PuzzleState>();
    stats = &engine.system<pp::Services>().stats();
    events.clear();
    // Listeners hear every kind of trace line, so the others are filtered out. The text arrives as
    // a view and is copied, because the test reads it after the call has ended.
    engine.system<pp::Trace>().addListener([this](std::string_view kind, std::string_view f) {
      if (kind == "event") events.push_back(std::string(f));
    });
  }
  // Makes a menu with the parents' and the more-games button, each with a hit area and a progress
  // widget. The widgets start switched off, so one seen active was switched on by the state. The
  // scene owns the result.
  pp::SceneObject& gatedMenu(pp::SceneObject& ui, const std::string& name) {
    pp::SceneObject& m = scene().createObject(name, &ui);
    // Only the first entry names std::pair: it gives the list its type, and the bare braces after
    // it then convert.
    for (auto [button, widget] :
         {std::pair{"ButtonParents", "Progress"}, {"ButtonMoreGames", "TimerProgress"}}) {
      pp::SceneObject& b = scene().createObject(button, &m);
      b.addComponent<pp::BoxCollider2D>().layer = pp::kUiLayer;
      pp::SceneObject& w = scene().createObject(widget, &b);
      w.setActive(false);
      w.addComponent<pp::AnimationPlayer>().controller = progress;
    }
    return m;
  }
  // Searches the copy belonging to the current state, so the same name gives another object after
  // a switch or push. The true also finds inactive objects, such as a progress widget that is
  // still hidden.
  pp::SceneObject* inMenu(const std::string& name) {
    return game->GetState()->menuInstance()->find(name, true);
  }
  // The text under a switch of the menu on show.
  std::string labelOf(const std::string& button) {
    return inMenu(button)->find("Label")->getComponent<pp::UiLabel>()->text;
  }
  std::string progressState(const std::string& widget) {
    return inMenu(widget)->getComponent<pp::AnimationPlayer>()->currentState();
  }
  std::shared_ptr<const pp::AnimationController> progress;
  MenuState* menu = nullptr;
  ChooseLevelState* choose = nullptr;
  ParentsState* parents = nullptr;
  PuzzleState* puzzle = nullptr;
  pp::UsageStats* stats = nullptr;
  // Texts of the trace lines of kind "event" since the last clear, oldest first.
  Journal events;
};

TEST_F(Menus, ReleasingTheParentsButtonBeforeThreeSecondsOpensNothing) {
  game->setState(menu);
  menu->onParentsStart(inMenu("ButtonParents"));
  EXPECT_EQ(progressState("Progress"), "ParentsProgress");
  EXPECT_TRUE(inMenu("Progress")->activeSelf());
  step(174);  // 2.9 s
  menu->onParentsFinish(inMenu("ButtonParents"));
  EXPECT_EQ(progressState("Progress"), "ParentsProgressEmpty");
  // Five more seconds would let a hold that was not really stopped run out.
  step(300);
  EXPECT_EQ(game->GetState(), menu);
  menu->onParentsStart(inMenu("ButtonParents"));  // a full three seconds again
  // 170 frames are 2.83 s, and 12 more pass the three seconds at frame 180. Had the first hold's
  // 174 frames been kept, the area would have opened after 6.
  step(170);
  EXPECT_EQ(game->GetState(), menu);
  step(12);
  EXPECT_EQ(game->GetState(), parents);
}

TEST_F(Menus, HoldingTheParentsButtonOpensTheAreaWithTheProgressEmptied) {
  game->setState(menu);
  menu->onParentsStart(inMenu("ButtonParents"));
  step(182);
  ASSERT_EQ(game->GetState(), parents);
  // The parents' state is current now, so inMenu would search its menu; the covered one has to be
  // reached through its own state.
  EXPECT_EQ(menu->menuInstance()
                ->find("Progress", true)
                ->getComponent<pp::AnimationPlayer>()
                ->currentState(),
            "ParentsProgressEmpty");
  EXPECT_FALSE(menu->menuInstance()->activeSelf());  // covered, not ended
}

TEST_F(Menus, TheMoreGamesGateShowsFromTheThirdLaunch) {
  for (int launches : {1, 2, 3, 7}) {
    // The count is set before the menu is begun again, because it is the new beginning that brings
    // the gate in line with it. Launch 2 is the last without the gate and launch 3 the first with
    // it.
    UserPref::Instance(engine)->playCount = launches;
    game->setState(menu);
    step();
    EXPECT_EQ(inMenu("TimerProgress")->activeSelf(), launches > 2) << launches;
    // What a child can touch: the button itself, drawn and with its hit area live.
    pp::SceneObject* button = inMenu("ButtonMoreGames");
    // Checked through the whole parent chain, so a button hidden by way of a parent would count as
    // hidden too.
    EXPECT_EQ(button->activeInScene(), launches > 2) << launches;
    auto* hit = button->getComponent<pp::Collider2D>();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->isActiveAndEnabled(), launches > 2) << launches;
  }
  UserPref::Instance(engine)->playCount = 3;
  game->setState(menu);
  game->pushState(parents);
  game->popState();
  EXPECT_TRUE(inMenu("TimerProgress")->activeSelf());  // also after the parents' area
}

TEST_F(Menus, AMoreGamesHoldOpensTheStorePageAndOneCutByTheParentsAreaNeverFires) {
  game->setState(menu);
  menu->onMoreGamesStart(inMenu("ButtonMoreGames"));
  step(182);
  // static_cast checks nothing at run time, so this holds only while the engine under test is
  // given the recording opener.
  auto& opener =
      static_cast<pp::RecordingAddressOpener&>(engine.system<pp::Services>().addresses());
  ASSERT_EQ(opener.opened().size(), 1u);
  // The macro is joined to the text before it at compile time and so has to be a string literal.
  EXPECT_EQ(opener.opened()[0], "market://details?id=" PIECEPLAY_MORE_GAMES_ID);
  menu->onMoreGamesStart(inMenu("ButtonMoreGames"));
  step(60);
  game->pushState(parents);
  step(600);         // covered: the wait stands still
  game->popState();  // and the menu's return stops it for good
  // 60 of the 180 frames had passed before the cover. A hold that merely went on would fire after
  // 120 more, well inside these 600.
  step(600);
  EXPECT_EQ(opener.opened().size(), 1u);
}

TEST_F(Menus, ChoosingLevelSevenSendsItsEventAndStartsItsPuzzleBehindTheMainTransition) {
  pp::SceneObject* musicObject = scene().find("Music");
  auto& music = musicObject->addComponent<MusicManager>();
  // Thirty seconds of silence outlast the 71 frames stepped here, so the track cannot end by
  // itself and confuse the music checks.
  music.tracks = {silentClip("music/a", 30)};
  game->setState(choose);  // the menu state starts the music
  step(10);
  ASSERT_TRUE(music.IsMusicPlaying());
  // Drops whatever was sent on the way into the menu, so that the count below is of the choice
  // alone.
  events.clear();
  choose->onChooseLevel(inMenu("7"));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "\"name\":\"Play level7\",\"data\":{}");
  EXPECT_EQ(puzzle->levelIndex, 7);
  EXPECT_EQ(game->GetState(), choose);  // behind the transition, half of it later
  EXPECT_TRUE(music.isSequenceRunning("FadeSound"));
  // The switch is due after half of the two second transition, at frame 60; one frame is added as
  // a margin. The level number, the event and the fading of the music do not wait for it.
  step(61);
  EXPECT_EQ(game->GetState(), puzzle);
}

TEST_F(Menus, UnderTheSkipSwitchALevelBeginsAtOnceWithoutAnEvent) {
  auto& logic = scene().find("Logic")->addComponent<LogicState>();
  game->debugSkipPuzzle = true;
  game->setState(choose);
  events.clear();
  choose->onChooseLevel(inMenu("7"));
  EXPECT_TRUE(events.empty());
  // No frame has been stepped, so the level has to begin inside the call, without a transition.
  EXPECT_EQ(game->GetState(), &logic);
  EXPECT_EQ(logic.levelIndex, 7);
}

// Each family switch says which way it stands, in its label and its pictures, and is saved at
// each flip; full screen reaches the window, sounds the sound system.
TEST_F(Menus, TheFamilySwitchesSayHowTheyStandAndSaveEachFlip) {
  const struct {
    const char* button;
    // A plain function pointer is enough, as the lambdas below capture nothing and convert to it.
    void (*flip)(ParentsState&, pp::SceneObject*);
    const char* key;
    const char* first;   // the label before the flip, from the defaults
    const char* second;  // after it
  } cases[] = {
      {"ButtonMusic", [](ParentsState& p, pp::SceneObject* o) { p.MusicSwitch(o); }, "musicOn",
       "Music: on", "Music: off"},
      {"ButtonSounds", [](ParentsState& p, pp::SceneObject* o) { p.SoundsSwitch(o); }, "soundsOn",
       "Sounds: on", "Sounds: off"},
      {"ButtonFullScreen", [](ParentsState& p, pp::SceneObject* o) { p.FullScreenSwitch(o); },
       "fullScreen", "Full screen: off", "Full screen: on"},
      {"ButtonHoldToLeave", [](ParentsState& p, pp::SceneObject* o) { p.HoldToLeaveSwitch(o); },
       "holdToLeave", "Hold to leave: on", "Hold to leave: off"},
  };
  std::vector<bool> window;
  engine.system<pp::Services>().setFullScreenControl([&](bool on) { window.push_back(on); });
  game->setState(menu);
  game->pushState(parents);
  pp::PreferenceStore& store = engine.system<pp::Services>().preferences();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Read before the flip, so one set of checks serves both directions: full screen goes from off
    // to on, the other three from on to off.
    const bool wasOn = inMenu(c.button)->find("IconOn", true)->activeSelf();
    EXPECT_EQ(labelOf(c.button), c.first);
    c.flip(*parents, inMenu(c.button));
    EXPECT_EQ(labelOf(c.button), c.second);
    EXPECT_EQ(inMenu(c.button)->find("IconOn", true)->activeSelf(), !wasOn);
    EXPECT_EQ(inMenu(c.button)->find("IconOff", true)->activeSelf(), wasOn);
    // The fallback of -1 is neither 0 nor 1, so a key that was never written cannot pass for a
    // saved value.
    EXPECT_EQ(store.getInt(c.key, -1), wasOn ? 0 : 1);
    EXPECT_FALSE(store.dirty());
  }
  // One entry means that the window was told once, by its own switch, and neither on entering the
  // menu nor by the other three flips.
  EXPECT_EQ(window, std::vector<bool>{true});
  EXPECT_FALSE(engine.system<pp::SoundSystem>().effectsOn());
  // The callback refers to the local vector, while the engine lives on until the fixture is
  // destroyed, so it is taken out before the vector goes.
  engine.system<pp::Services>().setFullScreenControl({});
}

TEST_F(Menus, TheParentsSwitchShowsOnePictureAndSavesEachFlip) {
  // Set before the parents' state begins, since its pictures are first drawn from this value.
  UserPref::Instance(engine)->easyMode = true;
  game->setState(menu);
  game->pushState(parents);
  EXPECT_TRUE(inMenu("IconOn")->activeSelf());
  EXPECT_FALSE(inMenu("IconOff")->activeSelf());
  parents->EasyModeSwitch(inMenu("ButtonMode"));
  EXPECT_FALSE(inMenu("IconOn")->activeSelf());
  EXPECT_TRUE(inMenu("IconOff")->activeSelf());
  EXPECT_EQ(engine.system<pp::Services>().preferences().getInt("easyMode", -1), 0);
  EXPECT_FALSE(engine.system<pp::Services>().preferences().dirty());  // already on disk
  parents->EasyModeSwitch(inMenu("ButtonMode"));
  EXPECT_EQ(engine.system<pp::Services>().preferences().getInt("easyMode", -1), 1);
  // Called without a sender, so the handler has to do its work without looking at the button.
  parents->onRate(nullptr);
  auto& opener =
      static_cast<pp::RecordingAddressOpener&>(engine.system<pp::Services>().addresses());
  ASSERT_EQ(opener.opened().size(), 1u);
  EXPECT_EQ(opener.opened()[0], "market://details?id=" PIECEPLAY_PACKAGE_ID);
  // Going back pops at once; the menu is current again without a frame being stepped.
  parents->onKeyBack();
  EXPECT_EQ(game->GetState(), menu);
}

}  // namespace
}  // namespace shelltest
