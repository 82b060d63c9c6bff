// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/translations.h"

#include <cctype>
#include <cstdio>

#include "platform/core/regular_file.h"

namespace pp {

namespace {

// The lead byte tells how many bytes follow. 0xc0 and 0xc1 are refused because they could only
// begin overlong forms of ASCII, and bytes above 0xf4 because they would go past U+10FFFF. Empty
// text passes.
bool validUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    if (c < 0x80) extra = 0;
    else if (c >= 0xc2 && c <= 0xdf) extra = 1;
    else if ((c & 0xf0) == 0xe0) extra = 2;
    else if (c >= 0xf0 && c <= 0xf4) extra = 3;
    else return false;
    // Must come before the loop below, which would otherwise read past the end: 0xc3 as the last
    // of 5 bytes gives 4 + 1 >= 5.
    if (i + extra >= s.size() && extra > 0) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    }
    i += extra + 1;
  }
  return true;
}

// One quoted PO string at the start of `rest`, its escapes undone; false when it is broken.
bool readQuoted(std::string_view rest, std::string& out, std::string& why) {
  // `out` is appended to and may hold part of a string after a failure, so the caller passes an
  // empty one and uses it only on success.
  size_t i = 0;
  while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
  if (i >= rest.size() || rest[i] != '"') {
    why = "a quoted string was expected";
    return false;
  }
  ++i;
  for (; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '"') {
      size_t j = i + 1;
      while (j < rest.size() && (rest[j] == ' ' || rest[j] == '\t' || rest[j] == '\r')) ++j;
      if (j != rest.size()) {
        why = "text after the closing quote";
        return false;
      }
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the very last character leaves the loop and counts as a missing closing
    // quote.
    if (++i >= rest.size()) break;
    switch (rest[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default:
        why = std::string("unknown escape \\") + rest[i];
        return false;
    }
  }
  why = "the string has no closing quote";
  return false;
}

// Reads a catalogue line by line. An entry's strings gather until the next entry begins (its
// comment, its msgctxt or msgid) or a blank line ends it; only then is it complete and kept.
// Every step returns false once it has set the catalogue's error: the first fault ends the read.
class PoReader {
 public:
  PoReader(PoCatalog& cat, std::string_view name) : cat_(cat), name_(name) {}

  // One line, its surrounding blanks already taken off.
  bool readLine(std::string_view line, int lineNo) {
    if (line.empty()) return finish(lineNo);
    if (line[0] == '#') return readComment(line, lineNo);
    if (line[0] == '"') return readContinuation(line, lineNo);
    return readKeyword(line, lineNo);
  }

  // Ends the entry read so far; false (with the error set) when it is incomplete.
  bool finish(int line) {
    if (entry_.part == Part::None) return true;
    if (!entry_.haveId || !entry_.haveStr) {
      return fail(entry_.haveId ? line : entryLine_,
                  entry_.haveId ? "msgid without msgstr" : "msgstr without msgid");
    }
    if (entry_.id.empty()) {
      if (!checkHeader()) return false;
    } else if (!entry_.fuzzy && !entry_.str.empty() && entry_.context.empty() && !entry_.plural) {
      if (!checkFits()) return false;
      cat_.texts[entry_.id] = entry_.str;
    }
    entry_ = Entry{};
    return true;
  }

 private:
  // Which of the entry's strings the continuation lines add to.
  enum class Part { None, Context, Id, Plural, Str };

  struct Entry {
    Part part = Part::None;
    std::string context, id, str;
    bool haveId = false, haveStr = false, fuzzy = false, plural = false;
  };

  bool fail(int line, const std::string& what) {
    cat_.texts.clear();
    cat_.error = std::string(name_) + ":" + std::to_string(line) + ": " + what;
    return false;
  }

  // The header (the entry of the empty msgid): a catalogue in another charset would show
  // mangled letters.
  bool checkHeader() {
    const std::string& str = entry_.str;
    auto at = str.find("charset=");
    if (at == std::string::npos) return true;
    std::string cs = str.substr(at + 8, str.find_first_of("\n; ", at + 8) - at - 8);
    for (char& c : cs) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (cs != "utf-8") return fail(entryLine_, "the charset is " + cs + ", not UTF-8");
    return true;
  }

  // A translation must fit where its English stands and draw as letters: one far longer than
  // the English runs off its label (or blanks it, when it is too big to draw at all), and a
  // control character the English does not have comes out as a box.
  bool checkFits() {
    const std::size_t english = characters(entry_.id), translated = characters(entry_.str);
    const std::size_t room = kTranslationRoomFactor * english + kTranslationRoomExtra;
    if (translated > room)
      return fail(strLine_, "the translation of \"" + shortened(entry_.id) + "\" is " +
                                std::to_string(translated) + " characters, over the " +
                                std::to_string(room) + " its place holds");
    for (char ch : entry_.str) {
      const auto c = static_cast<unsigned char>(ch);
      if ((c < 0x20 || c == 0x7f) && entry_.id.find(ch) == std::string::npos) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02x", c);
        return fail(strLine_, "the translation of \"" + shortened(entry_.id) +
                                  "\" holds the control character " + code +
                                  ", which draws as a box");
      }
    }
    return true;
  }

  // UTF-8 characters, not bytes: Greek and Russian take two bytes a letter.
  static std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
  }

  static std::string shortened(const std::string& text) {
    return text.size() <= 40 ? text : text.substr(0, 37) + "...";
  }

  // A comment starts the next entry; its flags belong to that entry.
  bool readComment(std::string_view line, int lineNo) {
    if (entry_.part == Part::Str && !finish(lineNo)) return false;
    if (line.size() > 1 && line[1] == ',' && line.find("fuzzy") != std::string_view::npos)
      entry_.fuzzy = true;
    return true;
  }

  // A string on a line of its own goes on with the keyword above it.
  bool readContinuation(std::string_view line, int lineNo) {
    if (entry_.part == Part::None) return fail(lineNo, "a string that belongs to no keyword");
    std::string piece, why;
    if (!readQuoted(line, piece, why)) return fail(lineNo, why);
    if (entry_.part == Part::Context)
      entry_.context += piece;
    else if (entry_.part == Part::Id)
      entry_.id += piece;
    else if (entry_.part == Part::Str)
      entry_.str += piece;
    return true;
  }

  bool readKeyword(std::string_view line, int lineNo) {
    size_t sp = line.find_first_of(" \t\"");
    std::string_view key = line.substr(0, sp);
    std::string_view rest = sp == std::string_view::npos ? std::string_view() : line.substr(sp);
    std::string piece, why;
    if (!readQuoted(rest, piece, why)) return fail(lineNo, std::string(key) + ": " + why);
    // A msgid right after a msgctxt is part of the same entry.
    if (key == "msgctxt" || (key == "msgid" && entry_.part != Part::Context)) {
      if (!finish(lineNo)) return false;
      entryLine_ = lineNo;
    }
    if (key == "msgctxt") {
      entry_.part = Part::Context;
      entry_.context = piece;
    } else if (key == "msgid") {
      entry_.part = Part::Id;
      entry_.id = piece;
      entry_.haveId = true;
    } else if (key == "msgid_plural") {
      if (entry_.part != Part::Id) return fail(lineNo, "msgid_plural without msgid");
      entry_.part = Part::Plural;
      entry_.plural = true;
    } else if (key == "msgstr" || key.substr(0, 7) == "msgstr[") {
      return readMsgstr(key, piece, lineNo);
    } else {
      return fail(lineNo, "unknown keyword '" + std::string(key) + "'");
    }
    return true;
  }

  // A plain entry has one msgstr; a plural one msgstr[N] for each form (none of which is kept).
  bool readMsgstr(std::string_view key, const std::string& piece, int lineNo) {
    if (!entry_.haveId) return fail(lineNo, "msgstr without msgid");
    if ((key == "msgstr") == entry_.plural)
      return fail(lineNo, entry_.plural ? "a plural entry needs msgstr[N]"
                                        : "msgstr[N] needs msgid_plural");
    if (key == "msgstr") {
      if (entry_.haveStr) return fail(lineNo, "a second msgstr");
      entry_.str = piece;
      strLine_ = lineNo;
    }
    entry_.part = Part::Str;
    entry_.haveStr = true;
    return true;
  }

  PoCatalog& cat_;
  std::string_view name_;
  Entry entry_;
  // Where the entry being read began. Kept when an entry ends: only the next one's start moves it.
  int entryLine_ = 0;
  int strLine_ = 0;  // the line of the entry's msgstr
};

// A line without its end of line and the blanks around it.
std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  size_t b = line.find_first_not_of(" \t");
  return b == std::string_view::npos ? std::string_view() : line.substr(b);
}

}  // namespace

PoCatalog parsePo(std::string_view text, std::string_view name) {
  PoCatalog cat;
  if (!validUtf8(text)) {
    cat.error = std::string(name) + ": the file is not UTF-8 text";
    return cat;
  }
  PoReader reader(cat, name);
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trimmed(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (!reader.readLine(line, lineNo)) return cat;
  }
  reader.finish(lineNo);
  return cat;
}

std::vector<std::string> languageCandidates(std::string_view tag) {
  // The encoding and modifier go first, so "C.UTF-8" is recognised as "C" below and gives no
  // names.
  std::string t(tag.substr(0, tag.find_first_of(".@")));
  for (char& c : t) {
    if (c == '-') c = '_';
  }
  if (t.empty() || t == "C" || t == "POSIX") return {};
  // Catalogue names are the language in lower case, the region in upper case.
  size_t us = t.find('_');
  // Without an underscore `us` is npos and the whole tag becomes lower case: "DE" gives "de".
  // Otherwise everything after the first underscore is raised: "zh-hant" gives "zh_HANT", then
  // "zh".
  for (size_t i = 0; i < t.size(); ++i) {
    auto u = static_cast<unsigned char>(t[i]);
    t[i] = static_cast<char>(i < us ? std::tolower(u) : std::toupper(u));
  }
  std::vector<std::string> out{t};
  if (us != std::string::npos && us > 0) out.push_back(t.substr(0, us));
  return out;
}

std::vector<std::string> languagesFromEnvironment(
    const std::function<const char*(const char*)>& getenv) {
  // Unset and empty variables look alike, so an empty LC_ALL falls through to LC_MESSAGES.
  auto get = [&](const char* k) {
    const char* v = getenv(k);
    return std::string(v ? v : "");
  };
  std::string locale = get("LC_ALL");
  if (locale.empty()) locale = get("LC_MESSAGES");
  if (locale.empty()) locale = get("LANG");
  std::vector<std::string> out;
  // A name keeps its first place: LANGUAGE "de:pt_BR" with LANG "pt_PT" gives de, pt_BR, pt,
  // pt_PT.
  auto add = [&](std::string_view tag) {
    for (std::string& c : languageCandidates(tag)) {
      bool seen = false;
      for (const std::string& o : out) seen = seen || o == c;
      if (!seen) out.push_back(std::move(c));
    }
  };
  // gettext ignores LANGUAGE under the C locale, so a test run with LC_ALL=C stays English.
  if (languageCandidates(locale).empty()) return out;
  std::string list = get("LANGUAGE");
  size_t p = 0;
  while (p <= list.size()) {
    size_t c = list.find(':', p);
    if (c == std::string::npos) c = list.size();
    add(std::string_view(list).substr(p, c - p));
    p = c + 1;
  }
  add(locale);
  return out;
}

std::string Translations::choose(const std::filesystem::path& folder,
                                 const std::vector<std::string>& candidates) {
  use("en", {});
  for (const std::string& name : candidates) {
    if (name == "en" || name.rfind("en_", 0) == 0) return language_;  // the texts' own language
    // A name comes from the command line or the environment: never a path out of the folder.
    bool plain = !name.empty();
    for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!plain) continue;
    std::filesystem::path file = folder / (name + ".po");
    std::string text;
    const FileRead read = readRegularFile(file, kMaxCatalogueBytes, text);
    if (read.status == FileRead::Status::Missing) continue;
    PoCatalog cat = read.ok() ? parsePo(text, file.filename().string())
                              : PoCatalog{{}, file.filename().string() + ": " + read.what};
    if (!cat.ok()) {
      engine().log().warning("Translations: " + cat.error + "; the texts stay in English");
      return language_;
    }
    use(name, std::move(cat.texts));
    return language_;
  }
  return language_;
}

void Translations::use(std::string language,
                       std::map<std::string, std::string, std::less<>> texts) {
  language_ = std::move(language);
  texts_ = std::move(texts);
}

// Without a translation the result refers to the argument itself, so the caller's string must
// outlive it. A translation found stays valid until use replaces the map.
const std::string& Translations::translate(const std::string& english) const {
  auto it = texts_.find(english);
  return it == texts_.end() ? english : it->second;
}

}  // namespace pp
