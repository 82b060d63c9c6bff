// SPDX-License-Identifier: GPL-3.0-or-later
#include "tween/tween.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "tween/tween_fixture.h"

namespace {

using tween_testing::ColourHistory;
using tween_testing::seg;
using tween_testing::TweenEngine;
using tween_testing::Uncoloured;

constexpr OffsetType kGlobal = OffsetType::GLOBAL;
constexpr OffsetType kLocal = OffsetType::LOCAL;

// Calls the tween's update directly instead of running engine frames, so each test controls every
// step of time.
class TweenCore : public ::testing::Test, public TweenEngine {
 protected:
  Tween tween;
  // World position, which equals the local one for the objects without a parent.
  float x(const pp::SceneObject& o) const { return o.transform().position().x; }
};

TEST_F(TweenCore, LinearSegmentWritesEveryQuarterAndItsEndExactly) {
  pp::SceneObject& o = make("A");
  // The second segment starts away from the first's end, to show it is examined at t = 1.
  tween.addObjectTween(&o, {seg(TweenType::X, 0, 1, 0, 10), seg(TweenType::X, 1, 2, 50, 60)}, false,
                       0);
  // Steps of 0.25 add up without rounding, so the fourth one in the test lands on exactly t = 1.
  const float expected[] = {2.5f, 5.0f, 7.5f};
  for (float e : expected) {
    tween.update(0.25f);
    EXPECT_FLOAT_EQ(x(o), e);
  }
  tween.update(0.25f);
  EXPECT_FLOAT_EQ(x(o), 50.0f) << "at t = 1 the first segment is over and the next one starts";
}

TEST_F(TweenCore, ALargeStepWritesEveryFinishedEndValueInOrder) {
  pp::SceneObject& o = make("A");
  ColourHistory& colour = o.addComponent<ColourHistory>();
  colour.start = {0.2f, 0.4f, 0.6f, 1.0f};
  tween.addObjectTween(&o,
                       {seg(TweenType::ALPHA, 0, 1, 0, 1), seg(TweenType::ALPHA, 1, 2, 1, 5),
                        seg(TweenType::ALPHA, 2, 3, 5, 2), seg(TweenType::ALPHA, 3, 4, 2, 3)},
                       false, 0);
  // Adding the tween already touched the colour, so the history is cleared to leave only the
  // writes of the next step.
  colour.forget();
  // Passes the ends of three segments at once: 1, 5 and 2 are written in turn, then 2.5, half-way
  // through the fourth. Nothing is written for the points in between.
  tween.update(3.5f);
  EXPECT_EQ(colour.alphas(), (std::vector<float>{1, 5, 2, 2.5f}));
}

TEST_F(TweenCore, AlphaFadesTheMaterialColourAndKeepsItsTint) {
  pp::SceneObject& o = make("A");
  pp::SpriteRenderer& sprite = o.addComponent<pp::SpriteRenderer>();
  sprite.color = {0.2f, 0.4f, 0.6f, 0.9f};
  tween.addObjectTween(&o, {seg(TweenType::ALPHA, 0, 1, 1, 0)}, false, 0);
  // Adding writes the first value straight away, replacing the 0.9 set above.
  EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
  sprite.color.g = 0.8f;  // a tint changed while the fade runs is kept
  tween.update(0.75f);
  EXPECT_FLOAT_EQ(sprite.color.a, 0.25f);
  EXPECT_EQ(sprite.color.r, 0.2f);
  EXPECT_EQ(sprite.color.g, 0.8f);
  EXPECT_EQ(sprite.color.b, 0.6f);
}

TEST_F(TweenCore, AlphaOffsetsAreReadFromTheRenderer) {
  pp::SceneObject& o = make("A");
  pp::SpriteRenderer& sprite = o.addComponent<pp::SpriteRenderer>();
  sprite.color = {1, 1, 1, 0.5f};
  tween.addObjectTween(&o, {seg(TweenType::ALPHA, 0, 1, 0, 0.25f, kLocal)}, false, 0);
  tween.update(1.0f);
  // The alpha of 0.5 found when the tween was added plus the end offset of 0.25.
  EXPECT_FLOAT_EQ(sprite.color.a, 0.75f);
}

TEST_F(TweenCore, AlphaGoesToTheFirstDrawableWithAColourAndNowhereElse) {
  // Which drawables the object has, in order: 'u' has no colour, 'c' records its colour, 'd'
  // records it too but is destroyed before the tween starts (its memory goes at the frame's end).
  struct Case {
    const char* drawables;
    int written;  // index of the one that gets the writes, -1 for none
  };
  const Case cases[] = {{"", -1},  {"u", -1},   {"c", 0},  {"uc", 1},
                        {"cc", 0}, {"ucuc", 1}, {"d", -1}, {"dc", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawables);
    pp::SceneObject& o = make("A");
    // One entry per letter. An entry stays null for a drawable without a colour, so the indices
    // still match the string.
    std::vector<ColourHistory*> coloured(std::string(c.drawables).size(), nullptr);
    for (std::size_t i = 0; c.drawables[i] != 0; ++i) {
      if (c.drawables[i] == 'u') {
        o.addComponent<Uncoloured>();
        continue;
      }
      coloured[i] = &o.addComponent<ColourHistory>();
      coloured[i]->start.a = 0.5f;
    }
    // Destroying waits until all drawables have been added. The pointers to the destroyed ones can
    // still be read below, because no frame runs in between to release them.
    for (std::size_t i = 0; c.drawables[i] != 0; ++i) {
      if (c.drawables[i] == 'd') engine.scene().destroy(*coloured[i]);
    }
    // The one written sees three accesses: the offset read when the tween is added, its start
    // written at once, and the value half-way.
    tween.addObjectTween(&o, {seg(TweenType::ALPHA, 0, 1, 0, 0.25f, kLocal)}, false, 0);
    tween.update(0.5f);
    ASSERT_NE(tween.find(&o), nullptr) << "a tween with nothing to write runs on all the same";
    for (std::size_t i = 0; i < coloured.size(); ++i) {
      if (coloured[i] == nullptr) continue;
      if (static_cast<int>(i) == c.written) {
        // The three accesses leave 0.5 as read, 0.5 + 0 as the start, and 0.5 + 0.125 half-way
        // through.
        EXPECT_EQ(coloured[i]->alphas(), (std::vector<float>{0.5f, 0.5f, 0.625f})) << i;
      } else {
        EXPECT_TRUE(coloured[i]->alphas().empty()) << i;
      }
    }
    // The tween is shared by all the cases, so its entry goes before the object it belongs to.
    tween.clear();
    engine.scene().destroy(o);
  }
}

TEST_F(TweenCore, PlayOnceSegmentsAreDroppedAfterTheFirstPass) {
  pp::SceneObject& o = make("A");
  tween.addObjectTween(&o,
                       {seg(TweenType::X, 0, 1, 0, 10, kGlobal, &Easing::Linear::easeNone, true),
                        seg(TweenType::X, 1, 2, 10, 20)},
                       true, 0);
  tween.update(0.5f);
  EXPECT_FLOAT_EQ(x(o), 5.0f);
  // The time reaches 2.1 in a pass that ends at 2, so the end values are written and the tween
  // starts over at 0.
  tween.update(1.6f);  // past the end: wraps
  EXPECT_FLOAT_EQ(x(o), 20.0f);
  // The wrap removed the play-once segment and left the one from t = 1 to t = 2.
  EXPECT_EQ(tween.find(&o)->paramHolder.find(TweenType::X)->data.size(), 1u);
  tween.update(0.5f);
  // At t = 0.5 of the second pass the dropped segment leaves a gap, so the last value stands;
  // running it again would have given 5.
  EXPECT_FLOAT_EQ(x(o), 20.0f) << "the play-once segment must not run again";
  tween.update(1.0f);
  // At t = 1.5 the remaining segment is half-way between 10 and 20.
  EXPECT_FLOAT_EQ(x(o), 15.0f);
}

TEST_F(TweenCore, NonLoopingTweenIsHeldAtItsEndUntilTheNextPositiveStep) {
  pp::SceneObject& o = make("A");
  tween.addObjectTween(&o, {seg(TweenType::X, 0, 1, 0, 10)}, false, 0);
  tween.update(0.5f);
  tween.update(0.5f);
  ASSERT_NE(tween.find(&o), nullptr);
  // Two steps of one half land exactly on the end, which is reached but not yet passed.
  EXPECT_EQ(tween.find(&o)->curTime, 1.0f);
  EXPECT_FLOAT_EQ(x(o), 10.0f);

  // A value that the tween would never produce, so a later write would show.
  o.transform().setPosition({99, 0, 0});
  tween.update(0.0f);
  EXPECT_NE(tween.find(&o), nullptr) << "a zero step does not pass the end";
  tween.update(0.1f);
  EXPECT_EQ(tween.find(&o), nullptr);
  EXPECT_EQ(tween.size(), 0u);
  EXPECT_FLOAT_EQ(x(o), 99.0f) << "the removing step writes nothing";
}

TEST_F(TweenCore, LoopWrapDropsTheTimePastTheEnd) {
  pp::SceneObject& o = make("A");
  tween.addObjectTween(&o, {seg(TweenType::X, 0, 1, 0, 10)}, true, 0);
  tween.update(0.9f);
  tween.update(0.2f);
  EXPECT_FLOAT_EQ(x(o), 10.0f) << "the end value is written before the wrap";
  // The 0.1 seconds beyond the end are lost: the new pass begins at 0, and the following step of
  // 0.2 brings it to 0.2, not 0.3.
  EXPECT_EQ(tween.find(&o)->curTime, 0.0f);
  tween.update(0.2f);
  EXPECT_FLOAT_EQ(tween.find(&o)->curTime, 0.2f);
  EXPECT_FLOAT_EQ(x(o), 2.0f);
}

TEST_F(TweenCore, LocalSegmentsAreAllOffsetsFromTheValueWhenAdded) {
  pp::SceneObject& o = make("A", {3, 7, 0});
  // Both segments add to the x of 3 found here. If the second one took its base when it began,
  // with x already at 4, it would start at 5.
  tween.addObjectTween(
      &o, {seg(TweenType::X, 0, 1, 0, 1, kLocal), seg(TweenType::X, 1, 2, 1, 2, kLocal)}, false, 0);
  EXPECT_FLOAT_EQ(x(o), 3.0f);
  tween.update(1.0f);
  EXPECT_FLOAT_EQ(x(o), 4.0f);
  tween.update(0.5f);
  // Half-way through the second segment the offset is 1.5, so x is 3 + 1.5.
  EXPECT_FLOAT_EQ(x(o), 4.5f);
  tween.update(0.5f);
  EXPECT_FLOAT_EQ(x(o), 5.0f);
  EXPECT_FLOAT_EQ(o.transform().position().y, 7.0f);
}

TEST_F(TweenCore, DefaultOffsetIsLocal) {
  pp::SceneObject& o = make("A", {3, 0, 0});
  TweenParam p;
  p.endTime = 1;
  p.endValue = 1;
  tween.addObjectTween(&o, {p}, false, 0);
  tween.update(1.0f);
  EXPECT_FLOAT_EQ(x(o), 4.0f);
}

TEST_F(TweenCore, AddingWithProgressAdvancesEveryTweenOfTheInstance) {
  pp::SceneObject& a = make("A");
  pp::SceneObject& b = make("B");
  tween.addObjectTween(&a, {seg(TweenType::X, 0, 2, 0, 10)}, false, 0);
  // A progress of 0.5 on a tween 2 seconds long is a step of one second, and that step is made by
  // the whole instance, so the tween of the first object moves too. Code that shares an instance
  // has to expect this.
  tween.addObjectTween(&b, {seg(TweenType::X, 0, 2, 0, 100)}, false, 0.5f);
  EXPECT_FLOAT_EQ(x(b), 50.0f);
  EXPECT_FLOAT_EQ(x(a), 5.0f) << "the other tween moved on by a second too";
  EXPECT_FLOAT_EQ(tween.find(&a)->curTime, 1.0f);
}

TEST_F(TweenCore, ZeroStepRewritesRunningSegmentsOnly) {
  pp::SceneObject& o = make("A");
  ColourHistory& colour = o.addComponent<ColourHistory>();
  tween.addObjectTween(&o, {seg(TweenType::ALPHA, 0, 1, 0, 1), seg(TweenType::ALPHA, 1, 3, 1, 0)},
                       false, 0);
  // At t = 2 the first segment is over and the second, from t = 1 to t = 3, is half-way down from
  // 1 to 0.
  tween.update(2.0f);
  colour.forget();
  tween.update(0.0f);
  // A single entry: the finished segment does not write its end value again.
  EXPECT_EQ(colour.alphas(), (std::vector<float>{0.5f}));
}

TEST_F(TweenCore, EmptyListEndsOrWrapsOnTheFirstPositiveStep) {
  pp::SceneObject& once = make("Once");
  pp::SceneObject& looping = make("Loop");
  tween.addObjectTween(&once, {}, false, 0);
  tween.addObjectTween(&looping, {}, true, 0);
  // Without segments the length is 0, so the tween stands at its end from the beginning, and a
  // zero step does not count as passing it.
  EXPECT_EQ(tween.find(&once)->maxTime, 0.0f);
  tween.update(0.0f);
  EXPECT_EQ(tween.size(), 2u);
  tween.update(0.1f);
  EXPECT_EQ(tween.find(&once), nullptr);
  ASSERT_NE(tween.find(&looping), nullptr);
  EXPECT_EQ(tween.find(&looping)->curTime, 0.0f);
}

TEST_F(TweenCore, PropertyIsUntouchedBeforeItsFirstSegmentAndHeldInGaps) {
  pp::SceneObject& o = make("A", {7, 0, 0});
  tween.addObjectTween(&o, {seg(TweenType::X, 0.5f, 1, 0, 10), seg(TweenType::X, 2, 3, 20, 30)},
                       false, 0);
  tween.update(0.25f);
  // At t = 0.25 the first segment has not begun, so the object keeps its own x of 7 and does not
  // jump to the segment's start value.
  EXPECT_FLOAT_EQ(x(o), 7.0f);
  tween.update(0.25f);
  // At t = 0.5 the first segment begins and writes its start value.
  EXPECT_FLOAT_EQ(x(o), 0.0f);
  tween.update(1.0f);  // t = 1.5, in the gap
  // The step from 0.5 to 1.5 passes the end of the first segment, so its end value is still
  // written.
  EXPECT_FLOAT_EQ(x(o), 10.0f);
  // Moves the object by hand during the gap, to show whether the next step overwrites it.
  o.transform().setPosition({-1, 0, 0});
  tween.update(0.25f);
  EXPECT_FLOAT_EQ(x(o), -1.0f) << "a gap writes nothing";
}

TEST_F(TweenCore, ThePropertyFirstListedIsWrittenFirst) {
  pp::SceneObject& a = make("A");
  pp::SceneObject& b = make("B");
  // The uniform scale is written first and sets all axes to 2, then the x scale changes x to 5. In
  // the other order, below, the uniform scale overwrites that 5. Each segment starts and ends on
  // the same value, so only the order matters.
  tween.addObjectTween(&a, {seg(TweenType::SCALE, 0, 1, 2, 2), seg(TweenType::XSCALE, 0, 1, 5, 5)},
                       false, 0);
  tween.addObjectTween(&b, {seg(TweenType::XSCALE, 0, 1, 5, 5), seg(TweenType::SCALE, 0, 1, 2, 2)},
                       false, 0);
  EXPECT_EQ(a.transform().localScale(), glm::vec3(5, 2, 2));
  EXPECT_EQ(b.transform().localScale(), glm::vec3(2, 2, 2));
}

TEST_F(TweenCore, EachPropertyWritesItsOwnAxisAndReadsItForOffsets) {
  struct Case {
    TweenType type;
    std::function<float(const pp::SceneObject&)> read;
  };
  auto pos = [](int i) {
    return [i](const pp::SceneObject& o) { return o.transform().position()[i]; };
  };
  auto scl = [](int i) {
    return [i](const pp::SceneObject& o) { return o.transform().localScale()[i]; };
  };
  auto eul = [](int i) {
    return [i](const pp::SceneObject& o) { return o.transform().eulerAngles()[i]; };
  };
  const Case cases[] = {
      {TweenType::X, pos(0)},      {TweenType::Y, pos(1)},      {TweenType::Z, pos(2)},
      {TweenType::SCALE, scl(0)},  {TweenType::XSCALE, scl(0)}, {TweenType::YSCALE, scl(1)},
      {TweenType::ZSCALE, scl(2)}, {TweenType::XEULER, eul(0)}, {TweenType::YEULER, eul(1)},
      {TweenType::ZEULER, eul(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    pp::SceneObject& parent = make("Parent", {1, 2, 3});
    // The turned and shifted parent makes world and local values differ, so a property that reads
    // or writes in the wrong space shows up as a wrong number.
    parent.transform().setLocalEulerAngles({0, 0, 30});
    pp::SceneObject& o = engine.scene().createObject("O", &parent);
    o.transform().setPosition({4, 5, 6});
    o.transform().setLocalScale({1.5f, 2.5f, 3.5f});
    o.transform().setEulerAngles({10, 20, 40});
    const glm::vec3 pos0 = o.transform().position();
    const glm::vec3 scale0 = o.transform().localScale();
    const glm::vec3 euler0 = o.transform().eulerAngles();
    const float before = c.read(o);

    // An offset from 0 to 8 is 4 half-way through, so each property should end 4 above the value
    // it had before.
    tween.addObjectTween(&o, {seg(c.type, 0, 1, 0, 8, kLocal)}, false, 0);
    tween.update(0.5f);
    EXPECT_NEAR(c.read(o), before + 4, 1e-3);

    // Everything else stays as it was, except what a uniform scale must change.
    glm::vec3 pos1 = o.transform().position(), scale1 = o.transform().localScale(),
              euler1 = o.transform().eulerAngles();
    for (int i = 0; i < 3; ++i) {
      // Relies on the numbers of the enum: 0 to 2 are the position axes, 5 to 7 the scale axes and
      // 8 to 10 the angles, each in x, y, z order.
      bool isPos = c.type == TweenType(i), isEuler = c.type == TweenType(8 + i);
      bool isScale = c.type == TweenType(5 + i) || c.type == TweenType::SCALE;
      if (!isPos) {
        EXPECT_NEAR(pos1[i], pos0[i], 1e-3) << "position " << i;
      }
      if (!isScale) {
        EXPECT_NEAR(scale1[i], scale0[i], 1e-5) << "scale " << i;
      }
      if (!isEuler) {
        EXPECT_NEAR(euler1[i], euler0[i], 1e-2) << "angle " << i;
      }
    }
    if (c.type == TweenType::SCALE) {
      // The uniform scale takes its base from the x axis, 1.5, and sets all three axes to 1.5 + 4.
      EXPECT_EQ(scale1, glm::vec3(5.5f));
    }
    tween.clear();
    engine.scene().destroy(parent);
  }
}

TEST_F(TweenCore, AddingAgainReplacesTheTweenWithoutWritingTheOld) {
  pp::SceneObject& o = make("A");
  tween.addObjectTween(&o, {seg(TweenType::X, 0, 1, 0, 10)}, false, 0);
  tween.update(0.5f);
  // Replaces the whole entry, other properties included. The old tween does not write its end
  // value, so x stays at the 5 it had reached.
  tween.addObjectTween(&o, {seg(TweenType::Y, 1, 2, 0, 10)}, false, 0);
  EXPECT_EQ(tween.size(), 1u);
  // Lands exactly on t = 2, the end of the y segment; if the old x segment were still there, x
  // would now be 10.
  tween.update(2.0f);
  EXPECT_FLOAT_EQ(x(o), 5.0f);
  EXPECT_FLOAT_EQ(o.transform().position().y, 10.0f);
}

TEST_F(TweenCore, ClearStopsEverythingWhereItStands) {
  pp::SceneObject& a = make("A");
  pp::SceneObject& b = make("B");
  tween.addObjectTween(&a, {seg(TweenType::X, 0, 1, 0, 10)}, true, 0);
  tween.addObjectTween(&b, {seg(TweenType::X, 0, 1, 0, 10)}, true, 0);
  tween.update(0.5f);
  tween.clear();
  // Would move both objects on to 7.5 if either tween had survived.
  tween.update(0.25f);
  EXPECT_EQ(tween.size(), 0u);
  EXPECT_FLOAT_EQ(x(a), 5.0f);
  EXPECT_FLOAT_EQ(x(b), 5.0f);
}

TEST_F(TweenCore, MissingOrDestroyedKeysAreIgnored) {
  tween.addObjectTween(nullptr, {seg(TweenType::X, 0, 1, 0, 10)}, false, 0);
  pp::SceneObject& o = make("A");
  engine.scene().destroy(o);
  // The object is marked as destroyed, but its memory stays until the frame ends, so the address
  // can still be passed in.
  tween.addObjectTween(&o, {seg(TweenType::X, 0, 1, 0, 10)}, false, 0);
  EXPECT_EQ(tween.size(), 0u);
  EXPECT_FALSE(tween.getPoints(nullptr).has_value());
}

TEST_F(TweenCore, ATweenWhoseObjectWasDestroyedIsDroppedUnwritten) {
  pp::SceneObject& a = make("A");
  pp::SceneObject& b = make("B");
  // Added first, so the tween to be dropped comes before the one that must keep running.
  tween.addObjectTween(&a, {seg(TweenType::X, 0, 1, 0, 10)}, true, 0);
  tween.addObjectTween(&b, {seg(TweenType::X, 0, 1, 0, 10)}, true, 0);
  engine.scene().destroy(a);
  engine.frame(0.0);  // the memory goes now
  tween.update(0.5f);
  EXPECT_EQ(tween.size(), 1u);
  EXPECT_FLOAT_EQ(x(b), 5.0f);
}

TEST_F(TweenCore, EveryTweenAdvancesOnceWhileOthersAreRemoved) {
  std::vector<pp::SceneObject*> objects;
  for (int i = 0; i < 6; ++i) {
    objects.push_back(&make("O" + std::to_string(i)));
    // Even ones end after the first step; odd ones keep running.
    float end = i % 2 == 0 ? 0.1f : 10.0f;
    // The end value equals the end time, so x shows how much time a tween has run.
    tween.addObjectTween(objects.back(), {seg(TweenType::X, 0, end, 0, end)}, false, 0);
  }
  tween.update(0.5f);
  tween.update(0.5f);
  EXPECT_EQ(tween.size(), 3u);
  // Two steps of 0.5 make 1. A tween skipped during a removal would show 0.5, and one advanced
  // twice 1.5.
  for (int i = 1; i < 6; i += 2) EXPECT_FLOAT_EQ(x(*objects[i]), 1.0f) << i;
}

TEST_F(TweenCore, PathPointsAreTheResolvedCorners) {
  pp::SceneObject& o = make("A", {10, 20, 0});
  tween.addObjectTween(
      &o,
      {seg(TweenType::X, 0, 1, 0, 1, kLocal), seg(TweenType::Y, 0, 1, 0, 0, kLocal),
       seg(TweenType::X, 1, 2, 1, 1, kLocal), seg(TweenType::Y, 1, 2, 0, 2, kLocal)},
      true, 0);
  auto points = tween.getPoints(&o);
  ASSERT_TRUE(points.has_value());
  // Two pieces give three corners. The offsets are added to (10, 20): the first piece moves x by
  // 1, the second moves y by 2.
  EXPECT_EQ(*points, (std::vector<glm::vec2>{{10, 20}, {11, 20}, {11, 22}}));
  // An object that was never added yields no value at all, which differs from an empty list of
  // points.
  EXPECT_FALSE(tween.getPoints(&make("B")).has_value());
}

TEST(TweenParamDefaults, AreRelativeLinearAndEmpty) {
  TweenParam p;
  EXPECT_EQ(p.type, TweenType::X);
  EXPECT_EQ(p.offsetType, OffsetType::LOCAL);
  EXPECT_EQ(p.easing, &Easing::Linear::easeNone);
  EXPECT_EQ(p.initTime, 0.0f);
  EXPECT_EQ(p.endTime, 0.0f);
  EXPECT_FALSE(p.playOnce);
  // Pins the numbers themselves, because other code may convert between them and the names, as the
  // axis test above does.
  EXPECT_EQ(static_cast<int>(TweenType::ZEULER), 10);
  EXPECT_EQ(static_cast<int>(TweenType::COUNT), 11);
  EXPECT_EQ(static_cast<int>(OffsetType::GLOBAL), 2);
}

}  // namespace
