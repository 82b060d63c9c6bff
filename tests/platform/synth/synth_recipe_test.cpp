// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/synth/recipe.h"

namespace pp::synth {
namespace {

// A name's number is 12 * (octave + 1) plus the letter's semitone, plus or minus one for a sharp
// or flat. So Bb2 is 36 + 11 - 1 = 46, and B9 is 131, past MIDI's own top of 127. The octave
// belongs to the letter as written: Cb4 is 60 - 1 = 59, although it sounds as B3.
TEST(SynthRecipe, NoteNamesMapToMidiNumbers) {
  struct Case {
    const char* name;
    double midi;
  };
  const Case cases[] = {{"C4", 60},  {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"Bb2", 46},
                        {"F#3", 54}, {"C0", 12}, {"B9", 131}, {"Cb4", 59}, {"E#4", 65}};
  for (const auto& c : cases) {
    // No case expects -1, so a parser that returns true without setting the number fails.
    double midi = -1;
    ASSERT_TRUE(parseNoteName(c.name, midi)) << c.name;
    EXPECT_EQ(midi, c.midi) << c.name;
  }
  // The form is strict: a capital letter from A to G, at most one accidental right after it, then
  // exactly one octave digit.
  for (const char* bad : {"H4", "c4", "C", "C#", "C10", "C4#", "#C4", "Cx4", ""}) {
    double midi = 0;
    EXPECT_FALSE(parseNoteName(bad, midi)) << bad;
  }
  EXPECT_NEAR(midiToHz(69), 440.0, 1e-9);
  // Nine semitones below A4: 440 * 2^(-9/12).
  EXPECT_NEAR(midiToHz(60), 261.6256, 1e-3);
}

// A pattern takes the step and transposition of the voice that plays it, so C4 (60) comes out as
// 72 and lasts half a beat. A repeat may be glued to a bracket or stand as a word after a
// pattern's name.
TEST(SynthRecipe, SequencesExpandPatternsRepeatsChordsAndRests) {
  const char* good = R"(
tempo 90
pattern up
  notes C4 D4          # two steps; C#4 inside a word is a sharp, '#' after a space a comment
voice tune
  step 1/2
  transpose 12
  notes [up E4]x2 G4+B4:2 r
  notes up x2
)";
  auto r = parseRecipe(good, "t.recipe");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.value->voices.size(), 1u);
  const Voice& v = r.value->voices[0];
  EXPECT_TRUE(v.sequenced);
  struct Expect {
    double beat, beats, midi;
  };
  // The ':2' of the chord counts beats, not steps: it starts at 3 and ends at 5. The rest makes no
  // note but moves time on by one step, so the next note starts at 5.5.
  const Expect want[] = {
      {0.0, 0.5, 72}, {0.5, 0.5, 74}, {1.0, 0.5, 76},  // up E4
      {1.5, 0.5, 72}, {2.0, 0.5, 74}, {2.5, 0.5, 76},  // again
      {3.0, 2.0, 79}, {3.0, 2.0, 83},                  // chord G4+B4 for 2 beats
      {5.5, 0.5, 72}, {6.0, 0.5, 74},                  // after the rest: up x2
      {6.5, 0.5, 72}, {7.0, 0.5, 74},
  };
  // Has to stop the test on a mismatch, because the loop indexes `want` by the number of notes
  // parsed.
  ASSERT_EQ(v.notes.size(), std::size(want));
  for (std::size_t i = 0; i < v.notes.size(); ++i) {
    EXPECT_DOUBLE_EQ(v.notes[i].startBeat, want[i].beat) << i;
    EXPECT_DOUBLE_EQ(v.notes[i].beats, want[i].beats) << i;
    EXPECT_DOUBLE_EQ(v.notes[i].midi, want[i].midi) << i;
  }
  // The last note starts at 7.0 and lasts 0.5. The rest is counted too.
  EXPECT_DOUBLE_EQ(v.sequenceBeats, 7.5);
  EXPECT_DOUBLE_EQ(r.value->tempo, 90);
}

// At 120 BPM a beat is half a second, so 'length 8 beats' becomes 4.0 and 'start 2 beats' becomes
// 1.0, while times without a unit are already seconds. A bare 'loop' means yes.
TEST(SynthRecipe, ReadsEveryVoiceSettingAndConvertsBeatsToSeconds) {
  const char* text = R"(tempo 120
loop
stereo yes
volume 0.8
seed 42
length 8 beats
voice lead
  wave square
  duty 0.25
  pitch A4 to 880 over 0.5 to 220
  bend -2 over 0.1
  vibrato 6 0.5 delay 0.2
  envelope attack 0.01 decay 0.2 sustain 0.6 release 0.4 curve exp
  volume 0.7
  pan -0.5
  start 2 beats
  length 0.3
  lowpass 2000 to 500 over 1 resonance 3
  echo 0.25 0.5
)";
  auto r = parseRecipe(text, "t.recipe");
  ASSERT_TRUE(r.ok()) << r.error;
  const Recipe& rec = *r.value;
  EXPECT_TRUE(rec.loop);
  EXPECT_TRUE(rec.stereo);
  EXPECT_DOUBLE_EQ(rec.volume, 0.8);
  EXPECT_EQ(rec.seed, 42u);
  EXPECT_DOUBLE_EQ(rec.lengthSeconds, 4.0);
  const Voice& v = rec.voices.at(0);
  EXPECT_EQ(v.name, "lead");
  EXPECT_EQ(v.wave, Wave::Square);
  EXPECT_DOUBLE_EQ(v.duty, 0.25);
  EXPECT_DOUBLE_EQ(v.pitch.start, 440);
  // Each 'to' makes one leg. The last has no 'over', so its negative time marks a length known
  // only once the note's held time is given to at().
  ASSERT_EQ(v.pitch.legs.size(), 2u);
  EXPECT_DOUBLE_EQ(v.pitch.legs[0].to, 880);
  EXPECT_DOUBLE_EQ(v.pitch.legs[0].seconds, 0.5);
  EXPECT_LT(v.pitch.legs[1].seconds, 0);  // to the end of the held note
  EXPECT_DOUBLE_EQ(v.bend, -2);
  EXPECT_DOUBLE_EQ(v.vibrato.rate, 6);
  EXPECT_DOUBLE_EQ(v.vibrato.depth.start, 0.5);
  EXPECT_DOUBLE_EQ(v.vibrato.delay, 0.2);
  EXPECT_DOUBLE_EQ(v.envelope.sustain, 0.6);
  EXPECT_TRUE(v.envelope.curved);
  EXPECT_DOUBLE_EQ(v.pan, -0.5);
  EXPECT_DOUBLE_EQ(v.start, 1.0);
  EXPECT_EQ(v.filter.kind, Filter::Kind::Lowpass);
  EXPECT_DOUBLE_EQ(v.filter.resonance, 3);
  EXPECT_DOUBLE_EQ(v.echo.feedback, 0.5);
  // The sweep passes its points: 440 -> 880 in 0.5 s (equal ratios), then down to 220 by the
  // release of a note held 1.5 s.
  EXPECT_NEAR(v.pitch.at(0.25, 1.5), 440 * std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(v.pitch.at(0.5, 1.5), 880, 1e-6);
  // Half way through the last leg, which runs from 0.5 to 1.5 s: 880 * sqrt(220 / 880) = 440.
  EXPECT_NEAR(v.pitch.at(1.0, 1.5), 440, 1e-6);
  // Past the release the pitch stays at its last point instead of gliding on.
  EXPECT_NEAR(v.pitch.at(3.0, 1.5), 220, 1e-6);
}

TEST(SynthRecipe, ErrorsNameTheFileAndTheLineAtFault) {
  struct Case {
    const char* text;
    int line;
    const char* fragment;
  };
  // The line is where the author has to look, not where parsing stopped: an unclosed '[' is
  // reported where it opened, and a pitch that clashes with later notes at the pitch. Blank and
  // comment lines count. Faults of a whole voice, such as one that rings on too long, point at its
  // 'voice' line. Limits must hold for tiny texts too: four nested x1000 make 10^12 rests without
  // a single note, and 8000 notes with a 10 s release add up to over 80,000 seconds of sound in a
  // tune of 150 s.
  const Case cases[] = {
      {"voice a\n  wave sin\n", 2, "unknown wave 'sin'"},
      {"tempo 120\nwave sine\n", 2, "belongs to a voice"},
      {"voice a\n  notes C4 E4 H4\n", 2, "'H4'"},
      {"pattern p\n  notes C4\nvoice a\n  notes p q\n", 4, "no pattern named 'q'"},
      {"pattern a\n  notes b\npattern b\n  notes a\nvoice v\n  notes a\n", 4, "uses itself"},
      {"voice a\n  notes [C4 E4\n  notes G4\n", 2, "never closed"},
      {"voice a\n  notes C4 E4]\n", 2, "without a '['"},
      {"voice a\n  notes C4 x0\n", 2, "repeat count"},
      {"voice a\n  notes x2 C4\n", 2, "before it to repeat"},
      {"voice a\n  pitch 440\n  notes C4\n", 2, "has notes"},
      {"voice a\n  length 1\n  notes C4\n", 2, "own durations"},
      {"voice a\n\n  # a comment\n  volume 9\n", 4, "between 0 and 4"},
      {"voice a\nloop yes\n", 2, "whole recipe"},
      {"# nothing here\n", 1, "no voice"},
      {"voice a\n  envelope attack 0.1 hold 2\n", 2, "unknown envelope part 'hold'"},
      {"voice a\n  pitch 200 to 300 to 400 over 1\n", 2, "every 'to' but the last"},
      {"voice a\n  notes C4:1/0\n", 2, "not a duration"},
      {"voice a\n  pitch loud\n", 2, "neither a frequency"},
      {"voice a\n  pan 0.5 0.5\n", 2, "unexpected '0.5'"},
      {"tempo fast\n", 1, "not a number"},
      {"tempo 1000\n", 1, "between 20 and 400"},
      {"voice a\n  notes [[[[r]x1000]x1000]x1000]x1000\n", 2, "beats"},
      {"pattern C4\n  notes D4\n", 1, "cannot name a pattern"},
      {"pattern p\nvoice a\n", 1, "has no notes"},
      {"pattern p\n  notes C4\nvoice a\n  notes p:2\n", 4, "'p:2'"},
      {"voice a\n  length 300\n  start 300\n  envelope release 300\n", 1, "rings on"},
      {"tempo 400\nvoice a\n  gate 4\n  envelope release 10\n"
       "  notes [C4+D4+E4+F4+G4+A4+B4+C5]x1000\n",
       2, "seconds of notes"},
      {"voice a\n  colour red\n", 2, "unknown voice setting 'colour'"},
  };
  for (const auto& c : cases) {
    auto r = parseRecipe(c.text, "bad.recipe");
    ASSERT_FALSE(r.ok()) << c.text;
    const std::string prefix = "bad.recipe:" + std::to_string(c.line) + ": ";
    // rfind from position 0 can match only at the very start, so the message must begin with the
    // file and line.
    EXPECT_EQ(r.error.rfind(prefix, 0), 0u) << c.text << "\n -> " << r.error;
    // Only a fragment is compared, which leaves the rest of the wording free to change.
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.text << "\n -> " << r.error;
  }
}

}  // namespace
}  // namespace pp::synth
