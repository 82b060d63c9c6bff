// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/headless/png_writer.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace pp::headless {

std::string writePng(const std::string& path, int width, int height, const std::uint8_t* rgba,
                     std::ptrdiff_t stride) {
  const std::string prefix = path + ": ";
  if (path.empty()) return "(empty path): cannot write a PNG without a file name";
  if (width <= 0 || height <= 0) return prefix + "image has no pixels";
  if (!rgba) return prefix + "no pixel data";
  const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width) * 4;
  if (std::llabs(stride) < rowBytes) return prefix + "row stride is smaller than a row";
  if (std::llabs(stride) > PNG_UINT_31_MAX) return prefix + "row stride is too large";

  // The simplified API keeps libpng's setjmp error handling inside libpng, away from our frames.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;

  // libpng wants the lowest address of the buffer; for a bottom-up layout that is the last row.
  const std::uint8_t* first = stride < 0 ? rgba + stride * (height - 1) : rgba;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, first,
                                         static_cast<png_int_32>(stride), nullptr);
  if (!ok) {
    std::string message = prefix + image.message;
    png_image_free(&image);  // libpng has already removed a file it could not finish
    return message;
  }
  png_image_free(&image);
  return {};
}

}  // namespace pp::headless
