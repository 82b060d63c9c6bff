// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/core_fixture.h"
#include "platform/core/engine_log.h"
#include "platform/text/translations.h"
#include "platform/ui/ui_fonts.h"

namespace pp {
namespace {

using Texts = std::map<std::string, std::string, std::less<>>;

// The entry with the empty msgid holds the file's metadata. The cases that start with it expect no
// "" key, so parsePo must keep it out of the texts. It ends in a blank line, so a case can append
// its first entry directly.
const char* kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Language: de\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

struct GoodPo {
  const char* what;
  std::string text;
  Texts expected;
};

// The whole map is compared, so an entry that should have been dropped fails a case as much as a
// missing one. For example "Easy " and "mode" on two lines become one key, while an empty msgstr
// leaves no key at all.
TEST(PoFile, ReadsWhatTranslatorsToolsWrite) {
  const GoodPo cases[] = {
      {"one entry",
       std::string(kHeader) + "msgid \"Easy mode\"\nmsgstr \"Leichter Modus\"\n",
       {{"Easy mode", "Leichter Modus"}}},
      {"strings continued on the next lines",
       std::string(kHeader) +
           "msgid \"\"\n\"Easy \"\n\"mode\"\nmsgstr \"\"\n\"Leichter \"\n\"Modus\"\n",
       {{"Easy mode", "Leichter Modus"}}},
      {"escapes",
       std::string(kHeader) + "msgid \"say \\\"hi\\\"\\n\"\nmsgstr \"sag \\\"hallo\\\"\\\\\"\n",
       {{"say \"hi\"\n", "sag \"hallo\"\\"}}},
      {"comments, flags and CRLF line ends",
       "# translator\r\n#. extracted\r\n#: file:1\r\nmsgid \"A\"\r\nmsgstr \"B\"\r\n\r\n#, "
       "c-format\r\n"
       "msgid \"C\"\r\nmsgstr \"D\"\r\n",
       {{"A", "B"}, {"C", "D"}}},
      {"entries not separated by blank lines",
       "msgid \"A\"\nmsgstr \"B\"\nmsgid \"C\"\nmsgstr \"D\"",
       {{"A", "B"}, {"C", "D"}}},
      {"an empty translation shows the English text",
       std::string(kHeader) + "msgid \"A\"\nmsgstr \"\"\n\nmsgid \"C\"\nmsgstr \"D\"\n",
       {{"C", "D"}}},
      {"a fuzzy translation is not trusted",
       std::string(kHeader) + "#, fuzzy\nmsgid \"A\"\nmsgstr \"B\"\n\nmsgid \"C\"\nmsgstr \"D\"\n",
       {{"C", "D"}}},
      {"a text in a context is another text than the plain one",
       "msgctxt \"menu\"\nmsgid \"A\"\nmsgstr \"B\"\n\nmsgid \"A\"\nmsgstr \"E\"\n",
       {{"A", "E"}}},
      {"plural forms are read and left aside",
       "msgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"eins\"\nmsgstr[1] \"viele\"\n\n"
       "msgid \"A\"\nmsgstr \"B\"\n",
       {{"A", "B"}}},
      {"letters of any script", "msgid \"Hooray!\"\nmsgstr \"Ура!\"\n", {{"Hooray!", "Ура!"}}},
      {"an empty file", "", {}},
  };
  for (const GoodPo& c : cases) {
    PoCatalog cat = parsePo(c.text, "de.po");
    EXPECT_TRUE(cat.ok()) << c.what << ": " << cat.error;
    EXPECT_EQ(cat.texts, c.expected) << c.what;
  }
}

struct BadPo {
  const char* what;
  std::string text;
  const char* error;  // the whole message: file, line and what is wrong
};

TEST(PoFile, ADamagedFileIsAnErrorNamingItsLineAndGivesNoTexts) {
  const BadPo cases[] = {
      {"unknown keyword", "msgid \"A\"\nmsgstr \"B\"\n\nmsgid \"C\"\nmsgstring \"D\"\n",
       "de.po:5: unknown keyword 'msgstring'"},
      {"no closing quote", "msgid \"A\"\nmsgstr \"B\n",
       "de.po:2: msgstr: the string has no closing quote"},
      {"text after the string", "msgid \"A\" x\nmsgstr \"B\"\n",
       "de.po:1: msgid: text after the closing quote"},
      {"no string at all", "msgid\nmsgstr \"B\"\n", "de.po:1: msgid: a quoted string was expected"},
      {"an escape PO does not know", "msgid \"A\"\nmsgstr \"\\q\"\n",
       "de.po:2: msgstr: unknown escape \\q"},
      {"msgstr without msgid", "msgstr \"B\"\n", "de.po:1: msgstr without msgid"},
      {"msgid without msgstr", "msgid \"A\"\n\nmsgid \"C\"\nmsgstr \"D\"\n",
       "de.po:2: msgid without msgstr"},
      {"the file cut off after msgid", "msgid \"A\"\nmsgstr \"B\"\n\nmsgid \"C\"",
       "de.po:4: msgid without msgstr"},
      {"a second msgstr", "msgid \"A\"\nmsgstr \"B\"\nmsgstr \"C\"\n", "de.po:3: a second msgstr"},
      {"a stray string", "\"A\"\n", "de.po:1: a string that belongs to no keyword"},
      {"another charset",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
       "de.po:1: the charset is iso-8859-1, not UTF-8"},
      {"bytes that are not UTF-8", "msgid \"A\"\nmsgstr \"f\xfcr\"\n",
       "de.po: the file is not UTF-8 text"},
      {"UTF-8 cut in the middle of a letter", "msgid \"A\"\nmsgstr \"\xd0",
       "de.po: the file is not UTF-8 text"},
  };
  for (const BadPo& c : cases) {
    PoCatalog cat = parsePo(c.text, "de.po");
    EXPECT_EQ(cat.error, c.error) << c.what;
    // Some rows have a good entry "A" before the damage. It must not survive: a catalogue is taken
    // whole or not at all.
    EXPECT_TRUE(cat.texts.empty()) << c.what;
  }
}

TEST(PoFile, LocaleNamesGiveTheCataloguesToTry) {
  // Candidates go from the most exact to the most general, since choose() takes the first that has
  // a catalogue. "pt-br" becomes pt_BR and then pt; an encoding or an @ modifier is dropped. C,
  // POSIX and an empty name give no candidates.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"de", {"de"}},
      {"de_DE.UTF-8", {"de_DE", "de"}},
      {"pt-br", {"pt_BR", "pt"}},
      {"sr_RS@latin", {"sr_RS", "sr"}},
      {"RU", {"ru"}},
      {"C", {}},
      {"C.UTF-8", {}},
      {"POSIX", {}},
      {"", {}},
  };
  for (const auto& [tag, expected] : cases) EXPECT_EQ(languageCandidates(tag), expected) << tag;
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG. LANGUAGE is a colon-separated list that goes
// before the languages of that locale, so "nl:sv" with fr_FR gives nl, sv, fr_FR, fr. It counts
// for nothing when the locale is C or when none of the other variables is set.
TEST(PoFile, TheEnvironmentIsReadAsGettextReadsIt) {
  using Env = std::map<std::string, std::string>;
  const std::pair<Env, std::vector<std::string>> cases[] = {
      {{{"LANG", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_AT.UTF-8"}}, {"de_AT", "de"}},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_AT"}, {"LC_ALL", "ru_RU.UTF-8"}},
       {"ru_RU", "ru"}},
      {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "nl:sv"}}, {"nl", "sv", "fr_FR", "fr"}},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "nl:sv"}},
       {}},  // the C locale means the texts as written
      {{{"LANGUAGE", "nl"}}, {}},
      {{}, {}},
  };
  for (const auto& [env, expected] : cases) {
    // Takes the place of getenv: nullptr means the variable is not set. The returned pointer
    // refers to the string inside env, which outlives the call.
    auto get = [&env](const char* k) -> const char* {
      auto it = env.find(k);
      return it == env.end() ? nullptr : it->second.c_str();
    };
    std::string shown;
    for (const auto& [k, v] : env) shown += k + "=" + v + " ";
    EXPECT_EQ(languagesFromEnvironment(get), expected) << shown;
  }
}

// A folder of catalogues made for one test.
struct CatalogueFolder : testing::EngineFixture {
  // The running test's name keeps the folders of different tests apart. It exists only while a
  // test runs, so the fixture has to be made inside a test body. Two alive at once in one test
  // would share a folder, and the second would wipe the first one's files.
  std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) /
      ("pp_locale_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  LogCapture log{engine.log()};
  Translations& tr = engine.system<Translations>();
  CatalogueFolder() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~CatalogueFolder() { std::filesystem::remove_all(dir); }
  void write(const std::string& name, const std::string& text) {
    // Binary mode writes the bytes as given, which the damaged texts need. The stream is a
    // temporary, so the file is closed at the end of this statement, before choose() reads it.
    std::ofstream(dir / name, std::ios::binary) << text;
  }
};

TEST(Translations, AMissingCatalogueOrTextFallsBackToEnglish) {
  CatalogueFolder f;
  f.write("de.po", std::string(kHeader) + "msgid \"Easy mode\"\nmsgstr \"Leichter Modus\"\n");
  f.write("fr.po", "msgid \"Easy mode\"\nmsgstr \"Mode facile\"\n");
  struct Case {
    std::vector<std::string> wanted;
    const char* language;
    const char* easyMode;
  };
  const Case cases[] = {
      {{"de"}, "de", "Leichter Modus"},
      {{"de_AT", "de"}, "de", "Leichter Modus"},  // the region falls back to the language
      {{"ja", "fr"}, "fr", "Mode facile"},        // the first language with a catalogue
      {{"ja"}, "en", "Easy mode"},                // no catalogue at all
      {{"en_GB", "de"}, "en", "Easy mode"},       // English asked before German
      {{}, "en", "Easy mode"},
      {{"../de", "..", "/de"}, "en", "Easy mode"},  // never a path out of the folder
  };
  // One Translations serves all rows, so each call must also undo the last: the lone "ja" row
  // comes right after French and expects "Easy mode" again.
  for (const Case& c : cases) {
    std::string shown = f.tr.choose(f.dir, c.wanted);
    std::string wanted;
    for (const auto& w : c.wanted) wanted += w + " ";
    EXPECT_EQ(shown, c.language) << wanted;
    EXPECT_EQ(f.tr.language(), c.language) << wanted;
    EXPECT_EQ(f.tr.translate("Easy mode"), c.easyMode) << wanted;
    // A text the catalogue does not have stays in English in every language.
    EXPECT_EQ(f.tr.translate("Rate the game"), "Rate the game") << wanted;
  }
  EXPECT_EQ(f.log.count(LogLevel::Warning), 0);
}

TEST(Translations, ADamagedCatalogueWarnsOnceAndLeavesEnglish) {
  // The first text is cut off inside a string after a complete entry for "Easy mode", and that
  // entry must not be used. The junk needs its length, 3 control bytes + 5 letters = 8, because a
  // plain C string would end at the leading zero byte.
  const std::pair<const char*, std::string> damaged[] = {
      {"a broken line", "msgid \"Easy mode\"\nmsgstr \"Leichter Modus\"\n\nmsgid \"Rate"},
      {"not UTF-8", "msgid \"Easy mode\"\nmsgstr \"Leichter Modus \xe4\"\n"},
      {"binary junk", std::string("\x00\x01\x02msgid", 8)},
  };
  for (const auto& [what, text] : damaged) {
    // A new fixture per row starts with an empty folder and no warnings counted; the previous one
    // removed its files when it went out of scope.
    CatalogueFolder f;
    f.tr.use("fr", {{"Easy mode", "Mode facile"}});  // whatever was shown before goes
    f.write("de.po", text);
    EXPECT_EQ(f.tr.choose(f.dir, {"de"}), "en") << what;
    EXPECT_EQ(f.tr.translate("Easy mode"), "Easy mode") << what;
    EXPECT_EQ(f.log.count(LogLevel::Warning, "de.po"), 1) << what;
    EXPECT_EQ(f.log.count(LogLevel::Warning), 1) << what;
  }
}

// The game's own catalogues, as shipped.
std::filesystem::path localeFolder() {
  return std::filesystem::path(PIECEPLAY_ASSETS_DIR) / std::string(kLocaleFolder);
}

// A file that cannot be opened gives an empty string, not an error, and parsePo accepts empty
// text. Callers must therefore check that they found something, as the tests below do with keys
// and cat.texts.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::filesystem::path> gameCatalogues() {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(localeFolder())) {
    if (e.path().extension() == ".po") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(GameCatalogues, EveryOneReadsCleanlyAndTranslatesOnlyTextsOfTheTemplate) {
  PoCatalog templ = parsePo(readFile(localeFolder() / "pieceplay.pot"), "pieceplay.pot");
  ASSERT_TRUE(templ.ok()) << templ.error;
  // The template's entries have empty translations, so its keys are read from the file itself.
  std::set<std::string> keys;
  std::string pot = readFile(localeFolder() / "pieceplay.pot");
  // With multiline, ^ and $ match at each line, and .+ passes over the header's empty msgid. The
  // key is the raw text between the quotes, so it equals a parsed one for an entry on one line
  // without escapes.
  std::regex msgid("^msgid \"(.+)\"$", std::regex::multiline);
  for (auto it = std::sregex_iterator(pot.begin(), pot.end(), msgid); it != std::sregex_iterator();
       ++it)
    keys.insert((*it)[1]);
  ASSERT_FALSE(keys.empty());

  std::vector<std::filesystem::path> files = gameCatalogues();
  EXPECT_GE(files.size(), 8u);
  for (const auto& file : files) {
    PoCatalog cat = parsePo(readFile(file), file.filename().string());
    EXPECT_TRUE(cat.ok()) << cat.error;
    EXPECT_FALSE(cat.texts.empty()) << file.filename();
    // The check goes one way: a text still untranslated passes, but a translation whose English
    // was reworded in the template fails.
    for (const auto& [english, shown] : cat.texts) {
      EXPECT_TRUE(keys.count(english))
          << file.filename() << ": \"" << english << "\" is no text of the game";
    }
  }
}

TEST(GameCatalogues, TheTemplateHasEveryTextTheSceneShows) {
  std::string pot = readFile(localeFolder() / "pieceplay.pot");
  std::string scene =
      readFile(std::filesystem::path(PIECEPLAY_ASSETS_DIR) / "scenes" / "game.yaml");
  // [^}]* keeps the match inside one braced entry, so a label without a text does not take the
  // next object's. The entry must have its class before its text.
  std::regex label("class: UiLabel[^}]*text: \"([^\"]*)\"");
  int texts = 0;
  for (auto it = std::sregex_iterator(scene.begin(), scene.end(), label);
       it != std::sregex_iterator(); ++it) {
    std::string text = (*it)[1];
    if (text.empty() || std::all_of(text.begin(), text.end(), ::isdigit)) continue;  // card numbers
    ++texts;
    // The quotes on both sides ask for the whole text: "Play" is not satisfied by msgid "Play
    // again".
    EXPECT_NE(pot.find("msgid \"" + text + "\""), std::string::npos) << text;
  }
  EXPECT_GT(texts, 0);
  // The house advert's card is built in code.
  for (const char* text : {"Another game from our studio!", "A grown-up can close this card."})
    EXPECT_NE(pot.find("msgid \"" + std::string(text) + "\""), std::string::npos) << text;
}

TEST(GameCatalogues, TheLabelsFontHasEveryLetterOfEveryLanguage) {
  testing::EngineFixture f;
  UiFonts& fonts = f.engine.system<UiFonts>();
  ASSERT_FALSE(fonts.fileFor("DejaVu Sans:bold").empty());
  // The check itself must see a letter the font lacks (a CJK ideograph is not in DejaVu).
  EXPECT_EQ(fonts.missingGlyphs("a\xe5\xad\x97 b", "DejaVu Sans:bold"), U"\u5b57");
  for (const auto& file : gameCatalogues()) {
    PoCatalog cat = parsePo(readFile(file), file.filename().string());
    for (const auto& [english, shown] : cat.texts) {
      EXPECT_TRUE(fonts.missingGlyphs(shown, "DejaVu Sans:bold").empty())
          << file.filename() << ": \"" << shown << "\" has letters the font lacks";
    }
  }
}

}  // namespace
}  // namespace pp
