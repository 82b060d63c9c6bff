// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/anim/animation_controller.h"
#include "platform/core/core_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/particles/particle_settings.h"

namespace pp {
namespace {

using testing::EngineFixture;

// One field of each kind the three kinds of file share.
struct Holder : Component {
  PP_COMPONENT(Holder)
  bool flag = false;
  float amount = 0;
  Color tint;
  int count = 0;
  // The names given here are the keys a scene file uses, and kFields in Files::scene must spell
  // them the same way.
  static void describe(FieldTable& f) {
    f.add("flag", &Holder::flag);
    f.add("amount", &Holder::amount);
    f.add("tint", &Holder::tint);
    f.add("count", &Holder::count);
  }
};

// The values serve as indexes into the name tables of Files, so their order must match those
// tables. Whole stays last because the animation table ends before it.
enum class Kind { Flag, Number, Colour, Whole };

// %g keeps six significant digits and drops trailing zeros, which hides float noise: the colour
// byte 0x80 is 128 / 255 and shows as 0.501961, and 1.0 shows as 1.
std::string show(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
std::string show(const Color& c) {
  return show(c.r) + " " + show(c.g) + " " + show(c.b) + " " + show(c.a);
}

// A reader's complaint without the file, line and field that each kind of file puts before it.
std::string problemOf(const std::vector<std::string>& errors) {
  // A load that fails without an error gives a text that no case expects, so it shows up as a
  // mismatch.
  if (errors.empty()) return "no error";
  const std::string& e = errors.front();
  // The cut starts at the word "expected", so "expected a number, found 'nan'" compares equal
  // whatever stands before it. A complaint without that word is returned whole and fails with its
  // full text.
  std::size_t at = e.find("expected");
  return at == std::string::npos ? e : e.substr(at);
}

// Each method puts one value into the smallest file of its kind, reads it, and returns the value
// as text or the reader's first complaint, so that one table can judge all three readers.
struct Files : EngineFixture {
  // Holder has to be registered before a scene that names it as a class is loaded.
  Files() { engine.components().add<Holder>(); }

  std::string scene(Kind kind, const std::string& value) {
    static const char* const kFields[] = {"flag", "amount", "tint", "count"};
    // The value goes into the text as it stands, so quotes and brackets in a case reach the reader
    // as a file would hold them.
    LoadedFile f = SceneLoader(engine).loadText(
        "version: 1\nobjects:\n  - name: A\n    components:\n      - class: Holder\n        " +
            std::string(kFields[static_cast<int>(kind)]) + ": " + value + "\n",
        "test.yaml");
    if (!f.ok()) return problemOf(f.errors);
    // The objects are touched only after ok() held; a failed load has returned already.
    const Holder& h = *f.roots.at(0)->getComponent<Holder>();
    switch (kind) {
      case Kind::Flag:
        return h.flag ? "true" : "false";
      case Kind::Number:
        return show(h.amount);
      case Kind::Colour:
        return show(h.tint);
      case Kind::Whole:
        return std::to_string(h.count);
    }
    return "?";
  }

  std::string particles(Kind kind, const std::string& value) {
    // These settings stand in for the four kinds in the order of Kind. The table puts -0.3 into
    // duration and -7 into sortingOrder, so it relies on the reader accepting negative values for
    // both.
    static const char* const kSettings[] = {"looping", "duration", "startColor", "sortingOrder"};
    ParticleSettingsLoad r = parseParticleSettings(
        engine, std::string(kSettings[static_cast<int>(kind)]) + ": " + value + "\n",
        "test.particles");
    if (!r.ok()) return problemOf(r.errors);
    switch (kind) {
      case Kind::Flag:
        return r.settings->looping ? "true" : "false";
      case Kind::Number:
        return show(r.settings->duration);
      case Kind::Colour:
        return show(r.settings->startColor);
      case Kind::Whole:
        return std::to_string(r.settings->sortingOrder);
    }
    return "?";
  }

  // Animation keys hold no whole numbers; the other kinds are the keys of a property.
  std::string animation(Kind kind, const std::string& value) {
    // There is no entry for Whole, whose index 3 would lie past the end, so this method must not
    // be called with it.
    static const char* const kProperties[] = {"active", "alpha", "color"};
    AnimationLoad r = parseAnimationController(
        engine,
        "layers:\n  - states:\n      A:\n        tracks:\n          - property: " +
            std::string(kProperties[static_cast<int>(kind)]) +
            "\n            keys:\n              - time: 0\n                value: " + value + "\n",
        "test.anim");
    if (!r.ok()) return problemOf(r.errors);
    // A colour is split into four curves, one for each channel in the order r, g, b, a; a flag or
    // a number is read from the first curve.
    const std::vector<AnimationCurve>& curves = r.controller->layers.at(0).states.at(0).curves;
    auto at = [&](std::size_t i) { return curves.at(i).keys.at(0).value; };
    switch (kind) {
      case Kind::Flag:
        // Curves hold floats, so a flag comes back as a number, with 1 for true.
        return at(0) == 1.0f ? "true" : "false";
      case Kind::Number:
        return show(at(0));
      case Kind::Colour:
        return show(Color{at(0), at(1), at(2), at(3)});
      case Kind::Whole:
        break;
    }
    return "?";
  }
};

// One row is run through each reader that knows its kind, so want has to hold word for word in all
// of them.
struct Case {
  Kind kind;
  const char* text;
  const char* want;  // the value as shown, or the reader's complaint
};

// Quotes only tell text from nothing: a quoted flag, number or colour reads as the plain one.
const Case kCases[] = {
    {Kind::Flag, "true", "true"},
    {Kind::Flag, "false", "false"},
    {Kind::Flag, "\"true\"", "true"},
    {Kind::Flag, "'false'", "false"},
    {Kind::Flag, "yes", "expected true or false, found 'yes'"},
    {Kind::Flag, "True", "expected true or false, found 'True'"},
    {Kind::Flag, "1", "expected true or false, found '1'"},
    {Kind::Flag, "[true]", "expected true or false, found a list"},
    {Kind::Number, "1.5", "1.5"},
    {Kind::Number, "+2", "2"},
    {Kind::Number, "-3e-1", "-0.3"},
    {Kind::Number, "\"0.25\"", "0.25"},
    {Kind::Number, "nan", "expected a number, found 'nan'"},
    {Kind::Number, "1,5", "expected a number, found '1,5'"},
    {Kind::Number, "1e999", "expected a number, found '1e999'"},
    {Kind::Number, "~", "expected a number, found nothing"},
    {Kind::Number, "{a: 1}", "expected a number, found a map"},
    {Kind::Colour, "\"#ff8000\"", "1 0.501961 0 1"},
    {Kind::Colour, "'#FF800080'", "1 0.501961 0 0.501961"},
    {Kind::Colour, "[1, 0.5, 0]", "1 0.5 0 1"},
    {Kind::Colour, "[0, 0, 1, 0.25]", "0 0 1 0.25"},
    {Kind::Colour, "\"#12345\"",
     "expected a colour #rrggbb, #rrggbbaa, [r, g, b] or [r, g, b, a] (0 to 1), found '#12345'"},
    {Kind::Colour, "\"#gg0000\"",
     "expected a colour #rrggbb, #rrggbbaa, [r, g, b] or [r, g, b, a] (0 to 1), found '#gg0000'"},
    {Kind::Colour, "red",
     "expected a colour #rrggbb, #rrggbbaa, [r, g, b] or [r, g, b, a] (0 to 1), found 'red'"},
    {Kind::Colour, "[1, 0]",
     "expected a colour #rrggbb, #rrggbbaa, [r, g, b] or [r, g, b, a] (0 to 1), found a list"},
    {Kind::Colour, "[1, x, 0]",
     "expected a colour #rrggbb, #rrggbbaa, [r, g, b] or [r, g, b, a] (0 to 1), found a list"},
    {Kind::Whole, "3", "3"},
    {Kind::Whole, "+4", "4"},
    {Kind::Whole, "\"5\"", "5"},
    {Kind::Whole, "-7", "-7"},
    {Kind::Whole, "3.0", "expected a whole number, found '3.0'"},
    {Kind::Whole, "2.5", "expected a whole number, found '2.5'"},
    {Kind::Whole, "99999999999", "expected a whole number, found '99999999999'"},
    {Kind::Whole, "lots", "expected a whole number, found 'lots'"},
};

TEST(DataValues, TheSameTextReadsTheSameInSceneAnimationAndParticleFiles) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // A fresh engine for each case keeps the objects loaded by one from reaching the next.
    Files files;
    EXPECT_EQ(files.scene(c.kind, c.text), c.want) << "in a scene file";
    EXPECT_EQ(files.particles(c.kind, c.text), c.want) << "in a particle file";
    // Whole numbers are left out here because the animation table has no property for them.
    if (c.kind != Kind::Whole) {
      EXPECT_EQ(files.animation(c.kind, c.text), c.want) << "in an .anim";
    }
  }
}

}  // namespace
}  // namespace pp
