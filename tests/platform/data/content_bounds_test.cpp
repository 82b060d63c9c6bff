// SPDX-License-Identifier: GPL-3.0-or-later
// Content that would take the machine (includes that multiply, files without end, particles by
// the million, a picture hundreds of screens wide) is refused at load with its file and line,
// in well under a second, and nothing blocks on a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/engine.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/scene_loader.h"
#include "platform/platform_setup.h"
#include "platform/render/sprite_library.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// The parent folders are made first because a case may name a file in a subfolder, such as
// art/back.svg.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string scene(const std::string& objects) {
  return "version: 1\nobjects:\n" + objects;
}

// A file that includes `next` `times` times, as the children of one object.
std::string includer(const std::string& next, int times) {
  std::string text = "  - name: Box\n    children:\n";
  for (int i = 0; i < times; ++i) text += "      - include: " + next + "\n";
  return scene(text);
}

std::string particlesScene(const std::string& file) {
  return scene("  - name: Sun\n    components:\n      - {class: ParticleSystem, settings: " + file +
               "}\n");
}

// A picture of 1728x972 pixels, the size of a level's background.
const std::string kBack =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1728\" height=\"972\" viewBox=\"0 0 1728 "
    "972\"><rect width=\"1728\" height=\"972\" fill=\"#8ce99a\"/></svg>\n";

// make runs in the test process before the fork, so the child finds its files ready.
struct BoundCase {
  const char* name;
  std::function<void(const fs::path& assets)> make;  // writes scene.yaml and what it needs
  std::string error;                                 // in the load's errors, exactly once
};

// Each case loads its scene in a forked child, which sends the seconds taken and then the errors
// through a pipe. Its exit code is 0 when the load was refused, 1 when it passed and 2 when the
// report could not be written.
TEST(ContentBounds, WhatWouldTakeTheMachineIsRefusedAtLoadWithItsFileAndLine) {
  const BoundCase cases[] = {
      {"includes that multiply, eight deep",
       [](const fs::path& a) {
         write(a / "scene.yaml", includer("i1.yaml", 6));
         for (int d = 1; d < 8; ++d)
           write(a / ("i" + std::to_string(d) + ".yaml"),
                 includer("i" + std::to_string(d + 1) + ".yaml", 6));
         write(a / "i8.yaml", scene("  - name: Leaf\n"));
       },
       "i7.yaml:10: the scene's includes reach 256 files, as many as one scene may read"},
      {"includes that add up past the bytes one scene may read",
       [](const fs::path& a) {
         write(a / "scene.yaml", includer("big.yaml", 6));
         write(a / "big.yaml", scene("  - name: Big\n") + "#" + std::string(900 << 10, 'x') + "\n");
       },
       "scene.yaml:9: the scene's includes pass 4 MiB, as much as one scene may read"},
      {"an include larger than a data file may be",
       [](const fs::path& a) {
         write(a / "scene.yaml", includer("big.yaml", 1));
         // The padding alone is 1 MiB, so the lines around it push the file just over the limit.
         write(a / "big.yaml", scene("  - name: Big\n") + "#" + std::string(1 << 20, 'x') + "\n");
       },
       "scene.yaml:5: cannot read included file 'big.yaml' (larger than the 1 MiB such a file may "
       "have"},
      {"a pipe behind an include",
       [](const fs::path& a) {
         write(a / "scene.yaml", includer("pipe.yaml", 1));
         // Opening a pipe for reading waits until someone opens it for writing, and nobody does
         // here. A failed ASSERT leaves only this lambda, not the whole test.
         ASSERT_EQ(::mkfifo((a / "pipe.yaml").c_str(), 0644), 0);
       },
       "scene.yaml:5: cannot read included file 'pipe.yaml' (not a regular file (a pipe))"},
      {"a device behind an include",
       [](const fs::path& a) {
         write(a / "scene.yaml", includer("zero.yaml", 1));
         // /dev/zero never ends and reports no size, so a check of the size alone would not stop
         // it.
         fs::create_symlink("/dev/zero", a / "zero.yaml");
       },
       "scene.yaml:5: cannot read included file 'zero.yaml' (not a regular file (a device))"},
      {"a pipe as particle settings",
       [](const fs::path& a) {
         write(a / "scene.yaml", particlesScene("fx/p.particles"));
         fs::create_directories(a / "fx");
         ASSERT_EQ(::mkfifo((a / "fx/p.particles").c_str(), 0644), 0);
       },
       "fx/p.particles: not a regular file (a pipe)"},
      {"a pipe as a picture",
       [](const fs::path& a) {
         write(a / "scene.yaml", scene("  - name: Back\n    components:\n      - {class: "
                                       "SpriteRenderer, sprite: art/back.svg}\n"));
         fs::create_directories(a / "art");
         ASSERT_EQ(::mkfifo((a / "art/back.svg").c_str(), 0644), 0);
       },
       "art/back.svg: not a regular file (a pipe)"},
      {"ten million particles at once",
       [](const fs::path& a) {
         write(a / "scene.yaml", particlesScene("p.particles"));
         write(a / "p.particles",
               "emissionRate: 0\nmaxParticles: 10000000\nbursts: [[0, 10000000]]\n");
       },
       "p.particles:2: maxParticles: 10000000 is outside 1..1000"},
      {"a burst of 1e30",
       [](const fs::path& a) {
         write(a / "scene.yaml", particlesScene("p.particles"));
         write(a / "p.particles", "emissionRate: 0\nbursts: [[0, 1e30]]\n");
       },
       "p.particles:2: bursts: a burst of 1e+30 is not a whole count from 0 to 1000"},
      {"a hundred million particles a second",
       [](const fs::path& a) {
         write(a / "scene.yaml", particlesScene("p.particles"));
         write(a / "p.particles", "duration: 1\nemissionRate: 1e8\n");
       },
       "p.particles:2: emissionRate: 1e+08 particles a second is outside 0..1000"},
      {"a cap below one, set in the scene",
       [](const fs::path& a) {
         // Written in block style, the value has a line of its own, the sixth of the scene, and
         // the error must name that line.
         write(a / "scene.yaml", scene("  - name: Sun\n    components:\n      - class: "
                                       "ParticleSystem\n        maxParticles: -5\n"));
       },
       "scene.yaml:6: ParticleSystem.maxParticles: -5 is outside 1..1000"},
      {"a background at ppu 0.5",
       [](const fs::path& a) {
         // 1728 pixels at 0.5 pixels per unit are 3456 units; it would take a ppu of 24 to bring
         // the width down to 72.
         write(a / "scene.yaml", scene("  - name: Back\n    components:\n      - {class: "
                                       "SpriteRenderer, sprite: {svg: art/back.svg, ppu: 0.5}}\n"));
         write(a / "art/back.svg", kBack);
       },
       "scene.yaml:5: SpriteRenderer.sprite: 'art/back.svg' at ppu 0.5 is 3456 world units "
       "across, over the 72 a picture may span"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The process id keeps test runs at the same time apart; the cases of one run share the path,
    // so it is emptied before each.
    const fs::path assets = fs::temp_directory_path() / ("pp-bounds-" + std::to_string(::getpid()));
    fs::remove_all(assets);
    c.make(assets);
    // In a child: a load that blocked or ate the machine would hold the test, not fail it.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(out[0]);
      ::alarm(10);
      // The engine is built after the fork, so no case leaves state behind for the next one.
      Engine engine;
      engine.log().setEchoToStderr(false);
      engine.system<AssetCatalog>().setRoot(assets);
      installPlatform(engine);
      // The clock starts after the setup, so only the load counts against the limit of one second.
      const auto start = std::chrono::steady_clock::now();
      LoadedFile f = SceneLoader(engine).loadFile("scene.yaml");
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::string report = std::to_string(seconds) + "\n";
      for (const std::string& e : f.errors) report += e + "\n";
      // _exit skips the exit handlers and buffered output that the child inherited from the test
      // process.
      if (::write(out[1], report.data(), report.size()) < 0) ::_exit(2);
      ::_exit(f.ok() ? 1 : 0);
    }
    ::close(out[1]);
    std::string report;
    char buffer[4096];
    // The pipe is drained before the wait: a child whose report overfills the pipe would otherwise
    // block in write while the parent waits for it. The loop ends once no write end is open, which
    // is why the parent closed its own.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
      report.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    fs::remove_all(assets);
    // The alarm ends the child by a signal, so it has no exit code to read.
    if (!WIFEXITED(status)) {
      ADD_FAILURE() << "the load blocked or ran out of time";
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the load passed:\n" << report;
    std::size_t count = 0;
    // The refusal must appear exactly once: none means the wrong error, and more mean that it was
    // repeated for other includes.
    for (std::size_t at = report.find(c.error); at != std::string::npos;
         at = report.find(c.error, at + 1))
      ++count;
    EXPECT_EQ(count, 1u) << report.substr(0, 2000);
    // atof stops at the end of the first line, which holds the seconds.
    EXPECT_LT(std::atof(report.c_str()), 1.0) << "seconds to refuse it";
  }
}

}  // namespace
}  // namespace pp
