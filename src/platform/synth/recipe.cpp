#include "platform/synth/recipe.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/data/number_text.h"

namespace pp::synth {

namespace {

// Bounds that keep a hostile or mistyped recipe from asking for hours of audio or billions of
// notes.
constexpr double kMaxSeconds = 300.0;
constexpr double kMaxBeats = 20000.0;
constexpr std::size_t kMaxNotes = 100000;
constexpr int kMaxRepeat = 1000;
constexpr std::size_t kMaxVoices = 64;
constexpr double kMinBeats = 1.0 / 64.0;
// Seconds of notes (held, released and echoed) a whole recipe may ask for: a busy minute of
// music is a few hundred; this bounds the render to a second or two.
constexpr double kMaxNoteSeconds = 3000.0;

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool parseNumber(std::string_view word, double& out) {
  if (word.empty()) return false;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  if (*first == '+') ++first;
  double v = 0;
  auto [ptr, ec] = readNumber(first, last, v);
  if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A duration in beats: "2", "0.5" or "1/3".
bool parseBeats(std::string_view word, double& out) {
  auto slash = word.find('/');
  if (slash == std::string_view::npos) return parseNumber(word, out);
  double a = 0, b = 0;
  if (!parseNumber(word.substr(0, slash), a) || !parseNumber(word.substr(slash + 1), b) || b == 0)
    return false;
  out = a / b;
  return true;
}

bool isRepeatWord(std::string_view w, int& count) {
  if (w.size() < 2 || w[0] != 'x') return false;
  int v = 0;
  auto [ptr, ec] = std::from_chars(w.data() + 1, w.data() + w.size(), v);
  if (ec != std::errc() || ptr != w.data() + w.size()) return false;
  count = v;
  return true;
}

bool isPatternName(std::string_view w) {
  if (w.empty() || !std::isalpha(static_cast<unsigned char>(w[0]))) return false;
  return std::all_of(w.begin(), w.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// One word of a "notes" line, before repeats and patterns are expanded.
struct SeqItem {
  enum class Kind { Note, Rest, Group, Ref };
  Kind kind = Kind::Note;
  std::vector<double> midis;   // Note: one per chord member
  double beats = 0.0;          // 0 = the voice's step
  std::vector<SeqItem> items;  // Group
  std::string ref;             // Ref
  int repeat = 1;
  int line = 0;
};

struct PatternDef {
  std::string name;
  int line = 0;
  std::vector<SeqItem> items;
};

struct VoiceDraft {
  Voice voice;
  std::vector<SeqItem> items;
  double step = 1.0;
  double transpose = 0.0;
  int pitchLine = 0;
  int lengthLine = 0;
  int notesLine = 0;
};

class Parser {
 public:
  Parser(std::string_view text, std::string_view name) : text_(text), name_(name) {}

  Loaded<Recipe> run() {
    recipe_.name = std::string(name_);
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text_.size() && ok()) {
      std::size_t end = text_.find('\n', pos);
      if (end == std::string_view::npos) end = text_.size();
      ++lineNo;
      parseLine(lineNo, text_.substr(pos, end - pos));
      pos = end + 1;
    }
    if (ok()) finishBlock();
    if (ok()) resolve();
    if (!ok()) return Loaded<Recipe>::failure(error_);
    return Loaded<Recipe>::success(std::move(recipe_));
  }

 private:
  enum class Block { Top, Voice, Pattern };

  bool ok() const { return error_.empty(); }
  bool fail(int line, const std::string& what) {
    if (ok()) error_ = std::string(name_) + ":" + std::to_string(line) + ": " + what;
    return false;
  }

  static std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      if (i >= line.size()) break;
      // A '#' that starts a word opens a comment; inside a word it is a sharp (C#4).
      if (line[i] == '#') break;
      std::size_t start = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      words.push_back(line.substr(start, i - start));
    }
    return words;
  }

  void parseLine(int line, std::string_view text) {
    auto words = splitWords(text);
    if (words.empty()) return;
    line_ = line;
    words_ = std::move(words);
    at_ = 1;
    std::string_view key = words_[0];
    if (key == "voice") {
      finishBlock();
      if (!ok()) return;
      if (drafts_.size() >= kMaxVoices) {
        fail(line, "too many voices (at most " + std::to_string(kMaxVoices) + ")");
        return;
      }
      block_ = Block::Voice;
      voice_ = VoiceDraft{};
      voice_->voice.line = line;
      voice_->voice.name =
          words_.size() > 1 ? std::string(words_[1]) : "voice " + std::to_string(voiceCount_ + 1);
      ++voiceCount_;
      if (words_.size() > 2) extra();
      return;
    }
    if (key == "pattern") {
      finishBlock();
      if (!ok()) return;
      if (words_.size() < 2) {
        fail(line, "a pattern needs a name: 'pattern NAME'");
        return;
      }
      std::string_view name = words_[1];
      double midi = 0;
      int count = 0;
      if (!isPatternName(name) || name == "r" || parseNoteName(name, midi) ||
          isRepeatWord(name, count)) {
        fail(line, "'" + std::string(name) +
                       "' cannot name a pattern: use letters, digits, '_' or '-', starting with a "
                       "letter, and not a note name, 'r' or 'xN'");
        return;
      }
      for (const auto& p : patterns_)
        if (p.name == name) {
          fail(line, "pattern '" + std::string(name) + "' is already defined on line " +
                         std::to_string(p.line));
          return;
        }
      block_ = Block::Pattern;
      pattern_ = PatternDef{std::string(name), line, {}};
      if (words_.size() > 2) extra();
      return;
    }
    switch (block_) {
      case Block::Top:
        topKey(key);
        break;
      case Block::Voice:
        voiceKey(key);
        break;
      case Block::Pattern:
        if (key == "notes") {
          notes(pattern_->items);
        } else {
          fail(line, "a pattern holds only 'notes' lines, not '" + std::string(key) + "'");
        }
        break;
    }
  }

  // --- words of the current line ---

  bool more() const { return at_ < words_.size(); }
  std::string_view next() { return more() ? words_[at_++] : std::string_view{}; }
  std::string_view peek() const { return more() ? words_[at_] : std::string_view{}; }
  bool extra() {
    return fail(line_, "unexpected '" + std::string(words_[std::min(at_, words_.size() - 1)]) +
                           "' after '" + std::string(words_[0]) + "'");
  }
  bool done() { return more() ? extra() : true; }

  bool number(std::string_view what, double& out, double lo, double hi) {
    if (!more()) return fail(line_, std::string(words_[0]) + " needs " + std::string(what));
    std::string_view w = next();
    double v = 0;
    if (!parseNumber(w, v))
      return fail(line_, "'" + std::string(w) + "' is not a number (" + std::string(what) + ")");
    if (v < lo || v > hi)
      return fail(line_, std::string(what) + " must be between " + num(lo) + " and " + num(hi) +
                             ", not " + num(v));
    out = v;
    return true;
  }

  // Seconds, or beats when followed by "beats" (at the recipe's tempo).
  bool time(std::string_view what, double& seconds, double lo, double hi, bool* inBeats = nullptr) {
    double v = 0;
    if (!number(what, v, 0.0, kMaxBeats)) return false;
    std::string_view unit = peek();
    bool beats = false;
    if (unit == "beat" || unit == "beats") {
      beats = true;
      ++at_;
    } else if (unit == "s" || unit == "sec" || unit == "seconds" || unit == "second") {
      ++at_;
    }
    if (inBeats) {
      *inBeats = beats;
      seconds = v;
      return true;
    }
    if (beats) v *= recipe_.secondsPerBeat();
    if (v < lo || v > hi)
      return fail(line_, std::string(what) + " must be between " + num(lo) + " and " + num(hi) +
                             " seconds, not " + num(v));
    seconds = v;
    return true;
  }

  bool flag(bool& out) {
    std::string_view w = next();
    if (w.empty() || w == "yes" || w == "on" || w == "true") {
      out = true;
    } else if (w == "no" || w == "off" || w == "false") {
      out = false;
    } else {
      return fail(line_,
                  std::string(words_[0]) + " is 'yes' or 'no', not '" + std::string(w) + "'");
    }
    return done();
  }

  bool frequency(std::string_view what, double& hz) {
    if (!more()) return fail(line_, std::string(words_[0]) + " needs " + std::string(what));
    std::string_view w = next();
    double midi = 0;
    if (parseNoteName(w, midi)) {
      hz = midiToHz(midi);
      return true;
    }
    double v = 0;
    if (!parseNumber(w, v))
      return fail(line_, "'" + std::string(w) + "' is neither a frequency in Hz nor a note name");
    if (v < 1.0 || v > 20000.0)
      return fail(line_, std::string(what) + " must be between 1 and 20000 Hz, not " + num(v));
    hz = v;
    return true;
  }

  // VALUE [to VALUE [over TIME]]...: only the last leg may leave out "over" (= the held note).
  template <typename ReadValue>
  bool sweep(Sweep& s, ReadValue read) {
    s.legs.clear();
    if (!read(s.start)) return false;
    while (peek() == "to") {
      ++at_;
      if (!s.legs.empty() && s.legs.back().seconds < 0)
        return fail(line_, "every 'to' but the last needs 'over SECONDS'");
      Sweep::Leg leg;
      if (!read(leg.to)) return false;
      if (peek() == "over") {
        ++at_;
        if (!time("the glide time after 'over'", leg.seconds, 0.0, kMaxSeconds)) return false;
      }
      s.legs.push_back(leg);
    }
    return true;
  }

  void topKey(std::string_view key) {
    if (key == "tempo") {
      number("the beats per minute", recipe_.tempo, 20, 400) && done();
    } else if (key == "loop") {
      flag(recipe_.loop);
    } else if (key == "stereo") {
      flag(recipe_.stereo);
    } else if (key == "volume") {
      number("the master volume", recipe_.volume, 0, 4) && done();
    } else if (key == "seed") {
      double v = 0;
      if (number("the noise seed", v, 0, 4294967295.0) && done())
        recipe_.seed = static_cast<std::uint64_t>(v);
    } else if (key == "length") {
      lengthLine_ = line_;
      time("the length", lengthValue_, 0, kMaxSeconds, &lengthInBeats_) && done();
    } else if (isVoiceKey(key)) {
      fail(line_, "'" + std::string(key) +
                      "' belongs to a voice: start one first with a line 'voice NAME'");
    } else {
      fail(line_, "unknown setting '" + std::string(key) +
                      "' (the recipe takes tempo, loop, stereo, volume, seed, length, then voices "
                      "and patterns)");
    }
  }

  static bool isVoiceKey(std::string_view k) {
    static const std::string_view keys[] = {
        "wave",   "duty", "pitch", "bend",      "vibrato", "envelope", "volume", "pan",  "start",
        "length", "step", "gate",  "transpose", "lowpass", "highpass", "echo",   "notes"};
    return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
  }

  void voiceKey(std::string_view key) {
    Voice& v = voice_->voice;
    if (key == "wave") {
      std::string_view w = next();
      if (w == "sine")
        v.wave = Wave::Sine;
      else if (w == "square")
        v.wave = Wave::Square;
      else if (w == "triangle")
        v.wave = Wave::Triangle;
      else if (w == "saw")
        v.wave = Wave::Saw;
      else if (w == "noise")
        v.wave = Wave::Noise;
      else {
        fail(line_, "unknown wave '" + std::string(w) + "' (sine, square, triangle, saw or noise)");
        return;
      }
      done();
    } else if (key == "duty") {
      number("the square's duty", v.duty, 0.01, 0.99) && done();
    } else if (key == "pitch") {
      voice_->pitchLine = line_;
      sweep(v.pitch, [&](double& hz) { return frequency("the pitch", hz); }) && done();
    } else if (key == "bend") {
      if (!number("the bend in semitones", v.bend, -48, 48)) return;
      v.bendSeconds = -1;
      if (peek() == "over") {
        ++at_;
        if (!time("the bend time", v.bendSeconds, 0, kMaxSeconds)) return;
      }
      done();
    } else if (key == "vibrato") {
      if (!number("the vibrato rate in Hz", v.vibrato.rate, 0, 50)) return;
      v.vibrato.depth.exponential = false;
      if (!sweep(v.vibrato.depth, [&](double& d) { return number("the vibrato depth", d, 0, 24); }))
        return;
      if (peek() == "delay") {
        ++at_;
        if (!time("the vibrato delay", v.vibrato.delay, 0, kMaxSeconds)) return;
      }
      done();
    } else if (key == "envelope") {
      envelope(v.envelope);
    } else if (key == "volume") {
      number("the voice volume", v.volume, 0, 4) && done();
    } else if (key == "pan") {
      number("the pan", v.pan, -1, 1) && done();
    } else if (key == "start") {
      time("the start", v.start, 0, kMaxSeconds) && done();
    } else if (key == "length") {
      voice_->lengthLine = line_;
      time("the held length", v.length, 0, kMaxSeconds) && done();
    } else if (key == "step") {
      if (!more()) {
        fail(line_, "step needs a duration in beats");
        return;
      }
      std::string_view w = next();
      double b = 0;
      if (!parseBeats(w, b) || b < kMinBeats || b > 64) {
        fail(line_, "step is a duration in beats from 1/64 to 64, not '" + std::string(w) + "'");
        return;
      }
      voice_->step = b;
      done();
    } else if (key == "gate") {
      number("the gate", v.gate, 0.05, 4) && done();
    } else if (key == "transpose") {
      number("the transposition in semitones", voice_->transpose, -48, 48) && done();
    } else if (key == "lowpass" || key == "highpass") {
      v.filter.kind = key == "lowpass" ? Filter::Kind::Lowpass : Filter::Kind::Highpass;
      if (!sweep(v.filter.cutoff, [&](double& hz) { return frequency("the cutoff", hz); })) return;
      if (peek() == "resonance") {
        ++at_;
        if (!number("the resonance", v.filter.resonance, 0.1, 20)) return;
      }
      done();
    } else if (key == "echo") {
      number("the echo delay in seconds", v.echo.delay, 0.01, 5) &&
          number("the echo feedback", v.echo.feedback, 0, 0.95) && done();
    } else if (key == "notes") {
      if (!voice_->notesLine) voice_->notesLine = line_;
      notes(voice_->items);
    } else if (key == "tempo" || key == "loop" || key == "stereo" || key == "seed") {
      fail(line_, "'" + std::string(key) +
                      "' is a setting of the whole recipe: put it before the first voice");
    } else {
      fail(line_, "unknown voice setting '" + std::string(key) + "'");
    }
  }

  void envelope(Envelope& e) {
    if (!more()) {
      fail(line_, "envelope needs settings, e.g. 'envelope attack 0.01 release 0.2'");
      return;
    }
    while (more()) {
      std::string_view k = next();
      if (k == "attack") {
        if (!time("the attack", e.attack, 0, kMaxSeconds)) return;
      } else if (k == "decay") {
        if (!time("the decay", e.decay, 0, kMaxSeconds)) return;
      } else if (k == "sustain") {
        if (!number("the sustain level", e.sustain, 0, 1)) return;
      } else if (k == "release") {
        if (!time("the release", e.release, 0, kMaxSeconds)) return;
      } else if (k == "curve") {
        std::string_view c = next();
        if (c == "exp")
          e.curved = true;
        else if (c == "linear")
          e.curved = false;
        else {
          fail(line_, "curve is 'exp' or 'linear', not '" + std::string(c) + "'");
          return;
        }
      } else {
        fail(line_, "unknown envelope part '" + std::string(k) +
                        "' (attack, decay, sustain, release, curve)");
        return;
      }
    }
  }

  // Splits a word into brackets and the text between them: "E4]x2" -> "E4", "]", "x2".
  static void splitBrackets(std::string_view w, std::vector<std::string_view>& out) {
    std::size_t i = 0;
    while (i < w.size()) {
      if (w[i] == '[' || w[i] == ']') {
        out.push_back(w.substr(i, 1));
        ++i;
        continue;
      }
      std::size_t start = i;
      while (i < w.size() && w[i] != '[' && w[i] != ']') ++i;
      out.push_back(w.substr(start, i - start));
    }
  }

  std::vector<SeqItem>& target(std::vector<SeqItem>& root) {
    return openGroups_.empty() ? root : openGroups_.back().items;
  }

  void notes(std::vector<SeqItem>& root) {
    std::vector<std::string_view> tokens;
    while (more()) splitBrackets(next(), tokens);
    if (tokens.empty()) {
      fail(line_, "notes needs at least one note, rest or pattern");
      return;
    }
    bool canRepeat = false;
    for (std::string_view t : tokens) {
      int count = 0;
      if (t == "[") {
        SeqItem g;
        g.kind = SeqItem::Kind::Group;
        g.line = line_;
        openGroups_.push_back(std::move(g));
        canRepeat = false;
      } else if (t == "]") {
        if (openGroups_.empty()) {
          fail(line_, "']' without a '[' before it");
          return;
        }
        SeqItem g = std::move(openGroups_.back());
        openGroups_.pop_back();
        if (g.items.empty()) {
          fail(line_, "empty '[ ]' group");
          return;
        }
        target(root).push_back(std::move(g));
        canRepeat = true;
      } else if (isRepeatWord(t, count)) {
        if (!canRepeat) {
          fail(line_, "'" + std::string(t) + "' has no note, group or pattern before it to repeat");
          return;
        }
        if (count < 1 || count > kMaxRepeat) {
          fail(line_, "a repeat count is between 1 and " + std::to_string(kMaxRepeat) + ", not " +
                          std::string(t.substr(1)));
          return;
        }
        target(root).back().repeat = count;
        canRepeat = false;
      } else {
        SeqItem item;
        if (!noteWord(t, item)) return;
        target(root).push_back(std::move(item));
        canRepeat = true;
      }
    }
  }

  // "C4", "C4+E4+G4:2", "r:1/2" or a pattern name.
  bool noteWord(std::string_view t, SeqItem& item) {
    item.line = line_;
    std::string_view body = t;
    auto colon = t.find(':');
    if (colon != std::string_view::npos) {
      body = t.substr(0, colon);
      std::string_view d = t.substr(colon + 1);
      double b = 0;
      if (!parseBeats(d, b))
        return fail(line_, "'" + std::string(d) + "' in '" + std::string(t) +
                               "' is not a duration in beats (like 2, 0.5 or 1/3)");
      if (b < kMinBeats || b > 1024)
        return fail(line_,
                    "the duration of '" + std::string(t) + "' must be from 1/64 to 1024 beats");
      item.beats = b;
    }
    if (body == "r") {
      item.kind = SeqItem::Kind::Rest;
      return true;
    }
    double midi = 0;
    if (body.find('+') != std::string_view::npos || parseNoteName(body, midi)) {
      item.kind = SeqItem::Kind::Note;
      std::size_t pos = 0;
      while (pos <= body.size()) {
        std::size_t plus = body.find('+', pos);
        if (plus == std::string_view::npos) plus = body.size();
        std::string_view n = body.substr(pos, plus - pos);
        if (!parseNoteName(n, midi))
          return fail(line_, "'" + std::string(n) + "' in '" + std::string(t) +
                                 "' is not a note name (like C4, F#3 or Bb2)");
        item.midis.push_back(midi);
        pos = plus + 1;
      }
      return true;
    }
    if (colon == std::string_view::npos && isPatternName(body)) {
      item.kind = SeqItem::Kind::Ref;
      item.ref = std::string(body);
      return true;
    }
    return fail(line_, "'" + std::string(t) +
                           "' is not a note (C4, F#3, Bb2), a rest (r), a repeat (x2) or a pattern "
                           "name");
  }

  void finishBlock() {
    if (!openGroups_.empty()) {
      fail(openGroups_.back().line, "'[' is never closed");
      return;
    }
    if (voice_) drafts_.push_back(std::move(*voice_));
    if (pattern_) {
      if (pattern_->items.empty()) {
        fail(pattern_->line, "pattern '" + pattern_->name + "' has no notes");
        return;
      }
      patterns_.push_back(std::move(*pattern_));
    }
    voice_.reset();
    pattern_.reset();
  }

  const PatternDef* findPattern(std::string_view name) const {
    for (const auto& p : patterns_)
      if (p.name == name) return &p;
    return nullptr;
  }

  struct Expansion {
    double step = 1.0;
    double transpose = 0.0;
    double cursor = 0.0;
    std::vector<NoteEvent>* out = nullptr;
    std::vector<std::string> stack;  // patterns being expanded, to catch cycles
  };

  bool advance(Expansion& x, double beats, int line) {
    x.cursor += beats;
    if (x.cursor > kMaxBeats)
      return fail(line, "the notes run past " + num(kMaxBeats) + " beats; check the repeats");
    return true;
  }

  bool expand(const std::vector<SeqItem>& items, Expansion& x) {
    for (const SeqItem& item : items) {
      for (int r = 0; r < item.repeat; ++r) {
        double beats = item.beats > 0 ? item.beats : x.step;
        switch (item.kind) {
          case SeqItem::Kind::Note:
            for (double m : item.midis) {
              if (x.out->size() >= kMaxNotes)
                return fail(item.line,
                            "more than " + std::to_string(kMaxNotes) + " notes; check the repeats");
              x.out->push_back(NoteEvent{x.cursor, beats, m + x.transpose});
            }
            if (!advance(x, beats, item.line)) return false;
            break;
          case SeqItem::Kind::Rest:
            if (!advance(x, beats, item.line)) return false;
            break;
          case SeqItem::Kind::Group:
            if (!expand(item.items, x)) return false;
            break;
          case SeqItem::Kind::Ref: {
            const PatternDef* p = findPattern(item.ref);
            if (!p) return fail(item.line, "no pattern named '" + item.ref + "'");
            if (std::find(x.stack.begin(), x.stack.end(), item.ref) != x.stack.end())
              return fail(item.line, "pattern '" + item.ref + "' uses itself");
            x.stack.push_back(item.ref);
            bool good = expand(p->items, x);
            x.stack.pop_back();
            if (!good) return false;
            break;
          }
        }
      }
    }
    return true;
  }

  void resolve() {
    // Every pattern is checked once on its own, so a broken one is reported even when unused.
    for (const auto& p : patterns_) {
      std::vector<NoteEvent> scratch;
      Expansion x;
      x.out = &scratch;
      x.stack.push_back(p.name);
      if (!expand(p.items, x)) return;
    }
    if (lengthLine_) {
      double s = lengthInBeats_ ? lengthValue_ * recipe_.secondsPerBeat() : lengthValue_;
      if (s <= 0 || s > kMaxSeconds) {
        fail(lengthLine_, "the length must be above 0 and at most " + num(kMaxSeconds) +
                              " seconds, not " + num(s));
        return;
      }
      recipe_.lengthSeconds = s;
    }
    if (drafts_.empty()) {
      fail(1, "the recipe has no voice (start one with a line 'voice NAME')");
      return;
    }
    for (auto& d : drafts_) {
      Voice& v = d.voice;
      double scale = std::exp2(d.transpose / 12.0);
      if (!d.items.empty()) {
        if (d.pitchLine) {
          fail(d.pitchLine, "voice '" + v.name +
                                "' has notes, which set its pitch; use 'bend' or 'transpose' "
                                "instead of 'pitch'");
          return;
        }
        if (d.lengthLine) {
          fail(d.lengthLine, "voice '" + v.name +
                                 "' has notes, which have their own durations; use 'gate' or "
                                 "'step' instead of 'length'");
          return;
        }
        v.sequenced = true;
        Expansion x;
        x.step = d.step;
        x.transpose = d.transpose;
        x.out = &v.notes;
        if (!expand(d.items, x)) return;
        v.sequenceBeats = x.cursor;
        std::stable_sort(
            v.notes.begin(), v.notes.end(),
            [](const NoteEvent& a, const NoteEvent& b) { return a.startBeat < b.startBeat; });
        if (v.start + x.cursor * recipe_.secondsPerBeat() > kMaxSeconds) {
          fail(d.notesLine,
               "voice '" + v.name + "' plays for more than " + num(kMaxSeconds) + " seconds");
          return;
        }
      } else {
        if (!d.pitchLine) v.pitch.start = v.wave == Wave::Noise ? 0.0 : 440.0;
        v.pitch.start *= scale;
        for (auto& leg : v.pitch.legs) leg.to *= scale;
      }
      if (!withinBudget(v)) return;
      recipe_.voices.push_back(std::move(v));
    }
  }

  // Checks that the voice ends in time and that the notes of all voices so far stay in budget.
  bool withinBudget(const Voice& v) {
    const double spb = recipe_.secondsPerBeat();
    const double release = std::max(v.envelope.release, kMinRampSeconds);
    const int echoes = v.echo.repeats();
    double end = 0;
    auto note = [&](double start, double held) {
      end = std::max(end, start + held + release + echoes * v.echo.delay);
      noteSeconds_ += (held + release) * (1 + echoes);
    };
    if (v.sequenced) {
      for (const NoteEvent& e : v.notes) note(v.start + e.startBeat * spb, e.beats * spb * v.gate);
    } else {
      note(v.start, v.length);
    }
    if (end > 2 * kMaxSeconds)
      return fail(v.line, "voice '" + v.name + "' rings on for more than " + num(2 * kMaxSeconds) +
                              " seconds");
    if (noteSeconds_ > kMaxNoteSeconds)
      return fail(v.line, "the voices up to '" + v.name + "' ask for more than " +
                              num(kMaxNoteSeconds) + " seconds of notes");
    return true;
  }

  std::string_view text_;
  std::string_view name_;
  double noteSeconds_ = 0;
  Recipe recipe_;
  Block block_ = Block::Top;
  std::optional<VoiceDraft> voice_;
  std::optional<PatternDef> pattern_;
  std::vector<VoiceDraft> drafts_;
  std::vector<PatternDef> patterns_;
  std::vector<SeqItem> openGroups_;
  int voiceCount_ = 0;
  int lengthLine_ = 0;
  double lengthValue_ = 0;
  bool lengthInBeats_ = false;
  int line_ = 0;
  std::vector<std::string_view> words_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

double Sweep::at(double t, double held) const {
  if (t <= 0) return start;
  double from = start;
  double legStart = 0.0;
  for (const Leg& leg : legs) {
    // Each earlier leg has ended by t, so t >= legStart here; a leg of no length is a jump.
    double len = leg.seconds >= 0 ? leg.seconds : std::max(0.0, held - legStart);
    if (t < legStart + len) {
      double f = (t - legStart) / len;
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
  int n = static_cast<int>(std::ceil(std::log(0.001) / std::log(feedback)));
  return std::clamp(n, 0, 16);
}

double midiToHz(double midi) {
  return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

bool parseNoteName(std::string_view w, double& midi) {
  if (w.size() < 2) return false;
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (w[0] < 'A' || w[0] > 'G') return false;
  int semis = kSemis[w[0] - 'A'];
  std::size_t i = 1;
  if (w[i] == '#') {
    ++semis;
    ++i;
  } else if (w[i] == 'b') {
    --semis;
    ++i;
  }
  if (i + 1 != w.size() || w[i] < '0' || w[i] > '9') return false;
  int octave = w[i] - '0';
  midi = 12.0 * (octave + 1) + semis;
  return true;
}

Loaded<Recipe> parseRecipe(std::string_view text, std::string_view fileName) {
  return Parser(text, fileName).run();
}

Loaded<Recipe> loadRecipeFile(const std::filesystem::path& path) {
  // Recipes are a few kilobytes; anything far larger is not one.
  constexpr std::uintmax_t kMaxRecipeBytes = 1 << 20;
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Loaded<Recipe>::failure(path.string() + ":1: cannot open the file");
  if (size > kMaxRecipeBytes)
    return Loaded<Recipe>::failure(path.string() + ":1: too large for a recipe (" +
                                   std::to_string(size) + " bytes)");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Loaded<Recipe>::failure(path.string() + ":1: cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Loaded<Recipe>::failure(path.string() + ":1: cannot read the file");
  return parseRecipe(text.str(), path.string());
}

}  // namespace pp::synth
