// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/synth/pcm_buffer.h"

// A sound recipe: the parsed form of the text files under assets/sounds/ (the format is described
// in assets/sounds/README.md). Every value is checked and converted to seconds or semitones while
// parsing, so rendering a Recipe cannot fail.

namespace pp::synth {

/// The shortest attack and release the synthesiser plays, in seconds: even a "0" ramps over about
/// 44 samples, so no note starts or stops with a step.
inline constexpr double kMinRampSeconds = 0.001;

/// Oscillator shape of a voice.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Amplitude envelope of each note; times in seconds, sustain a level in [0, 1].
struct Envelope {
  /// Rise from silence to full.
  double attack = 0.005;
  /// Fall from full to the sustain level.
  double decay = 0.0;
  /// Level held until the note lets go.
  double sustain = 1.0;
  /// Fall from wherever the note was to silence.
  double release = 0.05;
  /// Decay and release fall fast and then slowly (cubic) instead of in a straight line.
  bool curved = false;
};

/// A value that moves through points over time from the start of a note.
struct Sweep {
  /// One leg: reach `to` after `seconds` more; seconds < 0 means "by the end of the held note".
  struct Leg {
    /// Value reached at the end of the leg.
    double to = 0.0;
    /// Duration of the leg in seconds.
    double seconds = -1.0;
  };
  /// Value at the start of the note.
  double start = 0.0;
  /// Points passed in order; empty for a value that stays put.
  std::vector<Leg> legs;
  /// Legs move in equal ratios (pitch, cutoff) rather than in equal steps (depths).
  bool exponential = true;

  /// The value at t seconds into a note held for `held` seconds.
  double at(double t, double held) const;
  /// True when the value never changes.
  bool constant() const { return legs.empty(); }
};

/// Optional resonant filter of a voice.
struct Filter {
  /// No filter, or which frequencies it lets through.
  enum class Kind { None, Lowpass, Highpass };
  /// The kind of this voice's filter.
  Kind kind = Kind::None;
  /// Cutoff frequency in Hz.
  Sweep cutoff;
  /// Resonance (Q); 0.707 is flat.
  double resonance = 0.707;
};

/// Periodic pitch wobble.
struct Vibrato {
  /// Wobbles per second.
  double rate = 0.0;
  /// Half swing in semitones.
  Sweep depth;
  /// Seconds after the note start before the wobble fades in.
  double delay = 0.0;
};

/// Repeats of each note, each one `delay` seconds after the last and `feedback` times as loud.
struct Echo {
  /// Seconds between repeats; 0 = no echo.
  double delay = 0.0;
  /// Gain of each repeat relative to the one before, in [0, 0.95].
  double feedback = 0.0;

  /// Number of repeats played: until they fall below 1/1000 of the note, at most 16.
  int repeats() const;
};

/// One note of a voice, timed in beats from the voice's start.
struct NoteEvent {
  /// Start, in beats after the voice's start.
  double startBeat = 0.0;
  /// Duration in beats (the note is held for `gate` of it).
  double beats = 1.0;
  /// MIDI note number (69 = A4 = 440 Hz), transposition included.
  double midi = 69.0;
};

/// One layer of a sound: a single note (effects) or a sequence of notes (music parts).
struct Voice {
  /// Name from the "voice" line, for messages.
  std::string name;
  /// Line of the "voice" header in the recipe file.
  int line = 0;
  /// Oscillator shape.
  Wave wave = Wave::Sine;
  /// Share of each square cycle spent high, in (0, 1).
  double duty = 0.5;
  /// Amplitude shape of every note.
  Envelope envelope;
  /// Pitch in Hz of a single-note voice (unused when the voice has notes); 0 = white noise.
  Sweep pitch;
  /// Semitones added to every note, reached over `bendSeconds` (0 = at once, < 0 = over the note).
  double bend = 0.0;
  /// Seconds the bend takes (see bend).
  double bendSeconds = -1.0;
  /// Pitch wobble.
  Vibrato vibrato;
  /// Optional filter after the oscillator.
  Filter filter;
  /// Optional repeats of every note.
  Echo echo;
  /// Linear gain, 1 = full scale.
  double volume = 0.5;
  /// -1 left, 0 centre, 1 right; ignored in mono.
  double pan = 0.0;
  /// Seconds from the start of the sound to the voice's first note.
  double start = 0.0;
  /// Held seconds of a single-note voice, before its release.
  double length = 0.25;
  /// Share of each sequenced note's duration that is held before the release starts.
  double gate = 0.9;
  /// True when the voice plays `notes` (a music part) instead of one note of `pitch`.
  bool sequenced = false;
  /// Sequenced notes in time order of their start.
  std::vector<NoteEvent> notes;
  /// Length of the whole sequence in beats, trailing rests included.
  double sequenceBeats = 0.0;
};

/// A whole sound or tune.
struct Recipe {
  /// File name the recipe came from, for messages.
  std::string name;
  /// Beats per minute; turns beats into seconds.
  double tempo = 120.0;
  /// The sound is a seamless loop: its end runs onto its start without a click.
  bool loop = false;
  /// Two channels (voices placed by pan) instead of one.
  bool stereo = false;
  /// Master gain on the mix.
  double volume = 1.0;
  /// Seed of the noise of every voice.
  std::uint64_t seed = 1;
  /// Length in seconds set by the recipe; 0 = worked out from the voices.
  double lengthSeconds = 0.0;
  /// Layers mixed together, in file order.
  std::vector<Voice> voices;

  /// Seconds per beat at the recipe's tempo.
  double secondsPerBeat() const { return 60.0 / tempo; }
};

/// Parses recipe text; errors read "<fileName>:<line>: what is wrong". Any thread, any time.
Loaded<Recipe> parseRecipe(std::string_view text, std::string_view fileName);

/// Reads and parses a recipe file; errors name the file (and line).
Loaded<Recipe> loadRecipeFile(const std::filesystem::path& path);

/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double midiToHz(double midi);

/// MIDI note number of a note name such as "C4", "F#3" or "Bb2"; false if it is not one.
bool parseNoteName(std::string_view word, double& midi);

}  // namespace pp::synth
