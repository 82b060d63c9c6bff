// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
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

// Pictures being made ahead, on threads of their own: the pieces of every picture (largest
// first) go to whichever worker is free, each into the job's own texture. The owner's thread
// touches a job only once it is done (settle) or, when the batch goes, after its workers are
// joined.
struct Texture::Ahead {
  struct Job {
    Texture made;
    std::function<void(Texture&, int)> fill;
    int parts = 1;
    int width = 0, height = 0;
    int left = 0;  // pieces not drawn yet; guarded by the mutex, as size is
    enum class Size { No, Sizing, Yes } size = Size::No;
  };
  struct Piece {
    int job, part;
  };
  std::vector<Job> jobs;
  std::vector<Piece> pieces;
  std::size_t next = 0;  // the first piece no worker took
  bool cancelled = false;
  std::mutex mutex;
  std::condition_variable drawn;
  std::vector<pthread_t> workers;

  ~Ahead() {
    {
      std::lock_guard lock(mutex);
      cancelled = true;  // the pictures are gone: what no worker took stays undrawn
    }
    for (pthread_t t : workers) pthread_join(t, nullptr);
  }

  static void* work(void* self) {
    auto& a = *static_cast<Ahead*>(self);
    std::unique_lock lock(a.mutex);
    while (!a.cancelled && a.next < a.pieces.size()) {
      const Piece p = a.pieces[a.next++];
      Job& job = a.jobs[static_cast<std::size_t>(p.job)];
      // Sized by the worker that takes its first piece, so that even the zeroing of a big
      // picture is off the owner's thread; another piece of it waits for that.
      if (job.size == Job::Size::No) {
        job.size = Job::Size::Sizing;
        lock.unlock();
        job.made.resize(job.width, job.height);
        lock.lock();
        job.size = Job::Size::Yes;
        a.drawn.notify_all();
      }
      a.drawn.wait(lock, [&] { return job.size == Job::Size::Yes; });
      lock.unlock();
      job.fill(job.made, p.part);
      lock.lock();
      if (--job.left == 0) a.drawn.notify_all();
    }
    return nullptr;
  }

  void wait(int job) {
    std::unique_lock lock(mutex);
    drawn.wait(lock, [&] { return jobs[static_cast<std::size_t>(job)].left == 0; });
  }
  bool done(int job) {
    std::lock_guard lock(mutex);
    return jobs[static_cast<std::size_t>(job)].left == 0;
  }
};

Texture::Texture(int width, int height, std::string name) : name_(std::move(name)) {
  resize(width, height);
}

Texture::Texture(const Texture& other) {
  *this = other;
}

Texture& Texture::operator=(const Texture& other) {
  if (this == &other) return *this;
  other.settle();
  settle();
  width_ = other.width_;
  height_ = other.height_;
  name_ = other.name_;
  pixels_ = other.pixels_;
  fill_ = other.fill_;
  parts_ = other.parts_;
  remake_ = other.remake_;
  return *this;
}

Texture::Texture(Texture&&) noexcept = default;
Texture& Texture::operator=(Texture&&) noexcept = default;
Texture::~Texture() = default;

void Texture::settle() const {
  if (!ahead_) return;
  ahead_->wait(aheadIndex_);
  const_cast<Texture&>(*this).pixels_.swap(
      ahead_->jobs[static_cast<std::size_t>(aheadIndex_)].made.pixels_);
  ahead_.reset();
}

bool Texture::makingAhead() const {
  return ahead_ && !ahead_->done(aheadIndex_);
}

void Texture::makeAhead(std::span<const Texture* const> textures) {
  std::vector<const Texture*> owners;
  for (const Texture* t : textures) {
    if (!t || !t->fill_ || t->ahead_ || std::find(owners.begin(), owners.end(), t) != owners.end())
      continue;
    owners.push_back(t);
  }
  if (owners.empty()) return;
  auto ahead = std::make_shared<Ahead>();
  ahead->jobs.resize(owners.size());
  for (std::size_t i = 0; i < owners.size(); ++i) {
    const Texture& t = *owners[i];
    Ahead::Job& job = ahead->jobs[i];
    job.width = t.width_;
    job.height = t.height_;
    job.made.name_ = t.name_;
    job.parts = job.left = t.parts_;
    job.fill = std::move(t.fill_);
    t.fill_ = nullptr;
    for (int p = 0; p < t.parts_; ++p) ahead->pieces.push_back({static_cast<int>(i), p});
  }
  // The largest pieces first, so the pictures that would hold a frame longest are done first.
  std::stable_sort(ahead->pieces.begin(), ahead->pieces.end(),
                   [&](const Ahead::Piece& a, const Ahead::Piece& b) {
                     auto size = [&](const Ahead::Piece& p) {
                       const Ahead::Job& j = ahead->jobs[static_cast<std::size_t>(p.job)];
                       return std::int64_t{j.width} * j.height / j.parts;
                     };
                     return size(a) > size(b);
                   });
  // Two workers: a screen's pictures are ready in a fraction of a second while the frame's own
  // thread and the sound keep a core each, and few bands are drawn (each its surface) at once.
  for (int i = 0; i < 2; ++i) {
    pthread_t t;
    if (pthread_create(&t, nullptr, Ahead::work, ahead.get()) != 0) break;
    ahead->workers.push_back(t);
  }
  if (ahead->workers.empty()) {
    // No thread to be had (a page without threads): the first frame that shows them makes them.
    for (std::size_t i = 0; i < owners.size(); ++i)
      owners[i]->fill_ = std::move(ahead->jobs[i].fill);
    return;
  }
  for (std::size_t i = 0; i < owners.size(); ++i) {
    owners[i]->ahead_ = ahead;
    owners[i]->aheadIndex_ = static_cast<int>(i);
  }
}

bool Texture::release() {
  if (!releasable()) return false;
  settle();  // a making ahead that is done: its workers' texels go too
  fill_ = [remake = remake_](Texture& t, int part) { (*remake)(t, part); };
  // Swapped out rather than cleared, so the block itself goes back to the allocator.
  std::vector<Texel>().swap(pixels_);
  return true;
}

void Texture::resize(int width, int height) {
  settle();
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  fill_ = nullptr;  // a new size is drawn by hand
  remake_ = nullptr;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
}

void Texture::fill(Texel t) {
  settle();
  fill_ = nullptr;  // filled by hand now; a deferred texture has no texels yet
  remake_ = nullptr;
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
  // Those being made ahead are waited for: shown now, they must be whole.
  for (const Texture* t : textures) {
    if (t) t->settle();
  }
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
