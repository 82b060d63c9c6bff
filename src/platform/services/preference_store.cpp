// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/preference_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "platform/core/regular_file.h"
#include "platform/services/checksum.h"
#include "platform/services/json.h"

namespace pp {

namespace {

constexpr std::string_view kMagic = "pieceplay-preferences";
constexpr int kFormatVersion = 1;

// A damaged file: where (1-based line, 0 for the file as a whole) and what.
struct ParseError {
  int line = 0;
  std::string what;
};

std::string errnoText(int err) {
  return std::strerror(err);
}

// Reads one whole number of type T from the front of `text`, consuming it.
template <typename T>
bool takeNumber(std::string_view& text, T& out, int base = 10) {
  // from_chars would take a leading '-' for signed types only; refuse '+' and spaces outright.
  if (text.empty() || text.front() == '+' || text.front() == ' ') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  if (ec != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

bool takeLiteral(std::string_view& text, std::string_view literal) {
  if (!text.starts_with(literal)) return false;
  text.remove_prefix(literal.size());
  return true;
}

// What the header line promises about the body.
struct Header {
  std::uint32_t checksum = 0;
  std::size_t bytes = 0;
};

// "pieceplay-preferences 1 crc32=XXXXXXXX bytes=N", nothing more or less.
bool parseHeader(std::string_view header, Header& out, ParseError& error) {
  int version = 0;
  if (!takeLiteral(header, kMagic) || !takeLiteral(header, " ") || !takeNumber(header, version)) {
    error = {1, "not a preference file header"};
    return false;
  }
  if (version != kFormatVersion) {
    error = {1, "unknown format version " + std::to_string(version)};
    return false;
  }
  if (!takeLiteral(header, " crc32=") || header.size() < 8) {
    error = {1, "the header has no checksum"};
    return false;
  }
  // Exactly the eight hex digits the writer puts there, no fewer.
  std::string_view hex = header.substr(0, 8);
  header.remove_prefix(8);
  if (!takeNumber(hex, out.checksum, 16) || !hex.empty()) {
    error = {1, "the header has no checksum"};
    return false;
  }
  if (!takeLiteral(header, " bytes=") || !takeNumber(header, out.bytes) || !header.empty()) {
    error = {1, "the header has no length"};
    return false;
  }
  return true;
}

// One "key=value" line (its end of line taken off) into `parsed`.
bool parseEntry(std::string_view entry, int line, std::map<std::string, int, std::less<>>& parsed,
                ParseError& error) {
  const std::size_t eq = entry.find('=');
  if (eq == std::string_view::npos) {
    error = {line, "a line without '='"};
    return false;
  }
  const std::string_view key = entry.substr(0, eq);
  std::string_view valueText = entry.substr(eq + 1);
  int value = 0;
  if (!PreferenceStore::isValidKey(key)) {
    error = {line, "invalid key " + jsonString(key)};
    return false;
  }
  if (!takeNumber(valueText, value) || !valueText.empty()) {
    error = {line, "the value " + jsonString(entry.substr(eq + 1)) + " is not an integer"};
    return false;
  }
  if (!parsed.emplace(key, value).second) {
    error = {line, "the key " + jsonString(key) + " appears twice"};
    return false;
  }
  return true;
}

// The checksum matched, so the body only fails for a file that was written wrongly, not damaged
// afterwards; every line is checked all the same rather than trusted. Its lines are numbered
// from 2, after the header.
bool parseBody(std::string_view body, std::map<std::string, int, std::less<>>& parsed,
               ParseError& error) {
  std::string_view rest = body;
  int line = 1;
  while (!rest.empty()) {
    ++line;
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      error = {line, "the last line has no end"};
      return false;
    }
    const std::string_view entry = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (!parseEntry(entry, line, parsed, error)) return false;
  }
  return true;
}

// `values` changes only when the whole file reads.
bool parseFile(std::string_view text, std::map<std::string, int, std::less<>>& values,
               ParseError& error) {
  if (text.empty()) {
    error = {0, "the file is empty"};
    return false;
  }
  const std::size_t headerEnd = text.find('\n');
  if (headerEnd == std::string_view::npos) {
    error = {1, "the header line is incomplete"};
    return false;
  }
  const std::string_view body = text.substr(headerEnd + 1);
  Header header;
  if (!parseHeader(text.substr(0, headerEnd), header, error)) return false;
  if (header.bytes != body.size()) {
    error = {0, "the body has " + std::to_string(body.size()) + " bytes, the header says " +
                    std::to_string(header.bytes)};
    return false;
  }
  if (crc32(body) != header.checksum) {
    error = {0, "the checksum does not match"};
    return false;
  }
  std::map<std::string, int, std::less<>> parsed;
  if (!parseBody(body, parsed, error)) return false;
  values = std::move(parsed);
  return true;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool PreferenceStore::parse(std::string_view text, std::map<std::string, int, std::less<>>& values,
                            std::string& error) {
  ParseError e;
  if (parseFile(text, values, e)) return true;
  error = e.line > 0 ? "line " + std::to_string(e.line) + ": " + e.what : e.what;
  return false;
}

bool PreferenceStore::isValidKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (char ch : key) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '=' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

PreferenceStore::PreferenceStore(std::filesystem::path file, EngineLog& log, Access access)
    : path_(std::move(file)), log_(log), saves_(access == Access::ReadWrite && !path_.empty()) {
  load();
}

void PreferenceStore::reload() {
  values_.clear();
  dirty_ = false;
  load();
}

void PreferenceStore::load() {
  if (path_.empty()) return;  // a store kept in memory only
  const std::string name = path_.string();
  // Every file of the store is opened relative to its folder, never by a path that a link on
  // the way could bend, and never through a link at the file's own name.
  // The folder is opened anew for every load and save, so one that is made again is found.
  fileName_ = path_.filename().string();
  const OpenFolder folder(path_.parent_path());
  if (folder.fd() < 0) {
    if (folder.error() != ENOENT) {
      log_.warning(name + ": cannot read the preferences (" + errnoText(folder.error()) +
                   "); using the defaults");
      dirty_ = true;
    }
    return;
  }
  if (saves_) removeStaleTemporaries(folder.fd());
  FileRead why;
  const int fd = openFileInFolder(folder.fd(), fileName_, O_RDONLY, 0, why);
  if (fd < 0) {
    if (why.status == FileRead::Status::NotRegular) {
      // Not ours to replace: whoever put a pipe, a device or a link there meant something by it.
      log_.warning(name + ": " + why.notRegular() +
                   ", so the preferences are neither read from it nor saved to it; playing with "
                   "the defaults in memory");
      saves_ = false;
    } else if (why.status != FileRead::Status::Missing) {
      // No file yet is the normal first launch: nothing to say.
      log_.warning(name + ": cannot read the preferences (" + why.what + "); using the defaults");
      dirty_ = true;
    }
    return;
  }
  std::string text;
  std::string problem;
  char buffer[4096];
  while (text.size() <= kMaxFileBytes) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      problem = errnoText(errno);
      break;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!problem.empty()) {
    log_.warning(name + ": cannot read the preferences (" + problem + "); using the defaults");
    dirty_ = true;
    return;
  }
  ParseError error;
  if (text.size() > kMaxFileBytes) {
    error = {0, "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes"};
  } else if (parseFile(text, values_, error)) {
    return;
  }
  values_.clear();
  const std::string where = error.line > 0 ? name + ":" + std::to_string(error.line) : name;
  std::string kept;
  if (saves_) {
    // Kept aside before the defaults are written over it: it may hold a child's progress that a
    // grown-up can still mend by hand. One copy, the latest damage.
    const std::string copy = fileName_ + std::string(kDamagedSuffix);
    if (::renameat(folder.fd(), fileName_.c_str(), folder.fd(), copy.c_str()) == 0) {
      kept = "; the damaged file is kept as " + name + std::string(kDamagedSuffix);
    } else {
      kept = "; it could not be kept aside (" + errnoText(errno) + "), so it is not written over";
      saves_ = false;
    }
  }
  log_.warning(where + ": damaged preference file, using the defaults (" + error.what + ")" + kept);
  // The defaults go to disk at the next flush even if no value changes before it.
  dirty_ = true;
}

bool PreferenceStore::isTemporaryName(std::string_view fileName, std::string_view entry) {
  return entry.size() > fileName.size() + 1 && entry.starts_with(fileName) &&
         entry[fileName.size()] == '.' && entry.ends_with(kTemporarySuffix);
}

void PreferenceStore::removeStaleTemporaries(int folderFd) {
  // Only the owner of the folder saves, so any temporary file here is left by a copy that died
  // in the middle of a save (or by an older build, under one fixed name): its name is ours, its
  // content is nothing. Unlinking takes away the name alone, never what a link points at, and a
  // folder under such a name is left standing: a save never uses that name again.
  const int fd = ::dup(folderFd);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(dir)) {
    if (isTemporaryName(fileName_, e->d_name)) stale.emplace_back(e->d_name);
  }
  ::closedir(dir);
  for (const std::string& n : stale) ::unlinkat(folderFd, n.c_str(), 0);
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool PreferenceStore::setInt(std::string_view key, int value) {
  if (!isValidKey(key)) {
    log_.warning(path_.string() + ": refused to store the preference key " + jsonString(key) +
                 " (keys are 1 to " + std::to_string(kMaxKeyLength) +
                 " bytes without '=' or control characters)");
    return false;
  }
  auto [it, inserted] = values_.try_emplace(std::string(key), value);
  if (inserted || it->second != value) {
    it->second = value;
    dirty_ = true;
  }
  if (writeListener_) writeListener_(key, value);
  return true;
}

bool PreferenceStore::hasKey(std::string_view key) const {
  return values_.contains(key);
}

bool PreferenceStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  values_.erase(it);
  dirty_ = true;
  return true;
}

std::string PreferenceStore::serialize(const std::map<std::string, int, std::less<>>& values) {
  std::string body;
  for (const auto& [key, value] : values) {
    body += key;
    body += '=';
    body += std::to_string(value);
    body += '\n';
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc32(body)));
  std::string text = std::string(kMagic) + " " + std::to_string(kFormatVersion) + " crc32=" + hex +
                     " bytes=" + std::to_string(body.size()) + "\n";
  return text + body;
}

bool PreferenceStore::flush() {
  if (!saves_) {
    dirty_ = false;
    return true;
  }
  if (!dirty_) return true;
  std::string error;
  if (!writeFile(serialize(values_), error)) {
    // A full or read-only disk fails every save the same way; the log says it once per cause.
    if (error != saveProblem_)
      log_.warning(path_.string() + ": could not save the preferences (" + error +
                   "); the game plays on and tries again at the next save");
    saveProblem_ = std::move(error);
    return false;
  }
  if (!saveProblem_.empty()) {
    log_.info(path_.string() + ": saving the preferences works again");
    saveProblem_.clear();
  }
  dirty_ = false;
  return true;
}

std::string PreferenceStore::temporaryName() const {
  // A name of this process's own, unlike any left behind: the pid, then six random letters.
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::random_device device;
  std::string name = fileName_ + "." + std::to_string(::getpid()) + "-";
  for (int i = 0; i < 6; ++i) name += kLetters[device() % (sizeof kLetters - 1)];
  return name + std::string(kTemporarySuffix);
}

bool PreferenceStore::writeFile(const std::string& text, std::string& error) {
  const OpenFolder folder(path_.parent_path());
  if (folder.fd() < 0) {
    error = "open the folder " + path_.parent_path().string() + ": " + errnoText(folder.error());
    return false;
  }
  // Created anew, never opened if it is there: whatever stands under a taken name (a link, a
  // pipe, a file linked elsewhere) is left alone and another name is tried.
  std::string temp;
  int fd = -1;
  FileRead why;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = temporaryName();
    fd = openFileInFolder(folder.fd(), temp, O_WRONLY | O_CREAT | O_EXCL, 0644, why);
    if (fd < 0 && why.error != EEXIST) break;
  }
  // Named by its pattern: the cause of a failed save, not the random letters, is what the log
  // must tell apart.
  const std::string shown = path_.string() + ".*" + std::string(kTemporarySuffix);
  if (fd < 0) {
    error = "create " + shown + ": " + why.what;
    return false;
  }
  bool ok = writeAll(fd, text);
  if (!ok) error = "write " + shown + ": " + errnoText(errno);
  // The data must be on disk before the rename makes it the real file, or a power cut could
  // leave the new name pointing at an empty file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = "sync " + shown + ": " + errnoText(errno);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "close " + shown + ": " + errnoText(errno);
  }
  if (ok && ::renameat(folder.fd(), temp.c_str(), folder.fd(), fileName_.c_str()) != 0) {
    ok = false;
    error = "rename " + shown + ": " + errnoText(errno);
  }
  if (!ok) {
    ::unlinkat(folder.fd(), temp.c_str(), 0);
    return false;
  }
  // Make the rename itself durable. The values are already in place, so a folder that cannot
  // be synced is worth a note but not a failed flush.
  if (::fsync(folder.fd()) != 0 && errno != EINVAL) {
    std::string problem = errnoText(errno);
    if (problem != syncProblem_)
      log_.warning(path_.parent_path().string() +
                   ": could not sync the folder after saving the preferences (" + problem + ")");
    syncProblem_ = std::move(problem);
  } else {
    syncProblem_.clear();
  }
  return true;
}

}  // namespace pp
