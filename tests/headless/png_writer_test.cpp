// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/headless/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

namespace pp::headless {
namespace {

namespace fs = std::filesystem;

// Checks the PNG writer by writing small images to disk, decoding them again with libpng and
// comparing the bytes. The fixture gives each test an empty folder named after it and a shared 3x2
// pixel table. A test hands that table, or a rearranged copy, to writePng, which answers with an
// empty string on success and otherwise with an error text that carries the path. Input that is
// refused must also leave no file behind.
struct Decoded {
  bool ok = false;
  std::string message;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // top row first, tightly packed
};

Decoded readPng(const fs::path& path) {
  Decoded d;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    d.message = image.message;
    return d;
  }
  // Set after the header is read and before the buffer is sized: it makes libpng convert whatever
  // the file holds to four 8-bit channels, and PNG_IMAGE_SIZE depends on it. The 3x2 image needs 3
  // * 2 * 4 = 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  d.rgba.resize(PNG_IMAGE_SIZE(image));
  d.ok = png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr) != 0;
  if (!d.ok) d.message = image.message;
  png_image_free(&image);
  return d;
}

class PngWriter : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("png_writer_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A 3x2 image whose every pixel differs, with partial alpha to catch any premultiplying.
  static constexpr std::array<std::uint8_t, 24> kPixels{
      255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,  // top row
      10,  20, 30, 128, 40, 50,  60, 0,   70, 80, 90,  1,    // bottom row
  };

  fs::path dir_;
};

TEST_F(PngWriter, WritesAFileThatReadsBackPixelForPixel) {
  const fs::path file = dir_ / "tight.png";
  ASSERT_EQ(writePng(file.string(), 3, 2, kPixels.data(), 12), "");
  Decoded d = readPng(file);
  ASSERT_TRUE(d.ok) << d.message;
  EXPECT_EQ(d.width, 3);
  EXPECT_EQ(d.height, 2);
  EXPECT_EQ(d.rgba, std::vector<std::uint8_t>(kPixels.begin(), kPixels.end()));
}

TEST_F(PngWriter, HonoursPaddedAndBottomUpStrides) {
  // Rows padded to 16 bytes, stored bottom row first: the file must still show the top row first.
  std::vector<std::uint8_t> buffer(32, 0xEE);
  std::memcpy(buffer.data(), kPixels.data() + 12, 12);  // bottom row
  std::memcpy(buffer.data() + 16, kPixels.data(), 12);  // top row
  const fs::path padded = dir_ / "bottom_up.png";
  // The pointer names the top row, at byte 16, and the stride of -16 steps back to the bottom row
  // at byte 0. The 0xEE padding must not reach the file.
  ASSERT_EQ(writePng(padded.string(), 3, 2, buffer.data() + 16, -16), "");
  Decoded d = readPng(padded);
  ASSERT_TRUE(d.ok) << d.message;
  EXPECT_EQ(d.rgba, std::vector<std::uint8_t>(kPixels.begin(), kPixels.end()));

  const fs::path topDown = dir_ / "top_down.png";
  ASSERT_EQ(writePng(topDown.string(), 3, 1, buffer.data() + 16, 16), "");
  d = readPng(topDown);
  ASSERT_TRUE(d.ok) << d.message;
  EXPECT_EQ(d.height, 1);
  EXPECT_EQ(d.rgba, std::vector<std::uint8_t>(kPixels.begin(), kPixels.begin() + 12));
}

TEST_F(PngWriter, ReportsBadInputAndUnwritablePathsWithThePath) {
  const std::string file = (dir_ / "x.png").string();
  EXPECT_NE(writePng(file, 0, 2, kPixels.data(), 12).find(file + ": "), std::string::npos);
  EXPECT_NE(writePng(file, 3, 2, nullptr, 12), "");
  EXPECT_NE(writePng(file, 3, 2, kPixels.data(), 8), "");  // stride shorter than a row
  EXPECT_NE(writePng("", 3, 2, kPixels.data(), 12), "");
  EXPECT_FALSE(fs::exists(file));

  const std::string missingDir = (dir_ / "no" / "such" / "dir.png").string();
  const std::string err = writePng(missingDir, 3, 2, kPixels.data(), 12);
  EXPECT_EQ(err.rfind(missingDir + ": ", 0), 0u) << err;
  // The path and ": " alone would be exactly this long, so a longer text proves that a reason
  // follows them.
  EXPECT_GT(err.size(), missingDir.size() + 2);
}

}  // namespace
}  // namespace pp::headless
