// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "case_names.h"
#include "platform/core/core_fixture.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/resource_store.h"
#include "platform/data/scene_loader.h"

namespace pp {

// The values skip from 1 to 5 on purpose for the tests: a loader that stored an entry's position
// instead of its value would give 2 for Sleepy.
enum class Mood { Calm = 0, Happy = 1, Sleepy = 5 };
template <>
struct EnumNames<Mood> {
  // Pairs the names used in scene files with the enum's values, and has to be kept in step with
  // Mood. Its order is also the order of the choices in the error text, "one of Calm, Happy,
  // Sleepy".
  static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Happy", 1}, {"Sleepy", 5}};
};

/// A stand-in asset: its loader records the path it was given.
struct Picture {
  std::string path;
  // Stays 0 unless the file uses the map form with a "size" key.
  int size = 0;
};
template <>
struct FieldTraits<Picture> {
  // Marks a Picture field as an asset. The name below must equal the one SetUp gives to addLoader,
  // since that is the link between the field's type and the function that fills it.
  static constexpr FieldKind kind = FieldKind::Asset;
  static constexpr std::string_view name = "picture";
};

namespace {

using testing::EngineFixture;

// One component with a field of each kind the tests load, so a single scene text can exercise the
// conversions together. The initial values matter where a text leaves a field out.
struct Everything : Component {
  PP_COMPONENT(Everything)
  bool flag = false;
  int count = 0;
  // Tested with 4000000000, which is beyond a signed 32-bit int, so reading it through int would
  // spoil it.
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
  // The strings are the keys in scene files and also appear in messages, as in "Everything.count:
  // ...". A member that is not added here cannot be set from a file; its key would be reported as
  // an unknown field.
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

// Declares no fields, which makes it the component for unknown-field errors: "colour" can match
// nothing. It also serves where a test needs a second component to check order or lookup by kind.
struct Marker : Component {
  PP_COMPONENT(Marker)
};

// Gives each test its own engine and its own asset folder on disk. Tests write files there with
// write(), or hand text straight to load(); includes, templates and resources named by either are
// looked up under that folder.
class SceneData : public ::testing::Test, public EngineFixture {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs in parallel from sharing files. For a
    // parameterised test the name holds a slash, so the path gains a level, which
    // create_directories also makes.
    folder = std::filesystem::temp_directory_path() /
             ("pp-data-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    auto& catalog = engine.system<AssetCatalog>();
    catalog.setRoot(folder);
    // Fills the Picture behind v and returns an empty string on success or the problem's text. The
    // cast holds because "picture" is the name FieldTraits<Picture> gives. It opens no file, so
    // tests may name art/cow.svg without writing it; "missing.svg" is the one path it refuses.
    catalog.addLoader("picture", [](void* v, const DataNode& spec) -> std::string {
      auto& p = *static_cast<Picture*>(v);
      if (spec.isScalar()) {
        p.path = spec.scalar;
      } else if (spec.isMap() && spec.get("svg")) {
        // The map form, as in {svg: art/cow.svg, size: 256}. A map without "svg" falls through to
        // the error below.
        p.path = spec.get("svg")->scalar;
        if (auto* s = spec.get("size")) p.size = std::stoi(s->scalar);
      } else {
        return "expected a picture path";
      }
      return p.path == "missing.svg" ? "no picture 'missing.svg'" : "";
    });
    // Scene files name components by class, so both have to be registered before a test loads its
    // text; otherwise they would be unknown components.
    engine.components().add<Everything>();
    engine.components().add<Marker>();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Makes the parent folders first, since std::ofstream does not create them. The stream is a
  // temporary, so the file is flushed and closed by the end of the statement and can be read at
  // once.
  void write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((folder / rel).parent_path());
    std::ofstream(folder / rel) << text;
  }
  // Loads from memory. "test.yaml" is a label for messages and source positions; no such file is
  // written.
  LoadedFile load(const std::string& text) {
    return SceneLoader(engine).loadText(text, "test.yaml");
  }
  std::filesystem::path folder;
};

// The three entries of "targets" show the forms a path takes: "Farm/Barn" starts at the file's
// roots, "." is the object that holds the component, and "./Barn/Cow" starts from that object.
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
  // The message after << is evaluated when the check fails, so front() is not called on an empty
  // list of errors.
  ASSERT_TRUE(f.ok()) << f.errors.front();
  ASSERT_EQ(f.roots.size(), 1u);
  SceneObject& farm = *f.roots[0];
  SceneObject* barn = farm.findPath("Barn");
  SceneObject* cow = farm.findPath("Barn/Cow");
  ASSERT_TRUE(barn && cow);
  EXPECT_FALSE(barn->activeSelf());
  EXPECT_FLOAT_EQ(farm.transform().localPosition().z, 3);
  // A lone number for rotation is a turn about z, in degrees.
  EXPECT_NEAR(farm.transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_FLOAT_EQ(farm.transform().localScale().y, 3);
  // The scale gave two numbers, and the third stays 1. A missing z in "where" becomes 0 instead,
  // as checked further down.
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
  // The text "#ff800080" is red, green, blue, alpha in pairs of hex digits: 0x80 is 128, so green
  // and alpha are 128/255, about 0.502.
  EXPECT_NEAR(e->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
  // Cow is written further down the file than the reference to it, so resolving paths while still
  // reading would find nothing here.
  EXPECT_EQ(e->target.get(), cow);
  // Barn's first component is a Marker, so the part after "#" has to pick by class and not by
  // position.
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
  // A colour written as three numbers is opaque.
  EXPECT_FLOAT_EQ(inner->tint.a, 1.0f);
}

// A faulty scene text with the place and the wording its first error must have. "what" is turned
// into the test's name by caseName, so it should differ between cases.
struct BadCase {
  const char* what;
  const char* text;
  // Counted from 1 in the text above, blank lines included.
  int line;
  // A part of the message, not the whole: the test searches for it after checking the prefix.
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
  // One fault drops the whole file, including objects that were read without trouble before it.
  EXPECT_TRUE(f.roots.empty());
  const std::string expected = "test.yaml:" + std::to_string(c.line) + ": ";
  // rfind from position 0 can match at the start alone, so this means "begins with" the expected
  // file and line.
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
  // Moves the loaded tree into the scene. From here on the objects are reached through scene(),
  // not through f.roots.
  scene().adoptAll(std::move(f.roots));
  SceneObject& farm = *scene().find("Farm");
  // The quaternion is given with w first, so this is no rotation.
  SceneObject& copy = scene().instantiate(farm, {10, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* e = copy.getComponent<Everything>();
  // References that point inside the copied tree must lead to the copy's own objects. Copying them
  // as they stand would leave the copy aiming at the original farm's Cow.
  EXPECT_EQ(e->target.get(), copy.findPath("Barn/Cow"));
  EXPECT_EQ(e->peer.get(), copy.findPath("Barn")->getComponent<Everything>());
  // The "." of the file was the root itself, so its counterpart is the copy's root.
  EXPECT_EQ(e->targets[1].get(), &copy);
}

TEST_F(SceneData, IncludedFilesJoinTheTreeWithTheirOwnReferences) {
  // The target is written from this file's own root, "Pond/Duck", though the object ends up at
  // World/Pond/Duck. A file can therefore be included at another depth without changing its paths.
  write("levels/pond.yaml",
        "version: 1\nobjects:\n  - name: Pond\n    components:\n      - class: Everything\n"
        "        target: Pond/Duck\n    children:\n      - name: Duck\n");
  // The keys beside "include" are applied to the included object: Pond's file gives neither a
  // position nor an active state, and both are checked below.
  write("scene.yaml",
        "version: 1\nobjects:\n  - name: World\n    children:\n      - include: levels/pond.yaml\n"
        "        position: [4, 0]\n        active: false\n");
  // loadScene returns the list of problems, so an empty list means success.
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
  // Without a check for files already being read, this would include loop.yaml within itself
  // without end.
  LoadedFile f = SceneLoader(engine).loadFile("loop.yaml");
  ASSERT_FALSE(f.ok());
  EXPECT_NE(f.errors.front().find("includes itself"), std::string::npos);
}

// A thing of a level written once in a template: slots for what differs, one filled by a
// nested template it passes its own slot on to.
constexpr const char* kThing = R"(version: 1
slots:
  count:
  label: plain
  target:
  picture: art/default.svg
object:
  name: Thing
  position: [9, 9]
  components:
    - {class: Everything, count: $count, label: $label, target: $target, picture: $picture}
  children:
    - template: templates/part.yaml
      with: {count: $count}
)";
// A slot with nothing after its colon has no default and must be filled by the use. The target "."
// means the Part, even when the template is nested in another.
constexpr const char* kPart = R"(version: 1
slots:
  count:
object:
  name: Part
  components:
    - {class: Everything, count: $count, target: .}
)";

TEST_F(SceneData, ATemplateUseIsTheTemplatesObjectFilledNamedPlacedAndAddedTo) {
  // Both files are needed although the scene names one: thing.yaml uses part.yaml for its child.
  write("templates/thing.yaml", kThing);
  write("templates/part.yaml", kPart);
  LoadedFile f = load(R"(version: 1
objects:
  - name: Farm
    children:
      - name: Barn
      - name: Cow
        template: templates/thing.yaml
        with: {count: 3, target: Farm/Barn, picture: {svg: art/cow.svg, size: 64}}
        position: [1, 2]
        components:
          - {class: Marker}
        children:
          - name: Calf
)");
  ASSERT_TRUE(f.ok()) << f.errors.front();
  SceneObject* cow = f.roots[0]->findPath("Cow");
  ASSERT_NE(cow, nullptr);
  EXPECT_FLOAT_EQ(cow->transform().localPosition().x, 1);  // the use's place, not the template's
  // The template brings Everything and the use adds Marker, so the two lists are joined, not
  // replaced by the use's.
  ASSERT_EQ(cow->components().size(), 2u);
  EXPECT_EQ(cow->components()[1]->className(), "Marker");  // the use's after the template's
  auto* e = cow->getComponent<Everything>();
  EXPECT_EQ(e->count, 3);
  EXPECT_EQ(e->label, "plain");  // a slot's default
  EXPECT_EQ(e->picture.path, "art/cow.svg");
  EXPECT_EQ(e->picture.size, 64);
  // A path the use gave starts at the use's file; the template's own "./" at its object.
  EXPECT_EQ(e->target.get(), f.roots[0]->findPath("Barn"));
  // The template's own child comes first and the use's Calf after it, the same order as for
  // components.
  ASSERT_EQ(cow->children().size(), 2u);
  SceneObject& part = *cow->children()[0];
  EXPECT_EQ(part.name(), "Part");
  EXPECT_EQ(cow->children()[1]->name(), "Calf");
  EXPECT_EQ(part.getComponent<Everything>()->count, 3);  // passed on through the nested template
  EXPECT_EQ(part.getComponent<Everything>()->target.get(), &part);
  // Whatever a use makes stands at the use, as if it had been written out there.
  EXPECT_EQ(cow->sourceFile(), "test.yaml");
  EXPECT_EQ(cow->sourceLine(), 6);
  EXPECT_EQ(part.sourceFile(), "test.yaml");
  EXPECT_EQ(part.sourceLine(), 6);
}

// A faulty use of a template and the error it must give. In contrast to BadCase, "problem" is the
// complete message, file and line included.
struct TemplateCase {
  const char* what;
  const char* use;  // the object entry of test.yaml, under "objects:" at line 3
  const char* problem;
};
void PrintTo(const TemplateCase& c, std::ostream* os) {
  *os << testing::caseName(c.what);
}

class TemplateErrors : public SceneData, public ::testing::WithParamInterface<TemplateCase> {};

// A fault in a use is said at the use's own line; a fault in a template's text at the template's
// line, with the use that met it.
TEST_P(TemplateErrors, NameTheLineToMend) {
  const TemplateCase& c = GetParam();
  write("templates/thing.yaml", kThing);
  write("templates/part.yaml", kPart);
  write("templates/loop.yaml",
        "version: 1\nobject:\n  name: Loop\n  children:\n    - template: templates/loop.yaml\n");
  write("templates/typo.yaml",
        "version: 1\nslots:\n  count:\nobject:\n  name: Typo\n  components:\n"
        "    - {class: Everything, count: $cuont}\n");
  write("templates/field.yaml",
        "version: 1\nobject:\n  name: Field\n  components:\n    - {class: Marker, colour: 3}\n");
  // A template whose nested template is faulty, so the message must give the chain of uses:
  // outer.yaml:5 first, then test.yaml:3.
  write("templates/outer.yaml",
        "version: 1\nobject:\n  name: Outer\n  children:\n    - template: templates/field.yaml\n");
  LoadedFile f = load(std::string("version: 1\nobjects:\n") + c.use);
  ASSERT_FALSE(f.ok());
  EXPECT_TRUE(f.roots.empty());
  EXPECT_EQ(f.errors.front(), c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrors,
    ::testing::Values(
        TemplateCase{"an unknown template", "  - name: A\n    template: templates/nope.yaml\n",
                     "test.yaml:4: cannot read template 'templates/nope.yaml'"},
        TemplateCase{"a slot left empty",
                     "  - name: A\n    template: templates/thing.yaml\n    with: {label: x}\n",
                     "test.yaml:5: template 'templates/thing.yaml' needs its slot 'count' filled"},
        TemplateCase{"a slot left empty without a with", "  - template: templates/part.yaml\n",
                     "test.yaml:3: template 'templates/part.yaml' needs its slot 'count' filled"},
        TemplateCase{"a slot the template has not",
                     "  - template: templates/part.yaml\n    with:\n      count: 1\n"
                     "      cuont: 2\n",
                     "test.yaml:6: template 'templates/part.yaml' has no slot 'cuont' (its slots: "
                     "count)"},
        TemplateCase{"a template that uses itself", "  - template: templates/loop.yaml\n",
                     "templates/loop.yaml:5: template 'templates/loop.yaml' uses itself (used at "
                     "test.yaml:3)"},
        TemplateCase{"a wrong value for a slot",
                     "  - template: templates/part.yaml\n    with: {count: lots}\n",
                     "test.yaml:4: Everything.count: expected a whole number, found 'lots'"},
        TemplateCase{
            "a wrong value for a slot of a nested template",
            "  - template: templates/thing.yaml\n    with:\n      target: .\n      count: lots\n",
            "test.yaml:6: Everything.count: expected a whole number, found 'lots'"},
        TemplateCase{"a path for a slot that leads nowhere",
                     "  - template: templates/thing.yaml\n    with: {count: 1, target: A/B}\n",
                     "test.yaml:4: reference 'A/B' resolves to no object of this file"},
        TemplateCase{"a fault in the template's own text", "  - template: templates/field.yaml\n",
                     "templates/field.yaml:5: Marker has no field 'colour' (used at test.yaml:3)"},
        TemplateCase{"a fault in a nested template's own text",
                     "  - template: templates/outer.yaml\n",
                     "templates/field.yaml:5: Marker has no field 'colour' (used at "
                     "templates/outer.yaml:5 from test.yaml:3)"},
        TemplateCase{"a slot the template does not declare",
                     "  - template: templates/typo.yaml\n    with: {count: 1}\n",
                     "templates/typo.yaml:7: no slot 'cuont' in this template (its slots: count)"},
        TemplateCase{"a key a use cannot have",
                     "  - template: templates/part.yaml\n    with: {count: 1}\n    rotate: 4\n",
                     "test.yaml:5: a template's use has no key 'rotate'"}),
    [](const auto& info) { return testing::caseName(info.param.what); });

TEST_F(SceneData, AssetPathsCannotLeaveTheAssetFolder) {
  auto& catalog = engine.system<AssetCatalog>();
  EXPECT_TRUE(catalog.resolve("../secret").empty());
  // Joining an absolute path to a folder with std::filesystem discards the folder, so this needs a
  // refusal of its own.
  EXPECT_TRUE(catalog.resolve("/etc/passwd").empty());
  // Goes down one folder and up two, ending above the root though it does not begin with "..".
  // Looking at the start of the path would not catch it.
  EXPECT_TRUE(catalog.resolve("art/../../x").empty());
  // No such file was written, so resolve() answers from the path alone and does not require the
  // file to exist.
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
  // Resource names leave out the "resources/" folder and the ".yaml" ending: this file is loaded
  // as "Levels/Level4".
  write(
      "resources/Levels/Level4.yaml",
      "version: 1\nobjects:\n  - name: Level4\n    components:\n"
      "      - class: Everything\n        target: Level4/Sun\n    children:\n      - name: Sun\n");
  auto& store = engine.system<ResourceStore>();
  const SceneObject* tpl = store.load("Levels/Level4");
  ASSERT_NE(tpl, nullptr);
  std::vector<SceneObject*> copies;
  for (int i = 0; i < 3; ++i) {
    // The same pointer comes back, so later loads hand out the kept template and do not build
    // another. Copies are made by instantiate.
    ASSERT_EQ(store.load("Levels/Level4"), tpl);
    copies.push_back(&scene().instantiate(*tpl));
  }
  // Four loads have been asked for by now: the first one and three in the loop.
  EXPECT_EQ(store.filesRead(), 1);
  EXPECT_NE(copies[0], copies[1]);
  // Each copy must aim at its own Sun, neither the template's nor a sibling's.
  for (SceneObject* c : copies)
    EXPECT_EQ(c->getComponent<Everything>()->target.get(), c->findPath("Sun"));
  EXPECT_EQ(store.load("Levels/Nowhere"), nullptr);
}

TEST_F(SceneData, ABrokenResourceTemplateIsLoggedOnceAndSkipped) {
  write("resources/Levels/Level9.yaml", "version: 2\nobjects: []\n");
  // Has to exist before the first load, or the message would be logged uncaptured.
  LogCapture logs(engine.log());
  auto& store = engine.system<ResourceStore>();
  EXPECT_EQ(store.load("Levels/Level9"), nullptr);
  // The second request gives null again without another message: the count of 1 below covers both
  // calls.
  EXPECT_EQ(store.load("Levels/Level9"), nullptr);
  EXPECT_EQ(logs.count(LogLevel::Error, "resources/Levels/Level9.yaml:1: unknown version"), 1);
}

}  // namespace
}  // namespace pp
