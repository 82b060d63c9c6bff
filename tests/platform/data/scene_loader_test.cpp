#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "case_names.h"
#include "platform/core/core_fixture.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/resource_store.h"
#include "platform/data/scene_loader.h"

namespace pp {

enum class Mood { Calm = 0, Happy = 1, Sleepy = 5 };
template <>
struct EnumNames<Mood> {
  static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Happy", 1}, {"Sleepy", 5}};
};

/// A stand-in asset: its loader records the path it was given.
struct Picture {
  std::string path;
  int size = 0;
};
template <>
struct FieldTraits<Picture> {
  static constexpr FieldKind kind = FieldKind::Asset;
  static constexpr std::string_view name = "picture";
};

namespace {

using testing::EngineFixture;

struct Everything : Component {
  PP_COMPONENT(Everything)
  bool flag = false;
  int count = 0;
  unsigned big = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Mood mood = Mood::Calm;
  glm::vec2 offset{0};
  glm::vec3 where{0};
  Color tint;
  ObjectRef target;
  ComponentRef<Everything> peer;
  std::vector<ObjectRef> targets;
  std::vector<float> times;
  Picture picture;
  static void describe(FieldTable& f) {
    f.add("flag", &Everything::flag);
    f.add("count", &Everything::count);
    f.add("big", &Everything::big);
    f.add("speed", &Everything::speed);
    f.add("precise", &Everything::precise);
    f.add("label", &Everything::label);
    f.add("mood", &Everything::mood);
    f.add("offset", &Everything::offset);
    f.add("where", &Everything::where);
    f.add("tint", &Everything::tint);
    f.add("target", &Everything::target);
    f.add("peer", &Everything::peer);
    f.add("targets", &Everything::targets);
    f.add("times", &Everything::times);
    f.add("picture", &Everything::picture);
  }
};

struct Marker : Component {
  PP_COMPONENT(Marker)
};

class SceneData : public ::testing::Test, public EngineFixture {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("pp-data-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    auto& catalog = engine.system<AssetCatalog>();
    catalog.setRoot(folder);
    catalog.addLoader("picture", [](void* v, const DataNode& spec) -> std::string {
      auto& p = *static_cast<Picture*>(v);
      if (spec.isScalar()) {
        p.path = spec.scalar;
      } else if (spec.isMap() && spec.get("svg")) {
        p.path = spec.get("svg")->scalar;
        if (auto* s = spec.get("size")) p.size = std::stoi(s->scalar);
      } else {
        return "expected a picture path";
      }
      return p.path == "missing.svg" ? "no picture 'missing.svg'" : "";
    });
    engine.components().add<Everything>();
    engine.components().add<Marker>();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((folder / rel).parent_path());
    std::ofstream(folder / rel) << text;
  }
  LoadedFile load(const std::string& text) {
    return SceneLoader(engine).loadText(text, "test.yaml");
  }
  std::filesystem::path folder;
};

constexpr const char* kFull = R"(# every kind of value a field can hold
version: 1
objects:
  - name: Farm
    position: [1, 2, 3]
    rotation: 90
    scale: [2, 3]
    components:
      - class: Everything
        flag: true
        count: -7
        big: 4000000000
        speed: 2.5
        precise: 0.125
        label: "Moo & Co"
        mood: Sleepy
        offset: [0.5, -1]
        where: [1, 2]
        tint: "#ff800080"
        target: Farm/Barn/Cow
        peer: Farm/Barn#Everything
        targets: [Farm/Barn, ., ./Barn/Cow]
        times: [0, 0.5, 1.5]
        picture: {svg: art/cow.svg, size: 256}
    children:
      - name: Barn
        active: false
        components:
          - class: Marker
          - class: Everything
            tint: [0.2, 0.4, 0.6]
            enabled: false
        children:
          - name: Cow
)";

TEST_F(SceneData, EveryFieldTypeLoadsIntoTheTree) {
  LoadedFile f = load(kFull);
  ASSERT_TRUE(f.ok()) << f.errors.front();
  ASSERT_EQ(f.roots.size(), 1u);
  SceneObject& farm = *f.roots[0];
  SceneObject* barn = farm.findPath("Barn");
  SceneObject* cow = farm.findPath("Barn/Cow");
  ASSERT_TRUE(barn && cow);
  EXPECT_FALSE(barn->activeSelf());
  EXPECT_FLOAT_EQ(farm.transform().localPosition().z, 3);
  EXPECT_NEAR(farm.transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_FLOAT_EQ(farm.transform().localScale().y, 3);
  EXPECT_FLOAT_EQ(farm.transform().localScale().z, 1);

  auto* e = farm.getComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, -7);
  EXPECT_EQ(e->big, 4000000000u);
  EXPECT_FLOAT_EQ(e->speed, 2.5f);
  EXPECT_DOUBLE_EQ(e->precise, 0.125);
  EXPECT_EQ(e->label, "Moo & Co");
  EXPECT_EQ(e->mood, Mood::Sleepy);
  EXPECT_EQ(e->offset, glm::vec2(0.5f, -1));
  EXPECT_EQ(e->where, glm::vec3(1, 2, 0));
  EXPECT_NEAR(e->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(e->target.get(), cow);
  EXPECT_EQ(e->peer.get(), barn->getComponent<Everything>());
  ASSERT_EQ(e->targets.size(), 3u);
  EXPECT_EQ(e->targets[0].get(), barn);
  EXPECT_EQ(e->targets[1].get(), &farm);
  EXPECT_EQ(e->targets[2].get(), cow);
  EXPECT_EQ(e->times, (std::vector<float>{0, 0.5f, 1.5f}));
  EXPECT_EQ(e->picture.path, "art/cow.svg");
  EXPECT_EQ(e->picture.size, 256);
  auto* inner = barn->getComponent<Everything>();
  EXPECT_FALSE(inner->enabled());
  EXPECT_FLOAT_EQ(inner->tint.b, 0.6f);
  EXPECT_FLOAT_EQ(inner->tint.a, 1.0f);
}

struct BadCase {
  const char* what;
  const char* text;
  int line;
  const char* message;
};
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << testing::caseName(c.what);
}

class SceneDataErrors : public SceneData, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneDataErrors, NameTheFileAndLineAndLoadNothing) {
  const BadCase& c = GetParam();
  LoadedFile f = load(c.text);
  ASSERT_FALSE(f.ok()) << c.what;
  EXPECT_TRUE(f.roots.empty());
  const std::string expected = "test.yaml:" + std::to_string(c.line) + ": ";
  EXPECT_EQ(f.errors.front().rfind(expected, 0), 0u) << f.errors.front();
  EXPECT_NE(f.errors.front().find(c.message), std::string::npos) << f.errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDataErrors,
    ::testing::Values(
        BadCase{"bad version", "version: 7\nobjects: []\n", 1, "unknown version '7'"},
        BadCase{"no version", "objects: []\n", 1, "missing 'version'"},
        BadCase{"unknown component",
                "version: 1\nobjects:\n  - name: A\n    components:\n      - class: Nope\n", 5,
                "unknown component 'Nope'"},
        BadCase{"unknown field",
                "version: 1\nobjects:\n  - name: A\n    components:\n      - class: Marker\n       "
                " colour: 3\n",
                6, "Marker has no field 'colour'"},
        BadCase{"wrong type",
                "version: 1\nobjects:\n  - name: A\n    components:\n      - class: Everything\n\n "
                "       count: lots\n",
                7, "Everything.count: expected a whole number, found 'lots'"},
        BadCase{"bad enum",
                "version: 1\nobjects:\n  - name: A\n    components:\n      - class: Everything\n   "
                "     mood: Grumpy\n",
                6, "one of Calm, Happy, Sleepy"},
        BadCase{"dangling reference",
                "version: 1\nobjects:\n  - name: A\n    components:\n      - class: Everything\n   "
                "     target: A/Ghost\n",
                6, "reference 'A/Ghost' resolves to no object"},
        BadCase{"reference to a missing component",
                "version: 1\nobjects:\n  - name: A\n    components:\n      - class: Everything\n   "
                "     peer: B\n  - name: B\n",
                6, "has no component of the kind"},
        BadCase{"missing asset",
                "version: 1\nobjects:\n  - name: A\n    components:\n      - class: Everything\n   "
                "     picture: missing.svg\n",
                6, "no picture 'missing.svg'"},
        BadCase{"unknown object key", "version: 1\nobjects:\n  - name: A\n    postion: [1, 2]\n", 4,
                "has no key 'postion'"},
        BadCase{"syntax error", "version: 1\nobjects:\n  - name: [A\n", 3,
                "not closed on its line"},
        BadCase{"missing include", "version: 1\nobjects:\n  - include: nowhere.yaml\n", 3,
                "cannot read included file"},
        BadCase{"bad point", "version: 1\nobjects:\n  - name: A\n    position: [1]\n", 4,
                "expected a list of 2 to 3 numbers"}),
    [](const auto& info) { return testing::caseName(info.param.what); });

TEST_F(SceneData, ReferencesLoadedByPathFollowACopyToTheCopy) {
  LoadedFile f = load(kFull);
  ASSERT_TRUE(f.ok());
  scene().adoptAll(std::move(f.roots));
  SceneObject& farm = *scene().find("Farm");
  SceneObject& copy = scene().instantiate(farm, {10, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* e = copy.getComponent<Everything>();
  EXPECT_EQ(e->target.get(), copy.findPath("Barn/Cow"));
  EXPECT_EQ(e->peer.get(), copy.findPath("Barn")->getComponent<Everything>());
  EXPECT_EQ(e->targets[1].get(), &copy);
}

TEST_F(SceneData, IncludedFilesJoinTheTreeWithTheirOwnReferences) {
  write("levels/pond.yaml",
        "version: 1\nobjects:\n  - name: Pond\n    components:\n      - class: Everything\n"
        "        target: Pond/Duck\n    children:\n      - name: Duck\n");
  write("scene.yaml",
        "version: 1\nobjects:\n  - name: World\n    children:\n      - include: levels/pond.yaml\n"
        "        position: [4, 0]\n        active: false\n");
  ASSERT_TRUE(loadScene(engine, "scene.yaml").empty());
  SceneObject* pond = scene().findPath("World/Pond");
  ASSERT_NE(pond, nullptr);
  EXPECT_FALSE(pond->activeSelf());
  EXPECT_FLOAT_EQ(pond->transform().localPosition().x, 4);
  EXPECT_EQ(pond->getComponent<Everything>()->target.get(), pond->findPath("Duck"));
}

TEST_F(SceneData, AnIncludeOfItselfIsRefused) {
  write("loop.yaml",
        "version: 1\nobjects:\n  - name: A\n    children:\n      - include: loop.yaml\n");
  LoadedFile f = SceneLoader(engine).loadFile("loop.yaml");
  ASSERT_FALSE(f.ok());
  EXPECT_NE(f.errors.front().find("includes itself"), std::string::npos);
}

TEST_F(SceneData, AssetPathsCannotLeaveTheAssetFolder) {
  auto& catalog = engine.system<AssetCatalog>();
  EXPECT_TRUE(catalog.resolve("../secret").empty());
  EXPECT_TRUE(catalog.resolve("/etc/passwd").empty());
  EXPECT_TRUE(catalog.resolve("art/../../x").empty());
  EXPECT_EQ(catalog.resolve("art/cow.svg"), folder / "art/cow.svg");
}

TEST_F(SceneData, AFailedSceneLoadLeavesTheSceneUntouched) {
  write("broken.yaml",
        "version: 1\nobjects:\n  - name: Good\n  - name: Bad\n    components:\n      - class: "
        "Nope\n");
  auto errors = loadScene(engine, "broken.yaml");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "broken.yaml:6: unknown component 'Nope'");
  EXPECT_TRUE(scene().roots().empty());
}

TEST_F(SceneData, AResourceTemplateIsReadOnceAndCopiedManyTimes) {
  write(
      "resources/Levels/Level4.yaml",
      "version: 1\nobjects:\n  - name: Level4\n    components:\n"
      "      - class: Everything\n        target: Level4/Sun\n    children:\n      - name: Sun\n");
  auto& store = engine.system<ResourceStore>();
  const SceneObject* tpl = store.load("Levels/Level4");
  ASSERT_NE(tpl, nullptr);
  std::vector<SceneObject*> copies;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(store.load("Levels/Level4"), tpl);
    copies.push_back(&scene().instantiate(*tpl));
  }
  EXPECT_EQ(store.filesRead(), 1);
  EXPECT_NE(copies[0], copies[1]);
  for (SceneObject* c : copies)
    EXPECT_EQ(c->getComponent<Everything>()->target.get(), c->findPath("Sun"));
  EXPECT_EQ(store.load("Levels/Nowhere"), nullptr);
}

TEST_F(SceneData, ABrokenResourceTemplateIsLoggedOnceAndSkipped) {
  write("resources/Levels/Level9.yaml", "version: 2\nobjects: []\n");
  LogCapture logs(engine.log());
  auto& store = engine.system<ResourceStore>();
  EXPECT_EQ(store.load("Levels/Level9"), nullptr);
  EXPECT_EQ(store.load("Levels/Level9"), nullptr);
  EXPECT_EQ(logs.count(LogLevel::Error, "resources/Levels/Level9.yaml:1: unknown version"), 1);
}

}  // namespace
}  // namespace pp
