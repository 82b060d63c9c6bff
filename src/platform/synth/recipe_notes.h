// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/synth/recipe.h"
#include "platform/synth/recipe_words.h"

// The note sequences of a recipe: the words of its "notes" lines (notes, chords, rests, groups,
// repeats, pattern names), its named patterns, and their playing out into timed notes. Used by
// the recipe reader (recipe.cpp) only.

namespace pp::synth::reading {

/// One word of a "notes" line, before repeats and patterns are played out.
struct SeqItem {
  enum class Kind { Note, Rest, Group, Ref };
  Kind kind = Kind::Note;
  /// Note: one per chord member.
  std::vector<double> midis;
  /// Its own duration in beats; 0 = the voice's step.
  double beats = 0.0;
  /// Group: what is between its brackets.
  std::vector<SeqItem> items;
  /// Ref: the pattern's name.
  std::string ref;
  /// Times it plays in a row.
  int repeat = 1;
  /// Line it was written on, for messages.
  int line = 0;
};

/// The "notes" lines and the patterns of one recipe, as the reader meets them block by block.
class NoteSequences {
 public:
  /// Sequences of the recipe whose errors these are.
  explicit NoteSequences(ParseErrors& errors) : errors_(errors) {}

  /// Reads the rest of a "notes" line into items (a voice's); a '[' group may go on over the
  /// next "notes" lines of the same block.
  void readNotes(LineWords& line, std::vector<SeqItem>& items);
  /// Opens the pattern of a "pattern NAME" line, checking its name.
  void startPattern(LineWords& line);
  /// Reads a line inside the open pattern: only "notes" lines belong there.
  void readPatternLine(LineWords& line);
  /// Ends the block being read: a group must be closed, and the open pattern (if any) must
  /// hold notes; it is kept for the voices. False when something was wrong.
  bool endBlock();
  /// Plays every pattern out once on its own, so a broken one is reported even when unused.
  bool checkPatterns();
  /// Plays items out into out in time order of their start, each word lasting step beats
  /// unless it gives its own duration, transposed by semitones; beats gets their length,
  /// trailing rests included. False (with the error recorded) past the limits.
  bool playOut(const std::vector<SeqItem>& items, double step, double transpose,
               std::vector<NoteEvent>& out, double& beats);

 private:
  struct Pattern {
    std::string name;
    int line = 0;
    std::vector<SeqItem> items;
  };
  struct Expansion {
    double step = 1.0;
    double transpose = 0.0;
    double cursor = 0.0;
    std::vector<NoteEvent>* out = nullptr;
    std::vector<std::string> stack;  // patterns being played out, to catch cycles
  };

  bool noteWord(const LineWords& line, std::string_view t, SeqItem& item);
  std::vector<SeqItem>& target(std::vector<SeqItem>& root);
  const Pattern* findPattern(std::string_view name) const;
  bool advance(Expansion& x, double beats, int line);
  bool expand(const std::vector<SeqItem>& items, Expansion& x);

  ParseErrors& errors_;
  std::vector<Pattern> patterns_;
  std::optional<Pattern> open_;
  std::vector<SeqItem> openGroups_;
};

}  // namespace pp::synth::reading
