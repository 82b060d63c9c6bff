// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_file.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "app/options.h"
#include "platform/core/regular_file.h"

namespace pp::app {

namespace {

// What a school sets for every computer; the rest (test drivers, traces, development) only make
// sense for one run, typed by whoever runs it.
constexpr std::string_view kFileKeys[] = {"fullscreen", "kiosk",    "lang",   "mute",   "size",
                                          "renderer",   "data-dir", "assets", "verbose"};

// A settings file is a few lines; anything bigger is not one.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Gives a view into the caller's text rather than a copy, so it is good only as long as that text
// is.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Lines are split at '\n' alone, so a file with CRLF ends leaves a '\r' here: "mute\r" must
  // become "mute" to match its key.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// One key's state after its line was accepted. An empty `value` marks a switch, since readLine
// refuses an option that takes a value but has none.
struct Setting {
  std::string value;
  bool on = true;  // a switch's state; a value's always
};

// Empty when the line is good (and then in `key`, `setting`); else why not.
std::string readLine(std::string_view line, std::string& key, Setting& setting) {
  // Only the first '=' splits the line, so a value may hold more of them. With no '=', `substr(0,
  // npos)` takes the whole line as the key.
  const std::size_t eq = line.find('=');
  key = std::string(trim(line.substr(0, eq)));
  const bool hasValue = eq != std::string_view::npos;
  const std::string value(hasValue ? trim(line.substr(eq + 1)) : std::string_view());
  if (key.empty()) return "a line is 'key = value' or 'key'";
  // Three answers in one: none is an unknown option, false a switch, true an option with a value.
  // The unknown case must be ruled out before `*takesValue` is read.
  const std::optional<bool> takesValue = optionTakesValue("--" + key);
  if (!takesValue) return "'" + key + "' is not a setting (see --help)";
  if (std::find(std::begin(kFileKeys), std::end(kFileKeys), key) == std::end(kFileKeys))
    return "'" + key + "' is for the command line only, not for a settings file";
  setting = Setting{};
  std::vector<std::string> args{"--" + key};
  if (*takesValue) {
    if (!hasValue || value.empty()) return "'" + key + "' needs a value (" + key + " = ...)";
    setting.value = value;
    args.push_back(value);
  } else if (hasValue) {
    // An off switch is only noted in `setting`; the check below still parses the bare "--key", as
    // there is no argument that says off.
    if (value == "false" || value == "no" || value == "off" || value == "0")
      setting.on = false;
    else if (value != "true" && value != "yes" && value != "on" && value != "1")
      return "'" + key + "' is on or off ('" + key + "', or " + key + " = true or false)";
  }
  // The command line's own rules say whether the value is good.
  if (std::string problem = parseOptions(args).error; !problem.empty()) return problem;
  return {};
}

}  // namespace

std::vector<std::filesystem::path> settingsFiles(const char* configDirs, const char* configHome,
                                                 const char* home) {
  std::vector<std::filesystem::path> dirs;
  const std::string_view list = configDirs && *configDirs ? configDirs : "/etc/xdg";
  // The `<=` lets a trailing colon give one last empty piece, which the absolute test drops.
  // "/a:/b" has size 5: the pieces start at 0 and 3, then `at` is 6 and the loop ends.
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t end = list.find(':', at);
    if (end == std::string_view::npos) end = list.size();
    const std::filesystem::path dir(list.substr(at, end - at));
    if (dir.is_absolute()) dirs.push_back(dir);
    at = end + 1;
  }
  // The first folder listed is the most important: read last, its settings win.
  std::reverse(dirs.begin(), dirs.end());
  // Stays empty when neither variable is set, and an empty path is not absolute, so no user folder
  // is added. A relative configHome is dropped as well, without falling back to home.
  std::filesystem::path user;
  if (configHome && *configHome)
    user = configHome;
  else if (home && *home)
    user = std::filesystem::path(home) / ".config";
  if (user.is_absolute()) dirs.push_back(user);
  std::vector<std::filesystem::path> files;
  for (const auto& dir : dirs) files.push_back(dir / kSettingsFile);
  return files;
}

std::vector<std::string> settingsArguments(const std::vector<std::filesystem::path>& files,
                                           std::vector<std::string>& warnings) {
  // Holds one entry a key across all files, so each option is given once, in the order of the keys
  // and not of the lines.
  std::map<std::string, Setting> settings;
  for (const auto& file : files) {
    std::error_code ec;
    // With `ec` a failed lookup gives false instead of throwing, so such a file is passed over
    // like a missing one.
    if (!std::filesystem::exists(file, ec)) continue;
    std::string text;
    if (const FileRead read = readRegularFile(file, kMaxSettingsBytes, text); !read.ok()) {
      warnings.push_back(file.string() + ": cannot read the settings (" + read.what + ")");
      continue;
    }
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + at, end - at);
      // Must move on before the `continue`s below, or a blank or bad line would be read forever.
      at = end + 1;
      ++number;
      // The cut at '#' knows no quotes or escapes, so no value can contain one.
      line = trim(line.substr(0, line.find('#')));
      if (line.empty()) continue;
      std::string key;
      Setting setting;
      if (std::string problem = readLine(line, key, setting); !problem.empty()) {
        warnings.push_back(file.string() + ":" + std::to_string(number) + ": " + problem +
                           "; the line is skipped");
        continue;
      }
      // Reached only by good lines: a bad line in a later file leaves the earlier file's setting
      // standing. An off switch is stored too, as it has to replace an earlier on.
      settings[key] = setting;
    }
  }
  std::vector<std::string> args;
  for (const auto& [key, setting] : settings) {
    if (!setting.on) continue;
    args.push_back("--" + key);
    if (!setting.value.empty()) args.push_back(setting.value);
  }
  return args;
}

}  // namespace pp::app
