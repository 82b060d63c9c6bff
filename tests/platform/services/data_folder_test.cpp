// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "temp_folder.h"

namespace pp {
namespace {

// The data folder holds the preferences and the usage events; the suite name says so for filters.
TEST(PreferenceDataFolder, CommandLineWinsThenXdgDataHomeThenHome) {
  // One row holds the three inputs and the folder they must give. A null xdg or home stands for an
  // unset variable, which is a different input from one set to an empty string.
  struct Case {
    const char* commandLine;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // A relative command line is taken as it stands, but a relative xdg counts as not given:
  // "relative/xdg" with "/home/u" ends in "/home/u/.local/share/pieceplay". With nothing usable
  // the result is an empty path.
  const Case cases[] = {
      {"/given", "/xdg", "/home/u", "/given"},
      {"relative/given", "/xdg", "/home/u", "relative/given"},
      {"", "/xdg", "/home/u", "/xdg/pieceplay"},
      {"", nullptr, "/home/u", "/home/u/.local/share/pieceplay"},
      {"", "", "/home/u", "/home/u/.local/share/pieceplay"},
      {"", "relative/xdg", "/home/u", "/home/u/.local/share/pieceplay"},
      {"", "/xdg", nullptr, "/xdg/pieceplay"},
      {"", nullptr, nullptr, ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    // Streaming a null const char* is undefined, so unset values are printed as a word instead.
    EXPECT_EQ(dataFolder(c.commandLine, c.xdg, c.home), std::filesystem::path(c.expected))
        << c.commandLine << " | " << (c.xdg ? c.xdg : "(unset)") << " | "
        << (c.home ? c.home : "(unset)");
  }
}

TEST(PreferenceDataFolder, EnvironmentVersionReadsXdgDataHomeAndHome) {
  // Copies the text, since a later setenv or unsetenv may invalidate the pointer from getenv.
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  // A variable that was unset must be unset again; writing an empty string would leave a different
  // environment.
  const auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) {
      ::setenv(name, v->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  };
  const auto xdg = saved("XDG_DATA_HOME");
  const auto home = saved("HOME");
  ::setenv("XDG_DATA_HOME", "/env-xdg", 1);
  ::setenv("HOME", "/env-home", 1);
  const auto withXdg = dataFolderFromEnvironment("");
  ::unsetenv("XDG_DATA_HOME");
  const auto withHome = dataFolderFromEnvironment("");
  const auto given = dataFolderFromEnvironment("/given");
  // The environment belongs to the whole process, so it is put back before other tests can read
  // it.
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
  EXPECT_EQ(withXdg, std::filesystem::path("/env-xdg/pieceplay"));
  EXPECT_EQ(withHome, std::filesystem::path("/env-home/.local/share/pieceplay"));
  EXPECT_EQ(given, std::filesystem::path("/given"));
}

TEST(PreferenceDataFolder, MakeFoldersCreatesEveryMissingLevelAndReportsWhatBlocksIt) {
  test::TempFolder root;
  std::string error;
  // Neither "a" nor "b" exists yet, so one call has to create three levels.
  const auto deep = root / "a" / "b" / "pieceplay";
  EXPECT_TRUE(makeFolders(deep, error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_TRUE(makeFolders(deep, error)) << "an existing folder is fine";

  test::writeFile(root / "file", "x");
  error.clear();
  EXPECT_FALSE(makeFolders(root / "file", error));
  EXPECT_NE(error.find((root / "file").string()), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(makeFolders(root / "file" / "below", error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // An empty path is what dataFolder gives when no input is usable, so it has to fail with a
  // message.
  EXPECT_FALSE(makeFolders({}, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace pp
