// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace pp {

/// The folder of the catalogues under the game's data: `locale/de.po`, `locale/pt_BR.po`.
inline constexpr std::string_view kLocaleFolder = "locale";

/// A translation may have at most this many times the characters of its English text, plus
/// kTranslationRoomExtra: the room its label leaves (the game's widest is under twice its
/// English, in short texts).
inline constexpr std::size_t kTranslationRoomFactor = 2;
/// See kTranslationRoomFactor.
inline constexpr std::size_t kTranslationRoomExtra = 16;

/// The texts of one language read from a gettext PO file: English text (msgid) to its
/// translation (msgstr), or what is wrong with the file.
struct PoCatalog {
  /// Translated texts only: entries with an empty msgstr or marked fuzzy are left out, so that
  /// they show in English.
  std::map<std::string, std::string, std::less<>> texts;
  /// "name:line: what is wrong", empty when the whole file was good.
  std::string error;
  bool ok() const { return error.empty(); }
};

/// Reads a PO file's text. Any fault (a keyword it does not know, a broken string, a charset
/// other than UTF-8, text that is not UTF-8, a translation longer than its room or with a
/// control character its English does not have) makes the whole catalogue an error: a
/// half-read file could pair texts with the wrong translations.
PoCatalog parsePo(std::string_view text, std::string_view name);

/// The catalogue names to try for one locale or language tag, most precise first:
/// "pt_BR.UTF-8@x" and "pt-BR" give {"pt_BR", "pt"}; "C", "POSIX" and "" give none.
std::vector<std::string> languageCandidates(std::string_view tag);

/// The catalogue names to try for the user's locale, as gettext looks at the environment:
/// LANGUAGE (a colon list) when a locale is set at all, then the first of LC_ALL, LC_MESSAGES
/// and LANG that is set. `getenv` is the lookup (std::getenv outside tests).
std::vector<std::string> languagesFromEnvironment(
    const std::function<const char*(const char*)>& getenv);

/// The texts the game shows, in the chosen language. Every label asks it for its text; the
/// English text is the key and is shown itself when no catalogue or no translation has it.
class Translations : public EngineSystem {
 public:
  explicit Translations(Engine& engine) : EngineSystem(engine) {}

  /// Loads `<folder>/<name>.po` for the first candidate that has a file; English when none has.
  /// A damaged catalogue logs one warning and leaves English. Returns the language now shown
  /// ("en" for English).
  std::string choose(const std::filesystem::path& folder,
                     const std::vector<std::string>& candidates);
  /// Shows these texts from now on (tests, and `choose`).
  void use(std::string language, std::map<std::string, std::string, std::less<>> texts);
  /// The text to show for this English text: its translation, or the text itself.
  const std::string& translate(const std::string& english) const;
  /// The language shown ("en" until a catalogue is chosen).
  const std::string& language() const { return language_; }

 private:
  std::string language_ = "en";
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace pp
