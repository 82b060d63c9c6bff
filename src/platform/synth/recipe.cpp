// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/synth/recipe.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/regular_file.h"
#include "platform/synth/recipe_notes.h"
#include "platform/synth/recipe_words.h"

// The reader of a recipe's own settings and of its voices (wave, pitch, envelope, filter and the
// rest); the words come from recipe_words, the "notes" lines and patterns go to recipe_notes.

namespace pp::synth {

namespace {

using reading::formatNumber;
using reading::LineWords;
using reading::SeqItem;

// Bounds that keep a hostile or mistyped recipe from asking for hours of audio.
constexpr double kMaxSeconds = 300.0;
constexpr std::size_t kMaxVoices = 64;
// Seconds of notes (held, released and echoed) a whole recipe may ask for: a busy minute of
// music is a few hundred; this bounds the render to a second or two.
constexpr double kMaxNoteSeconds = 3000.0;

// Holds a voice while its lines are read. Its items may name patterns defined further down, and
// step and transpose may follow the notes they act on, so they wait here until resolve() builds
// the finished Voice. A line number of 0 means that setting was not given.
struct VoiceDraft {
  Voice voice;
  std::vector<SeqItem> items;
  double step = 1.0;
  double transpose = 0.0;
  int pitchLine = 0;
  int lengthLine = 0;
  int notesLine = 0;
};

// Lets topKey tell a voice setting written too early from an unknown word. The list mirrors the
// keys voiceKey handles: one added there but not here would be called unknown before the first
// voice. "volume" and "length" are recipe settings too, and topKey takes those before it asks
// here.
bool isVoiceKey(std::string_view k) {
  static const std::string_view keys[] = {
      "wave",   "duty", "pitch", "bend",      "vibrato", "envelope", "volume", "pan",  "start",
      "length", "step", "gate",  "transpose", "lowpass", "highpass", "echo",   "notes"};
  return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}

// Works in two passes: run() sorts the lines into settings, voice drafts and patterns, then
// resolve() turns the drafts into voices once the tempo and the patterns are known. Good for a
// single run, since the recipe is moved out at the end; text and name are views and must outlive
// it.
class Parser {
 public:
  Parser(std::string_view text, std::string_view name)
      : text_(text), name_(name), errors_(name), sequences_(errors_) {}

  Loaded<Recipe> run() {
    recipe_.name = std::string(name_);
    int lineNo = 0;
    std::size_t pos = 0;
    // The <= gives text after the last newline its own turn: "a\nb" has size 3, its second line
    // runs from 2 to 3, and pos = 4 then ends the loop. Reading also stops at the first error.
    while (pos <= text_.size() && ok()) {
      std::size_t end = text_.find('\n', pos);
      if (end == std::string_view::npos) end = text_.size();
      ++lineNo;
      parseLine(lineNo, text_.substr(pos, end - pos));
      pos = end + 1;
    }
    // No header follows the last block, so it is closed here; resolve() would otherwise miss the
    // last voice or pattern.
    if (ok()) finishBlock();
    if (ok()) resolve();
    if (!ok()) return Loaded<Recipe>::failure(errors_.first());
    return Loaded<Recipe>::success(std::move(recipe_));
  }

 private:
  // Nothing sets the block back to Top, so the recipe's own settings have to come before the first
  // voice or pattern.
  enum class Block { Top, Voice, Pattern };

  bool ok() const { return errors_.ok(); }

  // --- blocks ---

  void parseLine(int line, std::string_view text) {
    auto words = reading::splitWords(text);
    if (words.empty()) return;
    LineWords w(line, std::move(words), errors_);
    std::string_view key = w.key();
    if (key == "voice") {
      startVoice(w);
    } else if (key == "pattern") {
      // Closing comes first: startPattern replaces a pattern still open, and a '[' left open in a
      // voice must not run on into the pattern.
      finishBlock();
      if (!ok()) return;
      sequences_.startPattern(w);
      block_ = Block::Pattern;
    } else if (block_ == Block::Top) {
      topKey(w);
    } else if (block_ == Block::Voice) {
      voiceKey(w);
    } else {
      sequences_.readPatternLine(w);
    }
  }

  void startVoice(LineWords& w) {
    finishBlock();
    if (!ok()) return;
    if (drafts_.size() >= kMaxVoices) {
      w.fail("too many voices (at most " + std::to_string(kMaxVoices) + ")");
      return;
    }
    block_ = Block::Voice;
    voice_ = VoiceDraft{};
    voice_->voice.line = w.line();
    // Unnamed voices are numbered by their place among all voices: "voice bass" and then a bare
    // "voice" gives "voice 2".
    voice_->voice.name =
        w.size() > 1 ? std::string(w.second()) : "voice " + std::to_string(voiceCount_ + 1);
    ++voiceCount_;
    if (w.size() > 2) w.extra();
  }

  void finishBlock() {
    if (!sequences_.endBlock()) return;
    if (voice_) drafts_.push_back(std::move(*voice_));
    // Moving out of an optional leaves it filled; without the reset, the emptied draft would be
    // stored again when a pattern block after it ends.
    voice_.reset();
  }

  // --- values ---

  // Seconds, or beats when followed by "beats" (at the recipe's tempo).
  bool time(LineWords& w, std::string_view what, double& seconds, double lo, double hi,
            bool* inBeats = nullptr) {
    double v = 0;
    if (!w.number(what, v, 0.0, reading::kMaxBeats)) return false;
    std::string_view unit = w.peek();
    bool beats = false;
    if (unit == "beat" || unit == "beats") {
      beats = true;
      w.skip();
    } else if (unit == "s" || unit == "sec" || unit == "seconds" || unit == "second") {
      w.skip();
    }
    // A caller that passes inBeats gets the number as written, with no conversion and no lo/hi
    // check. The recipe's length needs this because a tempo line may still follow it; resolve()
    // converts and checks it.
    if (inBeats) {
      *inBeats = beats;
      seconds = v;
      return true;
    }
    // Calls that get here come from voice lines, and tempo is accepted only before the first
    // block, so it is final: at 120 beats per minute "0.5 beats" becomes 0.25 s. Checking after
    // the conversion makes lo and hi hold in seconds.
    if (beats) v *= recipe_.secondsPerBeat();
    if (v < lo || v > hi)
      return w.fail(std::string(what) + " must be between " + formatNumber(lo) + " and " +
                    formatNumber(hi) + " seconds, not " + formatNumber(v));
    seconds = v;
    return true;
  }

  bool frequency(LineWords& w, std::string_view what, double& hz) {
    if (!w.more()) return w.fail(std::string(w.key()) + " needs " + std::string(what));
    std::string_view word = w.next();
    double midi = 0;
    // Note names are tried first, so "A4" gives 440 Hz; another word has to be a number from 1 to
    // 20000. The 0 that stands for white noise in Voice::pitch can't be written and comes from
    // tunePitch instead.
    if (parseNoteName(word, midi)) {
      hz = midiToHz(midi);
      return true;
    }
    double v = 0;
    if (!reading::parseNumber(word, v))
      return w.fail("'" + std::string(word) + "' is neither a frequency in Hz nor a note name");
    if (v < 1.0 || v > 20000.0)
      return w.fail(std::string(what) + " must be between 1 and 20000 Hz, not " + formatNumber(v));
    hz = v;
    return true;
  }

  // VALUE [to VALUE [over TIME]]...: only the last leg may leave out "over" (= the held note).
  template <typename ReadValue>
  bool sweep(LineWords& w, Sweep& s, ReadValue read) {
    // A repeated setting replaces the earlier sweep instead of adding legs to it. "pitch 880 to
    // 440 over 0.1 to 220" gives start 880 and the legs {440, 0.1} and {220, -1}.
    s.legs.clear();
    if (!read(s.start)) return false;
    while (w.peek() == "to") {
      w.skip();
      // A leg without "over" keeps its default of -1 and lasts until the note lets go, which
      // leaves no time for a leg after it. "over 0" passes, as 0 is not negative.
      if (!s.legs.empty() && s.legs.back().seconds < 0)
        return w.fail("every 'to' but the last needs 'over SECONDS'");
      Sweep::Leg leg;
      if (!read(leg.to)) return false;
      if (w.peek() == "over") {
        w.skip();
        if (!time(w, "the glide time after 'over'", leg.seconds, 0.0, kMaxSeconds)) return false;
      }
      s.legs.push_back(leg);
    }
    return true;
  }

  // --- the recipe's own settings ---

  void topKey(LineWords& w) {
    std::string_view key = w.key();
    if (key == "tempo") {
      w.number("the beats per minute", recipe_.tempo, 20, 400) && w.done();
    } else if (key == "loop") {
      w.flag(recipe_.loop);
    } else if (key == "stereo") {
      w.flag(recipe_.stereo);
    } else if (key == "volume") {
      w.number("the master volume", recipe_.volume, 0, 4) && w.done();
    } else if (key == "seed") {
      double v = 0;
      // A double holds whole numbers of this size exactly, so the seed is not altered on the way;
      // a fraction is cut off, 7.9 giving 7.
      if (w.number("the noise seed", v, 0, 4294967295.0) && w.done())
        recipe_.seed = static_cast<std::uint64_t>(v);
    } else if (key == "length") {
      lengthLine_ = w.line();
      time(w, "the length", lengthValue_, 0, kMaxSeconds, &lengthInBeats_) && w.done();
    } else if (isVoiceKey(key)) {
      w.fail("'" + std::string(key) +
             "' belongs to a voice: start one first with a line 'voice NAME'");
    } else {
      w.fail("unknown setting '" + std::string(key) +
             "' (the recipe takes tempo, loop, stereo, volume, seed, length, then voices and "
             "patterns)");
    }
  }

  // --- a voice's settings ---

  void voiceKey(LineWords& w) {
    // When a value is given twice the later line wins, but "notes" lines add up into one sequence.
    // lowpass and highpass write the same filter, so a voice ends up with the last one given.
    Voice& v = voice_->voice;
    std::string_view key = w.key();
    if (key == "wave") {
      wave(w, v.wave);
    } else if (key == "duty") {
      w.number("the square's duty", v.duty, 0.01, 0.99) && w.done();
    } else if (key == "pitch") {
      // Kept because playNotes refuses a pitch in a voice with notes, and the two may come in
      // either order.
      voice_->pitchLine = w.line();
      sweep(w, v.pitch, [&](double& hz) { return frequency(w, "the pitch", hz); }) && w.done();
    } else if (key == "bend") {
      bend(w, v);
    } else if (key == "vibrato") {
      vibrato(w, v.vibrato);
    } else if (key == "envelope") {
      envelope(w, v.envelope);
    } else if (key == "volume") {
      w.number("the voice volume", v.volume, 0, 4) && w.done();
    } else if (key == "pan") {
      w.number("the pan", v.pan, -1, 1) && w.done();
    } else if (key == "start") {
      time(w, "the start", v.start, 0, kMaxSeconds) && w.done();
    } else if (key == "length") {
      voice_->lengthLine = w.line();
      time(w, "the held length", v.length, 0, kMaxSeconds) && w.done();
    } else if (key == "step") {
      step(w, voice_->step);
    } else if (key == "gate") {
      w.number("the gate", v.gate, 0.05, 4) && w.done();
    } else if (key == "transpose") {
      w.number("the transposition in semitones", voice_->transpose, -48, 48) && w.done();
    } else if (key == "lowpass" || key == "highpass") {
      filter(w, v.filter);
    } else if (key == "echo") {
      w.number("the echo delay in seconds", v.echo.delay, 0.01, 5) &&
          w.number("the echo feedback", v.echo.feedback, 0, 0.95) && w.done();
    } else if (key == "notes") {
      if (!voice_->notesLine) voice_->notesLine = w.line();
      sequences_.readNotes(w, voice_->items);
    } else if (key == "tempo" || key == "loop" || key == "stereo" || key == "seed") {
      w.fail("'" + std::string(key) +
             "' is a setting of the whole recipe: put it before the first voice");
    } else {
      w.fail("unknown voice setting '" + std::string(key) + "'");
    }
  }

  void wave(LineWords& w, Wave& out) {
    static const std::pair<std::string_view, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                               {"square", Wave::Square},
                                                               {"triangle", Wave::Triangle},
                                                               {"saw", Wave::Saw},
                                                               {"noise", Wave::Noise}};
    std::string_view name = w.next();
    for (const auto& [word, kind] : kWaves) {
      if (word == name) {
        out = kind;
        w.done();
        return;
      }
    }
    w.fail("unknown wave '" + std::string(name) + "' (sine, square, triangle, saw or noise)");
  }

  void bend(LineWords& w, Voice& v) {
    if (!w.number("the bend in semitones", v.bend, -48, 48)) return;
    // Back to "over the whole note", so that a repeated bend without "over" does not keep the
    // earlier time.
    v.bendSeconds = -1;
    if (w.peek() == "over") {
      w.skip();
      if (!time(w, "the bend time", v.bendSeconds, 0, kMaxSeconds)) return;
    }
    w.done();
  }

  void vibrato(LineWords& w, Vibrato& vib) {
    if (!w.number("the vibrato rate in Hz", vib.rate, 0, 50)) return;
    // Depth moves in equal steps, unlike pitch and cutoff: halfway from 0.5 to 2 semitones it is
    // 1.25, where equal ratios would give 1.
    vib.depth.exponential = false;
    if (!sweep(w, vib.depth, [&](double& d) { return w.number("the vibrato depth", d, 0, 24); }))
      return;
    if (w.peek() == "delay") {
      w.skip();
      if (!time(w, "the vibrato delay", vib.delay, 0, kMaxSeconds)) return;
    }
    w.done();
  }

  void step(LineWords& w, double& beats) {
    if (!w.more()) {
      w.fail("step needs a duration in beats");
      return;
    }
    std::string_view word = w.next();
    double b = 0;
    if (!reading::parseBeats(word, b) || b < reading::kMinBeats || b > 64) {
      w.fail("step is a duration in beats from 1/64 to 64, not '" + std::string(word) + "'");
      return;
    }
    beats = b;
    w.done();
  }

  void filter(LineWords& w, Filter& f) {
    f.kind = w.key() == "lowpass" ? Filter::Kind::Lowpass : Filter::Kind::Highpass;
    if (!sweep(w, f.cutoff, [&](double& hz) { return frequency(w, "the cutoff", hz); })) return;
    if (w.peek() == "resonance") {
      w.skip();
      if (!w.number("the resonance", f.resonance, 0.1, 20)) return;
    }
    w.done();
  }

  void envelope(LineWords& w, Envelope& e) {
    if (!w.more()) {
      w.fail("envelope needs settings, e.g. 'envelope attack 0.01 release 0.2'");
      return;
    }
    // Parts may come in any order, and those left out keep their value: "attack 0.01 release 0.2"
    // in a new voice leaves decay at 0 and sustain at 1.
    while (w.more()) {
      std::string_view k = w.next();
      if (k == "attack") {
        if (!time(w, "the attack", e.attack, 0, kMaxSeconds)) return;
      } else if (k == "decay") {
        if (!time(w, "the decay", e.decay, 0, kMaxSeconds)) return;
      } else if (k == "sustain") {
        if (!w.number("the sustain level", e.sustain, 0, 1)) return;
      } else if (k == "release") {
        if (!time(w, "the release", e.release, 0, kMaxSeconds)) return;
      } else if (k == "curve") {
        std::string_view c = w.next();
        if (c == "exp") {
          e.curved = true;
        } else if (c == "linear") {
          e.curved = false;
        } else {
          w.fail("curve is 'exp' or 'linear', not '" + std::string(c) + "'");
          return;
        }
      } else {
        w.fail("unknown envelope part '" + std::string(k) +
               "' (attack, decay, sustain, release, curve)");
        return;
      }
    }
  }

  // --- from drafts to voices ---

  void resolve() {
    // Patterns are checked first, so that a mistake in one is reported even when no voice uses it.
    // They have all been read by now, which lets a pattern or voice name one defined later.
    if (!sequences_.checkPatterns()) return;
    if (lengthLine_) {
      // At 120 beats per minute 8 beats are 4 s. A result of 0 is refused because lengthSeconds =
      // 0 means the length is worked out from the voices.
      double s = lengthInBeats_ ? lengthValue_ * recipe_.secondsPerBeat() : lengthValue_;
      if (s <= 0 || s > kMaxSeconds) {
        errors_.fail(lengthLine_, "the length must be above 0 and at most " +
                                      formatNumber(kMaxSeconds) + " seconds, not " +
                                      formatNumber(s));
        return;
      }
      recipe_.lengthSeconds = s;
    }
    if (drafts_.empty()) {
      errors_.fail(1, "the recipe has no voice (start one with a line 'voice NAME')");
      return;
    }
    for (auto& d : drafts_) {
      Voice& v = d.voice;
      // Either branch completes the voice that withinBudget measures, and the move into the recipe
      // has to come last because it empties v.
      if (!d.items.empty()) {
        if (!playNotes(d)) return;
      } else {
        tunePitch(d);
      }
      if (!withinBudget(v)) return;
      recipe_.voices.push_back(std::move(v));
    }
  }

  // A voice with notes: their own pitches and durations take the place of pitch and length.
  bool playNotes(VoiceDraft& d) {
    Voice& v = d.voice;
    if (d.pitchLine)
      return errors_.fail(d.pitchLine, "voice '" + v.name +
                                           "' has notes, which set its pitch; use 'bend' or "
                                           "'transpose' instead of 'pitch'");
    if (d.lengthLine)
      return errors_.fail(d.lengthLine, "voice '" + v.name +
                                            "' has notes, which have their own durations; use "
                                            "'gate' or 'step' instead of 'length'");
    v.sequenced = true;
    if (!sequences_.playOut(d.items, d.step, d.transpose, v.notes, v.sequenceBeats)) return false;
    // Trailing rests count too. At 120 beats per minute 600 beats take 300 s, which just passes
    // with start 0 and fails with start 0.5.
    if (v.start + v.sequenceBeats * recipe_.secondsPerBeat() > kMaxSeconds)
      return errors_.fail(d.notesLine, "voice '" + v.name + "' plays for more than " +
                                           formatNumber(kMaxSeconds) + " seconds");
    return true;
  }

  // A single note: A4 unless the voice says otherwise (noise: white), transposed.
  static void tunePitch(VoiceDraft& d) {
    Voice& v = d.voice;
    // Twelve semitones double the frequency, so transpose 12 turns the default 440 Hz into 880 Hz.
    // Start and legs are scaled alike, which keeps the intervals of the sweep; a noise start of 0
    // stays 0.
    const double scale = std::exp2(d.transpose / 12.0);
    if (!d.pitchLine) v.pitch.start = v.wave == Wave::Noise ? 0.0 : 440.0;
    v.pitch.start *= scale;
    for (auto& leg : v.pitch.legs) leg.to *= scale;
  }

  // Checks that the voice ends in time and that the notes of all voices so far stay in budget.
  bool withinBudget(const Voice& v) {
    const double spb = recipe_.secondsPerBeat();
    const double release = std::max(v.envelope.release, kMinRampSeconds);
    const int echoes = v.echo.repeats();
    double end = 0;
    // Each echo sounds the whole note again. Held for 1 s with release 0.5, echo delay 0.3 and
    // feedback 0.5 (10 repeats), a note ends 1 + 0.5 + 10 * 0.3 = 4.5 s after its start and costs
    // 1.5 * 11 = 16.5 s of the budget.
    auto note = [&](double start, double held) {
      end = std::max(end, start + held + release + echoes * v.echo.delay);
      noteSeconds_ += (held + release) * (1 + echoes);
    };
    if (v.sequenced) {
      // The gate shortens the hold but not the spacing: at 120 beats per minute a 1-beat note with
      // gate 0.9 is held for 0.45 s, and the next still starts at 0.5 s.
      for (const NoteEvent& e : v.notes) note(v.start + e.startBeat * spb, e.beats * spb * v.gate);
    } else {
      note(v.start, v.length);
    }
    if (end > 2 * kMaxSeconds)
      return errors_.fail(v.line, "voice '" + v.name + "' rings on for more than " +
                                      formatNumber(2 * kMaxSeconds) + " seconds");
    if (noteSeconds_ > kMaxNoteSeconds)
      return errors_.fail(v.line, "the voices up to '" + v.name + "' ask for more than " +
                                      formatNumber(kMaxNoteSeconds) + " seconds of notes");
    return true;
  }

  std::string_view text_;
  std::string_view name_;
  // Declared before sequences_, which is constructed from it: members are initialised in the order
  // written here.
  reading::ParseErrors errors_;
  reading::NoteSequences sequences_;
  double noteSeconds_ = 0;
  Recipe recipe_;
  Block block_ = Block::Top;
  std::optional<VoiceDraft> voice_;
  std::vector<VoiceDraft> drafts_;
  int voiceCount_ = 0;
  // Stays 0 while the recipe gives no length; otherwise lengthValue_ holds it unconverted, in
  // beats or seconds as lengthInBeats_ says.
  int lengthLine_ = 0;
  double lengthValue_ = 0;
  bool lengthInBeats_ = false;
};

}  // namespace

double Sweep::at(double t, double held) const {
  if (t <= 0) return start;
  // The value the current leg starts from, with legStart as its time. Legs are passed over until
  // one covers t; after the last one its target holds.
  double from = start;
  double legStart = 0.0;
  for (const Leg& leg : legs) {
    // Each earlier leg has ended by t, so t >= legStart here; a leg of no length is a jump.
    double len = leg.seconds >= 0 ? leg.seconds : std::max(0.0, held - legStart);
    // The strict < keeps a leg of zero length away from the division below.
    if (t < legStart + len) {
      double f = (t - legStart) / len;
      // Halfway from 880 to 440 this gives 880 * 0.5^0.5, about 622, where a straight line gives
      // 660. Ratios need both ends above 0, so a sweep from or to 0 takes the straight line.
      if (exponential && from > 0 && leg.to > 0) return from * std::pow(leg.to / from, f);
      return from + (leg.to - from) * f;
    }
    from = leg.to;
    legStart += len;
  }
  return from;
}

int Echo::repeats() const {
  if (delay <= 0 || feedback <= 0) return 0;
  // Finds the smallest n with feedback^n at or below 0.001: 0.5 gives 9.97, so 10 repeats, while
  // 0.9 gives 66 and is cut to 16. The check above keeps 0 out of the logarithm, and the parser's
  // limit of 0.95 keeps the divisor from being log(1) = 0.
  int n = static_cast<int>(std::ceil(std::log(0.001) / std::log(feedback)));
  return std::clamp(n, 0, 16);
}

Loaded<Recipe> parseRecipe(std::string_view text, std::string_view fileName) {
  return Parser(text, fileName).run();
}

Loaded<Recipe> loadRecipeFile(const std::filesystem::path& path) {
  // Recipes are a few kilobytes; anything far larger is not one.
  constexpr std::size_t kMaxRecipeBytes = 1 << 20;
  std::string text;
  const FileRead read = readRegularFile(path, kMaxRecipeBytes, text);
  // File errors have no line of their own; ":1:" keeps them in the "file:line: what is wrong"
  // form. Statuses with their own wording are handled first, and !ok() below takes whatever is
  // left.
  if (read.status == FileRead::Status::Missing || read.status == FileRead::Status::Unreadable)
    return Loaded<Recipe>::failure(path.string() + ":1: cannot open the file");
  if (read.status == FileRead::Status::TooLarge)
    return Loaded<Recipe>::failure(path.string() + ":1: too large for a recipe (" + read.what +
                                   ")");
  if (!read.ok()) return Loaded<Recipe>::failure(path.string() + ":1: " + read.what);
  return parseRecipe(text, path.string());
}

}  // namespace pp::synth
