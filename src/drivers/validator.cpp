// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/validator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "common/music_manager.h"
#include "levels/actions.h"
#include "levels/logic_state.h"
#include "levels/props.h"
#include "platform/anim/animation_controller.h"
#include "platform/anim/animation_player.h"
#include "platform/core/scene_names.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/resource_store.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_layer.h"
#include "puzzle/puzzle_state.h"
#include "shell/game.h"
#include "shell/menu_states.h"
#include "shell/parents_state.h"

namespace pp::drivers {

namespace {

// A piece as a child sees it in the panel: where its picture has ink, and how large a pixel of
// it is in the world (the panel shrinks every piece to its slot, but keeps its shape).
struct Silhouette {
  const SceneObject* piece = nullptr;
  int w = 0, h = 0;       // the sprite's rectangle, pixels, top row first
  std::vector<bool> ink;  // w * h, mirrored as the piece is drawn
  glm::vec2 lo{0.0f};     // the box round the ink, pixels: its top-left corner
  glm::vec2 hi{0.0f};     // and its bottom-right corner (exclusive)
  glm::vec2 unit{0.0f};   // world units per pixel along each axis

  bool inkAt(glm::vec2 p) const {
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    return x >= 0 && y >= 0 && x < w && y < h && ink[static_cast<std::size_t>(y) * w + x];
  }
  glm::vec2 size() const { return (hi - lo) * unit; }
  glm::vec2 centre() const { return 0.5f * (lo + hi); }
};

std::optional<Silhouette> silhouetteOf(const SceneObject& o, const SpriteRenderer& r) {
  const Sprite& sprite = *r.sprite;
  const Texture* texture = sprite.texture().get();
  const Rect rect = sprite.rect();
  Silhouette s;
  s.piece = &o;
  s.w = static_cast<int>(rect.w);
  s.h = static_cast<int>(rect.h);
  if (!texture || s.w <= 0 || s.h <= 0) return std::nullopt;
  const glm::vec3 scale = o.transform().lossyScale();
  s.unit = glm::abs(glm::vec2(scale)) / sprite.pixelsPerUnit();
  const bool mirrorX = (scale.x < 0) != r.flipX, mirrorY = (scale.y < 0) != r.flipY;
  s.ink.assign(static_cast<std::size_t>(s.w) * s.h, false);
  glm::ivec2 lo(s.w, s.h), hi(0, 0);
  const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
  for (int y = 0; y < s.h; ++y) {
    const Texel* row = texture->row(y0 + y) + x0;
    for (int x = 0; x < s.w; ++x) {
      // Half see-through counts as ink: the edge a child sees, soft outline included.
      if ((row[x] >> 24) < 128) continue;
      const int mx = mirrorX ? s.w - 1 - x : x, my = mirrorY ? s.h - 1 - y : y;
      s.ink[static_cast<std::size_t>(my) * s.w + mx] = true;
      lo = glm::min(lo, glm::ivec2(mx, my));
      hi = glm::max(hi, glm::ivec2(mx + 1, my + 1));
    }
  }
  if (hi.x <= lo.x || hi.y <= lo.y) return std::nullopt;
  s.lo = glm::vec2(lo);
  s.hi = glm::vec2(hi);
  return s;
}

// How much two silhouettes cover the same ground, 0 to 1: the smaller grown to the larger's size
// (fitted into its box, as the panel fits every piece into one slot) and centred on it, the ink
// both have over the ink either has. Over the union rather than over the smaller: a child
// compares whole outlines, and a corner one has where the other has none tells them apart as
// surely as a corner missing; over the smaller, a disc would match the square it fits in.
float overlapOf(const Silhouette& a, const Silhouette& b) {
  const glm::vec2 sa = a.size(), sb = b.size();
  if (sa.x * sa.y < sb.x * sb.y) return overlapOf(b, a);
  const float grow = std::min(sa.x / sb.x, sa.y / sb.y);
  // Samples across the larger box, square in the world: about two pixels of a 300-pixel piece,
  // finer than its outline.
  constexpr float kSamples = 160.0f;
  const float step = std::max(sa.x, sa.y) / kSamples;
  const int nx = static_cast<int>(std::ceil(sa.x / step)),
            ny = static_cast<int>(std::ceil(sa.y / step));
  int both = 0, either = 0;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const glm::vec2 q = (glm::vec2(i, j) + 0.5f) * step - 0.5f * glm::vec2(nx, ny) * step;
      const bool inA = a.inkAt(a.centre() + q / a.unit);
      const bool inB = b.inkAt(b.centre() + q / grow / b.unit);
      both += inA && inB;
      either += inA || inB;
    }
  }
  return either ? static_cast<float>(both) / static_cast<float>(either) : 0.0f;
}

class Checker {
 public:
  Checker(Engine& engine, const std::vector<std::unique_ptr<SceneObject>>& roots)
      : engine_(engine), roots_(roots) {}

  std::vector<std::string> run() {
    checkContract();
    findReach();
    checkControls();
    checkLevels();
    checkFonts();
    return std::move(problems_);
  }

 private:
  static std::string lineOf(const SceneObject* where) {
    return where && !where->sourceFile().empty()
               ? where->sourceFile() + ":" + std::to_string(where->sourceLine())
               : std::string("scenes/game.yaml:0");
  }

  void problem(const SceneObject* where, const std::string& what) {
    problems_.push_back(lineOf(where) + ": " + what);
  }

  SceneObject* need(SceneObject* root, const std::string& name, const std::string& why) {
    SceneObject* o = root ? root->find(name, true) : nullptr;
    if (!o) problem(root, "no '" + name + "' " + why);
    return o;
  }

  void checkContract() {
    SceneObject* logic = find("Logic");
    if (!logic) {
      problem(nullptr, "no active object 'Logic': the game has no controller");
      return;
    }
    if (!logic->getComponent<Game>()) problem(logic, "'Logic' carries no Game");
    for (const char* state : {"LogoState", "MenuState", "ChooseLevelState", "ParentsState",
                              "PauseState", "PuzzleState", "LogicState"}) {
      bool found = false;
      for (auto& c : logic->components()) found = found || c->className() == state;
      if (!found) problem(logic, std::string("'Logic' carries no ") + state);
    }
    if (SceneObject* t = need(logic, "Transition", "below 'Logic' for the transitions")) {
      for (const char* name : {"FadeTransition", "MainTransition", "NextLevelTransition"}) {
        SceneObject* tr = need(t, name, "below 'Transition'");
        if (tr && !tr->getComponent<Transition>())
          problem(tr, std::string("'") + name + "' carries no Transition");
      }
    }
    need(logic, "Winscreen", "below 'Logic'");
    if (!find(kUiRootName)) problem(logic, "no UI root '" + std::string(kUiRootName) + "'");
    SceneObject* music = find("Music");
    if (!music || !music->getComponent<MusicManager>())
      problem(music, "no 'Music' with a MusicManager");
    SceneObject* cam = find(kMainCameraName);
    if (!cam)
      problem(nullptr, "no '" + std::string(kMainCameraName) + "'");
    else
      need(cam, "MainBackground", "below the main camera");
    SceneObject* world = find("GameWorld");
    if (!world)
      problem(nullptr, "no 'GameWorld'");
    else
      need(world, "Levels", "below 'GameWorld'");
    if (auto* logo = logic->getComponent<LogoState>(); logo && !logo->logo)
      problem(logic, "LogoState has no logo");
    // The menus' named widgets, looked up without a fallback.
    for (auto& c : logic->components()) {
      auto* state = dynamic_cast<BaseState*>(c.get());
      if (!state || !state->rootMenu) continue;
      SceneObject* menu = state->rootMenu.get();
      if (dynamic_cast<BaseMenuState*>(state)) {
        need(menu, "TimerProgress", "in the menu of " + state->className());
        need(menu, "Progress", "in the menu of " + state->className());
      }
    }
    if (auto* parents = logic->getComponent<ParentsState>(); parents && parents->rootMenu) {
      if (SceneObject* b = need(parents->rootMenu.get(), "ButtonMode", "in the parents' menu")) {
        need(b, "IconOn", "below 'ButtonMode'");
        need(b, "IconOff", "below 'ButtonMode'");
      }
    }
    if (auto* puzzle = logic->getComponent<PuzzleState>(); puzzle && puzzle->rootMenu) {
      if (!puzzle->rootMenu->getComponent<Camera>())
        problem(puzzle->rootMenu.get(), "the puzzle menu has no camera");
    }
    if (auto* l = logic->getComponent<LogicState>(); l && l->rootMenu)
      need(l->rootMenu.get(), "ItemPanel", "in the level menu");
  }

  // Where a child can always touch: the design box (every screen shape shows it whole), right of
  // the puzzle's piece panel and clear of its pause button, as the scene lays them out on the
  // box. Unknown parts of the scene leave their part of the check out.
  struct Reach {
    bool known = false;
    glm::vec2 lo{0.0f}, hi{0.0f};
    bool corner = false;
    glm::vec2 cornerLo{0.0f}, cornerHi{0.0f};
  };

  void findReach() {
    SceneObject* cam = find(kMainCameraName);
    auto* c = cam ? cam->getComponent<Camera>() : nullptr;
    if (!c || !(c->fitWidth > 0.0f)) return;
    reach_.known = true;
    const glm::vec2 centre(cam->transform().position());
    const glm::vec2 half(0.5f * c->fitWidth, c->orthographicSize);
    reach_.lo = centre - half;
    reach_.hi = centre + half;
    SceneObject* logic = find("Logic");
    auto* puzzle = logic ? logic->getComponent<PuzzleState>() : nullptr;
    SceneObject* menu = puzzle ? puzzle->rootMenu.get() : nullptr;
    if (SceneObject* panel = menu ? menu->find("Panel", true) : nullptr) {
      if (auto* r = panel->getComponent<SpriteRenderer>(); r && r->sprite) {
        const Bounds b = r->sprite->bounds();
        reach_.lo.x =
            panel->transform().position().x + (b.max().x * panel->transform().lossyScale().x);
      }
    }
    if (SceneObject* pause = menu ? menu->find("ButtonPause", true) : nullptr) {
      if (auto* box = pause->getComponent<BoxCollider2D>()) {
        const glm::vec2 at(pause->transform().position()), h = 0.5f * box->size;
        reach_.corner = true;
        reach_.cornerLo = at - h;
        reach_.cornerHi = at + h;
      }
    }
  }

  // Every control a finger must hit keeps 64 pixels across at 720 pixels of screen height on
  // the narrowest shape (4:3, where the box is 960 pixels wide): 64 / 54 world units.
  void checkControls() {
    if (!reach_.known) return;
    const float smallest = kSmallestControlPixels / (960.0f / (reach_.hi.x - reach_.lo.x));
    for (auto& r : roots_) {
      for (BoxCollider2D* box : r->getComponentsInChildren<BoxCollider2D>(true)) {
        if (box->layer != kUiLayer) continue;
        const glm::vec3 scale = box->object().transform().lossyScale();
        const float across =
            std::min(box->size.x * std::abs(scale.x), box->size.y * std::abs(scale.y));
        if (across + 1e-4f < smallest) {
          char what[160];
          std::snprintf(what, sizeof what,
                        "the control '%s' is %.2f units across, under the %.2f a finger needs",
                        box->object().name().c_str(), across, smallest);
          problem(&box->object(), what);
        }
      }
    }
  }

  void checkReach(const SceneObject& level, const SceneObject& thing, glm::vec3 world,
                  const std::string& what) {
    if (!reach_.known) return;
    const glm::vec2 p = glm::vec2(world - level.transform().position());
    char at[64];
    std::snprintf(at, sizeof at, " at (%.2f, %.2f)", p.x, p.y);
    if (p.x < reach_.lo.x || p.y < reach_.lo.y || p.x > reach_.hi.x || p.y > reach_.hi.y) {
      char box[128];
      std::snprintf(box, sizeof box, "x %.2f..%.2f, y %.2f..%.2f", reach_.lo.x, reach_.hi.x,
                    reach_.lo.y, reach_.hi.y);
      problem(&thing, what + at + " stands outside " + box +
                          " (the box every screen shows, right of the piece panel)");
    } else if (reach_.corner && p.x > reach_.cornerLo.x && p.y > reach_.cornerLo.y &&
               p.x < reach_.cornerHi.x && p.y < reach_.cornerHi.y) {
      problem(&thing, what + at + " stands under the pause button");
    }
  }

  // Pieces a small hand can take and places it can tell apart; every place and tappable thing
  // where the finger reaches it on every screen shape.
  void checkPlaces(SceneObject& lv, const std::string& name) {
    std::vector<std::pair<const SceneObject*, glm::vec2>> places;
    std::vector<Silhouette> silhouettes;
    if (SceneObject* p = lv.find("Puzzle", true)) {
      for (PuzzleItem* piece : p->getComponentsInChildren<PuzzleItem>(true)) {
        const SceneObject& o = piece->object();
        const std::string what = name + ": the place of piece '" + o.name() + "'";
        checkReach(lv, o, o.transform().position(), what);
        if (auto* r = o.getComponent<SpriteRenderer>(); r && r->sprite) {
          const glm::vec3 size =
              glm::abs(2.0f * r->sprite->bounds().extents * o.transform().lossyScale());
          if (std::max(size.x, size.y) < kSmallestPiece)
            problem(&o, name + ": piece '" + o.name() + "' is under " +
                            std::to_string(kSmallestPiece).substr(0, 3) +
                            " units across: too small for a small hand");
          else if (std::min(size.x, size.y) < kSmallestPiece) {
            char what[160];
            std::snprintf(what, sizeof what,
                          "' is %.2f units on its shorter side, under %.1f: too thin for a small "
                          "hand, and it reads as a line",
                          std::min(size.x, size.y), kSmallestPiece);
            problem(&o, name + ": piece '" + o.name() + what);
          }
          if (auto s = silhouetteOf(o, *r)) silhouettes.push_back(std::move(*s));
        }
        const glm::vec2 at(o.transform().position());
        for (auto& [other, there] : places) {
          if (glm::length(at - there) < kPlacesApart)
            problem(&o, name + ": the places of pieces '" + other->name() + "' and '" + o.name() +
                            "' are under 2 units apart");
        }
        places.emplace_back(&o, at);
      }
    }
    checkLookAlikes(silhouettes, name);
    if (SceneObject* i = lv.find("Interaction", true)) {
      for (Collider2D* col : i->getComponentsInChildren<Collider2D>(true)) {
        const SceneObject& o = col->object();
        if (!o.getComponent<ActionController>() && !o.getComponent<ChildCollider>()) continue;
        checkReach(lv, o, o.transform().transformPoint(glm::vec3(col->offset, 0.0f)),
                   name + ": tappable '" + o.name() + "'");
      }
    }
  }

  // Two pieces whose shadows a child cannot tell apart leave the child trying both places: each
  // piece must be the only one that fits its shadow, whatever size the panel shows it at.
  void checkLookAlikes(const std::vector<Silhouette>& pieces, const std::string& level) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        const float overlap = overlapOf(pieces[i], pieces[j]);
        if (!(overlap > kLookAlike)) continue;
        char what[160];
        std::snprintf(what, sizeof what,
                      ") look alike: their silhouettes at one size, centred on each other, overlap "
                      "%.0f %% (of their union; over %.0f %% a child takes one for the other)",
                      100.0f * overlap, 100.0f * kLookAlike);
        problem(pieces[i].piece, level + ": pieces '" + pieces[i].piece->name() + "' and '" +
                                     pieces[j].piece->name() + "' (" + lineOf(pieces[j].piece) +
                                     what);
      }
    }
  }

  // Every level a state could play: the world's slots and the resource store's templates.
  void checkLevels() {
    SceneObject* world = find("GameWorld");
    SceneObject* levels = world ? world->find("Levels", true) : nullptr;
    std::vector<const SceneObject*> all;
    if (levels) {
      for (auto& slot : levels->children()) all.push_back(slot.get());
    }
    auto& catalog = engine_.system<AssetCatalog>();
    std::filesystem::path store = catalog.root() / "resources";
    if (std::filesystem::exists(store)) {
      for (auto& e : std::filesystem::recursive_directory_iterator(store)) {
        if (e.path().extension() != ".yaml") continue;
        std::string rel =
            std::filesystem::relative(e.path(), store).replace_extension().generic_string();
        if (const SceneObject* tpl = engine_.system<ResourceStore>().load(rel))
          all.push_back(tpl);
        else
          problems_.push_back("resources/" + rel +
                              ".yaml:0: the template does not load (see the log)");
      }
    }
    PuzzleState* puzzle = nullptr;
    if (SceneObject* logic = find("Logic")) puzzle = logic->getComponent<PuzzleState>();
    for (const SceneObject* level : all) checkLevel(*level, puzzle);
  }

  void checkLevel(const SceneObject& level, PuzzleState* puzzle) {
    auto* lv = const_cast<SceneObject*>(&level);
    const std::string name = "level '" + level.name() + "'";
    for (const char* part : {"Back", "Interaction", "Puzzle"}) {
      if (!lv->find(part, true)) problem(lv, name + " has no '" + part + "'");
    }
    if (!lv->getComponent<Camera>()) problem(lv, name + " has no camera for the puzzle");
    checkPlaces(*lv, name);
    if (SceneObject* p = lv->find("Puzzle", true); p && puzzle && puzzle->rootMenu) {
      auto pieces = p->getComponentsInChildren<PuzzleItem>(true);
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string slot = "ItemLocation" + std::to_string(i + 1);
        SceneObject* s = puzzle->rootMenu->find(slot, true);
        if (!s || !s->getComponent<ItemLocation>())
          problem(&pieces[i]->object(),
                  name + ": piece '" + pieces[i]->object().name() + "' has no slot " + slot);
      }
    }
    // Stages: which controllers each stage has, and whether each can start a wait.
    std::map<int, std::vector<ActionController*>> stages;
    for (ActionController* c : lv->getComponentsInChildren<ActionController>(true)) {
      std::set<int> own;
      for (ActionBase* a : c->object().getComponentsInChildren<ActionBase>(true)) {
        if (a->stageOrder >= 0) own.insert(a->stageOrder);
        if (auto* anim = dynamic_cast<ActionPlayAnim*>(a)) checkAnim(*anim, name);
      }
      for (int s : own) stages[s].push_back(c);
    }
    if (!stages.count(0)) {
      problem(lv, name + " has no controller with a stage-0 action: nothing can be tapped");
      return;
    }
    const int last = stages.rbegin()->first;
    for (int s = 0; s <= last; ++s) {
      if (!stages.count(s)) {
        problem(lv, name + ": stage " + std::to_string(s) +
                        " has no controller, so the level stops there");
        continue;
      }
      // Whichever controller is touched last must start a wait, or the stage (at the end, the
      // level) is never finished by a wait running out.
      for (ActionController* c : stages[s]) {
        const Wait wait = waitOf(*c, s);
        if (!(wait.seconds > 0))
          problem(&c->object(), name + ": touching '" + c->object().name() + "' last in stage " +
                                    std::to_string(s) +
                                    " starts no wait, so the level cannot be won that way");
        else if (wait.longest->stageOrder == s)
          checkWait(*c, wait,
                    name + ": touching '" + c->object().name() + "' in stage " + std::to_string(s));
      }
    }
    // An every-stage action that holds the level holds it at every touch, early ones included.
    for (ActionController* c : lv->getComponentsInChildren<ActionController>(true))
      checkWait(*c, waitOf(*c, -1), name + ": touching '" + c->object().name() + "' in any stage");
  }

  // What a touch in a stage holds the level for: its longest waiting action, delay included
  // (-1: the every-stage actions alone).
  struct Wait {
    float seconds = 0;
    ActionBase* longest = nullptr;
  };

  static Wait waitOf(ActionController& c, int stage) {
    Wait wait;
    for (ActionBase* a : c.object().getComponentsInChildren<ActionBase>(true)) {
      if ((a->stageOrder != stage && a->stageOrder != -1) || !a->waitForAction) continue;
      if (const float t = a->GetPlayTime(); t > wait.seconds) wait = {t, a};
    }
    return wait;
  }

  // Touches during a wait are not played, and a small child touches again long before a long
  // wait is over: what outlasts the limit plays on without holding the level.
  void checkWait(ActionController& c, const Wait& wait, const std::string& what) {
    if (!(wait.seconds > kLongestWait)) return;
    problem(&c.object(), what + " holds the level " + seconds(wait.seconds) + " s (" +
                             describe(*wait.longest) + "), over the " + seconds(kLongestWait) +
                             " s a touch may hold it");
  }

  static std::string seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
  }

  static std::string describe(ActionBase& a) {
    std::string what;
    if (auto* anim = dynamic_cast<ActionPlayAnim*>(&a))
      what = "the animation '" + anim->stateName + "'";
    else if (auto* sound = dynamic_cast<ActionPlaySound*>(&a))
      what = "the sound '" + (sound->audioToPlay ? sound->audioToPlay->name() : "") + "'";
    else
      what = "its " + a.className();
    return a.delay > 0 ? what + " after " + seconds(a.delay) + " s" : what;
  }

  void checkAnim(ActionPlayAnim& a, const std::string& level) {
    if (!a.animator) {
      problem(&a.object(),
              level + ": ActionPlayAnim on '" + a.object().name() + "' has no animator");
      return;
    }
    const AnimationController* anims = a.animator->controller.get();
    const int layer = anims ? anims->layerOf(a.stateName) : -1;
    if (layer < 0) {
      problem(&a.object(), level + ": the animation of '" + a.animator->object().name() +
                               "' has no state '" + a.stateName + "'");
      return;
    }
    // The level's wait is counted from lengthTime: one that differs from the state cuts the
    // gesture short or holds the level past its end.
    const float length = anims->layers[layer].find(a.stateName)->length;
    if (a.lengthTime != length)
      problem(&a.object(), level + ": '" + a.object().name() + "' plays '" + a.stateName +
                               "' with lengthTime " + seconds(a.lengthTime) +
                               ", but the state lasts " + seconds(length) + " s");
  }

  // Fontconfig always offers a stand-in for a font that is not installed, one that may lack the
  // letters of half the languages or show none: the labels' own font is part of the content.
  // The house advert's labels are made in code, with the default font.
  void checkFonts() {
    std::map<std::string, const SceneObject*> fonts{{std::string(kLabelFont), nullptr}};
    for (auto& r : roots_) {
      for (UiLabel* label : r->getComponentsInChildren<UiLabel>(true)) {
        const SceneObject*& first = fonts[label->font];
        if (!first) first = &label->object();
      }
    }
    auto& available = engine_.system<UiFonts>();
    for (const auto& [pattern, label] : fonts) {
      std::string instead;
      if (available.hasFont(pattern, &instead)) continue;
      const bool dejaVu = pattern.rfind("DejaVu", 0) == 0;
      problem(label, "the labels' font \"" + pattern + "\" is not installed (" +
                         (instead.empty() ? "fontconfig finds no font at all"
                                          : "fontconfig gives them " + instead + " instead") +
                         "), so their texts show in another font or not at all: install " +
                         (dejaVu ? "fonts-dejavu-core (Debian) or the DejaVu fonts" : "that font") +
                         " where fontconfig finds it");
    }
  }

  // A top-level object by name, or one below a top-level object; the scene is checked as read,
  // before anything runs, so hidden objects count.
  SceneObject* find(std::string_view name) const {
    for (auto& r : roots_) {
      if (SceneObject* hit = r->find(name, true)) return hit;
    }
    return nullptr;
  }

  Engine& engine_;
  const std::vector<std::unique_ptr<SceneObject>>& roots_;
  std::vector<std::string> problems_;
  Reach reach_;
  static constexpr float kSmallestPiece = 1.5f;           // world units across
  static constexpr float kPlacesApart = 2.0f;             // world units between two places
  static constexpr float kLookAlike = 0.8f;               // silhouettes' overlap, at most
  static constexpr float kSmallestControlPixels = 64.0f;  // at 720 pixels of screen height
  // The longest a touch may hold the level, seconds: about as long as a small child's gesture
  // lasts, so the next touch is not lost.
  static constexpr float kLongestWait = 1.5f;
};

}  // namespace

std::vector<std::string> checkContent(Engine& engine,
                                      const std::vector<std::unique_ptr<SceneObject>>& roots) {
  return Checker(engine, roots).run();
}

}  // namespace pp::drivers
