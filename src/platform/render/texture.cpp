#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

namespace pp {

namespace {

std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// x * y / 255, rounded, for bytes.
std::uint32_t mulDiv255(std::uint32_t x, std::uint32_t y) {
  std::uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

}  // namespace

Texel premultipliedTexel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return mulDiv255(r, a) | (mulDiv255(g, a) << 8) | (mulDiv255(b, a) << 16) |
         (static_cast<std::uint32_t>(a) << 24);
}

Texel premultipliedTexel(const Color& c) {
  return premultipliedTexel(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
}

Color straightColor(Texel t) {
  float a = static_cast<float>(t >> 24);
  if (a == 0.0f) return {0, 0, 0, 0};
  auto channel = [&](int shift) {
    return std::min(1.0f, static_cast<float>((t >> shift) & 0xFF) / a);
  };
  return {channel(0), channel(8), channel(16), a / 255.0f};
}

Texture::Texture(int width, int height, std::string name) : name_(std::move(name)) {
  resize(width, height);
}

void Texture::resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  fill_ = nullptr;  // a new size is drawn by hand
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
}

void Texture::fill(Texel t) {
  fill_ = nullptr;  // filled by hand now
  std::fill(pixels_.begin(), pixels_.end(), t);
}

std::vector<std::uint8_t> Texture::straightRgba() const {
  ensure();
  std::vector<std::uint8_t> out(pixels_.size() * 4);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    Texel t = pixels_[i];
    std::uint32_t a = t >> 24;
    std::uint8_t* o = &out[i * 4];
    for (int c = 0; c < 3; ++c) {
      std::uint32_t v = (t >> (8 * c)) & 0xFF;
      o[c] = a == 0
                 ? 0
                 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
    }
    o[3] = static_cast<std::uint8_t>(a);
  }
  return out;
}

}  // namespace pp
