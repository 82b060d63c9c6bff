// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/synth/synth.h"

namespace pp::sdl {

/// Renders streamed tunes ahead of the sound device, on a thread of its own, into a ring per
/// play: the device's callback then only copies, however many notes a chord starts at once (a
/// busy bar takes ~9 ms to render here, a device call may take 23 ms, and a phone is slower).
class StreamFeeder {
 public:
  /// One play of a streamed clip: the feeder writes into its ring, one other thread takes.
  class Stream {
   public:
    /// 1 or 2, interleaved in what take gives.
    int channels() const { return channels_; }
    /// Copies up to frames frames, in order, into out; returns how many it gave (fewer when
    /// the feeder has fallen behind or the sound has ended). One taking thread only.
    std::size_t take(float* out, std::size_t frames);
    /// Whether a sound that does not loop has given its last frame.
    bool finished() const;
    /// Frames the ring holds ready now.
    std::size_t ready() const { return written_.load() - taken_.load(); }

   private:
    friend class StreamFeeder;
    Stream(std::unique_ptr<synth::SynthStream> synth, std::size_t ahead);
    // Renders into the ring until it is full or the sound has ended; true when it wrote.
    bool fill();
    std::unique_ptr<synth::SynthStream> synth_;  // the feeder's alone
    int channels_;
    std::size_t capacity_;  // frames
    std::vector<float> ring_;
    std::vector<float> piece_;
    std::size_t next_ = 0;                            // next frame of the clip to render
    std::atomic<std::size_t> written_{0}, taken_{0};  // frames, ever
    std::atomic<bool> ended_{false};
  };

  /// Frames rendered ahead of each play by default: about a third of a second at 44.1 kHz.
  static constexpr std::size_t kDefaultAhead = 16384;

  /// A feeder whose plays are rendered up to ahead frames in advance.
  explicit StreamFeeder(std::size_t ahead = kDefaultAhead) : ahead_(ahead) {}
  /// Stops the thread; plays still held elsewhere simply stop being fed.
  ~StreamFeeder();
  StreamFeeder(const StreamFeeder&) = delete;
  StreamFeeder& operator=(const StreamFeeder&) = delete;

  /// Starts feeding a play of synth (the thread starts with the first); main thread.
  std::shared_ptr<Stream> add(std::unique_ptr<synth::SynthStream> synth);
  /// Stops feeding the play; main thread.
  void remove(const std::shared_ptr<Stream>& stream);
  /// Plays being fed.
  std::size_t count() const;

 private:
  void run();
  std::size_t ahead_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<Stream>> streams_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace pp::sdl
