// SPDX-License-Identifier: GPL-3.0-or-later
// Every level file as the loader makes it, against a dump stored beside the tests: each object
// with its placement and each component with every field of its table. A change of how a level
// is written (templates for its repeated blocks, say) must leave the dump as it was; a change of
// what a level is shows here as the lines that differ. After an intended change of a level,
// store its dump again with PIECEPLAY_UPDATE_LEVEL_DUMPS=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/game_setup.h"
#include "platform/anim/animation_controller.h"
#include "platform/core/component_listing.h"
#include "platform/core/core_fixture.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/scene_loader.h"
#include "platform/particles/particle_settings.h"
#include "platform/platform_setup.h"
#include "platform/playback/sound_clip.h"
#include "platform/render/sprite.h"

namespace pp::app {
namespace {

namespace fs = std::filesystem;

const fs::path kStored = fs::path(PIECEPLAY_TEST_DATA) / "levels" / "loaded";

std::string path(const SceneObject* o) {
  std::string out = o->name();
  for (const SceneObject* p = o->parent(); p; p = p->parent()) out = p->name() + "/" + out;
  return out;
}

// Writes the loaded objects down. Pictures read as the texture they are cut from and the cut;
// sounds by their path; animation controllers and particle settings, which do not keep their
// path, by the path the loader was given for them.
class Dumper {
 public:
  explicit Dumper(Engine& engine) {
    // The loaders stay the game's own: these only note which file each result came from.
    auto& catalog = engine.system<AssetCatalog>();
    notePaths<AnimationController>(catalog, "animation");
    notePaths<ParticleSettings>(catalog, "particles");
  }

  std::string dump(const std::vector<std::unique_ptr<SceneObject>>& roots) {
    std::string out;
    for (const auto& r : roots) object(*r, 0, out);
    return out;
  }

 private:
  template <class Asset>
  void notePaths(AssetCatalog& catalog, const char* kind) {
    const AssetLoader* own = catalog.loader(kind);
    ASSERT_NE(own, nullptr) << kind;
    catalog.addLoader(kind, [this, game = *own](void* value, const DataNode& spec) {
      std::string problem = game(value, spec);
      if (const auto& got = *static_cast<std::shared_ptr<const Asset>*>(value))
        paths_[got.get()] = spec.scalar;
      return problem;
    });
  }

  void object(const SceneObject& o, int depth, std::string& out) {
    const Transform& t = o.transform();
    const glm::quat& q = t.localRotation();
    out += std::string(depth * 2, ' ') + o.name() + (o.activeSelf() ? "" : " (inactive)") + " at " +
           fieldValueText(fieldTypeOf<glm::vec3>(), &t.localPosition()) + " turned [" +
           number(q.w) + ", " + number(q.x) + ", " + number(q.y) + ", " + number(q.z) +
           "] scaled " + fieldValueText(fieldTypeOf<glm::vec3>(), &t.localScale()) + "\n";
    for (const auto& c : o.components()) {
      out += std::string(depth * 2 + 2, ' ') + "- " + c->className() +
             (c->enabled() ? "" : " (disabled)");
      for (const FieldInfo& f : c->componentClass().fields)
        out += " " + f.name + ": " + fieldValueText(*f.type, f.at(c.get()), named());
      out += "\n";
    }
    for (const auto& child : o.children()) object(*child, depth + 1, out);
  }

  static std::string number(float v) { return fieldValueText(fieldTypeOf<float>(), &v); }

  FieldValueNamer named() {
    return [this](const FieldType& t, const void* v) -> std::string {
      if (t.isNone && t.isNone(v)) return "none";
      if (t.kind == FieldKind::Object) return path(t.getObject(v));
      if (t.kind == FieldKind::ComponentRef) return componentName(t, v);
      return assetName(t, v);
    };
  }

  // A component reference reads as its object's path, the class and its place among the
  // object's components.
  static std::string componentName(const FieldType& t, const void* v) {
    const Component* c = t.getComponent(v);
    const auto& all = c->object().components();
    std::size_t at = 0;
    while (at < all.size() && all[at].get() != c) ++at;
    return path(&c->object()) + "#" + c->className() + "[" + std::to_string(at) + "]";
  }

  template <class Asset>
  static const Asset* held(const FieldType& t, const void* v) {
    if (*t.type != typeid(std::shared_ptr<const Asset>)) return nullptr;
    return static_cast<const std::shared_ptr<const Asset>*>(v)->get();
  }

  std::string assetName(const FieldType& t, const void* v) {
    if (const Sprite* s = held<Sprite>(t, v)) {
      const Rect& r = s->rect();
      const glm::vec2 pivot = s->pivot();
      return "{" + (s->texture() ? s->texture()->name() : std::string("(no texture)")) + " [" +
             number(r.x) + ", " + number(r.y) + ", " + number(r.w) + ", " + number(r.h) +
             "] pivot " + fieldValueText(fieldTypeOf<glm::vec2>(), &pivot) + " ppu " +
             number(s->pixelsPerUnit()) + "}";
    }
    if (const SoundClip* c = held<SoundClip>(t, v)) return c->name();
    const void* asset = held<AnimationController>(t, v);
    if (!asset) asset = held<ParticleSettings>(t, v);
    auto it = paths_.find(asset);
    return it == paths_.end() ? std::string("(an asset the loader did not make)") : it->second;
  }

  std::map<const void*, std::string> paths_;
};

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where two dumps differ, with its neighbours, to show what changed.
std::string firstDifference(const std::string& stored, const std::string& now) {
  std::istringstream a(stored), b(now);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) return "no difference";
    if (la != lb || moreA != moreB)
      return "line " + std::to_string(line) + ":\n  stored: " + (moreA ? la : "(end)") +
             "\n  now:    " + (moreB ? lb : "(end)");
  }
}

TEST(LevelFiles, LoadAsTheirStoredDumps) {
  const bool update = std::getenv("PIECEPLAY_UPDATE_LEVEL_DUMPS") != nullptr;
  const fs::path levels = Engine().system<AssetCatalog>().root() / "levels";
  int checked = 0;
  for (const auto& e : fs::directory_iterator(levels)) {
    const std::string file = e.path().filename().string();
    if (file.rfind("level", 0) != 0 || e.path().extension() != ".yaml") continue;
    SCOPED_TRACE(file);
    testing::EngineFixture f;
    installPlatform(f.engine);
    registerGameComponents(f.engine.components());
    Dumper dumper(f.engine);
    LoadedFile loaded = SceneLoader(f.engine).loadFile("levels/" + file);
    ASSERT_TRUE(loaded.ok()) << loaded.errors.front();
    const std::string now = dumper.dump(loaded.roots);
    const fs::path stored = kStored / (e.path().stem().string() + ".txt");
    if (update) {
      fs::create_directories(kStored);
      std::ofstream(stored, std::ios::binary) << now;
    }
    ASSERT_TRUE(fs::exists(stored)) << stored << " is missing: store it with "
                                    << "PIECEPLAY_UPDATE_LEVEL_DUMPS=1";
    const std::string before = readFile(stored);
    EXPECT_TRUE(before == now) << stored << " differs at " << firstDifference(before, now);
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no level file in " << levels;
}

}  // namespace
}  // namespace pp::app
