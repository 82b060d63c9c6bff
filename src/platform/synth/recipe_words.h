// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The words of a recipe line and the plain values they spell, shared by the reader of a recipe's
// settings and voices (recipe.cpp) and the reader of its note sequences (recipe_notes.cpp). Only
// those two use this header; everything else goes through parseRecipe.

namespace pp::synth::reading {

/// The longest span a duration or a sequence may reach, in beats.
inline constexpr double kMaxBeats = 20000.0;
/// The shortest note or step, in beats.
inline constexpr double kMinBeats = 1.0 / 64.0;

/// A number as messages show it ("%g").
std::string formatNumber(double v);
/// A finite decimal number, with an optional leading '+'; false for anything else.
bool parseNumber(std::string_view word, double& out);
/// A duration in beats: "2", "0.5" or "1/3"; false for anything else (or a zero divisor).
bool parseBeats(std::string_view word, double& out);
/// The words of one line, up to a '#' that starts a word (a '#' inside one is a sharp: C#4).
std::vector<std::string_view> splitWords(std::string_view line);

/// The first thing wrong with a recipe, as "file:line: what"; later ones are dropped, so a
/// reader may go on after a failure without its message changing.
class ParseErrors {
 public:
  /// Errors of the recipe called fileName.
  explicit ParseErrors(std::string_view fileName) : fileName_(fileName) {}
  /// True while nothing has failed.
  bool ok() const { return first_.empty(); }
  /// Records what went wrong on line, unless something already did; always false.
  bool fail(int line, const std::string& what);
  /// The first message, empty while ok.
  const std::string& first() const { return first_; }

 private:
  std::string_view fileName_;
  std::string first_;
};

/// One line of a recipe read word by word from its key (the first word) on; messages go to the
/// recipe's errors with this line's number.
class LineWords {
 public:
  /// The words of line number line; words is not empty.
  LineWords(int line, std::vector<std::string_view> words, ParseErrors& errors)
      : line_(line), words_(std::move(words)), errors_(errors) {}

  /// 1-based line number.
  int line() const { return line_; }
  /// The first word, which says what the line sets.
  std::string_view key() const { return words_[0]; }
  /// The second word, or empty.
  std::string_view second() const { return words_.size() > 1 ? words_[1] : std::string_view{}; }
  /// Number of words, the key included.
  std::size_t size() const { return words_.size(); }

  /// True while words are left to read.
  bool more() const { return at_ < words_.size(); }
  /// The next word (empty when none is left), moving past it.
  std::string_view next() { return more() ? words_[at_++] : std::string_view{}; }
  /// The next word without moving past it (empty when none is left).
  std::string_view peek() const { return more() ? words_[at_] : std::string_view{}; }
  /// Moves past the word that peek() showed.
  void skip() { ++at_; }

  /// Records what is wrong with this line; always false.
  bool fail(const std::string& what) { return errors_.fail(line_, what); }
  /// Fails on the word being read (the last one once all are read) as one too many.
  bool extra();
  /// True when every word was read; otherwise fails on the first one left.
  bool done() { return more() ? extra() : true; }

  /// Reads a number within [lo, hi]; what names it in messages ("the pan").
  bool number(std::string_view what, double& out, double lo, double hi);
  /// Reads yes/on/true (or nothing) or no/off/false, and then the end of the line.
  bool flag(bool& out);

 private:
  int line_;
  std::vector<std::string_view> words_;
  std::size_t at_ = 1;
  ParseErrors& errors_;
};

}  // namespace pp::synth::reading
