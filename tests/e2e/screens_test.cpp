// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen of the game, reached through touches by the real binary, against a small stored
// picture of it (tests/e2e/screens/). The comparison is exact: the game draws with its own
// software rasteriser at a fixed frame step, so one build shows a screen the same to the byte,
// and a change that a child or a parent could see (a switch flipped, a piece missing, a button
// gone, a thing moved a little) must fail it.
//
// After an intended change of the art, refresh the pictures with PIECEPLAY_UPDATE_SCREENS=1 (see
// the README) and look at every picture that changed before committing it.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "e2e_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = PIECEPLAY_ASSETS;
const fs::path kStored = PIECEPLAY_SCREENS;

// A stored picture is the 1280x720 screenshot averaged over 8x8 boxes: a few KB a screen.
constexpr int kSmallW = 160;
constexpr int kSmallH = 90;

// A cell of the picture is off when one of its channels differs from the stored one by more than
// kTolerance, and a screen passes only with no cell off. Measured on the 54 stored screens:
//   - the runs of today, 14 at a time on a 15-core machine: equal to the stored pictures in every
//     byte, as three runs in a row;
//   - on two cores, with the maths library's code for processors without FMA or AVX (whose
//     results differ from this machine's in the last bit): equal in every byte again, so
//     another machine of the same system running the same build shows the same;
//   - a filter weight of the rasteriser off by 1/256: 50 to 1032 cells of each screen off, all
//     by exactly 1;
//   - the small changes of SmallChangesFailOnlyWhereTheyShow: 57 to 189 cells off, by 86 to
//     196; the thing moved by one pixel (0.008 units) instead of six: 153 cells, by up to 16.
// So nothing may differ at all: one step of slack would let the filter weight through.
constexpr int kTolerance = 0;

// The game's cameras see 5 world units above and below the centre of a 1280x720 screen.
constexpr double kScreenW = 1280;
constexpr double kScreenH = 720;
constexpr double kPixelsPerUnit = kScreenH / 10;

// The level selection shows two rows of four cards; later cards need the list scrolled up.
constexpr int kCardsWithoutScrolling = 8;

// A sound's length is in its recipe, not in the level: each tap waits this much longer than the
// animations it starts.
constexpr double kSoundAllowance = 2.5;

// The balloons peek in at the bottom edge as they are made and fill the lower half of the screen
// over the next seconds; the next level comes ten seconds after the win. The last touch waits
// this much longer than its animations, so the screenshot falls between 5.5 and 8 s after the win.
constexpr double kBalloonsRise = 8;

// ---------------------------------------------------------------------------------------------
// Pictures

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  std::uint8_t* at(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * w + x) * 3]; }
  const std::uint8_t* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
  }
};

std::optional<Picture> readPng(const fs::path& file) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, file.c_str())) return std::nullopt;
  img.format = PNG_FORMAT_RGB;
  Picture p{static_cast<int>(img.width), static_cast<int>(img.height), {}};
  p.rgb.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, p.rgb.data(), 0, nullptr)) {
    png_image_free(&img);
    return std::nullopt;
  }
  return p;
}

bool writePng(const fs::path& file, const Picture& p) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(p.w);
  img.height = static_cast<png_uint_32>(p.h);
  img.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&img, file.c_str(), 0, p.rgb.data(), 0, nullptr) != 0;
}

// Box average down to the stored size; the screen must be a whole multiple of it.
std::optional<Picture> shrink(const Picture& big) {
  if (big.w % kSmallW != 0 || big.h % kSmallH != 0) return std::nullopt;
  const int bx = big.w / kSmallW, by = big.h / kSmallH;
  Picture small{kSmallW, kSmallH, std::vector<std::uint8_t>(kSmallW * kSmallH * 3)};
  for (int y = 0; y < kSmallH; ++y) {
    for (int x = 0; x < kSmallW; ++x) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int j = 0; j < by; ++j)
          for (int i = 0; i < bx; ++i) sum += big.at(x * bx + i, y * by + j)[c];
        small.at(x, y)[c] = static_cast<std::uint8_t>((sum + bx * by / 2) / (bx * by));
      }
    }
  }
  return small;
}

struct Difference {
  int cellsOff = 0;  // cells with a channel more than kTolerance away
  int most = 0;      // the largest difference of a channel, 0..255
  // The cells off lie within columns x0..x1 and rows y0..y1 (top row 0); none when x1 < x0.
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

// Per cell, the largest difference of its channels.
std::vector<int> cellDifferences(const Picture& a, const Picture& b) {
  std::vector<int> out(static_cast<std::size_t>(a.w) * a.h);
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (int c = 0; c < 3; ++c)
      out[i] = std::max(out[i], std::abs(a.rgb[i * 3 + c] - b.rgb[i * 3 + c]));
  }
  return out;
}

Difference compare(const Picture& a, const Picture& b) {
  if (a.w != b.w || a.h != b.h) return {std::max(a.w * a.h, b.w * b.h), 255, 0, 0, a.w, a.h};
  const std::vector<int> d = cellDifferences(a, b);
  Difference out{0, 0, a.w, a.h, -1, -1};
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      const int most = d[static_cast<std::size_t>(y) * a.w + x];
      out.most = std::max(out.most, most);
      if (most <= kTolerance) continue;
      ++out.cellsOff;
      out.x0 = std::min(out.x0, x);
      out.y0 = std::min(out.y0, y);
      out.x1 = std::max(out.x1, x);
      out.y1 = std::max(out.y1, y);
    }
  }
  return out;
}

bool alike(const Difference& d) {
  return d.cellsOff == 0;
}

std::string describe(const Difference& d) {
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "%d cells off (more than %d apart in a channel; none may be), by up to %d, within "
                "columns %d-%d and rows %d-%d of %dx%d",
                d.cellsOff, kTolerance, d.most, d.x0, d.x1, d.y0, d.y1, kSmallW, kSmallH);
  return buf;
}

// Where the two differ, in red over a faded grey of the new picture, four times the size: a cell
// one step off is as red as one far off, since either fails.
Picture differenceImage(const Picture& stored, const Picture& now) {
  constexpr int kZoom = 4;
  const std::vector<int> d = cellDifferences(stored, now);
  Picture out{now.w * kZoom, now.h * kZoom, {}};
  out.rgb.resize(static_cast<std::size_t>(out.w) * out.h * 3);
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      const int most = d[static_cast<std::size_t>(y / kZoom) * now.w + x / kZoom];
      const std::uint8_t* b = now.at(x / kZoom, y / kZoom);
      const int grey = (b[0] + b[1] + b[2]) / 9 + 40;
      std::uint8_t* o = out.at(x, y);
      o[0] = static_cast<std::uint8_t>(most > kTolerance ? std::min(255, 160 + most) : grey);
      o[1] = o[2] = static_cast<std::uint8_t>(grey);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Just enough of the content's YAML to know where things are: objects by name, their position
// and scale, and each component's class with the text of its fields, a template's included.

struct Node {
  std::string name;
  int dash = 0;  // column of the "- name:" line
  int parent = -1;
  std::vector<int> children;
  double x = 0, y = 0, sx = 1, sy = 1;
  struct Part {
    std::string type;
    std::string fields;
  };
  std::vector<Part> parts;
  bool has(const std::string& type) const {
    return std::any_of(parts.begin(), parts.end(), [&](const Part& p) { return p.type == type; });
  }
};

struct Tree {
  std::vector<Node> nodes;
  std::vector<int> roots;
};

std::vector<double> numbers(const std::string& s) {
  std::vector<double> out;
  static const std::regex kNumber(R"(-?[0-9]+(\.[0-9]+)?)");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), kNumber); it != std::sregex_iterator();
       ++it)
    out.push_back(std::stod(it->str()));
  return out;
}

// A component line's class and the text of its fields.
Node::Part partOf(const std::string& body) {
  const std::string rest = body.substr(body.find("class: ") + 7);
  return {rest.substr(0, rest.find_first_of(",} ")), rest};
}

// The object a template file makes, as far as the plans need it: its name and its own
// components, their fields as the template writes them (slots unfilled).
Node templateObject(const std::string& assetPath) {
  Node n;
  std::ifstream in(kAssets / assetPath);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("  name: ", 0) == 0) n.name = line.substr(8);
    if (line.rfind("    - {class: ", 0) == 0) n.parts.push_back(partOf(line.substr(4)));
  }
  return n;
}

Tree readTree(const fs::path& file) {
  Tree t;
  std::ifstream in(file);
  std::vector<int> open;        // the objects whose lists we are inside, outermost first
  int part = -1, partDash = 0;  // the component whose block fields follow, if any
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] == '#') continue;
    const int indent = static_cast<int>(first);
    const std::string body = line.substr(first);
    // An object made from a template without a name of its own is the template's object.
    const bool unnamed = body.rfind("- template: ", 0) == 0;
    if (body.rfind("- name: ", 0) == 0 || unnamed) {
      while (!open.empty() && t.nodes[open.back()].dash >= indent) open.pop_back();
      Node n = unnamed ? templateObject(body.substr(12)) : Node{};
      if (!unnamed) n.name = body.substr(8);
      n.name.erase(n.name.find_last_not_of(" \r") + 1);
      if (n.name.size() >= 2 && n.name.front() == '"') n.name = n.name.substr(1, n.name.size() - 2);
      n.dash = indent;
      n.parent = open.empty() ? -1 : open.back();
      const int id = static_cast<int>(t.nodes.size());
      t.nodes.push_back(n);
      (n.parent < 0 ? t.roots : t.nodes[n.parent].children).push_back(id);
      open.push_back(id);
      part = -1;
      continue;
    }
    if (open.empty()) continue;
    Node& owner = t.nodes[open.back()];
    if (body.rfind("- {class: ", 0) == 0 || body.rfind("- class: ", 0) == 0) {
      owner.parts.push_back(partOf(body));
      part = static_cast<int>(owner.parts.size()) - 1;
      partDash = indent;
      continue;
    }
    if (part >= 0 && indent > partDash) {
      owner.parts[part].fields += ", " + body;
      continue;
    }
    part = -1;
    if (indent != owner.dash + 2) continue;
    const std::vector<double> v = numbers(body);
    if (body.rfind("template: ", 0) == 0) {
      // Written before the object's own components, the template's come first, as in the game.
      for (const Node::Part& p : templateObject(body.substr(10)).parts) owner.parts.push_back(p);
    } else if (body.rfind("position:", 0) == 0 && v.size() >= 2) {
      owner.x = v[0];
      owner.y = v[1];
    } else if (body.rfind("scale:", 0) == 0 && v.size() >= 2) {
      owner.sx = v[0];
      owner.sy = v[1];
    }
  }
  return t;
}

int childNamed(const Tree& t, int parent, const std::string& name) {
  for (int c : parent < 0 ? t.roots : t.nodes[parent].children)
    if (t.nodes[c].name == name) return c;
  return -1;
}

int atPath(const Tree& t, const std::string& path) {
  int at = -1;
  std::stringstream parts(path);
  for (std::string name; std::getline(parts, name, '/');) {
    at = childNamed(t, at, name);
    if (at < 0) return -1;
  }
  return at;
}

// Every object under `top`, depth first in file order, as the game walks them.
std::vector<int> below(const Tree& t, int top) {
  std::vector<int> out;
  if (top < 0) return out;
  for (int c : t.nodes[top].children) {
    out.push_back(c);
    for (int d : below(t, c)) out.push_back(d);
  }
  return out;
}

// World position through the parents' positions and scales (nothing here is rotated).
std::pair<double, double> world(const Tree& t, int id) {
  double x = 0, y = 0;
  for (int at = id; at >= 0; at = t.nodes[at].parent) {
    x = x * t.nodes[at].sx + t.nodes[at].x;
    y = y * t.nodes[at].sy + t.nodes[at].y;
  }
  return {x, y};
}

// Script pixels: top-left origin.
std::string pixel(std::pair<double, double> w) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f %.1f", kScreenW / 2 + w.first * kPixelsPerUnit,
                kScreenH / 2 - w.second * kPixelsPerUnit);
  return buf;
}

std::optional<double> field(const std::string& fields, const std::string& key) {
  const std::regex re("(^|[ ,{])" + key + R"(:\s*(-?[0-9]+(\.[0-9]+)?))");
  std::smatch m;
  if (!std::regex_search(fields, m, re)) return std::nullopt;
  return std::stod(m[2].str());
}

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", s);
  return buf;
}

// ---------------------------------------------------------------------------------------------
// How each level is played: read from its file, so a new level brings its screens along.

struct LevelPlan {
  int index = 0;
  std::string drags;  // every piece from its slot to its place
  struct Tap {
    std::string object;
    double hold = 0;  // seconds its animations keep the level waiting
  };
  std::vector<Tap> taps;  // every stage's things, in stage order
  int pieces = 0;
};

LevelPlan planLevel(int index, const fs::path& file, const Tree& scene) {
  LevelPlan plan;
  plan.index = index;
  const Tree level = readTree(file);
  if (level.roots.empty()) return plan;
  const int root = level.roots.front();
  const int menu = atPath(scene, "UI Root/PuzzleMenu");
  // The game gives the n-th piece of the puzzle, in file order, the slot "ItemLocation<n+1>".
  int n = 0;
  for (int piece : below(level, childNamed(level, root, "Puzzle"))) {
    if (!level.nodes[piece].has("PuzzleItem")) continue;
    const std::string slotName = "ItemLocation" + std::to_string(++n);
    for (int slot : below(scene, menu)) {
      if (scene.nodes[slot].name != slotName) continue;
      plan.drags += "drag " + pixel(world(scene, slot)) + " " + pixel(world(level, piece)) +
                    " 0.7\nwait 0.5\n";
      ++plan.pieces;
    }
  }
  // Each controller is touched through its own hit area or its first child's, once per stage
  // it acts in, and the level is left alone until what it started has played.
  struct Thing {
    std::string touch;
    std::map<int, double> holds;  // stage -> seconds
  };
  std::vector<Thing> things;
  std::set<int> stages;
  auto collider = [&](int id) {
    const auto& parts = level.nodes[id].parts;
    return std::any_of(parts.begin(), parts.end(), [](const Node::Part& p) {
      return p.type.find("Collider2D") != std::string::npos;
    });
  };
  for (int c : below(level, childNamed(level, root, "Interaction"))) {
    if (!level.nodes[c].has("ActionController")) continue;
    Thing thing;
    if (collider(c)) thing.touch = level.nodes[c].name;
    for (int d : below(level, c)) {
      if (thing.touch.empty() && collider(d)) thing.touch = level.nodes[d].name;
    }
    for (const Node::Part& p : level.nodes[c].parts) {
      if (p.type.rfind("Action", 0) != 0 || p.type == "ActionController") continue;
      const int stage = static_cast<int>(field(p.fields, "stageOrder").value_or(0));
      if (stage < 0) continue;
      const bool holds = p.fields.find("waitForAction: false") == std::string::npos;
      const double t =
          holds ? field(p.fields, "delay").value_or(0) + field(p.fields, "lengthTime").value_or(0)
                : 0;
      thing.holds[stage] = std::max(thing.holds[stage], t);
      stages.insert(stage);
    }
    if (!thing.touch.empty()) things.push_back(thing);
  }
  for (int stage : stages) {
    for (const Thing& t : things) {
      auto hold = t.holds.find(stage);
      if (hold == t.holds.end()) continue;
      plan.taps.push_back({t.touch, hold->second});
    }
  }
  return plan;
}

std::vector<LevelPlan> levelPlans() {
  const Tree scene = readTree(kAssets / "scenes" / "game.yaml");
  std::vector<LevelPlan> plans;
  static const std::regex kLevelFile(R"(level([0-9]+)\.yaml)");
  for (const auto& entry : fs::directory_iterator(kAssets / "levels")) {
    const std::string name = entry.path().filename().string();
    std::smatch m;
    if (std::regex_match(name, m, kLevelFile))
      plans.push_back(planLevel(std::stoi(m[1].str()), entry.path(), scene));
  }
  std::sort(plans.begin(), plans.end(),
            [](const LevelPlan& a, const LevelPlan& b) { return a.index < b.index; });
  return plans;
}

// ---------------------------------------------------------------------------------------------
// The table of screens

struct Screen {
  std::string name;     // the test's name; the stored picture is its snake_case form
  std::string args;     // extra arguments of the run
  std::string script;   // from start-up to the screen; the screenshot follows
  std::string reached;  // a fragment the trace holds only if the screen was truly reached
  bool pauseOverlay = false;
  int launchesBefore = 0;  // the game started and left this often first, on the same data
};

const std::string kToMenu = "wait 4.5\nexpect-state MenuState\n";
const std::string kToLevels = kToMenu +
                              "tap-object ButtonPlay\n"
                              "wait 1.5\n"
                              "expect-state ChooseLevelState\n";
const std::string kToParents = kToMenu +
                               "hold-object ButtonParents 3.2\n"
                               "wait 0.4\n"
                               "expect-state ParentsState\n";

std::string toLevel(int index, const std::string& state) {
  std::string s = kToLevels;
  if (index > kCardsWithoutScrolling) s += "drag 640 600 640 300 0.4\nwait 1.5\n";
  return s + "tap-object " + std::to_string(index) + "\nwait 1.6\nexpect-state " + state + "\n";
}

std::vector<Screen> screens() {
  std::vector<Screen> out = {
      {"Logo", "", "wait 1.5\nexpect-state LogoState\n", "", false},
      // The more-games button is there from the third launch on only, and in a store's build.
      {"MainMenu", "", kToMenu, "", false},
      {"MainMenuThirdLaunch", "--store google-play", kToMenu, "", false, 2},
      {"LevelSelection", "", kToLevels, "", false},
      {"ParentsEasyModeOn", "", kToParents, R"("key":"easyMode","value":1)", false},
      {"ParentsEasyModeOff", "", kToParents + "tap-object ButtonMode\nwait 0.4\n",
       R"("key":"easyMode","value":0)", false},
      // No screen of the game pushes the pause overlay; a copy of the content whose parents'
      // gate opens it instead shows it pushed over the main menu.
      {"PauseOverlay", "", kToParents, "", true},
      {"FreeEditionAdvert", "--edition free --always-ads", toLevel(1, "PuzzleState") + "wait 1\n",
       R"("kind":"advert","op":"shown")", false},
      // The words in another script, as a player of that language sees them.
      {"ParentsInRussian", "--lang ru", kToParents, "", false},
      {"LevelSelectionInGreek", "--lang el", kToLevels, "", false},
  };
  for (const LevelPlan& p : levelPlans()) {
    const std::string level = "Level" + std::to_string(p.index);
    out.push_back({level + "PuzzleStart", "", toLevel(p.index, "PuzzleState"), "", false});
    out.push_back({level + "PuzzleDone", "", toLevel(p.index, "PuzzleState") + p.drags,
                   R"("clip":"sounds/finish.recipe")", false});
    out.push_back({level + "TapActionStart", "--skip-puzzle",
                   toLevel(p.index, "LogicState") + "wait 0.5\n", "", false});
    std::string taps;
    for (std::size_t i = 0; i < p.taps.size(); ++i) {
      const bool last = i + 1 == p.taps.size();
      taps += "tap-object " + p.taps[i].object + "\nwait " +
              seconds(p.taps[i].hold + (last ? kBalloonsRise : kSoundAllowance)) + "\n";
    }
    out.push_back({level + "WinWithBalloons", "--skip-puzzle",
                   toLevel(p.index, "LogicState") + taps, R"("kind":"win")", false});
  }
  return out;
}

void PrintTo(const Screen& s, std::ostream* os) {
  *os << s.name;
}

std::string snakeCase(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += '_';
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

fs::path storedPicture(const std::string& name) {
  return kStored / (snakeCase(name) + ".png");
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's scene with the parents' area state making the pause overlay's menu: the parents'
// gate then pushes the overlay. Empty when the scene does not have the two states as expected.
std::string pauseOverlayScene() {
  std::string scene = readText(kAssets / "scenes" / "game.yaml");
  std::smatch pause, parents;
  const std::regex kPause(R"(class: PauseState, rootMenu: ([^,}\n]+))");
  const std::regex kParents(R"(class: ParentsState, rootMenu: ([^,}\n]+))");
  if (!std::regex_search(scene, pause, kPause) || !std::regex_search(scene, parents, kParents))
    return {};
  const std::string pauseMenu = pause[1].str();
  scene.replace(static_cast<std::size_t>(parents.position(1)),
                static_cast<std::size_t>(parents.length(1)), pauseMenu);
  return scene;
}

bool updating() {
  const char* v = std::getenv("PIECEPLAY_UPDATE_SCREENS");
  return v && std::string(v) == "1";
}

struct Shot {
  fs::path dir;   // the run's work folder
  Picture full;   // the screenshot
  Picture small;  // shrunk to the stored size
  GameRun run;
};

// Plays the screen's script with the seed and takes its screenshot. `content`, when given, is
// the one file of the content to change for this run and its new text; `preferences`, when not
// empty, the "key=value" lines of the preference file the run starts with.
Shot shoot(const Screen& s, const std::string& seed, const std::string& tag,
           std::optional<std::pair<fs::path, std::string>> content = std::nullopt,
           const std::string& preferences = {}) {
  Shot out;
  out.dir = workFolder("screen-" + snakeCase(s.name) + "-" + tag);
  if (!preferences.empty()) {
    // The store's own format: a header with the body's checksum and length, then the body.
    char header[96];
    std::snprintf(header, sizeof header, "pieceplay-preferences 1 crc32=%08lx bytes=%zu\n",
                  ::crc32(0, reinterpret_cast<const Bytef*>(preferences.data()),
                          static_cast<uInt>(preferences.size())),
                  preferences.size());
    fs::create_directories(out.dir / "data");
    std::ofstream(out.dir / "data" / "preferences.txt", std::ios::binary) << header << preferences;
  }
  std::string args = "--seed " + seed + " --data-dir " + (out.dir / "data").string() + " " + s.args;
  if (s.pauseOverlay) {
    const std::string scene = pauseOverlayScene();
    EXPECT_NE(scene, "") << "scenes/game.yaml: no rootMenu of PauseState and ParentsState found";
    content = {fs::path("scenes") / "game.yaml", scene};
  }
  if (content) {
    mirrorContent(out.dir / "assets", content->first, content->second);
    args += " --assets " + (out.dir / "assets").string();
  }
  for (int i = 0; i < s.launchesBefore; ++i)
    EXPECT_EQ(play(out.dir, args + " --frames 2", "", "launch" + std::to_string(i + 1)).exitCode,
              0);
  const fs::path shot = out.dir / "screen.png";
  fs::remove(shot);
  out.run = play(out.dir, args, s.script + "screenshot " + shot.string() + "\nquit\n");
  EXPECT_EQ(out.run.exitCode, 0) << out.run.output;
  if (!s.reached.empty()) {
    EXPECT_FALSE(out.run.lines({s.reached}).empty())
        << s.name << ": the script never got there (no " << s.reached << " in "
        << out.dir / "run.jsonl"
        << ")";
  }
  std::optional<Picture> full = readPng(shot);
  EXPECT_TRUE(full) << shot << ": no screenshot";
  if (!full) return out;
  out.full = *full;
  std::optional<Picture> small = shrink(*full);
  EXPECT_TRUE(small) << shot << ": " << full->w << "x" << full->h << " is no multiple of "
                     << kSmallW << "x" << kSmallH;
  if (small) out.small = *small;
  return out;
}

class Screens : public ::testing::TestWithParam<Screen> {};

TEST_P(Screens, LookLikeTheirStoredPictures) {
  const Screen& s = GetParam();
  const Shot now = shoot(s, "1", "run");
  ASSERT_FALSE(HasFailure());
  const fs::path stored = storedPicture(s.name);
  const std::optional<Picture> before = readPng(stored);
  if (!before || updating()) {
    ASSERT_TRUE(writePng(stored, now.small)) << stored << ": cannot write";
    std::printf("[ screens  ] wrote %s\n", stored.c_str());
    if (!before) {
      FAIL() << stored << " was missing and is written now: look at it, and keep it if it shows "
             << "the screen " << s.name;
    }
    return;
  }
  const Difference d = compare(*before, now.small);
  if (!alike(d)) {
    const fs::path fresh = now.dir / (snakeCase(s.name) + ".new.png");
    const fs::path diff = now.dir / (snakeCase(s.name) + ".diff.png");
    writePng(fresh, now.small);
    writePng(diff, differenceImage(*before, now.small));
    ADD_FAILURE() << s.name << " no longer looks like " << stored << ": " << describe(d)
                  << "\n  new picture: " << fresh << "\n  difference:  " << diff
                  << "\n  screenshot:  " << now.dir / "screen.png"
                  << "\n  after an intended change: PIECEPLAY_UPDATE_SCREENS=1 (see README)";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Screens, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return info.param.name; });

TEST(ScreensTable, HoldsTheFourScreensOfEveryLevelFileAndHowToPlayIt) {
  const std::vector<LevelPlan> plans = levelPlans();
  ASSERT_FALSE(plans.empty()) << kAssets / "levels"
                              << ": no level*.yaml";
  std::set<std::string> names;
  for (const Screen& s : screens()) names.insert(s.name);
  for (const LevelPlan& p : plans) {
    const std::string level = "Level" + std::to_string(p.index);
    for (const char* what : {"PuzzleStart", "PuzzleDone", "TapActionStart", "WinWithBalloons"})
      EXPECT_TRUE(names.count(level + what)) << level + what;
    EXPECT_GT(p.pieces, 0) << level << ": no piece found with its slot";
    EXPECT_FALSE(p.taps.empty()) << level << ": nothing to touch found";
  }
}

// ---------------------------------------------------------------------------------------------
// The comparison itself: wrong screens, blanks and lost art fail, small changes pass.

Picture stored(const std::string& name) {
  std::optional<Picture> p = readPng(storedPicture(name));
  EXPECT_TRUE(p) << storedPicture(name) << ": missing (the screen tests write it)";
  return p ? *p : Picture{kSmallW, kSmallH, std::vector<std::uint8_t>(kSmallW * kSmallH * 3)};
}

const Screen& screenNamed(const std::string& name) {
  static const std::vector<Screen> all = screens();
  for (const Screen& s : all)
    if (s.name == name) return s;
  static const Screen none{};
  ADD_FAILURE() << "no screen " << name << " in the table";
  return none;
}

// Screens that must never pass for one another, by far: the shell's, and each level's puzzle
// at its start and end and its tap-action half.
std::vector<std::string> distinctScreens() {
  std::vector<std::string> out = {"Logo",
                                  "MainMenu",
                                  "LevelSelection",
                                  "ParentsEasyModeOn",
                                  "ParentsEasyModeOff",
                                  "PauseOverlay",
                                  "FreeEditionAdvert"};
  for (const LevelPlan& p : levelPlans()) {
    for (const char* what : {"PuzzleStart", "PuzzleDone", "TapActionStart"})
      out.push_back("Level" + std::to_string(p.index) + what);
  }
  return out;
}

TEST(ScreensComparison, EveryOtherScreenFails) {
  const std::vector<std::string> names = distinctScreens();
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      const Difference d = compare(stored(names[i]), stored(names[j]));
      EXPECT_FALSE(alike(d)) << names[i] << " against " << names[j] << ": " << describe(d);
    }
  }
  // The win screen is its level's tap-action half with a cheer and balloons: close, yet wrong.
  for (const LevelPlan& p : levelPlans()) {
    const std::string level = "Level" + std::to_string(p.index);
    const Difference d =
        compare(stored(level + "TapActionStart"), stored(level + "WinWithBalloons"));
    EXPECT_FALSE(alike(d)) << level << " tap-action half against its win: " << describe(d);
  }
}

// A child on the first launches meets no more-games button; from the third on it stands in the
// top-left corner beside the parents' padlock, and nowhere else do the two menus differ.
TEST(ScreensComparison, TheMenusOfTheFirstAndTheThirdLaunchDifferWhereTheMoreGamesButtonStands) {
  const Picture first = stored("MainMenu"), third = stored("MainMenuThirdLaunch");
  ASSERT_EQ(first.w, kSmallW);
  ASSERT_EQ(third.w, kSmallW);
  // The button: world (-6.4, 4.1), 1.2 across, on the 160x90 picture at 9 pixels a unit.
  const int x0 = 80 + static_cast<int>(9 * (-6.4 - 0.8)),
            x1 = 80 + static_cast<int>(9 * (-6.4 + 0.8));
  const int y0 = 45 - static_cast<int>(9 * (4.1 + 0.8)),
            y1 = 45 - static_cast<int>(9 * (4.1 - 0.8));
  int inside = 0, outside = 0;
  for (int y = 0; y < kSmallH; ++y) {
    for (int x = 0; x < kSmallW; ++x) {
      int most = 0;
      for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(first.at(x, y)[c] - third.at(x, y)[c]));
      if (most <= 24) continue;
      (x >= x0 && x <= x1 && y >= y0 && y <= y1 ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 20) << "the button's place looks the same on both launches";
  EXPECT_LE(outside, 4) << "the menus differ away from the button too";
}

TEST(ScreensComparison, ABlankScreenOfThePicturesOwnColourFails) {
  for (const Screen& s : screens()) {
    const Picture p = stored(s.name);
    long sum[3] = {0, 0, 0};
    for (std::size_t i = 0; i < p.rgb.size(); ++i) sum[i % 3] += p.rgb[i];
    Picture blank = p;
    for (std::size_t i = 0; i < blank.rgb.size(); ++i)
      blank.rgb[i] = static_cast<std::uint8_t>(sum[i % 3] / (p.w * p.h));
    const Difference d = compare(p, blank);
    EXPECT_FALSE(alike(d)) << s.name << " against a blank screen: " << describe(d);
  }
}

// ---------------------------------------------------------------------------------------------
// Small changes that a child or a parent would see, each made in a copy of the content or in
// the preferences the game starts with: the screen they are on must then fail its stored
// picture, and only where the change shows.

// The lines of an object in a data file, from its "- name:" line to the last of its children.
std::pair<std::size_t, std::size_t> objectLines(const std::vector<std::string>& lines,
                                                const std::string& name) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto dash = lines[i].find("- name: ");
    if (dash == std::string::npos || lines[i].substr(dash + 8) != name ||
        lines[i].find_first_not_of(' ') != dash)
      continue;
    std::size_t end = i + 1;
    for (; end < lines.size(); ++end) {
      const auto first = lines[end].find_first_not_of(' ');
      if (first != std::string::npos && lines[end][first] != '#' && first <= dash) break;
    }
    return {i, end};
  }
  return {lines.size(), lines.size()};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The file's text with the first object of that name, and all below it, left out; empty when
// there is no such object.
std::string withoutObject(const std::string& text, const std::string& name) {
  std::vector<std::string> lines = linesOf(text);
  const auto [from, to] = objectLines(lines, name);
  if (from == lines.size()) return {};
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from),
              lines.begin() + static_cast<std::ptrdiff_t>(to));
  return joined(lines);
}

// The file's text with the first object of that name renamed; empty when there is none.
std::string renamedObject(const std::string& text, const std::string& name,
                          const std::string& newName) {
  std::vector<std::string> lines = linesOf(text);
  const std::size_t at = objectLines(lines, name).first;
  if (at == lines.size()) return {};
  lines[at] = lines[at].substr(0, lines[at].find("- name: ") + 8) + newName;
  return joined(lines);
}

// The file's text with the first object of that name placed dx world units further right;
// empty when it has no "position: [x, y" line of its own.
std::string movedObject(const std::string& text, const std::string& name, double dx) {
  std::vector<std::string> lines = linesOf(text);
  const auto [from, to] = objectLines(lines, name);
  const std::string own(lines.size() > from ? lines[from].find("- name: ") + 2 : 0, ' ');
  for (std::size_t i = from + 1; i < to; ++i) {
    if (lines[i].rfind(own + "position: [", 0) != 0) continue;
    const std::size_t x = lines[i].find('[') + 1, comma = lines[i].find(',', x);
    char moved[32];
    std::snprintf(moved, sizeof moved, "%g", std::stod(lines[i].substr(x, comma - x)) + dx);
    lines[i] = lines[i].substr(0, x) + moved + lines[i].substr(comma);
    return joined(lines);
  }
  return {};
}

struct SmallChange {
  std::string what;
  std::string screen;  // the screen it shows on
  fs::path file;       // the content file changed (relative to the content folder), if any
  std::string text;    // its new text
  std::string preferences;
  std::string reached;  // in place of the screen's own sign that it was reached, if not empty
  std::pair<double, double> where;  // world point the change shows around, on the screen
  double reach = 0;                 // how far from there, in world units, it may show
};

std::vector<SmallChange> smallChanges() {
  const fs::path scenePath = fs::path("scenes") / "game.yaml";
  const std::string scene = readText(kAssets / scenePath);
  const Tree sceneTree = readTree(kAssets / scenePath);
  const std::vector<LevelPlan> plans = levelPlans();
  if (plans.empty()) return {};
  const LevelPlan& first = plans.front();
  const std::string level = "Level" + std::to_string(first.index);
  const fs::path levelPath = fs::path("levels") / ("level" + std::to_string(first.index) + ".yaml");
  const std::string levelText = readText(kAssets / levelPath);
  const Tree levelTree = readTree(kAssets / levelPath);
  auto sceneAt = [&](const std::string& path) {
    const int id = atPath(sceneTree, path);
    return id < 0 ? std::pair{99.0, 99.0} : world(sceneTree, id);
  };
  const int root = levelTree.roots.empty() ? -1 : levelTree.roots.front();
  // The first thing of the tap-action half, and the first piece of the puzzle with its picture.
  int thing = -1, piece = -1;
  std::string pieceSvg;
  for (int id : below(levelTree, childNamed(levelTree, root, "Interaction")))
    if (thing < 0 && levelTree.nodes[id].has("ActionController")) thing = id;
  for (int id : below(levelTree, childNamed(levelTree, root, "Puzzle"))) {
    if (piece >= 0 || !levelTree.nodes[id].has("PuzzleItem")) continue;
    static const std::regex kSvg(R"(svg: ([^,} ]+))");
    std::smatch m;
    for (const Node::Part& p : levelTree.nodes[id].parts)
      if (pieceSvg.empty() && std::regex_search(p.fields, m, kSvg)) pieceSvg = m[1].str();
    if (!pieceSvg.empty()) piece = id;
  }
  const std::string lastSlot = "ItemLocation" + std::to_string(first.pieces);
  const std::string lastBox = "Box" + std::to_string(first.pieces);
  const std::string thingName = thing < 0 ? "" : levelTree.nodes[thing].name;
  return {
      {"the easy-mode switch off",
       "ParentsEasyModeOn",
       {},
       {},
       "easyMode=0\n",
       R"("key":"easyMode","value":0)",
       sceneAt("UI Root/ParentsMenu/ButtonMode"),
       1.2},
      {"the last piece missing from the panel (its slot renamed)",
       level + "PuzzleStart",
       scenePath,
       renamedObject(scene, lastSlot, "NoSuchSlot"),
       {},
       {},
       sceneAt("UI Root/PuzzleMenu/" + lastBox),
       1.0},
      {"the puzzle's pause button gone",
       level + "PuzzleStart",
       scenePath,
       withoutObject(scene, "ButtonPause"),
       {},
       {},
       sceneAt("UI Root/PuzzleMenu/ButtonPause"),
       1.0},
      {"the first thing of the tap-action half 0.05 units (6 pixels) right",
       level + "TapActionStart",
       levelPath,
       movedObject(levelText, thingName, 0.05),
       {},
       {},
       thing < 0 ? std::pair{99.0, 99.0} : world(levelTree, thing),
       2.0},
      {"the picture of the first piece (" + pieceSvg + ") gone",
       level + "TapActionStart",
       fs::path(pieceSvg),
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"></svg>)",
       {},
       {},
       piece < 0 ? std::pair{99.0, 99.0} : world(levelTree, piece),
       2.5},
  };
}

TEST(ScreensComparison, SmallChangesFailOnlyWhereTheyShow) {
  const std::vector<SmallChange> changes = smallChanges();
  ASSERT_FALSE(changes.empty()) << kAssets / "levels"
                                << ": no level*.yaml";
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const SmallChange& c = changes[i];
    SCOPED_TRACE(c.what);
    std::optional<std::pair<fs::path, std::string>> content;
    if (!c.file.empty()) {
      ASSERT_NE(c.text, "") << c.file << ": the change cannot be made";
      content = std::make_pair(c.file, c.text);
    }
    Screen s = screenNamed(c.screen);
    if (!c.reached.empty()) s.reached = c.reached;
    // A run that went wrong has said so; the other changes are still tried.
    const ::testing::TestResult& result =
        *::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int problemsBefore = result.total_part_count();
    const Shot shot = shoot(s, "1", "change" + std::to_string(i + 1), content, c.preferences);
    if (result.total_part_count() > problemsBefore) continue;
    const Difference d = compare(stored(s.name), shot.small);
    EXPECT_FALSE(alike(d)) << s.name << ": " << describe(d);
    // Only there: the rest of the screen still matches its stored picture to the byte.
    const double px = kSmallW / (kScreenW / kPixelsPerUnit);  // cells a world unit
    const int x0 = static_cast<int>(std::floor(kSmallW / 2 + (c.where.first - c.reach) * px));
    const int x1 = static_cast<int>(std::ceil(kSmallW / 2 + (c.where.first + c.reach) * px));
    const int y0 = static_cast<int>(std::floor(kSmallH / 2 - (c.where.second + c.reach) * px));
    const int y1 = static_cast<int>(std::ceil(kSmallH / 2 - (c.where.second - c.reach) * px));
    EXPECT_TRUE(d.x0 >= x0 && d.x1 <= x1 && d.y0 >= y0 && d.y1 <= y1)
        << s.name << ": " << describe(d) << "; expected within columns " << x0 << "-" << x1
        << " and rows " << y0 << "-" << y1;
  }
}

}  // namespace
}  // namespace e2e
