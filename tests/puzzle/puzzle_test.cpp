// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "levels/levels_fixture.h"
#include "levels/touch_answer.h"
#include "platform/playback/sound_source.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "puzzle/puzzle_settings.h"
#include "puzzle/puzzle_state.h"

namespace leveltest {
namespace {

std::shared_ptr<const pp::Sprite> picture(int w, int h, float ppu = 100) {
  auto tex = std::make_shared<pp::Texture>(w, h, "test");
  return pp::Sprite::create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f},
                            ppu);
}

// A 200x100 screen; the level's and the menu's cameras both at the origin with orthographic
// size 5: ten pixels per world unit, world (x, y) on screen at (100 + 10x, 50 + 10y).
class Puzzle : public ::testing::Test, public LevelFixture {
 protected:
  void SetUp() override {
    engine.input().screenWidth = 200;
    engine.input().screenHeight = 100;
    buildLevels();
    pp::SceneObject* logic = scene().find("Logic");
    puzzle = &logic->addComponent<PuzzleState>();
    puzzle->gameTemplate = logicState->gameTemplate;
    puzzle->maxDistanceToItem = 0.5f;
    for (auto [name, clip] : {std::pair{"take", &puzzle->audioTakeItem},
                              {"put", &puzzle->audioPutItem},
                              {"back", &puzzle->audioBackItem},
                              {"finish", &puzzle->audioPuzzleFinish}}) {
      *clip = shelltest::silentClip(std::string("sounds/") + name, 0.2);
    }
    pp::SceneObject* ui = scene().find(pp::kUiRootName, true);
    pp::SceneObject& menu = scene().createObject("PuzzleMenu", ui);
    menu.setActive(false);
    menu.transform().setPosition({0, 0, -10});
    menu.addComponent<pp::Camera>().orthographicSize = 5;
    for (int i = 1; i <= 4; ++i) {
      pp::SceneObject& box = scene().createObject("Box" + std::to_string(i), &menu);
      box.transform().setPosition({-6.0f + 2 * i, 4, 0});
      pp::SceneObject& slot = scene().createObject("ItemLocation" + std::to_string(i), &box);
      slot.addComponent<ItemLocation>();
      slot.addComponent<pp::SpriteRenderer>().sprite = picture(100, 100);
    }
    puzzle->rootMenu = pp::ObjectRef(&menu);
    pp::SceneObject* level = scene().findPath("GameWorld/Levels/Level1");
    level->transform().setPosition({0, 0, -10});
    level->addComponent<pp::Camera>().orthographicSize = 5;
    pp::SceneObject* pieces = scene().findPath("GameWorld/Levels/Level1/Puzzle");
    const glm::vec2 places[] = {{2, 0}, {-2, 1}, {0, -2}};
    for (int i = 0; i < 3; ++i) {
      pp::SceneObject& p = scene().createObject("Piece" + std::to_string(i), pieces);
      p.transform().setPosition({places[i], 0});
      p.addComponent<PuzzleItem>();
      p.addComponent<pp::SpriteRenderer>().sprite = picture(200, 100);
    }
  }
  void begin(bool magnet) {
    UserPref::Instance(engine)->easyMode = magnet;
    puzzle->levelIndex = 1;
    game->setState(puzzle);
  }
  pp::SceneObject* slot(int n) {
    return puzzle->menuInstance()->find("ItemLocation" + std::to_string(n), true);
  }
  pp::SceneObject* piece(int i) {
    return puzzle->curLevelObject->find("Piece" + std::to_string(i), true);
  }
  static glm::vec2 screenOf(glm::vec2 world) { return {100 + 10 * world.x, 50 + 10 * world.y}; }
  void finger(std::optional<glm::vec2> at, pp::TouchPhase phase = pp::TouchPhase::Moved) {
    engine.input().touches.clear();
    if (at) engine.input().touches.push_back({0, *at, phase});
    step();
  }
  // Presses slot n (the UI calls onItemTake on the press) and holds the finger there a frame.
  void grab(int n) {
    glm::vec2 at = screenOf(glm::vec2(slot(n)->transform().position()));
    engine.input().touches = {{0, at, pp::TouchPhase::Began}};
    puzzle->onItemTake(slot(n)->parent());
    step();
  }
  int soundsPlayed(const std::string& clip) {
    int n = 0;
    for (auto& r : scene().roots()) {
      if (auto* s = r->getComponent<pp::SoundSource>(); s && s->clip && s->clip->name() == clip)
        ++n;
    }
    return n;
  }
  PuzzleState* puzzle = nullptr;
};

TEST_F(Puzzle, SetUpShowsASlotPerPieceWithThePiecesPictureScaledToFit) {
  begin(true);
  EXPECT_EQ(puzzle->piecesLeft(), 3);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(slot(n)->activeSelf(), n <= 3) << n;
    EXPECT_EQ(slot(n)->parent()->activeSelf(), n <= 3) << n;
  }
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(piece(i)->activeSelf());
  ItemLocation* loc = slot(2)->getComponent<ItemLocation>();
  EXPECT_EQ(loc->id, 1);
  EXPECT_FLOAT_EQ(loc->scaleRatio, 0.5f);  // min(100/200, 100/100)
  const pp::Sprite& cut = *slot(2)->getComponent<pp::SpriteRenderer>()->sprite;
  EXPECT_FLOAT_EQ(cut.pixelsPerUnit(), 200.0f);  // the piece's 100 / 0.5
  EXPECT_EQ(cut.rect().w, 200);
  EXPECT_TRUE(puzzle->magnetOn());
}

// A touch's world point looks 10 units ahead of a camera: through the level copy's for the
// game, through the menu template's (not its copy's) for the menu; a touch that is not there
// is the screen's corner.
TEST_F(Puzzle, ATouchsWorldPointsComeThroughTheLevelCameraAndTheMenuTemplatesCamera) {
  begin(true);
  puzzle->curLevelObject->transform().setPosition({3, 1, -10});
  puzzle->rootMenu->transform().setPosition({-2, 4, -20});
  engine.input().touches = {{0, screenOf({5, -1}), pp::TouchPhase::Began}};
  struct Case {
    const char* what;
    glm::vec3 got, want;
  } cases[] = {
      {"game", puzzle->GetGameWorldPoint(0), {8, 0, 0}},
      {"menu", puzzle->GetMenuWorldPoint(0), {3, 3, -10}},
      {"game, no such touch", puzzle->GetGameWorldPoint(1), {-7, -4, 0}},
      {"menu, no such touch", puzzle->GetMenuWorldPoint(1), {-12, -1, -10}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.got[i], c.want[i], 1e-4) << c.what << " " << i;
  }
  // A menu without a camera gives the screen point itself, 10 ahead.
  puzzle->rootMenu = pp::ObjectRef(scene().find("Logic"));
  const glm::vec3 bare = puzzle->GetMenuWorldPoint(0);
  EXPECT_EQ(bare, glm::vec3(screenOf({5, -1}), 10));
}

TEST_F(Puzzle, AReleaseAtExactlyTheSnapRadiusFliesBackAndJustInsideSnaps) {
  pp::Camera* cam = puzzle->gameTemplate->findPath("Levels/Level1")->getComponent<pp::Camera>();
  const glm::vec2 drop = screenOf({2.5f, 0});
  const glm::vec3 w = cam->screenToWorldPoint({drop.x, drop.y, 10});
  const float d = glm::length(glm::vec2(w) - glm::vec2(2, 0));
  for (bool inside : {false, true}) {
    begin(false);
    puzzle->maxDistanceToItem = inside ? std::nextafter(d, 1e9f) : d;
    grab(1);
    finger(drop);
    finger(drop, pp::TouchPhase::Ended);
    finger(std::nullopt);
    EXPECT_EQ(puzzle->ingameState(),
              inside ? PuzzleState::EIngameState::ItemPaste : PuzzleState::EIngameState::ItemBack);
  }
}

TEST_F(Puzzle, TheMagnetSnapsWhileTheFingerIsDownAndIgnoresLaterMoves) {
  begin(true);
  grab(1);
  finger(screenOf({1.8f, 0.1f}));  // inside the radius of piece 0's place (2, 0)
  EXPECT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::ItemTaken);
  finger(screenOf({-5, -4}));  // the snap was decided on the last frame's place
  EXPECT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::ItemPaste);
  step(13);
  EXPECT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::Wait);
  EXPECT_TRUE(piece(0)->activeSelf());
  EXPECT_FALSE(slot(1)->parent()->activeSelf());
  EXPECT_EQ(puzzle->piecesLeft(), 2);
  EXPECT_EQ(puzzle->grabbed(), nullptr);
}

TEST_F(Puzzle, WithoutTheMagnetNothingSnapsUntilRelease) {
  begin(false);
  grab(1);
  finger(screenOf({2, 0}));
  finger(screenOf({2, 0}));
  EXPECT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::ItemTaken);
  finger(screenOf({2, 0}), pp::TouchPhase::Cancelled);  // a cancelled touch is a release
  EXPECT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::ItemPaste);
}

TEST_F(Puzzle, TheDecisionComesFromTheLastFrameTheFingerWasDown) {
  begin(false);
  grab(1);
  finger(screenOf({-6, -3}));                           // far from its place
  finger(screenOf({2, 0}), pp::TouchPhase::Cancelled);  // gone over the place: too late
  EXPECT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::ItemBack);
}

// A window turned or resized while a piece is held: the piece stays under the finger, and a
// release over its place lands it, with the cameras fitting their box to the new shape.
TEST_F(Puzzle, ADragInAWindowResizedMidDragStillLandsWhereTheFingerIs) {
  for (auto* o : {puzzle->rootMenu.get(), scene().findPath("GameWorld/Levels/Level1")})
    o->getComponent<pp::Camera>()->fitWidth = 20;  // a 20 x 10 box: as before on 200 x 100
  begin(false);
  grab(1);
  finger(screenOf({-3, 2}));
  EXPECT_NEAR(puzzle->grabbed()->transform().position().x, -3, 1e-4);

  engine.input().screenWidth = 100;  // now 5 pixels a unit, the box 20 wide: (50 + 5x, 50 + 5y)
  engine.input().screenHeight = 100;
  auto at = [](glm::vec2 world) { return glm::vec2(50 + 5 * world.x, 50 + 5 * world.y); };
  finger(at({-1, -1}));
  EXPECT_NEAR(puzzle->grabbed()->transform().position().x, -1, 1e-4);
  EXPECT_NEAR(puzzle->grabbed()->transform().position().y, -1, 1e-4);
  finger(at({2, 0}));  // over piece 0's place
  finger(at({2, 0}), pp::TouchPhase::Ended);
  finger(std::nullopt);
  EXPECT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::ItemPaste);
  step(13);
  EXPECT_TRUE(piece(0)->activeSelf());
  EXPECT_EQ(puzzle->piecesLeft(), 2);
}

TEST_F(Puzzle, OnlyTheFirstTouchIsFollowed) {
  begin(false);
  grab(1);
  const glm::vec2 held = screenOf({-4, 4});
  engine.input().touches = {{0, held, pp::TouchPhase::Stationary},
                            {1, screenOf({2, 0}), pp::TouchPhase::Moved}};
  step();
  EXPECT_NEAR(puzzle->grabbed()->transform().position().x, -4, 1e-4);
}

// A second finger or a palm on the screen: the piece stays with the finger that took it, goes
// down when that finger lifts (or is cancelled), and no other finger takes it over.
TEST_F(Puzzle, APieceFollowsTheFingerThatTookItAndNoOther) {
  struct Case {
    const char* what;
    pp::TouchPhase lift;
    glm::vec2 dropAt;  // where the taking finger was last
    PuzzleState::EIngameState after;
  } cases[] = {
      {"lifted over its place",
       pp::TouchPhase::Ended,
       {2, 0},
       PuzzleState::EIngameState::ItemPaste},
      {"lifted far away", pp::TouchPhase::Ended, {-4, -4}, PuzzleState::EIngameState::ItemBack},
      {"cancelled over its place",
       pp::TouchPhase::Cancelled,
       {2, 0},
       PuzzleState::EIngameState::ItemPaste},
  };
  for (const Case& c : cases) {
    begin(false);
    grab(1);
    const glm::vec2 palm = screenOf({-7, -4});
    // The palm comes down as a second finger; then it is first in the list.
    engine.input().touches = {{0, screenOf(c.dropAt), pp::TouchPhase::Moved},
                              {7, palm, pp::TouchPhase::Began}};
    step();
    engine.input().touches = {{7, palm, pp::TouchPhase::Stationary},
                              {0, screenOf(c.dropAt), c.lift}};
    step();
    EXPECT_NEAR(puzzle->grabbed()->transform().position().x, c.dropAt.x, 1e-4) << c.what;
    engine.input().touches = {{7, palm, pp::TouchPhase::Stationary}};
    step();
    EXPECT_EQ(puzzle->ingameState(), c.after) << c.what;
    // The palm never moved the piece.
    EXPECT_GT(puzzle->grabbed()->transform().position().x, -6) << c.what;
    game->setState("ChooseLevelState");
    step();
  }
}

TEST_F(Puzzle, ASlotPressedWhileAPieceMovesIsIgnoredAndAReturnShowsTheSlotAfterHalfASecond) {
  begin(false);
  grab(1);
  finger(screenOf({-6, -3}), pp::TouchPhase::Ended);
  finger(std::nullopt);
  ASSERT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::ItemBack);
  EXPECT_EQ(soundsPlayed("sounds/back"), 1);
  puzzle->onItemTake(slot(2)->parent());
  EXPECT_TRUE(slot(2)->activeSelf());  // not taken and left showing, but it answers
  auto* answer = slot(2)->getComponent<TouchAnswer>();
  ASSERT_NE(answer, nullptr);
  EXPECT_TRUE(answer->squashing());
  EXPECT_TRUE(answer->speaking());
  EXPECT_EQ(slot(2)->getComponent<pp::SoundSource>()->clip->name(), "sounds/take");
  EXPECT_FALSE(slot(1)->activeSelf());
  step(29);
  EXPECT_FALSE(slot(1)->activeSelf());
  // The flight ends as the wait does: the piece is home, at its slot's size, when it shows there.
  const glm::vec3 home = slot(1)->transform().position();
  EXPECT_NEAR(glm::length(glm::vec2(puzzle->grabbed()->transform().position() - home)), 0, 0.02);
  EXPECT_NEAR(puzzle->grabbed()->transform().localScale().x,
              slot(1)->getComponent<ItemLocation>()->scaleRatio, 0.02);
  step(2);
  EXPECT_TRUE(slot(1)->activeSelf());
  EXPECT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::Wait);
}

TEST_F(Puzzle, TheLastLandingPlaysBothSoundsAndTheTapActionHalfFollowsASecondLater) {
  begin(true);
  const glm::vec2 places[] = {{2, 0}, {-2, 1}, {0, -2}};
  for (int n = 1; n <= 3; ++n) {
    grab(n);
    finger(screenOf(places[n - 1]));
    finger(screenOf(places[n - 1]));
    finger(std::nullopt);
    step(14);
  }
  EXPECT_EQ(puzzle->piecesLeft(), 0);
  EXPECT_EQ(soundsPlayed("sounds/finish"), 1);
  EXPECT_TRUE(puzzle->isSequenceRunning("FinishPuzzle"));
  step(58);
  EXPECT_EQ(game->GetState(), puzzle);
  step(65);  // a second of state time, then half of the 2 s transition
  EXPECT_EQ(game->GetState(), logicState);
  EXPECT_EQ(logicState->levelIndex, 1);
}

TEST_F(Puzzle, TheBackKeyDuringTheLastSecondStopsTheWayOn) {
  scene().find("Logic")->addComponent<ChooseLevelState>();
  begin(true);
  for (int n = 1; n <= 3; ++n) {
    const glm::vec2 places[] = {{2, 0}, {-2, 1}, {0, -2}};
    grab(n);
    finger(screenOf(places[n - 1]));
    finger(screenOf(places[n - 1]));
    finger(std::nullopt);
    step(14);
  }
  engine.input().backKeyDown = true;
  step();
  engine.input().backKeyDown = false;
  step(240);
  EXPECT_EQ(game->GetState()->className(), "ChooseLevelState");
}

TEST_F(Puzzle, AHintAfterEightSecondsPointsAtTheLastOpenSlot) {
  scene().find("Logic")->addComponent<ChooseLevelState>();
  pp::SceneObject& hand = scene().createObject("Hand");
  hand.setActive(false);
  hand.transform().setEulerAngles({0, 0, 30});  // the hint stands upright all the same
  puzzle->handNotifyTemplate = pp::ObjectRef(&hand);
  begin(true);
  auto hands = [&] {
    std::vector<pp::SceneObject*> out;
    for (auto& r : scene().roots()) {
      if (r->name() == "Hand" && r->activeSelf()) out.push_back(r.get());
    }
    return out;
  };
  step(479);
  EXPECT_TRUE(hands().empty());
  step(2);
  ASSERT_EQ(hands().size(), 1u);
  EXPECT_NEAR(hands()[0]->transform().position().x, slot(3)->transform().position().x, 1e-5);
  EXPECT_NEAR(hands()[0]->transform().eulerAngles().z, 0, 1e-4);
  // The hint belongs to its level: leaving with the back key takes it away at once, instead of
  // leaving it pointing at a card of the level selection.
  puzzle->onKeyBack();
  step(90);  // behind the transition, the level selection takes over
  ASSERT_NE(game->GetState(), nullptr);
  EXPECT_EQ(game->GetState()->className(), "ChooseLevelState");
  EXPECT_TRUE(hands().empty());
}

TEST_F(Puzzle, LeavingMidDragDestroysTheCopy) {
  begin(true);
  grab(2);
  pp::ObjectRef copy(puzzle->grabbed());
  ASSERT_TRUE(copy);
  game->setState(a);
  EXPECT_FALSE(copy);
}

TEST_F(Puzzle, APieceWithoutASlotIsNamedInAWarning) {
  pp::SceneObject* pieces = scene().findPath("GameWorld/Levels/Level1/Puzzle");
  for (int i = 3; i < 5; ++i) {
    pp::SceneObject& p = scene().createObject("Extra" + std::to_string(i), pieces);
    p.addComponent<PuzzleItem>();
    p.addComponent<pp::SpriteRenderer>().sprite = picture(10, 10);
  }
  pp::LogCapture logs(engine.log());
  begin(true);
  EXPECT_EQ(
      logs.count(pp::LogLevel::Warning, "piece 'Extra4' of level 1 has no slot ItemLocation5"), 1);
  EXPECT_EQ(puzzle->piecesLeft(), 5);
}

// A level's PuzzleSettings rule its puzzle; a level without them plays the state's own snap
// distance and the defaults, even right after a level that had its own.
TEST_F(Puzzle, TheLevelsSettingsRuleItsPuzzleAndALevelWithoutThemPlaysTheDefaults) {
  scene().find("Logic")->addComponent<ChooseLevelState>();
  pp::SceneObject& hand = scene().createObject("Hand");
  hand.setActive(false);
  puzzle->handNotifyTemplate = pp::ObjectRef(&hand);
  pp::SceneObject* level = scene().findPath("GameWorld/Levels/Level1/Puzzle");
  // Where piece 0 goes, with a solid shadow: the look is made from it.
  pp::SceneObject& shadows = scene().createObject("Shadows", level);
  auto shadow = std::make_shared<pp::Texture>(64, 64, "shadow");
  shadow->fill(pp::premultipliedTexel(91, 79, 122, 255));
  scene().createObject("Place", &shadows).addComponent<pp::SpriteRenderer>().sprite =
      pp::Sprite::create(shadow, {0, 0, 64, 64});
  struct Case {
    const char* what;
    std::optional<PuzzleSettings*> settings;
    float snap, hint;
    PlaceLook look;
    bool dropLands;  // a drop 0.8 from its place
    float placeMiddleAlpha;
  };
  auto* own = &level->addComponent<PuzzleSettings>();
  own->snapDistance = 1.5f;
  own->hintDelay = 3;
  own->placeLook = PlaceLook::dashed;
  const Case cases[] = {
      {"its own", own, 1.5f, 3, PlaceLook::dashed, true, 0},
      {"none: the state's own snap", std::nullopt, 0.5f, 8, PlaceLook::filled, false, 1},
      {"settings left as they come", nullptr, 1.1f, 8, PlaceLook::filled, true, 1},
  };
  for (const Case& c : cases) {
    if (c.settings && !*c.settings) level->addComponent<PuzzleSettings>();
    begin(false);
    EXPECT_FLOAT_EQ(puzzle->snapDistance(), c.snap) << c.what;
    EXPECT_FLOAT_EQ(puzzle->hintDelay(), c.hint) << c.what;
    EXPECT_EQ(puzzle->placeLook(), c.look) << c.what;
    const pp::Sprite& place = *puzzle->curLevelObject->findPath("Puzzle/Shadows/Place")
                                   ->getComponent<pp::SpriteRenderer>()
                                   ->sprite;
    EXPECT_NEAR(place.texture()->colorAt(32, 32).a, c.placeMiddleAlpha, 0.01) << c.what;
    step(static_cast<int>(c.hint * 60) - 3);
    EXPECT_FALSE(puzzle->hintShown()) << c.what;
    step(6);
    EXPECT_TRUE(puzzle->hintShown()) << c.what;
    grab(1);
    finger(screenOf({2.8f, 0}));
    finger(screenOf({2.8f, 0}), pp::TouchPhase::Ended);
    finger(std::nullopt);
    EXPECT_EQ(puzzle->ingameState(), c.dropLands ? PuzzleState::EIngameState::ItemPaste
                                                 : PuzzleState::EIngameState::ItemBack)
        << c.what;
    if (c.settings == own) scene().destroy(*own);
    step();
  }
}

// No turning gesture: a turned, mirrored piece waits so in the panel, is carried so, flies back
// so from a wrong drop, and only landing home puts it upright and the right way round.
TEST_F(Puzzle, ATurnedPieceLandsUprightAndAWrongDropFliesBackStillTurned) {
  auto* turned =
      scene().findPath("GameWorld/Levels/Level1/Puzzle/Piece0")->getComponent<PuzzleItem>();
  turned->turn = 15;
  turned->mirror = true;
  auto angle = [](const pp::SceneObject* o) {
    const float a = o->transform().eulerAngles().z;
    return a > 180 ? a - 360 : a;
  };
  begin(false);
  EXPECT_NEAR(angle(slot(1)), 15, 1e-3);
  EXPECT_TRUE(slot(1)->getComponent<pp::SpriteRenderer>()->flipX);
  EXPECT_NEAR(angle(slot(2)), 0, 1e-3);
  // The 200x100 picture turned 15 degrees is 219 x 148 across; it still fits the 100 box.
  EXPECT_NEAR(slot(1)->getComponent<ItemLocation>()->scaleRatio, 100 / 218.9f, 1e-3);

  grab(1);
  step(15);
  ASSERT_NE(puzzle->grabbed(), nullptr);
  EXPECT_NEAR(angle(puzzle->grabbed()), 15, 0.01);
  EXPECT_LT(puzzle->grabbed()->transform().localScale().x, 0);
  finger(screenOf({-6, -3}), pp::TouchPhase::Ended);
  finger(std::nullopt);
  ASSERT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::ItemBack);
  step(29);
  EXPECT_NEAR(angle(puzzle->grabbed()), 15, 0.01);
  EXPECT_NEAR(puzzle->grabbed()->transform().localScale().x,
              -slot(1)->getComponent<ItemLocation>()->scaleRatio, 0.03);
  step(2);
  EXPECT_TRUE(slot(1)->activeSelf());
  EXPECT_NEAR(angle(slot(1)), 15, 1e-3);
  EXPECT_TRUE(slot(1)->getComponent<pp::SpriteRenderer>()->flipX);

  grab(1);
  finger(screenOf({2, 0}));
  finger(screenOf({2, 0}), pp::TouchPhase::Ended);
  finger(std::nullopt);
  ASSERT_EQ(puzzle->ingameState(), PuzzleState::EIngameState::ItemPaste);
  step(10);  // half-way: turning and turning over, seen from the edge
  EXPECT_GT(angle(puzzle->grabbed()), 1);
  EXPECT_LT(angle(puzzle->grabbed()), 14);
  step(10);  // at the end of the landing it is the piece itself as it stands in the picture
  ASSERT_NE(puzzle->grabbed(), nullptr);
  EXPECT_NEAR(angle(puzzle->grabbed()), 0, 0.5);
  EXPECT_NEAR(puzzle->grabbed()->transform().localScale().x, 1, 0.02);
  step(2);
  EXPECT_EQ(puzzle->grabbed(), nullptr);
  EXPECT_TRUE(piece(0)->activeSelf());
  EXPECT_EQ(puzzle->piecesLeft(), 2);
}

}  // namespace
}  // namespace leveltest
