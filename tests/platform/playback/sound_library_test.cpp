// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "platform/data/asset_catalog.h"
#include "platform/data/scene_loader.h"
#include "platform/playback/sound_fixture.h"

namespace pp {
namespace {

using testing::EngineFixture;

// Writes small recipes and broken files into a temporary asset folder, loads them through the
// sound library and checks the clips or error messages that come back. Short clips are held whole
// and can be made ahead on a worker, while long tunes are opened as streams. Loaded clips are
// cached under one entry per asset and failures are not, so tests overwrite a file to tell a
// cached answer from a fresh read. The scene tests go one layer up: clip fields name assets by
// path, and a load error gains the scene file's name and line.
constexpr const char* kHalfSecond = R"(# half a second of beep
length 0.5
voice beep
  wave sine
  pitch 440
  length 0.4
)";

// The wave name is misspelt on line 4.
constexpr const char* kBadRecipe = R"(# a beep
voice beep
  pitch 440
  wave sin
)";

/// An asset folder of its own for each test, with the engine's catalog pointed at it.
struct SoundAssets : EngineFixture, ::testing::Test {
  // The random suffix keeps tests that run at the same time out of each other's files; the
  // destructor removes the whole folder.
  std::filesystem::path root;
  SoundAssets() {
    root = std::filesystem::temp_directory_path() /
           ("pp_sound_" + std::to_string(std::random_device{}()));
    // Opening a file for output does not create its directories, so the folder has to exist before
    // the first write.
    std::filesystem::create_directories(root / "sounds");
    engine.system<AssetCatalog>().setRoot(root);
    write("sounds/half.recipe", kHalfSecond);
    write("sounds/bad.recipe", kBadRecipe);
    write("sounds/bad.wav", "RIFF not really a wave file");
    write("sounds/tune.mp3", "ID3");
    write("sounds/quarter.recipe", "stereo yes\nlength 0.25\nvoice v\n  length 0.2\n");
  }
  ~SoundAssets() override {
    // The overload that takes an error code reports a failed removal without throwing, which
    // matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // following load reads it. An existing file is replaced, and binary mode keeps the line ends as
  // given.
  void write(const std::string& assetPath, const std::string& text) {
    std::ofstream(root / assetPath, std::ios::binary) << text;
  }
  SoundLibrary& library() { return engine.system<SoundLibrary>(); }
};

TEST_F(SoundAssets, RecipesLoadWithTheirLengthAndAssetName) {
  struct Case {
    const char* path;
    double seconds;
  };
  // The recipe's own length line decides, not its voice: half has a voice of 0.4 s in 0.5 s, and
  // quarter one of 0.2 s in 0.25 s.
  for (const Case& c : {Case{"sounds/half.recipe", 0.5}, Case{"sounds/quarter.recipe", 0.25}}) {
    SoundClipLoad got = library().load(c.path);
    ASSERT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(got.clip->name(), c.path);
    EXPECT_NEAR(got.clip->length(), c.seconds, 1e-4) << c.path;
    EXPECT_NEAR(got.clip->pcm()->lengthSeconds(), got.clip->lengthSeconds(), 1e-12);
  }
}

TEST_F(SoundAssets, ALongTuneIsStreamedAndAShortSoundHeldWhole) {
  // Twelve seconds of a looping tune: past the length where holding it whole is worth it.
  write("sounds/tune.recipe", "tempo 60\nloop yes\nstereo yes\nvoice v\n  notes [C4 E4 G4]x4\n");
  // Three notes repeated four times are 12 notes, and at tempo 60 each lasts one second.
  SoundClipLoad tune = library().load("sounds/tune.recipe");
  SoundClipLoad beep = library().load("sounds/half.recipe");
  ASSERT_TRUE(tune.ok() && beep.ok()) << tune.error << beep.error;
  EXPECT_TRUE(tune.clip->streams());
  EXPECT_FALSE(beep.clip->streams());
  // A clip held whole offers no stream, so a caller must be ready for null here.
  EXPECT_EQ(beep.clip->openStream(44100), nullptr);
  auto stream = tune.clip->openStream(22050);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->sampleRate(), 22050);
  // Frames are counted per channel pair: 12 s at 22050 is 264600, though the tune is stereo.
  EXPECT_EQ(stream->frameCount(), 12u * 22050u);
  EXPECT_NEAR(tune.clip->lengthSeconds(), 12.0, 1e-9);
  // Whole, it is the same tune (for a mixer that cannot stream).
  std::vector<float> first(2 * 1000);
  // The stream is opened at the library's own rate because samples made at another rate could not
  // be compared one by one with the whole clip.
  auto atLibraryRate = tune.clip->openStream(library().sampleRate());
  // 1000 stereo frames fill the 2000 floats of the buffer.
  atLibraryRate->read(0, first.data(), 1000);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), tune.clip->pcm()->samples.begin()));
}

TEST_F(SoundAssets, PrefetchMakesTheHeldClipsLoadedSoFarOnAWorker) {
  write("sounds/tune.recipe", "tempo 60\nloop yes\nvoice v\n  notes [C4 E4 G4]x4\n");
  SoundClipLoad beep = library().load("sounds/half.recipe");
  SoundClipLoad tune = library().load("sounds/tune.recipe");
  ASSERT_TRUE(beep.ok() && tune.ok());
  EXPECT_FALSE(beep.clip->samplesReady());  // nothing is made before it is needed or asked for
  // Turning prefetch on also queues clips that were loaded before it.
  library().setPrefetch(true);
  // Polls for up to 200 times 10 ms, about two seconds, and leaves as soon as the worker is done,
  // so a fast machine does not wait.
  for (int i = 0; i < 200 && !beep.clip->samplesReady(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(beep.clip->samplesReady());
  EXPECT_FALSE(tune.clip->samplesReady());  // a streamed tune is made as it plays
  // A clip loaded later is queued at once.
  write("sounds/later.recipe", kHalfSecond);
  SoundClipLoad later = library().load("sounds/later.recipe");
  ASSERT_TRUE(later.ok());
  for (int i = 0; i < 200 && !later.clip->samplesReady(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(later.clip->samplesReady());
  EXPECT_NEAR(later.clip->pcm()->lengthSeconds(), 0.5, 1e-4);
}

TEST_F(SoundAssets, APrefetchedClipIsKeptIn16BitsAndSoundsAsTheFloatOne) {
  SoundClipLoad held = library().load("sounds/half.recipe");
  ASSERT_TRUE(held.ok());
  EXPECT_EQ(held.clip->compact(), nullptr);  // not prefetched: no 16-bit copy
  // A copy, not a reference, to compare with the 16-bit version later.
  const synth::PcmBuffer direct = *held.clip->pcm();
  // The same recipe under a second name: loading the first path again would return the cached
  // clip, which was made without prefetch.
  write("sounds/same.recipe", kHalfSecond);
  library().setPrefetch(true);
  SoundClipLoad ahead = library().load("sounds/same.recipe");
  ASSERT_TRUE(ahead.ok());
  // There is no polling here, so this call itself has to yield the finished samples once the clip
  // has been queued.
  const std::shared_ptr<const synth::Pcm16>& small = ahead.clip->compact();
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->samples, synth::Pcm16::from(direct).samples);
  EXPECT_EQ(small->channels, direct.channels);
  EXPECT_EQ(small->sampleRate, direct.sampleRate);
  const synth::PcmBuffer& back = *ahead.clip->pcm();
  ASSERT_EQ(back.samples.size(), direct.samples.size());
  float worst = 0;
  for (std::size_t i = 0; i < back.samples.size(); ++i)
    worst = std::max(worst, std::abs(back.samples[i] - direct.samples[i]));
  // Rounding to the nearest of the 1/32767 steps moves a sample by at most half a step, about
  // 0.000015; the rest is slack for float arithmetic.
  EXPECT_LE(worst, 0.5f / 32767.0f + 1e-7f);
  // Guards against a comparison of two empty or tiny buffers, which would pass without showing
  // anything.
  EXPECT_GT(direct.samples.size(), 1000u);
}

TEST(Pcm16, SamplesAreRoundedToTheNearestStepAndClamped) {
  struct Case {
    float in;
    std::int16_t out;
  };
  // The scale is 32767 on both sides, so -1 gives -32767 and not -32768. Halves round away from
  // zero here: 0.5 becomes 16383.5 and then 16384, while -0.25 becomes -8191.75 and then -8192.
  const Case cases[] = {{0.0f, 0},       {1.0f, 32767}, {-1.0f, -32767}, {2.5f, 32767},
                        {-7.0f, -32767}, {0.5f, 16384}, {-0.25f, -8192}, {1.0f / 32767.0f, 1}};
  synth::PcmBuffer pcm;
  for (const Case& c : cases) pcm.samples.push_back(c.in);
  const synth::Pcm16 small = synth::Pcm16::from(pcm);
  ASSERT_EQ(small.samples.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(small.samples[i], cases[i].out) << "from " << cases[i].in;
}

TEST_F(SoundAssets, EachClipIsLoadedOnceAndSharedByEveryPathThatNamesIt) {
  SoundClipLoad first = library().load("sounds/half.recipe");
  ASSERT_TRUE(first.ok()) << first.error;
  // Spoil the file: a second read would fail, so a good answer can only come from the cache.
  write("sounds/half.recipe", kBadRecipe);
  // No folder named x exists, so the last spelling has to be reduced as text, without asking the
  // file system.
  for (const char* same : {"sounds/half.recipe", "./sounds/half.recipe", "sounds//half.recipe",
                           "sounds/x/../half.recipe"}) {
    SoundClipLoad again = library().load(same);
    ASSERT_TRUE(again.ok()) << same << ": " << again.error;
    // Compares pointers: the very same clip must come back, not an equal one.
    EXPECT_EQ(again.clip, first.clip) << same;
  }
  EXPECT_EQ(library().cachedCount(), 1u);
}

TEST_F(SoundAssets, FailuresNameTheAssetAndWhatIsWrong) {
  struct Case {
    const char* path;
    const char* error;  // the message starts with this
  };
  // A missing recipe is told apart from a file of the wrong kind, a recipe error carries its line,
  // and a path that leaves the root is refused, even when it climbs out only after entering a
  // valid folder.
  const Case cases[] = {
      {"sounds/none.recipe", "sounds/none.recipe: no such sound file"},
      {"sounds/none.wav", "sounds/none.wav: not a sound file"},
      {"sounds", "sounds: not a sound file"},
      {"sounds/bad.recipe", "sounds/bad.recipe:4: unknown wave 'sin'"},
      {"sounds/bad.wav", "sounds/bad.wav: not a sound file"},
      {"sounds/tune.mp3", "sounds/tune.mp3: not a sound file"},
      {"../outside.recipe", "../outside.recipe: not a file of the game's data"},
      {"sounds/../../outside.wav", "sounds/../../outside.wav: not a file of the game's data"},
      {"/etc/outside.wav", "/etc/outside.wav: not a file of the game's data"},
      {"", ": not a file of the game's data"},
  };
  for (const Case& c : cases) {
    SoundClipLoad got = library().load(c.path);
    EXPECT_FALSE(got.ok()) << c.path;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the message stays free.
    EXPECT_EQ(got.error.rfind(c.error, 0), 0u) << c.path << " gave: " << got.error;
    EXPECT_EQ(got.error.find(root.string()), std::string::npos)
        << "messages name assets, not this machine's folders: " << got.error;
  }
  EXPECT_EQ(library().cachedCount(), 0u);
  // A failure is not remembered: once the file is fixed it loads.
  write("sounds/bad.recipe", kHalfSecond);
  EXPECT_TRUE(library().load("sounds/bad.recipe").ok());
}

// Calf sets nothing but its clip and Quiet not even that, so they show the defaults beside Cow's
// explicit values.
constexpr const char* kScene = R"(version: 1
objects:
  - name: Cow
    components:
      - class: SoundSource
        clip: sounds/half.recipe
        loop: true
        volume: 0.5
        playOnAwake: true
  - name: Calf
    components:
      - class: SoundSource
        clip: sounds/half.recipe
  - name: Quiet
    components:
      - class: SoundSource
)";

TEST_F(SoundAssets, SceneFilesNameClipsByPathAndShareOneLoad) {
  // Both registrations come before the load: the loader needs to know the component class and how
  // to turn a path into a clip.
  registerSoundAssets(engine);
  registerSoundComponents(engine.components());
  LoadedFile f = SceneLoader(engine).loadText(kScene, "farm.yaml");
  ASSERT_TRUE(f.ok()) << f.errors.front();
  ASSERT_EQ(f.roots.size(), 3u);
  // These pointers are used again after the roots have moved into the scene, so adoption must keep
  // the same objects alive.
  auto* cow = f.roots[0]->getComponent<SoundSource>();
  auto* calf = f.roots[1]->getComponent<SoundSource>();
  auto* quiet = f.roots[2]->getComponent<SoundSource>();
  ASSERT_TRUE(cow && calf && quiet);
  ASSERT_TRUE(cow->clip);
  EXPECT_EQ(cow->clip->name(), "sounds/half.recipe");
  EXPECT_EQ(cow->clip, calf->clip);
  EXPECT_TRUE(cow->loop);
  EXPECT_FLOAT_EQ(cow->volume, 0.5f);
  EXPECT_FALSE(calf->loop);
  EXPECT_FLOAT_EQ(calf->volume, 1.0f);
  EXPECT_FALSE(calf->playOnAwake);
  EXPECT_FALSE(quiet->clip);

  // In the scene, the one that plays on awake plays.
  engine.scene().adoptAll(std::move(f.roots));
  // No frame has run since adoption, so joining the scene is itself what wakes the source and
  // starts it.
  EXPECT_TRUE(cow->isPlaying());
  EXPECT_FALSE(calf->isPlaying());
}

TEST_F(SoundAssets, ABadClipInASceneFileIsReportedAtItsLine) {
  registerSoundAssets(engine);
  registerSoundComponents(engine.components());
  struct Case {
    const char* value;
    const char* error;
  };
  for (const Case& c :
       {Case{"sounds/bad.recipe",
             "farm.yaml:5: SoundSource.clip: "
             "sounds/bad.recipe:4: unknown wave 'sin'"},
        Case{"sounds/gone.recipe",
             "farm.yaml:5: SoundSource.clip: sounds/gone.recipe: no such sound file"},
        Case{"{file: sounds/half.recipe}",
             "farm.yaml:5: SoundSource.clip: expected the path of a sound file"}}) {
    std::string text = std::string("version: 1\nobjects:\n  - name: Cow\n    components:\n") +
                       "      - {class: SoundSource, clip: " + c.value + "}\n";
    LoadedFile f = SceneLoader(engine).loadText(text, "farm.yaml");
    // One bad field must give exactly one error, with no follow-up complaints from the same
    // component.
    ASSERT_EQ(f.errors.size(), 1u) << c.value;
    EXPECT_EQ(f.errors[0].rfind(c.error, 0), 0u) << f.errors[0];
  }
}

}  // namespace
}  // namespace pp
