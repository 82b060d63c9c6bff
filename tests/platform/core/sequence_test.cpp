// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"

namespace pp {
namespace {

using testing::EngineFixture;

/// A component whose sequences record the frame in which each step ran.
struct Runner : Component {
  PP_COMPONENT(Runner)
  std::vector<std::string> log;
  // Tags each entry with the clock's frame number, such as "begin@10", so that the tests can check
  // when a step ran as well as in what order.
  void mark(const std::string& what) {
    log.push_back(what + "@" + std::to_string(engine().clock().frame()));
  }
  Sequence waitOne() {
    mark("begin");
    co_await WaitSeconds{1.0};
    mark("end");
  }
  Sequence child(double s) {
    mark("child-begin");
    co_await WaitSeconds{s};
    mark("child-end");
  }
  // Waits in both ways: first on another sequence, which must finish before this one goes on, then
  // on the next frame.
  Sequence parent() {
    mark("parent-begin");
    co_await child(0.5);
    mark("parent-after-child");
    co_await NextFrame{};
    mark("parent-end");
  }
  // Ends without ever waiting. The co_return is what makes this function a coroutine, as it has no
  // co_await.
  Sequence instantChild() {
    mark("instant");
    co_return;
  }
  Sequence parentOfInstant() {
    co_await instantChild();
    mark("parent-goes-on");
  }
  // Stopping does not cut the running code short: the body goes on to its next co_await and is not
  // resumed from there.
  Sequence selfStopping() {
    mark("stopping-myself");
    stopAllSequences();
    mark("still-runs-to-the-next-wait");
    co_await NextFrame{};
    mark("never");
  }
};

class Sequences : public ::testing::Test, public EngineFixture {
 protected:
  // Creates the runner on first use, so a test can step the engine before the component exists.
  Runner& runner() {
    if (!r) r = &scene().createObject("R").addComponent<Runner>();
    return *r;
  }
  Runner* r = nullptr;
};

TEST_F(Sequences, AOneSecondWaitResumesOnTheSixtiethFrame) {
  step(10);  // started at frame 10, during no frame in particular
  // The body runs up to its first wait inside startSequence, so "begin" is logged at once, without
  // a step.
  runner().startSequence(runner().waitOne(), "w");
  EXPECT_EQ(runner().log, (std::vector<std::string>{"begin@10"}));
  EXPECT_TRUE(runner().isSequenceRunning("w"));
  // 59 frames make about 0.983 s, just short of the wait. The 60th completes it, in frame 10 + 60
  // = 70.
  step(59);
  EXPECT_EQ(runner().log.size(), 1u);
  step();
  EXPECT_EQ(runner().log.back(), "end@70");
  EXPECT_FALSE(runner().isSequenceRunning("w"));
}

// Frames are still counted while game time stands still. The 200 stopped frames add nothing to the
// wait; at scale 2 each frame adds 2/60 s, so 30 more complete the second, in frame 230.
TEST_F(Sequences, AWaitStandsStillWhileTheTimeScaleIsZero) {
  runner().startSequence(runner().waitOne());
  engine.clock().setTimeScale(0);
  step(200);
  EXPECT_EQ(runner().log.size(), 1u);
  engine.clock().setTimeScale(2);
  step(30);
  EXPECT_EQ(runner().log.back(), "end@230");
}

TEST_F(Sequences, AStoppedSequenceNeverResumes) {
  runner().startSequence(runner().waitOne(), "w");
  runner().startSequence(runner().waitOne(), "other");
  runner().stopSequence("w");
  EXPECT_FALSE(runner().isSequenceRunning("w"));
  EXPECT_TRUE(runner().isSequenceRunning("other"));
  step(120);
  // Both sequences began in frame 0 and would each log "end@60", so a count of one shows that only
  // "w" was stopped.
  EXPECT_EQ(std::count(runner().log.begin(), runner().log.end(), "end@60"), 1);
}

// The child's 0.5 s take 30 frames. The parent goes on in the same frame in which the child ends,
// and only its own NextFrame moves it to frame 31.
TEST_F(Sequences, AParentResumesWhenItsSubSequenceEnds) {
  runner().startSequence(runner().parent(), "p");
  EXPECT_EQ(runner().log, (std::vector<std::string>{"parent-begin@0", "child-begin@0"}));
  step(30);
  EXPECT_EQ(runner().log, (std::vector<std::string>{"parent-begin@0", "child-begin@0",
                                                    "child-end@30", "parent-after-child@30"}));
  step();
  EXPECT_EQ(runner().log.back(), "parent-end@31");
  EXPECT_EQ(engine.sequences().count(), 0u);
}

// No step is made here: the child's end and the parent's next mark both happen within
// startSequence.
TEST_F(Sequences, ASubSequenceThatEndsAtOnceLetsItsParentGoOnInTheSameStep) {
  runner().startSequence(runner().parentOfInstant());
  EXPECT_EQ(runner().log, (std::vector<std::string>{"instant@0", "parent-goes-on@0"}));
}

TEST_F(Sequences, StoppingAllStopsSubSequencesToo) {
  runner().startSequence(runner().parent(), "p");
  // Frame 10 falls inside the child's wait, so the parent is suspended on the child when
  // everything is stopped. A surviving child would log "child-end@30" during the next 100 frames.
  step(10);
  runner().stopAllSequences();
  step(100);
  EXPECT_EQ(runner().log, (std::vector<std::string>{"parent-begin@0", "child-begin@0"}));
  EXPECT_EQ(engine.sequences().count(), 0u);
}

TEST_F(Sequences, ASequenceThatStopsItselfEndsAtItsNextWait) {
  runner().startSequence(runner().selfStopping());
  step(5);
  EXPECT_EQ(runner().log,
            (std::vector<std::string>{"stopping-myself@0", "still-runs-to-the-next-wait@0"}));
}

TEST_F(Sequences, DestroyingTheOwnerStopsItsSequencesAtOnce) {
  runner().startSequence(runner().waitOne());
  runner().startSequence(runner().parent());
  // A copy, because the log goes away with the component. It holds three entries: one from
  // waitOne, and one each from parent and child.
  std::vector<std::string> before = runner().log;
  // The sequences must be gone before any frame runs. After the step below, r points to a
  // reclaimed component, so the checks there use only the engine and the copied log.
  scene().destroy(runner().object());
  EXPECT_EQ(engine.sequences().count(), 0u);
  step(120);  // the component is reclaimed; nothing of it may run
  EXPECT_EQ(engine.sequences().count(), 0u);
  EXPECT_EQ(before.size(), 3u);
}

}  // namespace
}  // namespace pp
