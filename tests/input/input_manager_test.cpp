// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "input/input_manager.h"
#include "input/input_receiver.h"
#include "platform/core/trace.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "shell/shell_fixture.h"

namespace shelltest {
namespace {

using Journal = std::vector<std::string>;

/// Writes the input messages its object receives.
struct Listener : pp::Component {
  // An entry reads "name:message", so "Cow:OnInputDown" is a press on the object named Cow. The
  // payload is ignored, and with no journal set nothing is written.
  PP_COMPONENT(Listener)
  Journal* journal = nullptr;
  void onMessage(std::string_view m, const std::any&) override {
    if (journal) journal->push_back(object().name() + ":" + std::string(m));
  }
};

// A camera of orthographic size 5 at the origin on a 200x100 screen: 10 pixels per world unit,
// the screen centre (100, 50) at world (0, 0).
class Touches : public ::testing::Test, public pp::testing::EngineFixture {
 protected:
  // The manager sits on the camera's own object. The screen size is set first, since the pixel
  // positions in every test are worked out from 200 by 100.
  void SetUp() override {
    engine.input().screenWidth = 200;
    engine.input().screenHeight = 100;
    pp::SceneObject& cam = scene().createObject("InputCamera");
    // Set back from the plane z = 0, on which thing() places its objects.
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<pp::Camera>().orthographicSize = 5;
    manager = &cam.addComponent<InputManager>();
  }
  // Makes an object that can be hit: a collider 2 units wide, 20 pixels on this screen, plus a
  // Listener that writes to the fixture's journal. An empty layer name leaves the renderer on its
  // default layer. Without a renderer the object can still be hit but has no layer or order of its
  // own.
  pp::SceneObject& thing(const std::string& name, glm::vec2 at, std::string layerName = "",
                         int order = 0, bool withRenderer = true) {
    pp::SceneObject& o = scene().createObject(name);
    o.transform().setPosition({at, 0});
    o.addComponent<pp::BoxCollider2D>().size = {2, 2};
    if (withRenderer) {
      auto& r = o.addComponent<pp::SpriteRenderer>();
      if (!layerName.empty()) r.sortingLayerName = layerName;
      r.sortingOrder = order;
    }
    o.addComponent<Listener>().journal = &journal;
    return o;
  }
  // Plays one frame. The touch list is replaced, so there is at most one finger, with id 0, and
  // nullopt gives a frame with no touch at all.
  void finger(std::optional<glm::vec2> at, pp::TouchPhase phase = pp::TouchPhase::Stationary) {
    engine.input().touches.clear();
    if (at) engine.input().touches.push_back({0, *at, phase});
    step();
  }
  // Down at a point, held for some frames (moving to `to`), then lifted.
  void tap(glm::vec2 at, int heldFrames = 1, std::optional<glm::vec2> to = {}) {
    finger(at, pp::TouchPhase::Began);
    // With a `to`, the first held frame already jumps the whole way; there are no points in
    // between.
    for (int i = 0; i < heldFrames; ++i)
      finger(to ? *to : at, to ? pp::TouchPhase::Moved : pp::TouchPhase::Stationary);
    finger(to ? *to : at, pp::TouchPhase::Ended);
    // The release is seen only here, in the first frame without the touch, because a touch in its
    // Ended frame still counts as down. A whole tap is therefore heldFrames + 3 frames long.
    finger(std::nullopt);
  }
  InputManager* manager = nullptr;
};

TEST_F(Touches, AShortStillTapSendsDownThenUpThenClick) {
  thing("Cow", {0, 0});
  finger(glm::vec2{100, 50}, pp::TouchPhase::Began);
  EXPECT_EQ(journal, (Journal{"Cow:OnInputDown"}));
  finger(glm::vec2{100, 50}, pp::TouchPhase::Ended);  // the ended frame still counts as down
  EXPECT_EQ(journal.size(), 1u);
  // The journal is compared as a whole, so this also fixes the order: the release comes before the
  // click.
  finger(std::nullopt);
  EXPECT_EQ(journal, (Journal{"Cow:OnInputDown", "Cow:OnInputUp", "Cow:OnInputClick"}));
}

TEST_F(Touches, EveryTouchThatBeginsIsTracedWithThePathOfWhatItLandedOn) {
  pp::SceneObject& farm = scene().createObject("Farm");
  // Parented so that the traced path has two parts, Farm/Cow, and not just the object's name.
  thing("Cow", {0, 0}).setParent(&farm);
  std::vector<std::string> hits;
  engine.system<pp::Trace>().addListener([&](std::string_view kind, std::string_view f) {
    if (kind == "hit") hits.emplace_back(f);
  });
  // Three held frames add no entries of their own: a touch is traced once, when it begins.
  tap({100, 50}, 3);
  // Pixel 10 is 90 pixels left of the centre, 9 units from the cow. The miss is traced as well,
  // with null for the object.
  tap({10, 10});  // the empty sky
  EXPECT_EQ(hits, (std::vector<std::string>{R"("id":0,"object":"Farm/Cow","ui":false)",
                                            R"("id":0,"object":null,"ui":false)"}));
}

TEST_F(Touches, TheClickRuleHasStrictBoundsOfTimeAndDistance) {
  thing("Cow", {0, 0});
  // `to` is where the held frames and the lift happen; the press is at (100, 50) in each case.
  struct Case {
    const char* what;
    int heldFrames;
    glm::vec2 to;
    bool clicks;
  };
  // Both bounds are shut out: exactly 0.4 s or exactly 50 pixels is no click, while one frame or
  // one pixel less is. With 22 held frames the time is 23/60 s, about 0.383 s.
  const Case cases[] = {
      {"still, quick", 3, {100, 50}, true},
      {"held 0.4 s exactly", 23, {100, 50}, false},  // down frame + 23 + ended = 24 frames = 0.4 s
      {"held just under 0.4 s", 22, {100, 50}, true},
      {"moved 50 px exactly", 2, {150, 50}, false},
      {"moved 49 px", 2, {149, 50}, true},
  };
  for (const Case& c : cases) {
    journal.clear();
    // A `to` is passed even in the still cases, so their held frames have the phase Moved at an
    // unchanged position. It is the distance that decides about the click, not the phase.
    tap({100, 50}, c.heldFrames, c.to);
    const bool clicked =
        std::find(journal.begin(), journal.end(), "Cow:OnInputClick") != journal.end();
    EXPECT_EQ(clicked, c.clicks) << c.what;
    // The release has no bounds: it must arrive in every case, with or without a click.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Cow:OnInputUp"), journal.end()) << c.what;
  }
}

TEST_F(Touches, ThePressedObjectGetsTheReleaseWhereverTheFingerIsLifted) {
  thing("Cow", {0, 0});
  // World x 6 is pixel 100 + 6 * 10 = 160, the point where the finger is lifted below.
  thing("Hen", {6, 0});
  tap({100, 50}, 2, glm::vec2{160, 50});  // slide off the cow onto the hen
  // The hen hears nothing, since the press chose the cow as the receiver. The slide of 60 pixels
  // is also too long for a click.
  EXPECT_EQ(journal, (Journal{"Cow:OnInputDown", "Cow:OnInputUp"}));
  journal.clear();
  // A press that lands on nothing has no receiver, and the finger picks none up on its way.
  tap({10, 10}, 2, glm::vec2{100, 50});  // from empty space onto the cow: nothing at all
  EXPECT_TRUE(journal.empty());
}

TEST_F(Touches, TheFrontmostHitIsTheHighestLayerThenTheHighestOrder) {
  // Layers are compared by id, so Front (7) is above the default layer and Back (-3) below it.
  auto& layers = engine.system<pp::RenderSystem>().sortingLayers();
  layers.add("Front", 7);
  layers.add("Back", -3);
  struct Case {
    const char* what;
    std::vector<std::tuple<const char*, const char*, int, bool>>
        things;  // name, layer, order, renderer
    const char* winner;
  };
  // The fourth row is the surprising one: -1 is a higher order than -2, yet A wins, because with
  // only negative orders on the top layer the first hit is kept. From 0 upwards the higher order
  // wins, and the later hit wins a tie.
  const Case cases[] = {
      {"orders 3 and 5 on one layer", {{"A", "", 3, true}, {"B", "", 5, true}}, "B"},
      {"equal orders: the later hit", {{"A", "", 2, true}, {"B", "", 2, true}}, "B"},
      {"a higher layer id beats any order", {{"A", "Front", -5, true}, {"B", "", 50, true}}, "A"},
      {"only negative orders on the top layer: the first hit",
       {{"A", "", -2, true}, {"B", "", -1, true}},
       "A"},
      {"no renderer counts as layer 0, order 0",
       {{"A", "", 0, false}, {"B", "Front", 1, true}},
       "B"},
      {"a negative layer id never beats 0", {{"A", "Back", 9, true}, {"B", "", 0, true}}, "B"},
  };
  for (const Case& c : cases) {
    // The old things are gathered before any is destroyed, so that the list of roots is not walked
    // while it changes. The camera stays, as it carries the manager.
    std::vector<pp::SceneObject*> old;
    for (auto& r : scene().roots()) {
      if (r->name() != "InputCamera") old.push_back(r.get());
    }
    for (pp::SceneObject* o : old) scene().destroy(*o);
    // The new things reuse the names A and B, so the old ones get a frame to go before the next
    // case is set up.
    step();
    // All of them stand at the origin, so the ray through the screen centre hits every one and
    // only the sorting decides.
    for (auto& [name, layer, order, renderer] : c.things)
      thing(name, {0, 0}, layer, order, renderer);
    step();
    pp::SceneObject* hit = manager->GetFrontmostRaycastHit({100, 50});
    ASSERT_NE(hit, nullptr) << c.what;
    EXPECT_EQ(hit->name(), c.winner) << c.what;
  }
}

TEST_F(Touches, ACancelledTouchIsNotDownAndAnEndedOneStillIs) {
  // No frame is stepped in this test: the getters answer from the touch list as it is at the
  // moment of the call.
  engine.input().touches = {{0, {1, 2}, pp::TouchPhase::Ended}};
  EXPECT_TRUE(manager->GetTouchDown(0));
  engine.input().touches = {{0, {1, 2}, pp::TouchPhase::Cancelled}};
  EXPECT_FALSE(manager->GetTouchDown(0));
  EXPECT_FALSE(manager->GetTouchDown(1));
  // An unknown id gives the zero vector, which is also a valid screen position. Ask GetTouchDown
  // first to tell the two apart.
  EXPECT_EQ(manager->GetTouchPosition(1), glm::vec2(0, 0));
  // The position is still given for a cancelled touch, although it is not down.
  EXPECT_EQ(manager->GetTouchPosition(0), glm::vec2(1, 2));
}

TEST_F(Touches, ShowDebugWritesEveryMessageToTheLog) {
  thing("Cow", {0, 0});
  manager->showDebug = true;
  pp::LogCapture logs(engine.log());
  // A still tap with one held frame is short enough for a click, so each of the three messages is
  // due once.
  tap({100, 50});
  EXPECT_EQ(logs.count(pp::LogLevel::Info, "OnInputDown - Cow"), 1);
  EXPECT_EQ(logs.count(pp::LogLevel::Info, "OnInputUp - Cow"), 1);
  EXPECT_EQ(logs.count(pp::LogLevel::Info, "OnInputClick - Cow"), 1);
}

// Calls the receiver's UI events directly, without touches, and reads in the journal what reached
// the current game state.
class Receivers : public ::testing::Test, public ShellFixture {
 protected:
  void SetUp() override {
    build();
    // The receiver's message goes to the current state, so `a` must be set before an event is
    // fired. It writes "A.ping Button": the state, the handler and the name of the sending object.
    game->setState(a);
    button = &scene().createObject("Button");
    receiver = &button->addComponent<InputReceiver>();
    receiver->message = "ping";
    // Entries from building the shell and entering the state are dropped, so a test starts with an
    // empty journal.
    journal.clear();
  }
  pp::SceneObject* button = nullptr;
  InputReceiver* receiver = nullptr;
};

TEST_F(Receivers, ForwardOnlyTheirTriggersEventToTheNamedHandler) {
  struct Case {
    InputReceiver::Trigger trigger;
    bool click, hoverOn, hoverOff, pressOn, pressOff;
  };
  using T = InputReceiver::Trigger;
  const Case cases[] = {{T::OnClick, true, false, false, false, false},
                        {T::OnHover, false, true, false, false, false},
                        {T::OnUnhover, false, false, true, false, false},
                        {T::OnPress, false, false, false, true, false},
                        {T::OnUnpress, false, false, false, false, true}};
  for (const Case& c : cases) {
    receiver->trigger = c.trigger;
    // True only if the event left exactly one entry, the right one. The journal is cleared on each
    // call, so the five checks do not affect one another.
    auto fired = [&](auto event) {
      journal.clear();
      event();
      return journal == Journal{"A.ping Button"};
    };
    EXPECT_EQ(fired([&] { receiver->onUiClick(); }), c.click);
    EXPECT_EQ(fired([&] { receiver->onUiHover(true); }), c.hoverOn);
    EXPECT_EQ(fired([&] { receiver->onUiHover(false); }), c.hoverOff);
    EXPECT_EQ(fired([&] { receiver->onUiPress(true); }), c.pressOn);
    EXPECT_EQ(fired([&] { receiver->onUiPress(false); }), c.pressOff);
  }
  receiver->trigger = T::OnClick;
  // The trigger matches the event here, so it is the disabled receiver alone that keeps the
  // journal empty.
  receiver->setEnabled(false);
  journal.clear();
  receiver->onUiClick();
  EXPECT_TRUE(journal.empty());
}

TEST_F(Receivers, AMissingHandlerIsAWarningAndNothingElse) {
  pp::LogCapture logs(engine.log());
  receiver->message = "onNothing";
  receiver->onUiClick();
  EXPECT_EQ(logs.count(pp::LogLevel::Warning,
                       "InputReceiver - InvokeMessage. Method not found - onNothing"),
            1);
  EXPECT_TRUE(journal.empty());
  // The state does have a handler "ping", but the capital letter makes it a miss with its own
  // warning.
  receiver->message = "Ping";  // names are exact, case included
  receiver->onUiClick();
  EXPECT_EQ(logs.count(pp::LogLevel::Warning, "Method not found - Ping"), 1);
}

}  // namespace
}  // namespace shelltest
