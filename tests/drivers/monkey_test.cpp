// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "drivers/monkey.h"

namespace pp::drivers {
namespace {

// Every frame's input of a soak on an empty scene, as text: the touches and the back key.
std::vector<std::string> inputOfASoak(unsigned long long seed, long long events) {
  Engine engine;
  engine.log().setEchoToStderr(false);
  // The seed goes in before the monkey is built, so that even a draw made in its constructor would
  // follow from it.
  engine.random().seed(seed);
  Monkey monkey(engine, events);
  std::vector<std::string> frames;
  // next() sets the input of the coming frame, the loop writes it down, and frame() then plays it.
  // finished() is asked in between because the last next() ends the soak and leaves no frame to
  // record.
  while (true) {
    EXPECT_FALSE(monkey.next().has_value()) << monkey.message();
    if (monkey.finished()) break;
    std::string f;
    for (const Touch& t : engine.input().touches) {
      f += std::to_string(t.id) + " " + touchPhaseName(t.phase) + " " +
           std::to_string(t.position.x) + " " + std::to_string(t.position.y) + ";";
    }
    // A frame with neither touch nor back key is kept as an empty string, so two soaks must agree
    // on their pauses too.
    if (engine.input().backKeyDown) f += "back";
    frames.push_back(f);
    engine.frame(1.0 / 60);
  }
  EXPECT_EQ(monkey.eventsPlayed(), events);
  return frames;
}

TEST(Monkey, TheSameSeedPlaysTheSameEventsAndAnotherSeedOthers) {
  const auto a = inputOfASoak(5, 400), b = inputOfASoak(5, 400), c = inputOfASoak(6, 400);
  // Guards the comparison below, since two empty recordings would be equal as well. 400 events
  // must take more than 400 frames.
  ASSERT_GT(a.size(), 400u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(Monkey, EveryGestureIsOneFingerThatGoesDownMovesAndLiftsWithALiftedFrameAfter) {
  Engine engine;
  engine.log().setEchoToStderr(false);
  engine.input().screenWidth = 800;
  engine.input().screenHeight = 480;
  Monkey monkey(engine, 3000);
  // down holds from a Began to its Ended. mustBeLifted is set by Ended and cleared by a frame
  // without touches: a release in frame 10 asks for an empty frame 11 before a press in frame 12.
  bool down = false, mustBeLifted = false;
  int gestures = 0, backs = 0;
  bool moved = false, held = false;
  for (int frame = 0; !monkey.finished(); ++frame) {
    ASSERT_FALSE(monkey.next().has_value()) << monkey.message();
    if (monkey.finished()) break;
    const Input& in = engine.input();
    ASSERT_LE(in.touches.size(), 1u) << "frame " << frame;
    if (in.backKeyDown) {
      ++backs;
      EXPECT_FALSE(down) << "the back key while the finger is down, frame " << frame;
    }
    if (in.touches.empty()) {
      EXPECT_FALSE(down) << "the finger vanished without lifting, frame " << frame;
      mustBeLifted = false;
    } else {
      const Touch& t = in.touches[0];
      EXPECT_EQ(t.id, 0);
      EXPECT_GE(t.position.x, 0.0f);
      EXPECT_LT(t.position.x, 800.0f);
      EXPECT_GE(t.position.y, 0.0f);
      EXPECT_LT(t.position.y, 480.0f);
      EXPECT_FALSE(mustBeLifted) << "no lifted frame after a release, frame " << frame;
      if (t.phase == TouchPhase::Began) {
        EXPECT_FALSE(down) << "pressed twice, frame " << frame;
        down = true;
        ++gestures;
      } else {
        EXPECT_TRUE(down) << "a touch that never began, frame " << frame;
        EXPECT_NE(t.phase, TouchPhase::Cancelled);
        if (t.phase == TouchPhase::Moved) moved = true;
        if (t.phase == TouchPhase::Stationary) held = true;
        if (t.phase == TouchPhase::Ended) {
          down = false;
          mustBeLifted = true;
        }
      }
    }
    engine.frame(1.0 / 60);
  }
  // The soak may not finish in the middle of a gesture.
  EXPECT_FALSE(down);
  // Taps, drags and holds all come; quick multi-taps make more presses than events.
  EXPECT_GT(gestures, 3000 * 9 / 10);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(held);
  EXPECT_GT(backs, 0);
  // 3000 / 50 is 60, so at most 59 presses of the back key pass.
  EXPECT_LT(backs, 3000 / 50);  // a low rate
}

// Puts something wrong into a scene the soak plays on.
class Leaker : public Component {
  PP_COMPONENT(Leaker)
  void update() override { scene().createObject("Leaked"); }
};

// Logs one error at its 30th update and no more, long before the first check, so the message has
// to remember an event that is already past.
class Complainer : public Component {
  PP_COMPONENT(Complainer)
  int frames = 0;
  void update() override {
    if (++frames == 30) engine().log().error("level2.yaml:4: the picture is missing");
  }
};

struct FaultCase {
  const char* name;
  std::function<void(SceneObject&)> plant;
  std::vector<std::string> expected;  // each in the message; none: the soak passes
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class MonkeyChecks : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MonkeyChecks, AFaultEndsTheSoakAtTheNextCheckNamingTheEventAndWhatWasWrong) {
  const FaultCase& c = GetParam();
  Engine engine;
  engine.log().setEchoToStderr(false);
  // Both objects must exist before the monkey is built: they are the 2 at start-up, which makes
  // the bound 3 * 2 = 6.
  SceneObject& o = engine.scene().createObject("Thing");
  engine.scene().createObject("Other");
  if (c.plant) c.plant(o);
  // 2500 events reach past the checks at 1000 and 2000, so a sound scene has to pass more than one
  // of them.
  Monkey monkey(engine, 2500);
  std::optional<int> code;
  while (!code && !monkey.finished()) {
    code = monkey.next();
    if (!code && !monkey.finished()) engine.frame(1.0 / 60);
  }
  if (c.expected.empty()) {
    EXPECT_FALSE(code.has_value()) << monkey.message();
    EXPECT_TRUE(monkey.finished());
    EXPECT_EQ(monkey.eventsPlayed(), 2500);
    return;
  }
  ASSERT_EQ(code, 1);
  EXPECT_EQ(monkey.eventsPlayed(), Monkey::kCheckEvery);
  // rfind with position 0 matches at the start of the message and nowhere else. The screen reads
  // (none) because this engine runs no game.
  EXPECT_EQ(monkey.message().rfind("monkey: after event 1000 (screen (none)): ", 0), 0u)
      << monkey.message();
  for (const std::string& part : c.expected)
    EXPECT_NE(monkey.message().find(part), std::string::npos) << monkey.message();
  // Once failed it stays failed and touches nothing.
  EXPECT_EQ(monkey.next(), 1);
  EXPECT_TRUE(engine.input().touches.empty());
}

// The error line's text is expected in two parts because the event number between them depends on
// the random draws.
INSTANTIATE_TEST_SUITE_P(
    Faults, MonkeyChecks,
    ::testing::Values(
        FaultCase{"None", nullptr, {}},
        FaultCase{"AnObjectLeakedEveryFrame",
                  [](SceneObject& o) { o.addComponent<Leaker>(); },
                  {"objects in the scene, at or over the bound of 6 (3 times the 2 at start-up)"}},
        FaultCase{
            "AnErrorLine",
            [](SceneObject& o) { o.addComponent<Complainer>(); },
            {"an error line was logged during event ", ": level2.yaml:4: the picture is missing"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pp::drivers
