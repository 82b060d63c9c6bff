// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to a scene load that may include: the input is up to four files,
// a.yaml to d.yaml, parted by lines "#---", written into an asset folder of their own and loaded
// from a.yaml, so that includes can nest, repeat and multiply. However they include each other,
// the load must end within the budget one scene may read and never leave half a tree.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_scene.h"
#include "platform/core/engine.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/scene_loader.h"
#include "platform/platform_setup.h"

namespace {

constexpr std::string_view kSeparator = "\n#---\n";
constexpr const char* kNames[] = {"a.yaml", "b.yaml", "c.yaml", "d.yaml"};

std::filesystem::path folder() {
  static const std::filesystem::path f = [] {
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    auto p = base / ("pp-include-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pp::Engine* engine = [] {
    auto* e = new pp::Engine;
    e->log().setEchoToStderr(false);
    e->system<pp::AssetCatalog>().setRoot(folder());
    pp::installPlatform(*e);
    return e;
  }();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const char* name : kNames) {
    const std::size_t cut = rest.find(kSeparator);
    const std::string_view part = rest.substr(0, cut);
    std::ofstream(folder() / name, std::ios::binary | std::ios::trunc)
        .write(part.data(), static_cast<std::streamsize>(part.size()));
    rest =
        cut == std::string_view::npos ? std::string_view() : rest.substr(cut + kSeparator.size());
  }
  pp::LoadedFile f = pp::SceneLoader(*engine).loadFile("a.yaml");
  // Nothing may count more objects than the budget's bytes could hold: a few bytes each.
  std::size_t objects = 0;
  for (const auto& r : f.roots)
    objects += 1 + r->getComponentsInChildren<pp::Component>(true).size();
  if (objects > pp::kMaxSceneBytes) __builtin_trap();
  pp::fuzz::playAndClear(*engine, std::move(f));
  return 0;
}
