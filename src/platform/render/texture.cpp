#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include <pthread.h>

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
  fill_ = nullptr;  // filled by hand now; a deferred texture has no texels yet
  pixels_.assign(static_cast<std::size_t>(width_) * height_, t);
}

void Texture::fillDeferred(std::span<const Texture* const> textures) {
  struct Job {
    Texture* texture;
    const std::function<void(Texture&, int)>* fill;
    int part;
  };
  std::vector<std::function<void(Texture&, int)>> fills;
  std::vector<Texture*> owners;
  for (const Texture* t : textures) {
    if (!t || t->filled() || std::find(owners.begin(), owners.end(), t) != owners.end()) continue;
    owners.push_back(const_cast<Texture*>(t));
  }
  if (owners.empty()) return;
  fills.reserve(owners.size());
  std::vector<Job> jobs;
  for (Texture* t : owners) {
    fills.push_back(t->takeFill());
    for (int i = 0; i < t->parts_; ++i) jobs.push_back({t, nullptr, i});
  }
  for (std::size_t i = 0, j = 0; i < owners.size(); ++i) {
    for (int p = 0; p < owners[i]->parts_; ++p) jobs[j++].fill = &fills[i];
  }
  // The largest pieces first, so the last one to finish is a small one.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
    return std::int64_t{a.texture->width()} * a.texture->height() / a.texture->parts_ >
           std::int64_t{b.texture->width()} * b.texture->height() / b.texture->parts_;
  });
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t j; (j = next.fetch_add(1)) < jobs.size();) {
      (*jobs[j].fill)(*jobs[j].texture, jobs[j].part);
    }
  };
  const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min(jobs.size(), hardware) - 1;
  // pthread_create says when no thread is to be had (a browser page without threads, or a
  // system at its limit) where std::thread would throw; the ones running (and this one) then
  // do it all.
  using Work = decltype(work);
  auto start = [](void* w) -> void* {
    (*static_cast<Work*>(w))();
    return nullptr;
  };
  std::vector<pthread_t> threads;
  threads.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) {
    pthread_t t;
    if (pthread_create(&t, nullptr, start, &work) != 0) break;
    threads.push_back(t);
  }
  work();  // this thread takes its share too
  for (pthread_t t : threads) pthread_join(t, nullptr);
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
