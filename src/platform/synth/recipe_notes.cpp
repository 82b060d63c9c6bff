// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/synth/recipe_notes.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace pp::synth::reading {

namespace {

// Bounds that keep a hostile or mistyped recipe from asking for billions of notes.
constexpr std::size_t kMaxNotes = 100000;
// Limits a single count only. Nested groups multiply, "[ [ C4 ]x1000 ]x1000" asking for a million
// notes, so expand and advance limit the total as well.
constexpr int kMaxRepeat = 1000;

// Recognises the form and leaves the range to readNotes: "x2" gives 2, and "x0" or "x-3" also
// count as repeat words, so that they get the message about the range. "x" and "x2a" are not
// repeats, and count is then left alone.
bool isRepeatWord(std::string_view w, int& count) {
  if (w.size() < 2 || w[0] != 'x') return false;
  int v = 0;
  auto [ptr, ec] = std::from_chars(w.data() + 1, w.data() + w.size(), v);
  if (ec != std::errc() || ptr != w.data() + w.size()) return false;
  count = v;
  return true;
}

bool isPatternName(std::string_view w) {
  // The casts matter: isalpha and isalnum are undefined for negative values, which a plain char
  // can hold for bytes outside ASCII.
  if (w.empty() || !std::isalpha(static_cast<unsigned char>(w[0]))) return false;
  return std::all_of(w.begin(), w.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// Splits a word into brackets and the text between them: "E4]x2" -> "E4", "]", "x2".
void splitBrackets(std::string_view w, std::vector<std::string_view>& out) {
  // Appends to out, so readNotes can gather the tokens of a whole line. They are views into the
  // word, not copies.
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

}  // namespace

// --- reading the lines ------------------------------------------------------------------------

void NoteSequences::startPattern(LineWords& line) {
  if (line.size() < 2) {
    line.fail("a pattern needs a name: 'pattern NAME'");
    return;
  }
  std::string_view name = line.second();
  double midi = 0;
  int count = 0;
  // Refuses names that a notes line would read as something else: readNotes tests for repeats
  // first, and noteWord tests for rests and notes before patterns. A pattern called "x2", "r" or
  // "C4" could never be played.
  if (!isPatternName(name) || name == "r" || parseNoteName(name, midi) ||
      isRepeatWord(name, count)) {
    line.fail("'" + std::string(name) +
              "' cannot name a pattern: use letters, digits, '_' or '-', starting with a "
              "letter, and not a note name, 'r' or 'xN'");
    return;
  }
  for (const auto& p : patterns_)
    if (p.name == name) {
      line.fail("pattern '" + std::string(name) + "' is already defined on line " +
                std::to_string(p.line));
      return;
    }
  open_ = Pattern{std::string(name), line.line(), {}};
  if (line.size() > 2) line.extra();
}

void NoteSequences::readPatternLine(LineWords& line) {
  if (line.key() == "notes") {
    readNotes(line, open_->items);
  } else {
    line.fail("a pattern holds only 'notes' lines, not '" + std::string(line.key()) + "'");
  }
}

std::vector<SeqItem>& NoteSequences::target(std::vector<SeqItem>& root) {
  // New items go to the innermost open group, or to the pattern or voice itself when none is open.
  // The reference is good only until openGroups_ changes, so it is fetched afresh for each use.
  return openGroups_.empty() ? root : openGroups_.back().items;
}

void NoteSequences::readNotes(LineWords& line, std::vector<SeqItem>& root) {
  // Open groups live in openGroups_ and not in this call, so a '[' may be closed on a later
  // "notes" line of the same block; endBlock reports one that stays open. canRepeat starts afresh,
  // so a line can't begin with a repeat count.
  std::vector<std::string_view> tokens;
  while (line.more()) splitBrackets(line.next(), tokens);
  if (tokens.empty()) {
    line.fail("notes needs at least one note, rest or pattern");
    return;
  }
  bool canRepeat = false;
  for (std::string_view t : tokens) {
    int count = 0;
    if (t == "[") {
      SeqItem g;
      g.kind = SeqItem::Kind::Group;
      g.line = line.line();
      openGroups_.push_back(std::move(g));
      canRepeat = false;
    } else if (t == "]") {
      if (openGroups_.empty()) {
        line.fail("']' without a '[' before it");
        return;
      }
      // The group leaves the stack before target() is asked, so it lands in its parent and not in
      // itself.
      SeqItem g = std::move(openGroups_.back());
      openGroups_.pop_back();
      if (g.items.empty()) {
        line.fail("empty '[ ]' group");
        return;
      }
      target(root).push_back(std::move(g));
      canRepeat = true;
    } else if (isRepeatWord(t, count)) {
      if (!canRepeat) {
        line.fail("'" + std::string(t) + "' has no note, group or pattern before it to repeat");
        return;
      }
      if (count < 1 || count > kMaxRepeat) {
        line.fail("a repeat count is between 1 and " + std::to_string(kMaxRepeat) + ", not " +
                  std::string(t.substr(1)));
        return;
      }
      // back() exists because canRepeat is true only straight after an item was added to this same
      // list. Clearing it afterwards refuses "C4 x2 x3".
      target(root).back().repeat = count;
      canRepeat = false;
    } else {
      SeqItem item;
      if (!noteWord(line, t, item)) return;
      target(root).push_back(std::move(item));
      canRepeat = true;
    }
  }
}

// "C4", "C4+E4+G4:2", "r:1/2" or a pattern name.
bool NoteSequences::noteWord(const LineWords& line, std::string_view t, SeqItem& item) {
  const int at = line.line();
  item.line = at;
  std::string_view body = t;
  // The duration is split off first and covers a whole chord: "C4+E4:2" becomes one item with
  // notes 60 and 64 and 2 beats. Without a colon item.beats is not set here, and expand falls back
  // on the step.
  auto colon = t.find(':');
  if (colon != std::string_view::npos) {
    body = t.substr(0, colon);
    std::string_view d = t.substr(colon + 1);
    double b = 0;
    if (!parseBeats(d, b))
      return errors_.fail(at, "'" + std::string(d) + "' in '" + std::string(t) +
                                  "' is not a duration in beats (like 2, 0.5 or 1/3)");
    if (b < kMinBeats || b > 1024)
      return errors_.fail(
          at, "the duration of '" + std::string(t) + "' must be from 1/64 to 1024 beats");
    item.beats = b;
  }
  if (body == "r") {
    item.kind = SeqItem::Kind::Rest;
    return true;
  }
  double midi = 0;
  // A '+' settles that this is a chord, so a bad part is reported as a bad note name and not taken
  // for a pattern. The <= below also reads the empty part after a trailing '+', as in "C4+".
  if (body.find('+') != std::string_view::npos || parseNoteName(body, midi)) {
    item.kind = SeqItem::Kind::Note;
    std::size_t pos = 0;
    while (pos <= body.size()) {
      std::size_t plus = body.find('+', pos);
      if (plus == std::string_view::npos) plus = body.size();
      std::string_view n = body.substr(pos, plus - pos);
      if (!parseNoteName(n, midi))
        return errors_.fail(at, "'" + std::string(n) + "' in '" + std::string(t) +
                                    "' is not a note name (like C4, F#3 or Bb2)");
      item.midis.push_back(midi);
      pos = plus + 1;
    }
    return true;
  }
  // A pattern takes no duration, so "riff:2" ends in the error below. Whether the pattern exists
  // is left to expand, since it may be defined later.
  if (colon == std::string_view::npos && isPatternName(body)) {
    item.kind = SeqItem::Kind::Ref;
    item.ref = std::string(body);
    return true;
  }
  return errors_.fail(at, "'" + std::string(t) +
                              "' is not a note (C4, F#3, Bb2), a rest (r), a repeat (x2) or a "
                              "pattern name");
}

bool NoteSequences::endBlock() {
  if (!openGroups_.empty()) return errors_.fail(openGroups_.back().line, "'[' is never closed");
  if (open_) {
    if (open_->items.empty())
      return errors_.fail(open_->line, "pattern '" + open_->name + "' has no notes");
    patterns_.push_back(std::move(*open_));
  }
  // Needed because the moved-from optional still counts as filled, and the next endBlock would
  // take it for an open pattern.
  open_.reset();
  return true;
}

// --- playing out ------------------------------------------------------------------------------

const NoteSequences::Pattern* NoteSequences::findPattern(std::string_view name) const {
  for (const auto& p : patterns_)
    if (p.name == name) return &p;
  return nullptr;
}

bool NoteSequences::advance(Expansion& x, double beats, int line) {
  x.cursor += beats;
  if (x.cursor > kMaxBeats)
    return errors_.fail(
        line, "the notes run past " + formatNumber(kMaxBeats) + " beats; check the repeats");
  return true;
}

bool NoteSequences::expand(const std::vector<SeqItem>& items, Expansion& x) {
  // Walks the items and moves the cursor as it goes. With step 0.5, "C4 E4:1 r" puts C4 at 0 and
  // E4 at 0.5, rests from 1.5 and leaves the cursor at 2. The notes of a chord share one start, as
  // the cursor moves once after all of them.
  for (const SeqItem& item : items) {
    for (int r = 0; r < item.repeat; ++r) {
      double beats = item.beats > 0 ? item.beats : x.step;
      switch (item.kind) {
        case SeqItem::Kind::Note:
          for (double m : item.midis) {
            if (x.out->size() >= kMaxNotes)
              return errors_.fail(item.line, "more than " + std::to_string(kMaxNotes) +
                                                 " notes; check the repeats");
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
          const Pattern* p = findPattern(item.ref);
          if (!p) return errors_.fail(item.line, "no pattern named '" + item.ref + "'");
          // The stack holds the patterns being expanded right now, not those already finished:
          // "riff riff" is fine, while A using B using A is refused. Without this check the
          // recursion would not end.
          if (std::find(x.stack.begin(), x.stack.end(), item.ref) != x.stack.end())
            return errors_.fail(item.line, "pattern '" + item.ref + "' uses itself");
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

bool NoteSequences::checkPatterns() {
  for (const auto& p : patterns_) {
    std::vector<NoteEvent> scratch;
    Expansion x;
    x.out = &scratch;
    // With the pattern's own name on the stack, a direct use of itself is caught at once. The
    // notes go to scratch and are thrown away; playOut checks the limits again with the voice's
    // real step.
    x.stack.push_back(p.name);
    if (!expand(p.items, x)) return false;
  }
  return true;
}

bool NoteSequences::playOut(const std::vector<SeqItem>& items, double step, double transpose,
                            std::vector<NoteEvent>& out, double& beats) {
  Expansion x;
  x.step = step;
  x.transpose = transpose;
  x.out = &out;
  if (!expand(items, x)) return false;
  // The cursor has moved over trailing rests too, so they count in the length. beats is written
  // only on success, while out may hold part of the notes after a failure.
  beats = x.cursor;
  // A stable sort keeps the notes of a chord, which share a start, in the order they were written.
  std::stable_sort(out.begin(), out.end(), [](const NoteEvent& a, const NoteEvent& b) {
    return a.startBeat < b.startBeat;
  });
  return true;
}

}  // namespace pp::synth::reading
