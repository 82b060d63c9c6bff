// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "app/settings_file.h"

namespace pp::app {
namespace {

// Checks the two steps from configuration folders to options: settingsFiles lists the files in the
// order they are to be read, and settingsArguments turns their lines into command-line arguments
// and warnings. A later file overrides an earlier one, which is why the folder listed first comes
// last among the system's and the user's own comes after them all.
TEST(SettingsFiles, TheSystemsFoldersComeFirstTheFirstListedLastAndTheUsersAfterThem) {
  const struct {
    const char* dirs;
    // When null or empty, the user's folder falls back to .config under user; with user null as
    // well, no user file is listed.
    const char* home;
    const char* user;
    std::vector<std::string> files;
  } cases[] = {
      {nullptr, nullptr, "/h", {"/etc/xdg/pieceplay/settings", "/h/.config/pieceplay/settings"}},
      {"/a:/b",
       "/c",
       "/h",
       {"/b/pieceplay/settings", "/a/pieceplay/settings", "/c/pieceplay/settings"}},
      // Relative folders are no configuration folders, and an empty variable is an unset one.
      {"rel:/a::", "", nullptr, {"/a/pieceplay/settings"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dirs ? c.dirs : "(unset)");
    std::vector<std::string> got;
    for (const auto& f : settingsFiles(c.dirs, c.home, c.user)) got.push_back(f.string());
    EXPECT_EQ(got, c.files);
  }
}

TEST(SettingsFiles, GoodLinesBecomeOptionsAndEachBadOneIsOneWarningWithItsFileAndLine) {
  // The process id in the name keeps test runs at the same time out of each other's files.
  const auto dir =
      std::filesystem::temp_directory_path() / ("pp-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto first = dir / "first", second = dir / "second";
  // The unnamed stream closes at the end of the statement, so the text is on disk before it is
  // read back.
  std::ofstream(first) << "# a school's settings\n"
                          "kiosk\n"
                          "lang = de   # German\n"
                          "size = big\n"          // 4: a bad value
                          "autoplay\n"            // 5: the command line's alone
                          "--mute\n"              // 6: no such key (the dashes are not written)
                          "fullscreen = maybe\n"  // 7: a switch is on or off
                          "lang\n"                // 8: a value is needed
                          "= de\n"                // 9: no key
                          "\n"
                          "  mute  \n";
  // The \r of the first line must not become part of "no", or a seventh warning would appear.
  std::ofstream(second) << "kiosk = no\r\nlang=pt_BR\nsize = 800x600\n";
  std::vector<std::string> warnings;
  // The missing file between the two adds no warning.
  const std::vector<std::string> args =
      settingsArguments({first, dir / "missing", second}, warnings);
  // The second file's "kiosk = no" takes back the first's switch, and its lang replaces "de".
  EXPECT_EQ(args, (std::vector<std::string>{"--lang", "pt_BR", "--mute", "--size", "800x600"}));
  // Must stop on a wrong count, as the loop below indexes expected by the number of warnings.
  ASSERT_EQ(warnings.size(), 6u);
  const std::string at = first.string() + ":";
  const char* expected[] = {
      "4: --size: 'big' is not a size", "5: 'autoplay' is for the command line only",
      "6: '--mute' is not a setting",   "7: 'fullscreen' is on or off",
      "8: 'lang' needs a value",        "9: a line is 'key = value' or 'key'"};
  // rfind from position 0 matches only at the start, so each warning must open with its file and
  // line.
  for (std::size_t i = 0; i < warnings.size(); ++i)
    EXPECT_EQ(warnings[i].rfind(at + expected[i], 0), 0u) << warnings[i];
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pp::app
