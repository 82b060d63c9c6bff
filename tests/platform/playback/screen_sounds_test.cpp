// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/playback/screen_sounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/asset_catalog.h"
#include "platform/playback/sound_fixture.h"

namespace pp {
namespace {

using Clip = std::shared_ptr<const SoundClip>;

// A cue of a list, as the actions and props of the levels hold them: a clip inside a record.
struct Cue {
  std::string label;
  Clip clip;
};

}  // namespace

template <>
struct FieldTraits<Cue> {
  static constexpr FieldKind kind = FieldKind::Record;
  static constexpr std::string_view name = "cue";
  static void describe(RecordTable<Cue>& t) {
    t.add("label", &Cue::label);
    t.add("clip", &Cue::clip);
  }
};

namespace {

class Cues : public Component {
  PP_COMPONENT(Cues)
  std::vector<Cue> cues;
  static void describe(FieldTable& f) { f.add("cues", &Cues::cues); }
};

// A screen state: a clip of its own, and references to templates it copies into view.
class Screen : public Component {
  PP_COMPONENT(Screen)
  Clip own;
  std::vector<ObjectRef> templates;
  static void describe(FieldTable& f) {
    f.add("own", &Screen::own);
    f.add("templates", &Screen::templates);
  }
};

struct ScreenSounds : testing::SoundFixture, ::testing::Test {
  std::map<std::string, Clip> clip;
  SceneObject *menu = nullptr, *level = nullptr, *outside = nullptr;
  Screen* screen = nullptr;

  ScreenSounds() {
    for (const char* n : {"tap", "cheer", "moo", "splash", "state", "pop", "far"})
      clip[n] = testing::silentClip(n, 441);
    // Menu: a source, and a nested button whose list of cues shares "tap".
    menu = &scene().createObject("Menu");
    menu->addComponent<SoundSource>().clip = clip["tap"];
    SceneObject& button = scene().createObject("Button", &scene().createObject("Row", menu));
    button.addComponent<Cues>().cues = {{"a", clip["cheer"]}, {"b", clip["tap"]}, {"c", nullptr}};
    // Level: a source and a cow with cues.
    level = &scene().createObject("Level");
    level->addComponent<SoundSource>().clip = clip["moo"];
    scene().createObject("Cow", level).addComponent<Cues>().cues = {{"x", clip["moo"]},
                                                                    {"y", clip["splash"]}};
    // The state lives on Logic beside its templates; one reference points outside.
    SceneObject& logic = scene().createObject("Logic");
    screen = &logic.addComponent<Screen>();
    screen->own = clip["state"];
    SceneObject& balloon =
        scene().createObject("Balloon", &scene().createObject("Templates", &logic));
    balloon.addComponent<Cues>().cues = {{"p", clip["pop"]}};
    outside = &scene().createObject("Outside");
    outside->addComponent<SoundSource>().clip = clip["far"];
    screen->templates = {ObjectRef(&balloon), ObjectRef(outside)};
  }
  std::vector<std::string> names(const std::vector<Clip>& clips) {
    std::vector<std::string> out;
    for (const Clip& c : clips) out.push_back(c->name());
    return out;
  }
};

TEST_F(ScreenSounds, TheWalkFindsEveryClipOfTheScreenOnceInTheOrderFound) {
  struct Case {
    const char* name;
    std::vector<const SceneObject*> shown;
    bool withState;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"a nested list of records", {menu}, false, {"tap", "cheer"}},
      {"a source and a child's cues", {level}, false, {"moo", "splash"}},
      {"a clip two objects share", {menu, level}, false, {"tap", "cheer", "moo", "splash"}},
      {"the state and its own templates only", {}, true, {"state", "pop"}},
      {"all of it", {level, menu}, true, {"moo", "splash", "tap", "cheer", "state", "pop"}},
      {"nothing", {}, false, {}},
  };
  for (const Case& c : cases) {
    std::vector<Clip> found;
    soundsOfScreen(c.shown, c.withState ? screen : nullptr, found);
    EXPECT_EQ(names(found), c.found) << c.name;
  }
}

TEST_F(ScreenSounds, ADestroyedTemplateIsNotFollowed) {
  scene().destroy(*scene().find("Balloon", true));
  step();
  std::vector<Clip> found;
  soundsOfScreen({}, screen, found);
  EXPECT_EQ(names(found), std::vector<std::string>{"state"});
}

/// Clips loaded from recipes, so that they can be made, let go of and made again.
struct Releasing : testing::SoundFixture, ::testing::Test {
  std::filesystem::path root;
  Releasing() {
    root = std::filesystem::temp_directory_path() /
           ("pp_release_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "sounds");
    engine.system<AssetCatalog>().setRoot(root);
  }
  ~Releasing() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  SoundLibrary& library() { return engine.system<SoundLibrary>(); }
  Clip load(const std::string& name, double seconds) {
    std::ofstream(root / "sounds" / (name + ".recipe"))
        << "length " << seconds << "\nvoice v\n  wave sine\n  pitch 330\n  length " << seconds
        << "\n";
    SoundClipLoad got = library().load("sounds/" + name + ".recipe");
    EXPECT_TRUE(got.ok()) << got.error;
    return got.clip;
  }
};

TEST_F(Releasing, ASwitchKeepsWhatIsShownPlayingOrAskedAheadAndLetsGoOfTheRest) {
  struct Case {
    const char* name;
    bool shown, playing, playedOut, askedAhead;
    bool kept;
  };
  const Case cases[] = {
      {"shown", true, false, false, false, true},
      {"playing", false, true, false, false, true},
      {"asked ahead for the next screen", false, false, false, true, true},
      {"played out", false, false, true, false, false},
      {"unreferenced", false, false, false, false, false},
  };
  SceneObject& screenRoot = scene().createObject("Screen");
  std::vector<Clip> clips, ahead;
  for (const Case& c : cases) {
    clips.push_back(load(std::to_string(clips.size()), c.playing ? 2.0 : 0.1));
    const Clip& clip = clips.back();
    ASSERT_NE(clip->compactNow(0), nullptr) << c.name;
    if (c.shown) scene().createObject(c.name, &screenRoot).addComponent<SoundSource>().clip = clip;
    if (c.playing || c.playedOut) source(c.name, clip).play();
    if (c.askedAhead) ahead.push_back(clip);
  }
  step(30);  // half a second: the short ones have played out
  library().makeAhead(ahead);
  const std::size_t bytes = keepSoundsOfScreen(engine, {&screenRoot}, nullptr);
  std::size_t expected = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(clips[i]->samplesReady(), cases[i].kept) << cases[i].name;
    EXPECT_EQ(clips[i]->releases(), cases[i].kept ? 0u : 1u) << cases[i].name;
    if (!cases[i].kept) expected += static_cast<std::size_t>(0.1 * 44100) * 2;
  }
  EXPECT_NEAR(static_cast<double>(bytes), static_cast<double>(expected), 8.0);
  // What was asked ahead is kept once; the next switch lets it go unless it is on show.
  keepSoundsOfScreen(engine, {&screenRoot}, nullptr);
  EXPECT_FALSE(clips[2]->samplesReady());
}

TEST_F(Releasing, AReleasedClipIsMadeAgainTheSameWhenNextPlayed) {
  Clip clip = load("again", 0.2);
  const std::vector<std::int16_t> first = clip->compactNow(0)->samples;
  ASSERT_GT(first.size(), 1000u);
  EXPECT_GT(clip->release(), 0u);
  EXPECT_FALSE(clip->samplesAsked());
  EXPECT_EQ(clip->release(), 0u);  // nothing left to let go of
  const std::shared_ptr<const synth::Pcm16>& again = clip->compactNow(0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->samples, first);
  EXPECT_NEAR(clip->pcm()->lengthSeconds(), 0.2, 1e-4);
  // A clip made whole in code has nothing to make it again from: it is never let go of.
  Clip made = testing::silentClip("made", 441);
  EXPECT_EQ(made->release(), 0u);
  EXPECT_NE(made->pcm(), nullptr);
}

TEST_F(Releasing, MakingAheadWaitsForTheDeviceAndMakesTheDevicesLayout) {
  Clip clip = load("ahead", 0.1);
  makeSoundsAhead(engine, {}, nullptr);  // nothing asked: nothing made
  SceneObject& shown = scene().createObject("Shown");
  shown.addComponent<SoundSource>().clip = clip;
  // Headless: remembered, never made.
  makeSoundsAhead(engine, {&shown}, nullptr);
  EXPECT_FALSE(clip->samplesAsked());
  // A device turns making ahead on: what was asked is queued, in the mono recipe's own
  // layout for a mixer that takes any.
  library().setMakeAhead(true);
  EXPECT_TRUE(clip->samplesAsked());
  ASSERT_NE(clip->compact(), nullptr);
  EXPECT_EQ(clip->compact()->channels, 1);
  EXPECT_EQ(clip->compact()->samples, synth::Pcm16::from(*load("same", 0.1)->pcm()).samples);
}

}  // namespace
}  // namespace pp
