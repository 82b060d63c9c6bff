// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture the game ships must draw as it was drawn: the SVG reader quietly skips what it
// does not know, so a clip path or a mask shows up as a stray corner or a lost shape on screen
// rather than as an error anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pp {
namespace {

// What the reader ignores or draws wrongly (see the style guide in assets/README.md).
constexpr const char* kUnsupported[] = {"<clipPath", "clip-path=", "<mask",  "mask=",
                                        "<filter",   "filter=",    "<text",  "<use",
                                        "<symbol",   "<pattern",   "<image", "stroke-dasharray"};

// "file:line: what" for every use of an unsupported feature in the SVG text.
std::vector<std::string> problems(const std::string& name, std::istream& in) {
  std::vector<std::string> out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // Comments may name the features they avoid.
    if (line.find("<!--") != std::string::npos) continue;
    for (const char* feature : kUnsupported) {
      if (line.find(feature) != std::string::npos)
        out.push_back(name + ":" + std::to_string(n) + ": uses " + feature);
    }
  }
  return out;
}

TEST(SvgAssets, TheCheckFindsWhatTheReaderWouldSkip) {
  std::istringstream bad(
      "<svg>\n<!-- no <clipPath here -->\n<g clip-path=\"url(#c)\">\n<rect/>\n</g>\n</svg>\n");
  const auto found = problems("bad.svg", bad);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], "bad.svg:3: uses clip-path=");
}

TEST(SvgAssets, EveryShippedPictureUsesOnlyWhatTheReaderDraws) {
  const std::filesystem::path root = PIECEPLAY_ASSETS_DIR;
  int seen = 0;
  std::vector<std::string> all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".svg") continue;
    ++seen;
    std::ifstream in(entry.path());
    for (std::string& p : problems(entry.path().lexically_relative(root).generic_string(), in))
      all.push_back(std::move(p));
  }
  EXPECT_GT(seen, 0);
  for (const std::string& p : all) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace pp
