// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_setup.h"

#include "drivers/validator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "backend/headless/png_writer.h"
#include "common/common_components.h"
#include "debug/debug_console_overlay.h"
#include "input/input_components.h"
#include "levels/level_components.h"
#include "platform/core/regular_file.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/resource_store.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/collider2d.h"
#include "platform/platform_setup.h"
#include "platform/playback/sound_system.h"
#include "platform/render/camera.h"
#include "platform/render/editor_overlays.h"
#include "platform/render/render_system.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/sprite_library.h"
#include "platform/text/translations.h"
#include "platform/ui/house_advert.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_label.h"
#include "puzzle/puzzle_components.h"
#include "shell/game.h"
#include "shell/game_components.h"
#include "tween/tween_components.h"

namespace pp::app {

void registerGameComponents(ComponentRegistry& registry) {
  // Each folder of the game lists its own classes, from the bottom of the layers up.
  registerTweenComponents(registry);
  registerCommonComponents(registry);
  registerShellComponents(registry);
  registerInputComponents(registry);
  registerLevelComponents(registry);
  registerPuzzleComponents(registry);
}

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += (all.empty() ? "" : "\n") + l;
  return all;
}

void bindGameToPlatform(Engine& engine) {
  installHouseAdvert(engine);
  installDebugConsoleOverlay(engine);
}

// A development level: read from a file anywhere, it takes the place of the world's slot of the
// same name (or joins the slots), so the level selection's card of that number plays it.
std::string useLevelFile(Engine& engine, const std::string& file) {
  // A folder would read as a level that is not one, a pipe or a device as one without end.
  std::string text;
  if (const FileRead read = readRegularFile(file, kMaxDataFileBytes, text); !read.ok())
    return file + ": cannot read the level (" + read.what + ")";
  LoadedFile f = SceneLoader(engine).loadText(text, file);
  if (!f.ok()) return joined(f.errors);
  if (f.roots.size() != 1) return file + ":1: a level file holds exactly one top-level object";
  SceneObject* world = engine.scene().find("GameWorld", true);
  SceneObject* levels = world ? world->find("Levels", true) : nullptr;
  if (!levels) return file + ": the scene has no GameWorld/Levels to put the level in";
  const std::string name = f.roots[0]->name();
  for (auto& slot : levels->children()) {
    if (slot->name() == name) {
      engine.scene().destroy(*slot);
      break;
    }
  }
  f.roots[0]->setActive(false);  // a slot waits hidden, as the world's own do
  engine.scene().adopt(std::move(f.roots[0]), levels);
  return {};
}

}  // namespace

std::string withoutLevelFiles(std::string_view scene, std::vector<std::string>& files) {
  files.clear();
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at <= scene.size();) {
    std::size_t end = scene.find('\n', at);
    if (end == std::string_view::npos) end = scene.size();
    lines.push_back(scene.substr(at, end - at));
    at = end + 1;
  }
  auto indent = [](std::string_view l) { return l.find_first_not_of(' '); };
  auto is = [&](std::string_view l, std::string_view text) {
    const std::size_t i = indent(l);
    if (i == std::string_view::npos) return false;
    std::string_view rest = l.substr(i);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.remove_suffix(1);
    return rest == text;
  };
  // The shape the scene is written in: the world, its children, the levels, theirs, and then
  // one include a line, deeper than the levels' "children:", up to the end of that list.
  for (std::size_t i = 0; i + 3 < lines.size(); ++i) {
    if (!is(lines[i], "- name: GameWorld") || !is(lines[i + 1], "children:") ||
        !is(lines[i + 2], "- name: Levels") || !is(lines[i + 3], "children:"))
      continue;
    const std::size_t listIndent = indent(lines[i + 3]);
    std::vector<std::size_t> taken;
    std::size_t j = i + 4;
    for (; j < lines.size(); ++j) {
      const std::size_t in = indent(lines[j]);
      if (in == std::string_view::npos) continue;  // a blank line
      if (in <= listIndent) break;
      constexpr std::string_view kInclude = "- include: ";
      std::string_view rest = lines[j].substr(in);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.remove_suffix(1);
      if (rest.rfind(kInclude, 0) != 0 ||
          rest.find_first_of(" #{}[]\"'", kInclude.size()) != std::string_view::npos) {
        files.clear();  // anything else in the list: the whole scene loads now
        return std::string(scene);
      }
      files.emplace_back(rest.substr(kInclude.size()));
      taken.push_back(j);
    }
    if (taken.empty()) return std::string(scene);
    std::string out;
    out.reserve(scene.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (k == i + 3)
        out.append(lines[k].substr(0, listIndent)).append("children: []");
      else if (!std::binary_search(taken.begin(), taken.end(), k))
        out.append(lines[k]);
      if (k + 1 < lines.size()) out += '\n';
    }
    return out;
  }
  return std::string(scene);
}

std::string HeldBackLevels::loadNext(Engine& engine, bool all) {
  SceneObject* world = engine.scene().find("GameWorld", true);
  SceneObject* levels = world ? world->find("Levels", true) : nullptr;
  while (waiting()) {
    const std::string& file = files_[next_++];
    if (!levels) return file + ": the scene has no GameWorld/Levels to put the level in";
    LoadedFile f = SceneLoader(engine).loadFile(file);
    if (!f.ok()) return joined(f.errors);
    for (auto& root : f.roots) {
      // Hidden as the controller hides every level of the world when it wakes: the level's
      // own components wake with the copy a level screen makes of it.
      root->setActive(false);
      engine.scene().adopt(std::move(root), levels);
    }
    if (!all) break;
  }
  return {};
}

namespace {

// Empty when level n can be played: the world has its slot (or a level held back will fill
// one), or the resource store has its template; else the one line that says which there are.
std::string startLevelProblem(Engine& engine, int n,
                              const std::vector<std::unique_ptr<SceneObject>>& roots,
                              const HeldBackLevels* heldBack) {
  const SceneObject* levels = nullptr;
  for (const auto& r : roots) {
    if (SceneObject* world = r->find("GameWorld", true)) levels = world->find("Levels", true);
    if (levels) break;
  }
  const std::string name = "Level" + std::to_string(n);
  if (levels && const_cast<SceneObject*>(levels)->find(name, true)) return {};
  std::size_t count = levels ? levels->children().size() : 0;
  // Held back, the levels are their files in order, one level each.
  if (heldBack) count += heldBack->count();
  if (heldBack && heldBack->count() > 0 && static_cast<std::size_t>(n) <= count) return {};
  if (engine.system<ResourceStore>().load("Levels/" + name)) return {};
  return "--start-level " + std::to_string(n) + ": there is no level " + std::to_string(n) +
         " (the game has " + std::to_string(count) + ", from 1)";
}

}  // namespace

std::string startGame(Engine& engine, const Options& options, HeldBackLevels* heldBack,
                      int* exitCode) {
  installPlatform(engine);
  registerGameComponents(engine.components());
  bindGameToPlatform(engine);
  if (options.scene == "none") return {};  // an empty scene: the engine's own checks run on it
  auto& catalog = engine.system<AssetCatalog>();
  if (!std::filesystem::exists(catalog.resolve(options.scene))) {
    return options.scene + ": no such scene under " + catalog.root().string();
  }
  LoadedFile loaded;
  if (heldBack && options.levelFile.empty()) {
    std::string text;
    if (const FileRead read =
            readRegularFile(catalog.resolve(options.scene), kMaxDataFileBytes, text);
        !read.ok())
      return options.scene + ":0: cannot read the file (" + read.what + ")";
    heldBack->files_.clear();
    heldBack->next_ = 0;
    loaded = SceneLoader(engine).loadText(withoutLevelFiles(text, heldBack->files_), options.scene);
  } else {
    loaded = SceneLoader(engine).loadFile(options.scene);
  }
  if (!loaded.ok()) return joined(loaded.errors);
  // A level from a file names itself once it is read; any other must be there now.
  if (options.startLevel > 0 && options.levelFile.empty()) {
    if (std::string problem = startLevelProblem(engine, options.startLevel, loaded.roots, heldBack);
        !problem.empty()) {
      if (exitCode) *exitCode = 2;
      return problem;
    }
  }
  // The command line's settings go in before anything wakes: the controller's creation step
  // already reads the edition (the first launch's event).
  for (auto& root : loaded.roots) {
    for (Game* game : root->getComponentsInChildren<Game>(true)) {
      if (options.edition == "full") game->market = MarketType::Full;
      if (options.edition == "free") game->market = MarketType::FreeWithAds;
      if (options.skipPuzzle) game->debugSkipPuzzle = true;
      if (options.alwaysAds) game->debugAlwaysShowAds = true;
      if (options.debugConsole) game->debugConsole = true;
    }
  }
  if (options.overlays) engine.system<EditorOverlays>().setEnabled(true);
  engine.scene().adoptAll(std::move(loaded.roots));
  if (!options.levelFile.empty()) {
    if (std::string problem = useLevelFile(engine, options.levelFile); !problem.empty())
      return problem;
  }
  return {};
}

int validateGame(Engine& engine, const std::string& sceneFile) {
  installPlatform(engine);
  registerGameComponents(engine.components());
  LoadedFile f = SceneLoader(engine).loadFile(sceneFile);
  for (auto& e : f.errors) std::fprintf(stdout, "%s\n", e.c_str());
  if (!f.ok()) return 1;
  // The checks read the objects as loaded: nothing wakes, so the player's data stays untouched.
  std::vector<std::string> problems = drivers::checkContent(engine, f.roots);
  // Pictures the game would skip are content faults all the same.
  if (auto* sprites = engine.findSystem<SpriteLibrary>()) {
    for (const std::string& p : sprites->skippedPictures()) problems.push_back(p);
  }
  // A damaged catalogue would leave its players with English and one line in a log nobody reads.
  std::error_code ec;
  std::filesystem::path locale = engine.system<AssetCatalog>().resolve(kLocaleFolder);
  for (const auto& e : std::filesystem::directory_iterator(locale, ec)) {
    if (e.path().extension() != ".po") continue;
    const std::string name = "locale/" + e.path().filename().string();
    std::string text;
    const FileRead read = readRegularFile(e.path(), kMaxCatalogueBytes, text);
    PoCatalog cat = read.ok() ? parsePo(text, name) : PoCatalog{{}, name + ":0: " + read.what};
    if (!cat.ok()) problems.push_back(cat.error);
    // A letter the labels' font lacks shows as an empty box, and only a translator can mend it
    // (without the font itself every letter would count; the content check names the font).
    auto& fonts = engine.system<UiFonts>();
    if (!fonts.hasFont(kLabelFont)) continue;
    for (const auto& [english, shown] : cat.texts) {
      const std::u32string missing = fonts.missingGlyphs(shown, kLabelFont);
      if (missing.empty()) continue;
      std::string codes;
      for (char32_t c : missing) {
        char code[16];
        std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(c));
        codes += code;
      }
      problems.push_back("locale/" + e.path().filename().string() + ": \"" + shown +
                         "\" has letters the labels' font lacks:" + codes);
    }
  }
  for (auto& p : problems) std::fprintf(stdout, "%s\n", p.c_str());
  if (!problems.empty()) return 1;
  // Which data was checked: an installed game must be reading its own copy.
  std::fprintf(stdout, "%s in %s: no problems found\n", sceneFile.c_str(),
               engine.system<AssetCatalog>().root().string().c_str());
  return 0;
}

headless::RunHooks gameRunHooks(Engine& engine) {
  headless::RunHooks hooks;
  hooks.currentState = [&engine]() -> std::string {
    Game* game = Game::Instance(engine);
    BaseState* s = game ? game->GetState() : nullptr;
    return s ? s->className() : std::string("(none)");
  };
  hooks.resolveObject = [&engine](std::string_view name) -> std::optional<headless::Point> {
    // The first active object of that name (or path) with a hit area, seen through a camera
    // that draws its layer: the frontmost camera wins, as it would for a finger.
    Scene& scene = engine.scene();
    SceneObject* target = nullptr;
    if (name.find('/') != std::string_view::npos) {
      target = scene.findPath(name);
      if (target && (!target->activeInScene() || !target->getComponent<Collider2D>()))
        target = nullptr;
    } else {
      for (Collider2D* c : scene.findAll<Collider2D>()) {
        if (c->object().name() == name && c->isActiveAndEnabled()) {
          target = &c->object();
          break;
        }
      }
    }
    if (!target) return std::nullopt;
    Collider2D* col = target->getComponent<Collider2D>();
    auto p = Camera::screenPointOnLayer(
        scene, target->transform().transformPoint(glm::vec3(col->offset, 0)), col->layer);
    if (!p) return std::nullopt;
    return headless::Point{p->x, p->y};
  };
  hooks.screenshot = [&engine](const std::string& file) -> std::string {
    const int w = engine.input().screenWidth, h = engine.input().screenHeight;
    auto& render = engine.system<RenderSystem>();
    render.buildDrawList(w, h);
    Texture frame(w, h, "screenshot");
    SoftwareRasterizer().render(render.drawList(), frame);
    std::vector<std::uint8_t> rgba = frame.straightRgba();
    std::filesystem::path p(file);
    if (p.has_parent_path()) {
      std::error_code ec;
      std::filesystem::create_directories(p.parent_path(), ec);
      if (ec) return file + ": cannot make the folder for the screenshot (" + ec.message() + ")";
    }
    return headless::writePng(file, w, h, rgba.data(), static_cast<std::ptrdiff_t>(w) * 4);
  };
  return hooks;
}

}  // namespace pp::app
