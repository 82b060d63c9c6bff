// The one file of the platform that talks to SDL_image; no SDL type leaves it.
#include "platform/render/texture_loader.h"

#include <cmath>
#include <cstdlib>

#include <png.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <fstream>
#include <sstream>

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

// A size nobody means: keeps a typo in a data file from asking for gigabytes.
constexpr int kMaxTextureSide = 8192;

}  // namespace

TextureLoad loadPngTexture(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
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

}  // namespace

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
  return {std::max(1, static_cast<int>(std::lround(dw * scale))),
          std::max(1, static_cast<int>(std::lround(dh * scale)))};
}

TextureLoad svgTextureFromText(std::string_view svg, int width, int height, std::string_view name) {
  if (width < 0 || height < 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
    return failure(name, "asked size " + std::to_string(width) + "x" + std::to_string(height) +
                             " is out of range");
  }
  // SDL_image leaks a little on every text it cannot parse; most such texts are no SVG at all,
  // and those are turned away here.
  if (svg.find("<svg") == std::string_view::npos) return failure(name, "not an SVG picture");
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return failure(name, SDL_GetError());
  // SDL_image closes nothing here; the memory stream is ours to free.
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!raw)
    return failure(name, std::string("not a readable SVG picture (") + IMG_GetError() + ")");
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!surface) return failure(name, SDL_GetError());
  if (surface->w <= 0 || surface->h <= 0) {
    SDL_FreeSurface(surface);
    return failure(name, "the picture has no area");
  }
  auto tex = std::make_shared<Texture>(surface->w, surface->h, std::string(name));
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* src = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    Texel* dst = tex->row(y);
    for (int x = 0; x < surface->w; ++x, src += 4) {
      dst[x] = premultipliedTexel(src[0], src[1], src[2], src[3]);
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return {std::move(tex), {}};
}

TextureLoad loadSvgTexture(const std::filesystem::path& path, int width, int height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return failure(label(path), "cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  return svgTextureFromText(text.str(), width, height, label(path));
}

}  // namespace pp
