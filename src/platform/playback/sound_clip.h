// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/synth/pcm_buffer.h"
#include "platform/synth/synth.h"

namespace pp {

/// A sound as the game knows it: its asset name and its samples. Clips never change once made;
/// sources and mixers share them through `std::shared_ptr<const SoundClip>`.
class SoundClip {
 public:
  /// A clip named name (an asset path, or any label for clips made in code) holding pcm.
  static std::shared_ptr<const SoundClip> create(std::string name, synth::PcmBuffer pcm);
  /// A clip of a known length whose samples are made by render when first asked for (or ahead,
  /// on a worker thread, after prefetch): a game that never sounds them never pays for them.
  static std::shared_ptr<const SoundClip> createDeferred(std::string name, double lengthSeconds,
                                                         std::function<synth::PcmBuffer()> render);

  /// A clip too long to hold whole (a tune): mixers that can play it piece by piece open a
  /// stream of it at their own rate; pcm() still renders it whole for those that cannot.
  static std::shared_ptr<const SoundClip> createStreamed(
      std::string name, double lengthSeconds,
      std::function<std::unique_ptr<synth::SynthStream>(int sampleRate)> open,
      std::function<synth::PcmBuffer()> render);

  /// The asset path the clip came from, e.g. "sounds/pop.recipe".
  const std::string& name() const { return name_; }
  /// Length in seconds (0 for a clip without samples).
  float length() const { return static_cast<float>(lengthSeconds_); }
  /// Length in seconds at full precision, for the bookkeeping of playheads.
  double lengthSeconds() const { return lengthSeconds_; }
  /// The samples, shared with every mixer that plays the clip; made now if they were deferred
  /// (waiting for a prefetch under way). Main thread.
  const std::shared_ptr<const synth::PcmBuffer>& pcm() const;
  /// Queues the making of deferred samples on a worker; nothing when they are made already
  /// or the clip is streamed. They are kept as 16-bit samples (see compact), in `channels`
  /// channels (a mono recipe copied to both sides of a stereo device, so the device plays
  /// them as they are) or, with 0, in the recipe's own: making ahead is for a 16-bit device.
  void prefetch(class SoundWorker& worker, int channels = 0) const;
  /// The samples as 16-bit, when the clip keeps them so (prefetched; waits for the worker),
  /// else null: the caller then takes pcm(). Main thread.
  const std::shared_ptr<const synth::Pcm16>& compact() const;
  /// The samples as 16-bit, made now in `channels` channels (0: the recipe's own) when they
  /// are not made yet; null for a clip that holds floats (made whole, or asked for by pcm()):
  /// the caller then takes pcm(). For a first play that nothing made ahead. Main thread.
  const std::shared_ptr<const synth::Pcm16>& compactNow(int channels) const;
  /// Lets go of the samples when the clip can make them again from its recipe, as if they
  /// were never made: the next play or making ahead makes them anew. Returns the bytes let go
  /// (0 for a clip made whole from samples, a streamed one, or one not made). Main thread.
  std::size_t release() const;
  /// How many times release let go of samples: a mixer's copy of older samples is stale.
  unsigned releases() const { return releases_; }
  /// Whether the clip is held whole and made from a recipe, so that release can let go of it.
  bool releasable() const { return render_ && !open_; }
  /// Whether the samples are made (by pcm() or a finished prefetch): pcm() will not wait.
  bool samplesReady() const {
    using namespace std::chrono_literals;
    return pcm_ || compact_ ||
           (pending_.valid() && pending_.wait_for(0s) == std::future_status::ready);
  }

  /// Whether the samples are made or being made on a worker: a play now finds them, or waits
  /// only for the rest of their making.
  bool samplesAsked() const { return samplesReady() || pending_.valid(); }

  /// Whether the clip is meant to be played through streams rather than held whole.
  bool streams() const { return static_cast<bool>(open_); }
  /// A new stream of the clip's samples at sampleRate, for one play; null for a clip held whole.
  /// Any thread; each stream is read by one thread at a time.
  std::unique_ptr<synth::SynthStream> openStream(int sampleRate) const {
    return open_ ? open_(sampleRate) : nullptr;
  }

  /// Whether a play begun `elapsed` seconds ago still sounds; a clip without samples never does.
  bool soundsAfter(double elapsed, bool loop) const {
    return lengthSeconds_ > 0 && (loop || elapsed + kEndSlack < lengthSeconds_);
  }
  /// Seconds into the clip of a play begun `elapsed` seconds ago (wrapped when looping).
  double timeAfter(double elapsed, bool loop) const;

  /// How far the summed frame deltas may fall short of the length and still count as the end:
  /// rounding must not keep a clip of exactly n frames' length playing on frame n.
  static constexpr double kEndSlack = 1e-6;

 private:
  SoundClip() = default;
  std::string name_;
  double lengthSeconds_ = 0;
  mutable std::shared_ptr<const synth::PcmBuffer> pcm_;
  mutable std::function<synth::PcmBuffer()> render_;
  std::function<std::unique_ptr<synth::SynthStream>(int)> open_;
  mutable std::shared_ptr<const synth::Pcm16> compact_;
  mutable std::future<synth::Pcm16> pending_;
  mutable unsigned releases_ = 0;
};

/// Sound fields of components: the scene loader fills them from asset paths through the loader
/// the SoundLibrary registers.
template <>
struct FieldTraits<std::shared_ptr<const SoundClip>> {
  static constexpr FieldKind kind = FieldKind::Asset;
  static constexpr std::string_view name = "sound";
};

/// What loading a clip gives back: the clip, or a message "file[:line]: what is wrong" that
/// names the asset path (never a path of the machine).
struct SoundClipLoad {
  std::shared_ptr<const SoundClip> clip;
  std::string error;
  /// True when clip holds the result.
  bool ok() const { return clip != nullptr; }
};

/// Loads clips by asset path, once each: `.recipe` files, synthesised.
/// Making it registers the "sound" loader with the AssetCatalog, so scene files can name sounds
/// from then on.
/// One worker thread that makes deferred samples ahead of need, in the order asked: a single
/// thread, so the main thread keeps its core while the window starts.
class SoundWorker {
 public:
  SoundWorker() = default;
  /// Finishes what was queued, then stops.
  ~SoundWorker();
  SoundWorker(const SoundWorker&) = delete;
  SoundWorker& operator=(const SoundWorker&) = delete;
  /// Queues a job; the thread starts with the first.
  void push(std::packaged_task<synth::Pcm16()> job);

 private:
  void run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<synth::Pcm16()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

class SoundLibrary : public EngineSystem {
 public:
  /// Registers the "sound" asset loader with the engine's AssetCatalog.
  explicit SoundLibrary(Engine& engine);

  /// The clip at assetPath (under the AssetCatalog's root), loaded on first use and cached by
  /// its normalised path. Failures are not cached: a fixed file loads on the next call.
  SoundClipLoad load(std::string_view assetPath);

  /// Recipes longer than this many seconds (the menu tunes) become streamed clips: a minute of
  /// stereo held whole would be 20 MB, where playing it piece by piece holds a few notes.
  static constexpr double kStreamLongerThan = 10.0;

  /// Makes every held (not streamed) recipe clip loaded from now on start its samples on a
  /// worker thread at once, for a caller that wants them all (the window asks for each
  /// screen's sounds instead, with makeAhead: all of them would be megabytes a menu never
  /// plays). Turning it on also queues every held clip loaded so far, in the order loaded.
  void setPrefetch(bool on);

  /// From now on makeAhead makes samples on the worker, as 16-bit in the layout the sound
  /// system's mixer plays (the window turns it on once the first frame is up and a device
  /// plays; headless runs never do, so they never make samples). Turning it on queues what
  /// makeAhead asked for before.
  void setMakeAhead(bool on);
  /// Queues the making of those of clips that are held and not made yet on the worker, in the
  /// order given: the sounds of the next screen, asked for when its pictures are. They are
  /// remembered until the next release, which keeps them. Main thread.
  void makeAhead(const std::vector<std::shared_ptr<const SoundClip>>& clips);
  /// Lets go of the samples of every held clip that is neither in keep nor asked ahead since
  /// the last release; returns the bytes let go. Main thread.
  std::size_t release(const std::vector<const SoundClip*>& keep);

  /// Frames per second that recipes are synthesised at (WAV files keep their own rate).
  int sampleRate() const { return sampleRate_; }
  /// Changes the synthesis rate for clips loaded from now on; call before loading (the window
  /// backend sets the device's rate at start-up).
  void setSampleRate(int rate) { sampleRate_ = rate; }
  /// Number of clips in the cache.
  std::size_t cachedCount() const { return cache_.size(); }
  /// Every clip in the cache, in the order loaded.
  const std::vector<std::shared_ptr<const SoundClip>>& clips() const { return loadOrder_; }

 private:
  int sampleRate_ = synth::kDefaultSampleRate;
  bool prefetch_ = false;
  bool makeAhead_ = false;
  std::vector<std::shared_ptr<const SoundClip>> ahead_;  // asked ahead since the last release
  SoundWorker worker_;
  std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> cache_;
  std::vector<std::shared_ptr<const SoundClip>> loadOrder_;  // the cache's clips, as loaded
};

/// Makes the engine's SoundLibrary (which registers the "sound" asset loader); call at start-up
/// before loading scenes that name sounds.
void registerSoundAssets(Engine& engine);

}  // namespace pp
