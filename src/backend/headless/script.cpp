// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/headless/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>

#include "platform/data/number_text.h"

namespace pp::headless {

namespace {

// Limits that keep every later computation finite: no screen is this wide, no run this long.
constexpr double kMaxCoordinate = 100000.0;
constexpr double kMaxSeconds = 86400.0;
constexpr double kDefaultStep = 1.0 / 60.0;
// A script that did not parse is a usage error of the run, not a failed expectation.
constexpr int kBadScriptExitCode = 2;

struct CommandSpec {
  std::string_view name;
  CommandKind kind;
  std::string_view usage;  // argument labels; X*/Y* are positions, S a time, FILE the rest of line
};

constexpr std::array<CommandSpec, 14> kCommands{{
    {"wait", CommandKind::Wait, "S"},
    {"down", CommandKind::Down, "X Y"},
    {"move", CommandKind::Move, "X Y"},
    {"up", CommandKind::Up, ""},
    {"cancel", CommandKind::Cancel, ""},
    {"tap", CommandKind::Tap, "X Y"},
    {"hold", CommandKind::Hold, "X Y S"},
    {"drag", CommandKind::Drag, "X1 Y1 X2 Y2 S"},
    {"tap-object", CommandKind::TapObject, "NAME"},
    {"hold-object", CommandKind::HoldObject, "NAME S"},
    {"back", CommandKind::Back, ""},
    {"screenshot", CommandKind::Screenshot, "FILE"},
    {"expect-state", CommandKind::ExpectState, "NAME"},
    {"quit", CommandKind::Quit, ""},
}};

// Longest piece of a script's own text that a message quotes: enough to recognise a word, short
// enough that a ten-megabyte line does not flood the terminal.
constexpr std::size_t kMaxQuoted = 60;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A '#' starts a comment only where a word could start, so "shots/a#1.png" stays a file name.
std::string_view stripComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || isSpace(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

std::vector<std::string_view> splitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpace(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !isSpace(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

std::string usageOf(const CommandSpec& spec) {
  std::string u(spec.name);
  if (!spec.usage.empty()) {
    u += ' ';
    u += spec.usage;
  }
  return u;
}

const CommandSpec* findCommand(std::string_view word) {
  for (const auto& spec : kCommands) {
    if (spec.name == word) return &spec;
  }
  return nullptr;
}

// Parses one number argument; returns an error text (without the file:line prefix) or empty.
std::string parseNumber(const CommandSpec& spec, std::string_view label, std::string_view word,
                        double& value) {
  const std::string prefix = std::string(spec.name) + ": ";
  const std::string shown = quoted(word);
  double v = 0;
  auto [end, ec] = readNumber(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) {
    return prefix + std::string(label) + " is not a number: " + shown;
  }
  const bool isTime = label == "S";
  if (v < 0) {
    return prefix + (isTime ? "negative time S: " : std::string(label) + " is negative: ") + shown;
  }
  if (isTime && v > kMaxSeconds) {
    return prefix + "time S is too long: " + shown + " (at most 86400 seconds)";
  }
  if (!isTime && v > kMaxCoordinate) {
    return prefix + std::string(label) + " is off any screen: " + shown + " (at most 100000)";
  }
  value = v;
  return {};
}

// Fills cmd from the words after the command word; returns an error text or empty.
std::string parseArguments(const CommandSpec& spec, std::string_view rest,
                           const std::vector<std::string_view>& words, Command& cmd) {
  const auto labels = splitWords(spec.usage);
  const std::string usage = " (usage: " + usageOf(spec) + ")";
  if (labels.size() == 1 && labels[0] == "FILE") {
    // A file name is the rest of the line, spaces and all.
    if (rest.empty()) return std::string(spec.name) + ": missing argument FILE" + usage;
    cmd.text = std::string(rest);
    return {};
  }
  if (words.size() < labels.size()) {
    return std::string(spec.name) + ": missing argument " + std::string(labels[words.size()]) +
           usage;
  }
  if (words.size() > labels.size()) {
    return std::string(spec.name) + ": extra argument " + quoted(words[labels.size()]) + usage;
  }
  std::array<float*, 4> positions{&cmd.x, &cmd.y, &cmd.x2, &cmd.y2};
  size_t nextPosition = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::string_view label = labels[i];
    if (label == "NAME") {
      cmd.text = std::string(words[i]);
      continue;
    }
    double v = 0;
    if (auto err = parseNumber(spec, label, words[i], v); !err.empty()) return err;
    if (label == "S") {
      cmd.seconds = v;
    } else {
      *positions[nextPosition++] = static_cast<float>(v);
    }
  }
  return {};
}

// The language has no branches, so whether touch 0 is down is known at every line.
std::string checkTouchOrder(CommandKind kind, std::string_view name, bool& touchDown) {
  switch (kind) {
    case CommandKind::Down:
    case CommandKind::Tap:
    case CommandKind::Hold:
    case CommandKind::Drag:
    case CommandKind::TapObject:
    case CommandKind::HoldObject:
      if (touchDown) return std::string(name) + ": the touch is already down (lift it with up)";
      touchDown = kind == CommandKind::Down;
      return {};
    case CommandKind::Move:
    case CommandKind::Up:
    case CommandKind::Cancel:
      if (!touchDown) return std::string(name) + ": no touch is down (put one down with down)";
      touchDown = kind == CommandKind::Move;
      return {};
    default:
      return {};
  }
}

}  // namespace

std::string quoted(std::string_view text) {
  // Cut on a character's first byte, so a UTF-8 name is never shown half a letter short.
  std::size_t keep = std::min(text.size(), kMaxQuoted);
  while (keep < text.size() && keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
    --keep;
  std::string out = "'";
  for (char ch : text.substr(0, keep)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '\'') {
      out += '\\';
      out += ch;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      // A control byte in a message would be played by the terminal, not shown.
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  out += '\'';
  if (keep < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string_view commandName(CommandKind kind) {
  for (const auto& spec : kCommands) {
    if (spec.kind == kind) return spec.name;
  }
  return "?";
}

Script parseScript(std::string_view text, std::string_view fileName) {
  Script script;
  script.fileName = std::string(fileName);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // editors add a byte order mark

  bool touchDown = false;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;

    line = trim(stripComment(line));
    if (line.empty()) continue;

    size_t wordEnd = 0;
    while (wordEnd < line.size() && !isSpace(line[wordEnd])) ++wordEnd;
    const std::string_view word = line.substr(0, wordEnd);
    const std::string_view rest = trim(line.substr(wordEnd));

    auto failAt = [&](const std::string& what) {
      script.commands.clear();
      script.error = script.fileName + ":" + std::to_string(lineNo) + ": " + what;
      return script;
    };

    const CommandSpec* spec = findCommand(word);
    if (!spec) return failAt("unknown command " + quoted(word));

    Command cmd;
    cmd.kind = spec->kind;
    cmd.line = lineNo;
    if (auto err = parseArguments(*spec, rest, splitWords(rest), cmd); !err.empty()) {
      return failAt(err);
    }
    if (auto err = checkTouchOrder(cmd.kind, spec->name, touchDown); !err.empty()) {
      return failAt(err);
    }
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

ScriptPlayer::ScriptPlayer(Script script, double stepSeconds)
    : script_(std::move(script)),
      step_(std::isfinite(stepSeconds) && stepSeconds > 0 ? stepSeconds : kDefaultStep) {
  if (!script_.ok()) error_ = RunError{kBadScriptExitCode, script_.error};
}

int ScriptPlayer::framesFor(double seconds) const {
  const double frames = std::floor(seconds / step_ + 0.5);
  if (!(frames > 0)) return 0;
  // Parsed times are capped, but a tiny step could still overflow; a wait that long never ends.
  return frames >= INT_MAX / 4 ? INT_MAX / 4 : static_cast<int>(frames);
}

int ScriptPlayer::currentLine() const {
  if (done_ || quit_ || index_ >= script_.commands.size()) return 0;
  return script_.commands[index_].line;
}

bool ScriptPlayer::isInstant(const Command& c) const {
  return c.kind == CommandKind::Screenshot || c.kind == CommandKind::ExpectState ||
         (c.kind == CommandKind::Wait && framesFor(c.seconds) == 0);
}

int ScriptPlayer::frameCountOf(const Command& c) const {
  switch (c.kind) {
    case CommandKind::Wait:
      return framesFor(c.seconds);
    case CommandKind::Tap:
    case CommandKind::TapObject:
      return 2;
    // hold is exactly "down; wait S; up", so tap is hold 0.
    case CommandKind::Hold:
    case CommandKind::HoldObject:
      return framesFor(c.seconds) + 2;
    // Began, at least one Moved (the last one on the end point), Ended.
    case CommandKind::Drag:
      return std::max(1, framesFor(c.seconds)) + 2;
    default:
      return 1;
  }
}

void ScriptPlayer::advancePastInstant(FrameInput& out) {
  const auto& cmds = script_.commands;
  while (index_ < cmds.size() && isInstant(cmds[index_])) {
    const Command& c = cmds[index_];
    if (c.kind == CommandKind::Screenshot) out.screenshots.push_back(c.text);
    if (c.kind == CommandKind::ExpectState) pending_.push_back({c.text, c.line});
    ++index_;
  }
}

std::string ScriptPlayer::where(int line) const {
  return script_.fileName + ":" + std::to_string(line) + ": ";
}

FrameInput ScriptPlayer::fail(std::string message) {
  error_ = RunError{kScriptFailedExitCode, std::move(message)};
  FrameInput out;
  out.error = error_;
  return out;
}

bool ScriptPlayer::presses(CommandKind kind) {
  return kind == CommandKind::Down || kind == CommandKind::Tap || kind == CommandKind::Hold ||
         kind == CommandKind::TapObject || kind == CommandKind::HoldObject ||
         kind == CommandKind::Drag;
}

std::string ScriptPlayer::checkExpectations(const FrameContext& context) {
  for (const auto& p : pending_) {
    if (!context.currentState) {
      return where(p.line) + "expect-state: this run cannot tell the current state";
    }
    const std::string now = context.currentState();
    if (now != p.state) {
      return where(p.line) + "expect-state: expected state " + quoted(p.state) +
             " but the game is in '" + now + "'";
    }
  }
  pending_.clear();
  return {};
}

bool ScriptPlayer::reachEnd() {
  const auto& cmds = script_.commands;
  // Zero-length waits cost nothing, not even the empty first frame of a script.
  while (index_ < cmds.size() && cmds[index_].kind == CommandKind::Wait &&
         framesFor(cmds[index_].seconds) == 0) {
    ++index_;
  }
  if (!done_ && !quit_ && index_ < cmds.size() && cmds[index_].kind == CommandKind::Quit) {
    quit_ = true;
  }
  if (quit_ || done_ || index_ >= cmds.size()) done_ = true;
  return done_;
}

Point ScriptPlayer::toEngine(const FrameContext& context, float x, float yTop) {
  return Point{x, static_cast<float>(context.screenHeight - 1) - yTop};
}

std::string ScriptPlayer::pressAndLift(const Command& c, const FrameContext& context,
                                       std::optional<TouchPhase>& phase) {
  if (progress_ > 0) {
    // Held in between: the touch stays where it went down until the last frame lifts it.
    if (progress_ == frameCountOf(c) - 1) phase = TouchPhase::Ended;
    return {};
  }
  if (c.kind == CommandKind::Tap || c.kind == CommandKind::Hold) {
    touch_ = toEngine(context, c.x, c.y);
  } else {
    const std::string name(commandName(c.kind));
    if (!context.resolveObject) return where(c.line) + name + ": this run cannot find objects";
    auto found = context.resolveObject(c.text);
    if (!found) {
      return where(c.line) + name + ": no active object " + quoted(c.text) + " with a hit area";
    }
    touch_ = *found;
  }
  phase = TouchPhase::Began;
  return {};
}

TouchPhase ScriptPlayer::dragStep(const Command& c, const FrameContext& context) {
  const int i = progress_;
  const int moves = frameCountOf(c) - 2;
  if (i == 0) {
    touch_ = toEngine(context, c.x, c.y);
    return TouchPhase::Began;
  }
  if (i > moves) return TouchPhase::Ended;
  // Land exactly on the end point; interpolation alone could miss it by a rounding step.
  const float t = static_cast<float>(i) / static_cast<float>(moves);
  touch_ = i == moves ? toEngine(context, c.x2, c.y2)
                      : toEngine(context, c.x + (c.x2 - c.x) * t, c.y + (c.y2 - c.y) * t);
  return TouchPhase::Moved;
}

std::string ScriptPlayer::playFrameOf(const Command& c, const FrameContext& context,
                                      FrameInput& out, std::optional<TouchPhase>& phase) {
  switch (c.kind) {
    case CommandKind::Wait:
    case CommandKind::Screenshot:
    case CommandKind::ExpectState:
    case CommandKind::Quit:
      return {};
    case CommandKind::Down:
      touch_ = toEngine(context, c.x, c.y);
      phase = TouchPhase::Began;
      return {};
    case CommandKind::Move:
      touch_ = toEngine(context, c.x, c.y);
      phase = TouchPhase::Moved;
      return {};
    case CommandKind::Up:
      phase = TouchPhase::Ended;
      return {};
    case CommandKind::Cancel:
      phase = TouchPhase::Cancelled;
      return {};
    case CommandKind::Back:
      out.backDown = true;
      return {};
    case CommandKind::Tap:
    case CommandKind::Hold:
    case CommandKind::TapObject:
    case CommandKind::HoldObject:
      return pressAndLift(c, context, phase);
    case CommandKind::Drag:
      phase = dragStep(c, context);
      return {};
  }
  return {};
}

void ScriptPlayer::addTouch(FrameInput& out, std::optional<TouchPhase> phase) {
  if (phase == TouchPhase::Began) touchDown_ = true;
  if (phase) {
    out.touches.push_back({0, touch_.x, touch_.y, *phase});
  } else if (touchDown_) {
    out.touches.push_back({0, touch_.x, touch_.y, TouchPhase::Stationary});
  }
  liftedLastFrame_ = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  if (liftedLastFrame_) touchDown_ = false;
}

void ScriptPlayer::moveOn(const Command& c, FrameInput& out) {
  if (++progress_ >= frameCountOf(c)) {
    progress_ = 0;
    ++index_;
    advancePastInstant(out);
  }
}

FrameInput ScriptPlayer::next(const FrameContext& context) {
  FrameInput out;
  if (error_) {
    out.error = error_;
    return out;
  }
  // Expectations written after the previous frame's command see the game after that frame.
  if (std::string failure = checkExpectations(context); !failure.empty()) return fail(failure);
  if (reachEnd()) {
    out.quit = quit_;
    out.finished = true;
    return out;
  }

  const Command& c = script_.commands[index_];
  if (isInstant(c)) {
    // Only a script that starts with screenshots or expectations gets here: they ride on an
    // empty first frame so there is something drawn to capture and check.
    advancePastInstant(out);
    return out;
  }
  // A finger that lifted on the last frame cannot be down again on this one: the game would see
  // one long touch. A press right after a release gets a frame without a touch first.
  if (presses(c.kind) && progress_ == 0 && liftedLastFrame_) {
    liftedLastFrame_ = false;
    return out;
  }
  std::optional<TouchPhase> phase;
  if (std::string failure = playFrameOf(c, context, out, phase); !failure.empty()) {
    return fail(failure);
  }
  addTouch(out, phase);
  moveOn(c, out);
  return out;
}

}  // namespace pp::headless
