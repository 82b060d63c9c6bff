// Every screen of the game, reached through touches by the real binary, against a small stored
// picture of it (tests/e2e/screens/). The comparison is loose on purpose: the software drawing
// may move a pixel of anti-aliasing, a sparkle may sit elsewhere, a random decoration may change;
// a blank screen, lost art or the wrong screen must still fail, and by far.
//
// After an intended change of the art, refresh the pictures with PIECEPLAY_UPDATE_SCREENS=1 (see
// the README) and look at every picture that changed before committing it.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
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

// A stored picture is the 1280x720 screenshot averaged over 8x8 boxes: a few KB, and each cell
// already blurs away the anti-aliasing and one-pixel moves the comparison should not see.
constexpr int kSmallW = 160;
constexpr int kSmallH = 90;

// Each cell is compared with the 3x3 cells around it in the other picture: a cell that lies
// within their range (each channel, give or take) is no difference at all, so drawing moved by
// less than a cell costs little. Two measures: the mean of what lies outside the range, per
// channel (0..255), and the largest share of "far" cells (more than kFarCell outside) in any
// window of kWindow x kWindow cells (128x128 screen pixels), which finds one lost sprite as
// surely as a lost screen. Measured on these screens:
//   - the same script and seed twice: 0 and 0 %;
//   - another seed (sparkles, particles; not the win, whose big balloons chance places) or 0.1 s
//     later: mean <= 0.12, window <= 6 %;
//   - the whole screenshot moved by 1 to 3 pixels: mean <= 0.9, window <= 12.5 %; by half a
//     cell (4, 3): mean 2.0, window 15 %;
//   - one piece's picture gone from a level: mean 1.4, window 88 %;
//   - the tap-action half against its win screen: mean 2.0-2.9, window 37-59 %;
//   - other screens: mean >= 5.5, window >= 66 % (a puzzle at its start against its end), mostly
//     100 %; a blank screen of the picture's own mean colour: mean >= 8.6, window 100 %;
//   - the parents' area with easy mode on against off (only the switch): mean 0.1, window 12 %,
//     alike by this measure; the trace's preference tells them apart.
// So a screen passes at a mean up to 3 and a window share up to 25 %.
constexpr int kFarCell = 32;
constexpr int kWindow = 16;
constexpr double kMaxMeanAbs = 3.0;
constexpr double kMaxWindowShare = 0.25;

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
  double meanAbs = 0;      // per channel, 0..255
  double windowShare = 0;  // of the far cells in the worst window, 0..1
};

// How far each cell of `a` lies outside the range of the 3x3 cells around it in `b`, per channel.
std::vector<int> outside(const Picture& a, const Picture& b) {
  std::vector<int> out(a.rgb.size());
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      for (int c = 0; c < 3; ++c) {
        int lo = 255, hi = 0;
        for (int j = std::max(0, y - 1); j <= std::min(b.h - 1, y + 1); ++j) {
          for (int i = std::max(0, x - 1); i <= std::min(b.w - 1, x + 1); ++i) {
            lo = std::min<int>(lo, b.at(i, j)[c]);
            hi = std::max<int>(hi, b.at(i, j)[c]);
          }
        }
        const int v = a.at(x, y)[c];
        out[(static_cast<std::size_t>(y) * a.w + x) * 3 + c] = std::max({0, v - hi, lo - v});
      }
    }
  }
  return out;
}

// Both ways: what the new picture has that the stored one lacks, and what it lost.
std::vector<int> cellDifferences(const Picture& a, const Picture& b) {
  std::vector<int> ab = outside(a, b), ba = outside(b, a);
  for (std::size_t i = 0; i < ab.size(); ++i) ab[i] = std::max(ab[i], ba[i]);
  return ab;
}

Difference compare(const Picture& a, const Picture& b) {
  if (a.w != b.w || a.h != b.h || a.w < kWindow || a.h < kWindow) return {255, 1};
  const std::vector<int> d = cellDifferences(a, b);
  Difference out;
  long total = 0;
  // Far cells summed over the rectangle above and left of each corner, for every window at once.
  std::vector<int> sums(static_cast<std::size_t>(a.w + 1) * (a.h + 1));
  auto sum = [&](int x, int y) -> int& {
    return sums[static_cast<std::size_t>(y) * (a.w + 1) + x];
  };
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.w + x) * 3;
      total += d[i] + d[i + 1] + d[i + 2];
      const int far = std::max({d[i], d[i + 1], d[i + 2]}) > kFarCell ? 1 : 0;
      sum(x + 1, y + 1) = far + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
    }
  }
  int worst = 0;
  for (int y = kWindow; y <= a.h; ++y)
    for (int x = kWindow; x <= a.w; ++x)
      worst = std::max(worst, sum(x, y) - sum(x - kWindow, y) - sum(x, y - kWindow) +
                                  sum(x - kWindow, y - kWindow));
  out.meanAbs = static_cast<double>(total) / (static_cast<double>(a.w) * a.h * 3);
  out.windowShare = static_cast<double>(worst) / (kWindow * kWindow);
  return out;
}

bool alike(const Difference& d) {
  return d.meanAbs <= kMaxMeanAbs && d.windowShare <= kMaxWindowShare;
}

// Far off: at least one measure twice its threshold or more.
bool farOff(const Difference& d) {
  return d.meanAbs >= 2 * kMaxMeanAbs || d.windowShare >= 2 * kMaxWindowShare;
}

std::string describe(const Difference& d) {
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "mean difference %.2f per channel (at most %.1f), %.0f %% far cells in the worst "
                "window (at most %.0f %%)",
                d.meanAbs, kMaxMeanAbs, d.windowShare * 100, kMaxWindowShare * 100);
  return buf;
}

// Where the two differ (as the comparison sees it), in red over a faded grey of the new picture,
// four times the size.
Picture differenceImage(const Picture& stored, const Picture& now) {
  constexpr int kZoom = 4;
  const std::vector<int> d = cellDifferences(stored, now);
  Picture out{now.w * kZoom, now.h * kZoom, {}};
  out.rgb.resize(static_cast<std::size_t>(out.w) * out.h * 3);
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y / kZoom) * now.w + x / kZoom) * 3;
      const int most = std::max({d[i], d[i + 1], d[i + 2]});
      const std::uint8_t* b = now.at(x / kZoom, y / kZoom);
      const int grey = (b[0] + b[1] + b[2]) / 9 + 40;
      std::uint8_t* o = out.at(x, y);
      o[0] = static_cast<std::uint8_t>(std::min(255, grey + most * 4));
      o[1] = o[2] = static_cast<std::uint8_t>(grey);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Just enough of the content's YAML to know where things are: objects by name, their position
// and scale, and each component's class with the text of its fields.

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
    if (body.rfind("- name: ", 0) == 0) {
      while (!open.empty() && t.nodes[open.back()].dash >= indent) open.pop_back();
      Node n;
      n.name = body.substr(8);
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
      const std::string rest = body.substr(body.find("class: ") + 7);
      const auto end = rest.find_first_of(",} ");
      owner.parts.push_back({rest.substr(0, end), rest});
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
    if (body.rfind("position:", 0) == 0 && v.size() >= 2) {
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
      // The more-games button is there from the third launch on only.
      {"MainMenu", "", kToMenu, "", false},
      {"MainMenuThirdLaunch", "", kToMenu, "", false, 2},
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
                   toLevel(p.index, "LogicState") + taps, R"("clip":"sounds/win.recipe")", false});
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
// the one file of the content to change for this run and its new text.
Shot shoot(const Screen& s, const std::string& seed, const std::string& tag,
           std::optional<std::pair<fs::path, std::string>> content = std::nullopt) {
  Shot out;
  out.dir = workFolder("screen-" + snakeCase(s.name) + "-" + tag);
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
  std::vector<std::string> out = {"Logo",           "MainMenu",
                                  "LevelSelection", "ParentsEasyModeOn",
                                  "PauseOverlay",   "FreeEditionAdvert"};
  for (const LevelPlan& p : levelPlans()) {
    for (const char* what : {"PuzzleStart", "PuzzleDone", "TapActionStart"})
      out.push_back("Level" + std::to_string(p.index) + what);
  }
  return out;
}

TEST(ScreensComparison, EveryOtherScreenIsFarOff) {
  const std::vector<std::string> names = distinctScreens();
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      const Difference d = compare(stored(names[i]), stored(names[j]));
      EXPECT_TRUE(farOff(d)) << names[i] << " against " << names[j] << ": " << describe(d);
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

TEST(ScreensComparison, ABlankScreenOfThePicturesOwnColourIsFarOff) {
  for (const Screen& s : screens()) {
    const Picture p = stored(s.name);
    long sum[3] = {0, 0, 0};
    for (std::size_t i = 0; i < p.rgb.size(); ++i) sum[i % 3] += p.rgb[i];
    Picture blank = p;
    for (std::size_t i = 0; i < blank.rgb.size(); ++i)
      blank.rgb[i] = static_cast<std::uint8_t>(sum[i % 3] / (p.w * p.h));
    const Difference d = compare(p, blank);
    EXPECT_TRUE(farOff(d)) << s.name << " against a blank screen: " << describe(d);
  }
}

TEST(ScreensComparison, ALevelThatLostThePictureOfOnePieceFails) {
  // The first piece of the first level drawn from an empty picture: the tap-action half then
  // lacks that one thing and nothing else.
  const std::vector<LevelPlan> plans = levelPlans();
  ASSERT_FALSE(plans.empty());
  const Tree level =
      readTree(kAssets / "levels" / ("level" + std::to_string(plans[0].index) + ".yaml"));
  std::string svg;
  for (int id : below(level, childNamed(level, level.roots.at(0), "Puzzle"))) {
    if (!level.nodes[id].has("PuzzleItem") || !svg.empty()) continue;
    std::smatch m;
    static const std::regex kSvg(R"(svg: ([^,} ]+))");
    for (const Node::Part& p : level.nodes[id].parts)
      if (svg.empty() && std::regex_search(p.fields, m, kSvg)) svg = m[1].str();
  }
  ASSERT_NE(svg, "") << "no piece picture found in the first level";
  const Screen& s = screenNamed("Level" + std::to_string(plans[0].index) + "TapActionStart");
  const Shot lost =
      shoot(s, "1", "lost-art",
            std::make_pair(fs::path(svg), std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                                      R"(width="100" height="100"></svg>)")));
  ASSERT_FALSE(HasFailure());
  const Difference d = compare(stored(s.name), lost.small);
  EXPECT_FALSE(alike(d)) << s.name << " without " << svg << ": " << describe(d);
}

// The screenshot moved by whole pixels, edges clamped.
Picture moved(const Picture& p, int dx, int dy) {
  Picture out = p;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      std::copy_n(p.at(std::clamp(x - dx, 0, p.w - 1), std::clamp(y - dy, 0, p.h - 1)), 3,
                  out.at(x, y));
  return out;
}

// Every pixel the average of the 3x3 around it: softer edges everywhere, as other
// anti-aliasing would draw them.
Picture softened(const Picture& p) {
  Picture out = p;
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i)
            sum += p.at(std::clamp(x + i, 0, p.w - 1), std::clamp(y + j, 0, p.h - 1))[c];
        out.at(x, y)[c] = static_cast<std::uint8_t>((sum + 4) / 9);
      }
    }
  }
  return out;
}

TEST(ScreensComparison, AnotherSeedMovedOrSoftenedDrawingStillLooksLikeTheStoredScreen) {
  // Other sparkles where the pieces landed; then the win a few pixels off and with softer edges:
  // changes of the drawing, not of the screen. (Another seed is no test for the win itself: its
  // big balloons are where chance puts them.)
  const Screen& done = screenNamed("Level1PuzzleDone");
  const Screen& win = screenNamed("Level1WinWithBalloons");
  const Shot otherSeed = shoot(done, "2", "seed2");
  const Shot again = shoot(win, "1", "again");
  ASSERT_FALSE(HasFailure());
  struct Variant {
    const char* what;
    const Screen& screen;
    Picture full;
  };
  for (const Variant& v :
       {Variant{"the finished puzzle, seed 2", done, otherSeed.full},
        Variant{"the win moved 3 px right, 2 px down", win, moved(again.full, 3, 2)},
        Variant{"the win moved 2 px left", win, moved(again.full, -2, 0)},
        Variant{"the win softened", win, softened(again.full)}}) {
    std::optional<Picture> small = shrink(v.full);
    ASSERT_TRUE(small);
    const Difference d = compare(stored(v.screen.name), *small);
    EXPECT_TRUE(alike(d)) << v.what << ": " << describe(d);
  }
}

}  // namespace
}  // namespace e2e
