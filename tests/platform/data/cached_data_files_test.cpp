// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/animation_library.h"
#include "platform/core/core_fixture.h"
#include "platform/data/asset_catalog.h"
#include "platform/particles/particle_settings.h"

namespace pp {
namespace {

// The two libraries of data files that are read once and shared: each with a file that reads
// and one that does not.
struct Animations {
  using Library = AnimationLibrary;
  static constexpr const char* kKind = "animation";
  static constexpr const char* kGood = "layers:\n  - states:\n      Idle:\n        length: 1\n";
  static constexpr const char* kBroken = "layers:\n  - [\n";
};
struct Particles {
  using Library = ParticleLibrary;
  static constexpr const char* kKind = "particles";
  static constexpr const char* kGood = "duration: 1\nlooping: false\n";
  static constexpr const char* kBroken = "duration: 1\nlooping: [\n";
};

template <class Files>
class CachedFiles : public ::testing::Test, public testing::EngineFixture {
 protected:
  CachedFiles() {
    folder = std::filesystem::temp_directory_path() /
             ("pp-cached-" + std::to_string(::getpid()) + "-" + Files::kKind);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine.system<AssetCatalog>().setRoot(folder);
  }
  ~CachedFiles() override {
    engine.shutdown();
    std::filesystem::remove_all(folder);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  typename Files::Library& library() { return engine.system<typename Files::Library>(); }
  std::filesystem::path folder;
};

using Kinds = ::testing::Types<Animations, Particles>;
TYPED_TEST_SUITE(CachedFiles, Kinds);

TYPED_TEST(CachedFiles, EachFileIsReadOnceWithItsProblemsAndAMissingOneIsNamed) {
  this->write("a", TypeParam::kGood);
  this->write("b", TypeParam::kBroken);
  auto& lib = this->library();
  const auto& a = lib.load("a");
  EXPECT_TRUE(a.ok());
  EXPECT_EQ(lib.filesRead(), 1);
  // The file changed on disk: the run keeps what it read first.
  this->write("a", TypeParam::kBroken);
  EXPECT_EQ(&lib.load("a"), &a);
  EXPECT_TRUE(lib.load("a").ok());

  const auto& b = lib.load("b");
  EXPECT_FALSE(b.ok());
  ASSERT_FALSE(b.errors.empty());
  EXPECT_EQ(b.errors.front().rfind("b:", 0), 0u) << b.errors.front();
  EXPECT_EQ(&lib.load("b"), &b);  // a problem is reported once, not on every use
  EXPECT_EQ(lib.filesRead(), 2);

  const auto& none = lib.load("none");
  ASSERT_EQ(none.errors.size(), 1u);
  EXPECT_EQ(none.errors[0], std::string("none: no such ") + TypeParam::kKind + " file");
  EXPECT_EQ(&lib.load("none"), &none);
  EXPECT_EQ(lib.filesRead(), 2);
}

// Forgotten controllers are read again, as the file now stands; players keep the ones they hold.
TEST(AnimationLibraryClear, ForgetsEveryControllerSoTheNextLoadReadsItsFileAgain) {
  testing::EngineFixture f;
  const auto folder =
      std::filesystem::temp_directory_path() / ("pp-clear-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  f.engine.system<AssetCatalog>().setRoot(folder);
  std::ofstream(folder / "a.anim") << Animations::kGood;
  auto& lib = f.engine.system<AnimationLibrary>();
  const auto held = lib.load("a.anim").controller;
  ASSERT_TRUE(held);
  std::ofstream(folder / "a.anim") << Animations::kBroken;
  lib.clear();
  EXPECT_FALSE(lib.load("a.anim").ok());
  EXPECT_EQ(lib.filesRead(), 2);
  EXPECT_EQ(held.use_count(), 1);  // still the player's own
  f.engine.shutdown();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pp
