// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the data reader and the scene builder, with a component whose fields
// cover every kind, so that no data file, however broken, can crash a load or leave half a tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_scene.h"
#include "platform/core/engine.h"
#include "platform/data/scene_loader.h"

namespace {

enum class Kind { A, B };

struct Fuzzed : pp::Component {
  PP_COMPONENT(Fuzzed)
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  Kind k = Kind::A;
  glm::vec2 v2{0};
  glm::vec3 v3{0};
  pp::Color c;
  pp::ObjectRef o;
  pp::ComponentRef<Fuzzed> peer;
  std::vector<pp::ObjectRef> list;
  std::vector<float> floats;
  static void describe(pp::FieldTable& t) {
    t.add("b", &Fuzzed::b);
    t.add("i", &Fuzzed::i);
    t.add("f", &Fuzzed::f);
    t.add("s", &Fuzzed::s);
    t.add("k", &Fuzzed::k);
    t.add("v2", &Fuzzed::v2);
    t.add("v3", &Fuzzed::v3);
    t.add("c", &Fuzzed::c);
    t.add("o", &Fuzzed::o);
    t.add("peer", &Fuzzed::peer);
    t.add("list", &Fuzzed::list);
    t.add("floats", &Fuzzed::floats);
  }
};

}  // namespace

template <>
struct pp::EnumNames<Kind> {
  static constexpr pp::EnumEntry entries[] = {{"A", 0}, {"B", 1}};
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pp::Engine* engine = [] {
    auto* e = new pp::Engine;
    e->log().setEchoToStderr(false);
    e->components().add<Fuzzed>();
    return e;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pp::LoadedFile f = pp::SceneLoader(*engine).loadText(text, "fuzz.yaml");
  pp::fuzz::playAndClear(*engine, std::move(f));
  return 0;
}
