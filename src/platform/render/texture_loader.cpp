// SPDX-License-Identifier: GPL-3.0-or-later
// The one file of the platform that talks to SDL_image; no SDL type leaves it.
#include "platform/render/texture_loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <png.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <sstream>

#include "platform/core/regular_file.h"

namespace pp {

namespace {

std::string label(const std::filesystem::path& path) {
  return path.string();
}

TextureLoad failure(std::string_view name, std::string_view what) {
  TextureLoad r;
  r.error = std::string(name) + ": " + std::string(what);
  return r;
}

}  // namespace

TextureLoad loadPngTexture(const std::filesystem::path& path) {
  // Read whole first: the library's own open would wait on a pipe and read a device for ever.
  std::string bytesIn;
  if (const FileRead read = readRegularFile(path, kMaxPictureFileBytes, bytesIn); !read.ok())
    return failure(label(path),
                   read.status == FileRead::Status::Missing ? "cannot open the file" : read.what);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytesIn.data(), bytesIn.size())) {
    return failure(label(path), image.message[0] ? image.message : "cannot read the PNG file");
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxTextureSide ||
      image.height > kMaxTextureSide) {
    png_image_free(&image);
    return failure(label(path), "picture size " + std::to_string(image.width) + "x" +
                                    std::to_string(image.height) + " is out of range");
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    std::string what = image.message[0] ? image.message : "damaged PNG data";
    png_image_free(&image);
    return failure(label(path), what);
  }
  auto tex = std::make_shared<Texture>(static_cast<int>(image.width),
                                       static_cast<int>(image.height), label(path));
  Texel* out = tex->data();
  for (std::size_t i = 0, n = bytes.size() / 4; i < n; ++i) {
    const std::uint8_t* p = &bytes[i * 4];
    out[i] = premultipliedTexel(p[0], p[1], p[2], p[3]);
  }
  return {std::move(tex), {}};
}

namespace {

// A length attribute of the root <svg> element ("1280", "720px", "64.5"); 0 when absent.
double svgAttribute(std::string_view svg, std::string_view name) {
  std::size_t tag = svg.find("<svg");
  if (tag == std::string_view::npos) return 0;
  std::size_t end = svg.find('>', tag);
  std::string_view head =
      svg.substr(tag, end == std::string_view::npos ? std::string_view::npos : end - tag);
  for (std::size_t at = head.find(name); at != std::string_view::npos;
       at = head.find(name, at + 1)) {
    if (at == 0 || (head[at - 1] != ' ' && head[at - 1] != '\n' && head[at - 1] != '\t')) continue;
    std::size_t q = at + name.size();
    if (q + 1 >= head.size() || head[q] != '=' || (head[q + 1] != '"' && head[q + 1] != '\''))
      continue;
    return std::atof(std::string(head.substr(q + 2, 16)).c_str());
  }
  return 0;
}

// The root element's tag, "<svg" up to its closing '>' (left out); empty when there is none.
std::string_view rootTag(std::string_view svg) {
  std::size_t tag = svg.find("<svg");
  if (tag == std::string_view::npos) return {};
  std::size_t end = svg.find('>', tag);
  if (end == std::string_view::npos) return {};
  return svg.substr(tag, end - tag);
}

// The four numbers of the root's viewBox; false when it has none or it is malformed.
bool svgViewBox(std::string_view svg, double box[4]) {
  std::string_view head = rootTag(svg);
  std::size_t at = head.find(" viewBox=");
  if (at == std::string_view::npos || at + 10 >= head.size()) return false;
  const char quote = head[at + 9];
  std::size_t close = head.find(quote, at + 10);
  if ((quote != '"' && quote != '\'') || close == std::string_view::npos) return false;
  std::string numbers(head.substr(at + 10, close - at - 10));
  for (char& c : numbers) {
    if (c == ',') c = ' ';
  }
  std::istringstream in(numbers);
  return static_cast<bool>(in >> box[0] >> box[1] >> box[2] >> box[3]) && box[2] > 0 && box[3] > 0;
}

// The attributes of a root tag (what follows "<svg") without its width, height and viewBox.
std::string withoutSizing(std::string_view attrs) {
  std::string out;
  std::size_t i = 0;
  while (i < attrs.size()) {
    // One attribute: the space before it, its name, optional spaces, '=', spaces, a quoted value.
    std::size_t start = i;
    while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    std::size_t name = i;
    while (i < attrs.size() && attrs[i] != '=' &&
           !std::isspace(static_cast<unsigned char>(attrs[i])))
      ++i;
    const std::string_view key = attrs.substr(name, i - name);
    while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    if (i < attrs.size() && attrs[i] == '=') {
      ++i;
      while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
      if (i < attrs.size() && (attrs[i] == '"' || attrs[i] == '\'')) {
        const std::size_t close = attrs.find(attrs[i], i + 1);
        i = close == std::string_view::npos ? attrs.size() : close + 1;
      }
    }
    if (i == start) ++i;  // nothing an attribute can start with: keep it and go on
    if (key != "width" && key != "height" && key != "viewBox")
      out.append(attrs.substr(start, i - start));
  }
  return out;
}

// A band of about a sixth of a 1280x720 screen: small enough to spread, big enough that the
// picture's parsing, repeated per band, stays a small share of the work.
constexpr std::int64_t kBandPixels = 1280 * 180;
constexpr int kMaxBands = 8;

}  // namespace

int svgBandCount(std::string_view svg, int width, int height) {
  const std::int64_t pixels = std::int64_t{width} * height;
  if (pixels < 2 * kBandPixels) return 1;
  // Bands match the whole only when nothing is rescaled but the viewBox, evenly in x and y.
  if (svgAttribute(svg, "width") != width || svgAttribute(svg, "height") != height) return 1;
  double box[4];
  if (!svgViewBox(svg, box)) return 1;
  const double sx = width / box[2], sy = height / box[3];
  if (std::abs(sx - sy) > 1e-9 * sx) return 1;
  const auto bands = static_cast<int>((pixels + kBandPixels - 1) / kBandPixels);
  return std::clamp(std::min(bands, height / 32), 1, kMaxBands);
}

std::string svgBand(std::string_view svg, int width, int height, int y0, int y1) {
  double box[4];
  std::string_view head = rootTag(svg);
  if (head.empty() || !svgViewBox(svg, box) || height <= 0 || y0 < 0 || y1 <= y0 || y1 > height)
    return std::string(svg);
  std::string rest = withoutSizing(head.substr(4));
  char sized[160];
  std::snprintf(sized, sizeof sized,
                " width=\"%d\" height=\"%d\" viewBox=\"%.17g %.17g %.17g %.17g\"", width, y1 - y0,
                box[0], box[1] + box[3] * y0 / height, box[2], box[3] * (y1 - y0) / height);
  const std::size_t at = static_cast<std::size_t>(head.data() - svg.data());
  std::string out;
  out.reserve(svg.size() + 64);
  out.append(svg.substr(0, at + 4)).append(sized).append(rest).append(svg.substr(at + head.size()));
  return out;
}

std::pair<double, double> svgDeclaredSize(std::string_view svg) {
  double dw = svgAttribute(svg, "width"), dh = svgAttribute(svg, "height");
  double box[4];
  if ((!(dw > 0) || !(dh > 0)) && svgViewBox(svg, box)) {
    // The reader takes a missing side from the viewBox, scaled as the other side scales it.
    if (dw > 0) {
      dh = box[3] * dw / box[2];
    } else if (dh > 0) {
      dw = box[2] * dh / box[3];
    } else {
      dw = box[2];
      dh = box[3];
    }
  }
  if (!(dw > 0) || !(dh > 0) || !std::isfinite(dw) || !std::isfinite(dh)) return {0, 0};
  return {dw, dh};
}

int svgRootLine(std::string_view svg) {
  const std::size_t tag = svg.find("<svg");
  if (tag == std::string_view::npos) return 1;
  return 1 + static_cast<int>(
                 std::count(svg.begin(), svg.begin() + static_cast<std::ptrdiff_t>(tag), '\n'));
}

namespace {

// True when the root's attribute `name` is written at all, whatever its value.
bool hasSvgAttribute(std::string_view head, std::string_view name) {
  for (std::size_t at = head.find(name); at != std::string_view::npos;
       at = head.find(name, at + 1)) {
    const bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(head[at - 1]));
    const std::size_t after = at + name.size();
    if (startsWord && after < head.size() && (head[after] == '=' || head[after] == ' '))
      return true;
  }
  return false;
}

// Whether nothing but blanks and comments follows `from`.
bool onlyBlanksAndCommentsFrom(std::string_view svg, std::size_t from) {
  while (from < svg.size()) {
    const char c = svg[from];
    if (std::isspace(static_cast<unsigned char>(c)) || c == '\0') {
      ++from;
    } else if (svg.substr(from, 4) == "<!--") {
      const std::size_t end = svg.find("-->", from + 4);
      if (end == std::string_view::npos) return false;
      from = end + 3;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string svgRootProblem(std::string_view svg) {
  const std::size_t tag = svg.find("<svg");
  if (tag == std::string_view::npos) return "not an SVG picture (no <svg> root)";
  const std::size_t close = svg.find('>', tag);
  if (close == std::string_view::npos) return "the <svg> root is cut off before its '>'";
  const std::string_view head = svg.substr(tag, close - tag);
  // A length the reader cannot take ("nan", "-3", "wide") is not left to it: it would draw
  // nothing, and keep some of its memory for good.
  for (std::string_view side : {std::string_view("width"), std::string_view("height")}) {
    if (!hasSvgAttribute(head, side)) continue;
    const double v = svgAttribute(svg, side);
    if (!(v > 0) || !std::isfinite(v))
      return "the <svg> root's " + std::string(side) + " is not a size above 0";
  }
  // A file cut short still draws, without whatever it lost: the end of the root shows it whole.
  if (head.ends_with("/")) return {};
  const std::size_t end = svg.rfind("</svg>");
  if (end == std::string_view::npos || end < close || !onlyBlanksAndCommentsFrom(svg, end + 6))
    return "the picture ends before its closing </svg> (a file cut short?)";
  return {};
}

std::string svgSizeProblem(std::string_view svg, int width, int height) {
  const std::string limit = " (at most " + std::to_string(kMaxTextureSide) + " a side)";
  auto side = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return std::string(text);
  };
  const auto [dw, dh] = svgDeclaredSize(svg);
  if (dw > kMaxTextureSide || dh > kMaxTextureSide)
    return "the picture declares a size of " + side(dw) + "x" + side(dh) + " pixels" + limit;
  if (width < 0 || height < 0 || width > kMaxTextureSide || height > kMaxTextureSide)
    return "asked size " + std::to_string(width) + "x" + std::to_string(height) +
           " is out of range" + limit;
  // One asked side scales the other by the picture's own shape, which may be far from square.
  const auto [rw, rh] = svgRasterSize(svg, width, height);
  if (rw > kMaxTextureSide || rh > kMaxTextureSide)
    return "drawn at " + std::to_string(width) + "x" + std::to_string(height) +
           " the picture would be " + std::to_string(rw) + "x" + std::to_string(rh) + " pixels" +
           limit;
  return {};
}

std::pair<int, int> svgRasterSize(std::string_view svg, int width, int height) {
  const double dw = svgAttribute(svg, "width"), dh = svgAttribute(svg, "height");
  if (!(dw > 0) || !(dh > 0)) return {0, 0};
  double scale = 1;
  if (width > 0 && height > 0)
    scale = std::min(width / dw, height / dh);
  else if (width > 0)
    scale = width / dw;
  else if (height > 0)
    scale = height / dh;
  // Clamped before rounding: a declared size of any size must still come back as an int.
  auto side = [scale](double d) {
    return std::max(1, static_cast<int>(std::lround(std::min(d * scale, 1e9))));
  };
  return {side(dw), side(dh)};
}

namespace {

// Rasterises SVG text at width x height (0 = from the picture) and hands the surface, RGBA bytes
// in memory order, to use; an error message when it cannot.
template <typename Use>
std::string rasterise(std::string_view svg, int width, int height, Use&& use) {
  if (width < 0 || height < 0 || width > kMaxTextureSide || height > kMaxTextureSide)
    return "asked size " + std::to_string(width) + "x" + std::to_string(height) +
           " is out of range";
  // A picture's own size counts as much as an asked one: drawn at the size it declares, a typo
  // of a width would ask the reader for gigabytes.
  // SDL_image leaks a little on every text it cannot parse; most such texts are no SVG at all
  // or have a root it cannot size, and those are turned away here.
  if (std::string problem = svgRootProblem(svg); !problem.empty())
    return svg.find("<svg") == std::string_view::npos
               ? problem
               : "line " + std::to_string(svgRootLine(svg)) + ": " + problem;
  if (std::string problem = svgSizeProblem(svg, width, height); !problem.empty())
    return "line " + std::to_string(svgRootLine(svg)) + ": " + problem;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return SDL_GetError();
  // SDL_image closes nothing here; the memory stream is ours to free.
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!surface) return std::string("not a readable SVG picture (") + IMG_GetError() + ")";
  // The reader's own surface is in memory order already; another would be converted (a copy).
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    surface = converted;
    if (!surface) return SDL_GetError();
  }
  std::string error;
  if (surface->w <= 0 || surface->h <= 0) {
    error = "the picture has no area";
  } else {
    SDL_LockSurface(surface);
    use(*surface);
    SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);
  return error;
}

// At most `rows` rows of an RGBA surface, premultiplied, into dst from row y0 on; what does not
// fit is cut.
void premultiplyInto(const SDL_Surface& surface, Texture& dst, int y0, int rows) {
  const int w = std::min(surface.w, dst.width());
  const int h = std::min({surface.h, dst.height() - y0, rows});
  for (int y = 0; y < h; ++y) {
    const auto* src = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
    Texel* row = dst.row(y0 + y);
    for (int x = 0; x < w; ++x, src += 4)
      row[x] = premultipliedTexel(src[0], src[1], src[2], src[3]);
  }
}

}  // namespace

TextureLoad svgTextureFromText(std::string_view svg, int width, int height, std::string_view name) {
  std::shared_ptr<Texture> tex;
  std::string error = rasterise(svg, width, height, [&](const SDL_Surface& surface) {
    tex = std::make_shared<Texture>(surface.w, surface.h, std::string(name));
    premultiplyInto(surface, *tex, 0, surface.h);
  });
  if (!error.empty()) return failure(name, error);
  return {std::move(tex), {}};
}

std::string svgRasterInto(std::string_view svg, int width, int height, Texture& out, int y0) {
  return rasterise(svg, width, height, [&](const SDL_Surface& surface) {
    // A reader that rounds the size differently must not spill into the rows
    // below the ones asked for.
    premultiplyInto(surface, out, y0, height > 0 ? height : surface.h);
  });
}

TextureLoad loadSvgTexture(const std::filesystem::path& path, int width, int height) {
  std::string text;
  if (const FileRead read = readRegularFile(path, kMaxPictureFileBytes, text); !read.ok())
    return failure(label(path),
                   read.status == FileRead::Status::Missing ? "cannot open the file" : read.what);
  return svgTextureFromText(text, width, height, label(path));
}

}  // namespace pp
