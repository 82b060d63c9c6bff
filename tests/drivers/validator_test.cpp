// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "drivers/validator.h"
#include "platform/core/core_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/platform_setup.h"

namespace pp::drivers {
namespace {
using app::registerGameComponents;

// A scene that meets every check; each case below breaks one thing of it.
const std::string kGood = R"(version: 1
objects:
  - name: Logic
    components:
      - {class: Game}
      - {class: LogoState, logo: Logic}
      - {class: MenuState, rootMenu: UI Root/Menu}
      - {class: ChooseLevelState}
      - {class: ParentsState, rootMenu: UI Root/Parents}
      - {class: PauseState}
      - {class: PuzzleState, rootMenu: UI Root/PuzzleMenu}
      - {class: LogicState, rootMenu: UI Root/Hud}
    children:
      - name: Transition
        children:
          - {name: FadeTransition, components: [{class: Transition}]}
          - {name: MainTransition, components: [{class: Transition}]}
          - {name: NextLevelTransition, components: [{class: Transition}]}
      - name: Winscreen
  - name: UI Root
    children:
      - name: Menu
        children: [{name: TimerProgress}, {name: Progress}]
      - name: Parents
        children:
          - {name: ButtonMode, children: [{name: IconOn}, {name: IconOff}]}
      - name: PuzzleMenu
        components: [{class: Camera}]
        children:
          - {name: Box1, children: [{name: ItemLocation1, components: [{class: ItemLocation}]}]}
          - {name: ButtonPause, position: [7.9, 4.1], components: [{class: BoxCollider2D, size: [1.2, 1.2]}]}
      - name: Hud
        children: [{name: ItemPanel}]
  - name: Main Camera
    components: [{class: Camera, fitWidth: 17.7777}]
    children: [{name: MainBackground}]
  - name: Music
    components: [{class: MusicManager}]
  - name: GameWorld
    children:
      - name: Levels
        children:
          - name: Level1
            components: [{class: Camera}]
            children:
              - name: Back
              - name: Interaction
                children:
                  - name: Cow
                    position: [2, 1]
                    components:
                      - {class: BoxCollider2D, size: [2, 1.5]}
                      - {class: ActionController}
                      - {class: ActionStopSound, stageOrder: 0, fadeTime: 1}
                      - {class: AnimationPlayer}
              - name: Puzzle
                children:
                  - {name: Piece, components: [{class: PuzzleItem}]}
)";

// One edit of kGood and the problem it must bring up. The edit works on the YAML text, so the
// replacement has to keep the indentation valid.
struct Case {
  const char* what;
  std::string from, to;  // the edit of the good scene
  // Matched as a part of a reported line, so the file and line number in front need not be
  // repeated in each case. Empty asks for more than a missing fragment: the check must then report
  // nothing at all.
  const char* problem;   // a fragment of the problem expected; empty: none
};

// Takes the scene by value, so kGood stays whole for the next case. Only the first occurrence of
// the text is replaced, so it must be long enough to hit the intended place.
std::string edit(std::string s, const Case& c) {
  if (c.from.empty()) return s;
  auto at = s.find(c.from);
  // A text that is no longer in kGood fails the test here. Without this, the unedited scene would
  // be checked, and a case that expects no problem would pass without testing its edit.
  EXPECT_NE(at, std::string::npos) << c.what;
  if (at != std::string::npos) s.replace(at, c.from.size(), c.to);
  return s;
}

TEST(ContentChecks, FindWhatTheContentMustMeetWithItsLine) {
  // Some edits start in the middle of a line's indentation. The AnimationPlayer line is indented
  // by 22 spaces and the text sought has 6, so 16 stay in front of the replacement; a line added
  // after it must bring all 22 itself. The numbers sit close to their limits: Piece at (0, 0) and
  // Piece2 at (1.5, 1) are about 1.80 apart, under 2. The pause button at (7.9, 4.1) is 1.2 wide
  // and high, so it covers 7.3 to 8.5 and 3.5 to 4.7, and the cow moved to (7.6, 3.8) falls
  // inside.
  const Case cases[] = {
      {"a good scene", "", "", ""},
      {"a missing state", "      - {class: PauseState}\n", "", "'Logic' carries no PauseState"},
      {"a missing transition",
       "          - {name: MainTransition, components: [{class: Transition}]}\n", "",
       "no 'MainTransition' below 'Transition'"},
      {"a level without its puzzle",
       "              - name: Puzzle\n                children:\n                  - {name: Piece, "
       "components: [{class: PuzzleItem}]}\n",
       "", "level 'Level1' has no 'Puzzle'"},
      {"a piece without a slot", "{name: Piece, components: [{class: PuzzleItem}]}",
       "{name: Piece, components: [{class: PuzzleItem}]}\n                  - {name: Piece2, "
       "components: [{class: PuzzleItem}]}",
       "piece 'Piece2' has no slot ItemLocation2"},
      {"no stage 0", "stageOrder: 0", "stageOrder: 1", "has no controller with a stage-0 action"},
      {"a last touch without a wait", "fadeTime: 1", "fadeTime: 0", "starts no wait"},
      {"an animation state that is not there", "      - {class: AnimationPlayer}\n",
       "      - {class: AnimationPlayer}\n                      - {class: ActionPlayAnim, "
       "stateName: Jump, animator: "
       "\"GameWorld/Levels/Level1/Interaction/Cow\"}\n",
       "has no state 'Jump'"},
      {"a place off the screen of a 4:3 tablet", "{name: Piece, components",
       "{name: Piece, position: [9.5, 0], components",
       "the place of piece 'Piece' at (9.50, 0.00) stands outside"},
      {"a tappable thing under the pause button", "position: [2, 1]", "position: [7.6, 3.8]",
       "tappable 'Cow' at (7.60, 3.80) stands under the pause button"},
      {"two places a child cannot tell apart", "{name: Piece, components: [{class: PuzzleItem}]}",
       "{name: Piece, components: [{class: PuzzleItem}]}\n                  - {name: Piece2, "
       "position: [1.5, 1], components: [{class: PuzzleItem}]}",
       "the places of pieces 'Piece' and 'Piece2' are under 2 units apart"},
      {"a slot too small for a finger on a 4:3 tablet",
       "{name: ItemLocation1, components: [{class: ItemLocation}]}",
       "{name: ItemLocation1, components: [{class: ItemLocation}, {class: BoxCollider2D, layer: 5, "
       "size: [1.15, 1.4]}]}",
       "the control 'ItemLocation1' is 1.15 units across, under the 1.19 a finger needs"},
      {"a menu without its gate widget", "children: [{name: TimerProgress}, {name: Progress}]",
       "children: [{name: Progress}]", "no 'TimerProgress' in the menu of MenuState"},
      // A touch may hold the level 1.5 s at most, delay included; what lasts longer plays on.
      {"a touch that holds the level past the limit", "fadeTime: 1", "fadeTime: 1.51",
       "touching 'Cow' in stage 0 holds the level 1.51 s"},
      {"a touch that holds the level just the limit", "fadeTime: 1", "delay: 0.3, fadeTime: 1.2",
       ""},
      {"a long sound that holds the level", "      - {class: AnimationPlayer}\n",
       "      - {class: AnimationPlayer}\n                      - {class: ActionPlaySound, "
       "audioToPlay: sounds/chime.recipe}\n",
       "in stage 0 holds the level 3.35 s (the sound 'sounds/chime.recipe')"},
      {"a long sound that plays on", "      - {class: AnimationPlayer}\n",
       "      - {class: AnimationPlayer}\n                      - {class: ActionPlaySound, "
       "waitForAction: false, audioToPlay: sounds/chime.recipe}\n",
       ""},
      {"an every-stage action that holds every touch", "      - {class: AnimationPlayer}\n",
       "      - {class: AnimationPlayer}\n                      - {class: ActionStopSound, "
       "stageOrder: -1, fadeTime: 2}\n",
       "touching 'Cow' in any stage holds the level 2.00 s"},
      // The wait is counted from lengthTime, so it must be the state's own length.
      {"a lengthTime that is not its state's", "      - {class: AnimationPlayer}\n",
       "      - {class: AnimationPlayer, controller: anim/level1.anim}\n"
       "                      - {class: ActionPlayAnim, stateName: SunSpin, lengthTime: 1.0, "
       "animator: \"GameWorld/Levels/Level1/Interaction/Cow\"}\n",
       "'Cow' plays 'SunSpin' with lengthTime 1.00, but the state lasts 1.50 s"},
      {"a lengthTime that is its state's", "      - {class: AnimationPlayer}\n",
       "      - {class: AnimationPlayer, controller: anim/level1.anim}\n"
       "                      - {class: ActionPlayAnim, stateName: SunSpin, lengthTime: 1.5, "
       "animator: \"GameWorld/Levels/Level1/Interaction/Cow\"}\n",
       ""},
  };
  for (const Case& c : cases) {
    // Each case gets an engine of its own, so objects loaded for one scene cannot count in the
    // next.
    testing::EngineFixture f;
    // The component classes are registered before the load, because the scene text refers to them
    // by name.
    installPlatform(f.engine);
    registerGameComponents(f.engine.components());
    // The text comes from memory; the path is just the name that the problems must carry, as
    // checked below.
    LoadedFile loaded = SceneLoader(f.engine).loadText(edit(kGood, c), "scenes/test.yaml");
    // An edit that breaks the loading is a mistake in the case, not a finding. The assertion
    // leaves the whole test, so the cases after it do not run.
    ASSERT_TRUE(loaded.ok()) << c.what << ": " << loaded.errors.front();
    std::vector<std::string> problems = checkContent(f.engine, loaded.roots);
    if (!*c.problem) {
      // front() is evaluated only when the expectation fails, and then the list holds at least one
      // problem.
      EXPECT_TRUE(problems.empty()) << c.what << ": " << problems.front();
      continue;
    }
    bool found = false;
    // One edit may bring up several problems, so all are searched and extra ones are allowed.
    // Adding Piece2 close to Piece, for example, also leaves it without a slot ItemLocation2.
    for (auto& p : problems) {
      if (p.find(c.problem) != std::string::npos) {
        found = true;
        EXPECT_EQ(p.rfind("scenes/test.yaml:", 0), 0u) << p;
        EXPECT_NE(p.rfind("scenes/test.yaml:0:", 0), 0u) << "a real line: " << p;
      }
    }
    // The message shows the first problem reported instead, and the empty list is handled apart
    // because front() on it would be undefined.
    EXPECT_TRUE(found) << c.what
                       << (problems.empty() ? std::string(": no problem found")
                                            : ": " + problems.front());
  }
}

}  // namespace
}  // namespace pp::drivers
