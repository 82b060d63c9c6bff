// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/synth/recipe_words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/data/number_text.h"
#include "platform/synth/recipe.h"

namespace pp::synth {

namespace reading {

std::string formatNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool parseNumber(std::string_view word, double& out) {
  if (word.empty()) return false;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  // The sign is stepped over here, so readNumber starts at the character after it.
  if (*first == '+') ++first;
  double v = 0;
  auto [ptr, ec] = readNumber(first, last, v);
  // Stopping before last means trailing text, so "2x" fails. out is written only after every
  // check, so a failed parse leaves the caller's value alone.
  if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseBeats(std::string_view word, double& out) {
  auto slash = word.find('/');
  if (slash == std::string_view::npos) return parseNumber(word, out);
  double a = 0, b = 0;
  // Only the first slash splits the word: "3/4" gives 0.75, while "1/2/3" fails because "2/3" is
  // no plain number.
  if (!parseNumber(word.substr(0, slash), a) || !parseNumber(word.substr(slash + 1), b) || b == 0)
    return false;
  out = a / b;
  return true;
}

// The words are views into line, so its text must outlive them.
std::vector<std::string_view> splitWords(std::string_view line) {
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

bool ParseErrors::fail(int line, const std::string& what) {
  // An empty first_ stands for no error; the colons alone make any recorded message non-empty, so
  // later calls leave it as it is.
  if (ok()) first_ = std::string(fileName_) + ":" + std::to_string(line) + ": " + what;
  return false;
}

bool LineWords::extra() {
  // at_ equals the word count once all are read; the clamp then names the last word. An empty
  // words_ would make size() - 1 wrap around.
  return fail("unexpected '" + std::string(words_[std::min(at_, words_.size() - 1)]) + "' after '" +
              std::string(words_[0]) + "'");
}

bool LineWords::number(std::string_view what, double& out, double lo, double hi) {
  if (!more()) return fail(std::string(key()) + " needs " + std::string(what));
  std::string_view w = next();
  double v = 0;
  if (!parseNumber(w, v))
    return fail("'" + std::string(w) + "' is not a number (" + std::string(what) + ")");
  // Both bounds are allowed. parseNumber has already refused NaN, which would slip through these
  // comparisons.
  if (v < lo || v > hi)
    return fail(std::string(what) + " must be between " + formatNumber(lo) + " and " +
                formatNumber(hi) + ", not " + formatNumber(v));
  out = v;
  return true;
}

bool LineWords::flag(bool& out) {
  std::string_view w = next();
  if (w.empty() || w == "yes" || w == "on" || w == "true") {
    out = true;
  } else if (w == "no" || w == "off" || w == "false") {
    out = false;
  } else {
    return fail(std::string(key()) + " is 'yes' or 'no', not '" + std::string(w) + "'");
  }
  // out is already set here, even if a leftover word makes the call fail.
  return done();
}

}  // namespace reading

double midiToHz(double midi) {
  // Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
  return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

bool parseNoteName(std::string_view w, double& midi) {
  if (w.size() < 2) return false;
  // Semitones above C, since octave numbers change at C and not at A.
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
  // Exactly one digit must remain. For "C#" i is already 2, so the length test fails the word
  // before w[i] is read.
  if (i + 1 != w.size() || w[i] < '0' || w[i] > '9') return false;
  int octave = w[i] - '0';
  // A4 is 12 * 5 + 9 = 69. Accidentals may cross the octave: Cb4 is 59, the same as B3.
  midi = 12.0 * (octave + 1) + semis;
  return true;
}

}  // namespace pp::synth
