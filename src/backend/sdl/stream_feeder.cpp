// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/stream_feeder.h"

#include <algorithm>
#include <chrono>

namespace pp::sdl {

namespace {
// Frames rendered at a time: small enough that a new play has its first piece at once.
constexpr std::size_t kPiece = 2048;
// How often the feeder looks again while plays run: the ring holds far longer than this.
constexpr auto kPoll = std::chrono::milliseconds(5);
}  // namespace

StreamFeeder::Stream::Stream(std::unique_ptr<synth::SynthStream> synth, std::size_t ahead)
    : synth_(std::move(synth)),
      channels_(synth_->channels()),
      capacity_(std::max<std::size_t>(ahead, kPiece)),
      ring_(capacity_ * static_cast<std::size_t>(channels_)),
      piece_(kPiece * static_cast<std::size_t>(channels_)) {}

bool StreamFeeder::Stream::fill() {
  const auto ch = static_cast<std::size_t>(channels_);
  bool wrote = false;
  for (;;) {
    const std::size_t written = written_.load(std::memory_order_relaxed);
    const std::size_t room = capacity_ - (written - taken_.load(std::memory_order_acquire));
    std::size_t n = std::min(room, kPiece);
    if (!synth_->loops())
      n = std::min(n, synth_->frameCount() - std::min(next_, synth_->frameCount()));
    if (n == 0) break;
    synth_->read(next_, piece_.data(), n);
    next_ += n;
    // Into the ring, in two runs where it wraps.
    const std::size_t at = written % capacity_;
    const std::size_t first = std::min(n, capacity_ - at);
    std::copy_n(piece_.data(), first * ch, ring_.data() + at * ch);
    std::copy_n(piece_.data() + first * ch, (n - first) * ch, ring_.data());
    written_.store(written + n, std::memory_order_release);
    wrote = true;
  }
  if (!synth_->loops() && next_ >= synth_->frameCount()) ended_.store(true);
  return wrote;
}

std::size_t StreamFeeder::Stream::take(float* out, std::size_t frames) {
#ifdef __EMSCRIPTEN__
  // A page without threads runs the audio callback on its one thread: it renders what it takes.
  fill();
#endif
  const auto ch = static_cast<std::size_t>(channels_);
  const std::size_t taken = taken_.load(std::memory_order_relaxed);
  const std::size_t n = std::min(frames, written_.load(std::memory_order_acquire) - taken);
  const std::size_t at = taken % capacity_;
  const std::size_t first = std::min(n, capacity_ - at);
  std::copy_n(ring_.data() + at * ch, first * ch, out);
  std::copy_n(ring_.data(), (n - first) * ch, out + first * ch);
  taken_.store(taken + n, std::memory_order_release);
  return n;
}

bool StreamFeeder::Stream::finished() const {
  return ended_.load() && ready() == 0;
}

StreamFeeder::~StreamFeeder() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<StreamFeeder::Stream> StreamFeeder::add(std::unique_ptr<synth::SynthStream> synth) {
  if (!synth || synth->frameCount() == 0) return nullptr;
  std::shared_ptr<Stream> stream(new Stream(std::move(synth), ahead_));
  {
    std::lock_guard<std::mutex> hold(mutex_);
    streams_.push_back(stream);
#ifdef __EMSCRIPTEN__
    stream->fill();
#else
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
#endif
  }
  wake_.notify_one();
  return stream;
}

void StreamFeeder::remove(const std::shared_ptr<Stream>& stream) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::erase(streams_, stream);
}

std::size_t StreamFeeder::count() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return streams_.size();
}

void StreamFeeder::run() {
  std::vector<std::shared_ptr<Stream>> now;
  std::unique_lock<std::mutex> hold(mutex_);
  while (!stopping_) {
    now = streams_;  // the feeder's own holds: a play removed meanwhile lives until filled
    hold.unlock();
    for (const auto& s : now) s->fill();
    now.clear();
    hold.lock();
    if (stopping_) break;
    if (streams_.empty())
      wake_.wait(hold, [this] { return stopping_ || !streams_.empty(); });
    else
      wake_.wait_for(hold, kPoll);
  }
}

}  // namespace pp::sdl
