// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/platform_setup.h"
#include "puzzle/puzzle_components.h"
#include "puzzle/puzzle_state.h"

namespace {

// A level's puzzle rules read with the defaults for what it leaves out, and a value the
// puzzle cannot be played with refused at its own line (what --validate reports).
TEST(PuzzleSettings, AreReadWithDefaultsAndBadValuesAreRefusedAtTheirLine) {
  struct Case {
    const char* settings;  // the line of the settings component, line 5 of the file
    const char* piece;     // the line of the piece, line 6
    const char* error;     // the start of the error expected; empty: loads
  } cases[] = {
      {"{class: PuzzleSettings}", "{class: PuzzleItem}", ""},
      {"{class: PuzzleSettings, snapDistance: 0.8, placeLook: dashed, hintDelay: 12}",
       "{class: PuzzleItem, turn: -20, mirror: true}", ""},
      {"{class: PuzzleSettings, snapDistance: 0}", "{class: PuzzleItem}",
       "t.yaml:5: PuzzleSettings.snapDistance"},
      {"{class: PuzzleSettings, snapDistance: -1}", "{class: PuzzleItem}",
       "t.yaml:5: PuzzleSettings.snapDistance"},
      {"{class: PuzzleSettings, hintDelay: 0}", "{class: PuzzleItem}",
       "t.yaml:5: PuzzleSettings.hintDelay"},
      {"{class: PuzzleSettings, placeLook: dotted}", "{class: PuzzleItem}",
       "t.yaml:5: PuzzleSettings.placeLook"},
      {"{class: PuzzleSettings}", "{class: PuzzleItem, turn: 20.5}", "t.yaml:6: PuzzleItem.turn"},
      {"{class: PuzzleSettings}", "{class: PuzzleItem, turn: -90}", "t.yaml:6: PuzzleItem.turn"},
  };
  for (const Case& c : cases) {
    pp::testing::EngineFixture f;
    pp::installPlatform(f.engine);
    registerPuzzleComponents(f.engine.components());
    const std::string text =
        std::string("version: 1\nobjects:\n  - name: Puzzle\n    components:\n") + "      - " +
        c.settings + "\n      - " + c.piece + "\n";
    pp::LoadedFile loaded = pp::SceneLoader(f.engine).loadText(text, "t.yaml");
    if (*c.error) {
      ASSERT_FALSE(loaded.ok()) << c.settings << " " << c.piece;
      EXPECT_EQ(loaded.errors.front().rfind(c.error, 0), 0u) << loaded.errors.front();
      continue;
    }
    ASSERT_TRUE(loaded.ok()) << loaded.errors.front();
    const auto* s = loaded.roots.front()->getComponent<PuzzleSettings>();
    const auto* p = loaded.roots.front()->getComponent<PuzzleItem>();
    ASSERT_TRUE(s && p);
    const bool given = std::string(c.piece).find("turn") != std::string::npos;
    EXPECT_FLOAT_EQ(s->snapDistance, given ? 0.8f : 1.1f);
    EXPECT_FLOAT_EQ(s->hintDelay, given ? 12 : 8);
    EXPECT_EQ(s->placeLook, given ? PlaceLook::dashed : PlaceLook::filled);
    EXPECT_FLOAT_EQ(p->turn, given ? -20 : 0);
    EXPECT_EQ(p->mirror, given);
  }
}

}  // namespace
