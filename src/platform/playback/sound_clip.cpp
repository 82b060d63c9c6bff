// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/playback/sound_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/core/regular_file.h"
#include "platform/data/asset_catalog.h"
#include "platform/playback/sound_system.h"
#include "platform/synth/synth.h"

namespace pp {

namespace {

// Recipes are a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxRecipeBytes = 1u << 20;

// Reads a whole file, refusing anything larger than limit or not a regular file. Errors name
// the asset, not the machine's path, so messages and traces read the same on every machine.
bool readWhole(const std::filesystem::path& file, std::size_t limit, const std::string& name,
               std::string& out, std::string& error) {
  const FileRead read = readRegularFile(file, limit, out);
  if (read.ok()) return true;
  switch (read.status) {
    case FileRead::Status::Missing:
      error = name + ": no such sound file";
      break;
    case FileRead::Status::TooLarge:
      error = name + ": too large for a sound (" + read.what + ")";
      break;
    default:
      error = name + ": " + read.what;
  }
  return false;
}

// The samples as 16-bit in channels channels: a mono sound on both sides of a stereo device,
// a stereo one as the mean of its sides on a mono device; any other layout stays the recipe's
// own (the mixer converts it).
synth::Pcm16 compactIn(const synth::PcmBuffer& pcm, int channels) {
  if (channels == pcm.channels || (channels != 1 && channels != 2) || pcm.channels < 1 ||
      pcm.channels > 2)
    return synth::Pcm16::from(pcm);
  synth::PcmBuffer laid{pcm.sampleRate, channels, {}};
  const std::size_t frames = pcm.frameCount();
  laid.samples.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    if (channels == 2) {
      laid.samples[2 * f] = laid.samples[2 * f + 1] = pcm.samples[f];
    } else {
      laid.samples[f] = 0.5f * (pcm.samples[2 * f] + pcm.samples[2 * f + 1]);
    }
  }
  return synth::Pcm16::from(laid);
}

}  // namespace

std::shared_ptr<const SoundClip> SoundClip::createDeferred(
    std::string name, double lengthSeconds, std::function<synth::PcmBuffer()> render) {
  return createStreamed(std::move(name), lengthSeconds, nullptr, std::move(render));
}

std::shared_ptr<const SoundClip> SoundClip::createStreamed(
    std::string name, double lengthSeconds,
    std::function<std::unique_ptr<synth::SynthStream>(int sampleRate)> open,
    std::function<synth::PcmBuffer()> render) {
  auto clip = std::shared_ptr<SoundClip>(new SoundClip());
  clip->name_ = std::move(name);
  clip->lengthSeconds_ = lengthSeconds;
  clip->open_ = std::move(open);  // none: held whole once made
  clip->render_ = std::move(render);
  return clip;
}

const std::shared_ptr<const synth::Pcm16>& SoundClip::compact() const {
  if (!compact_ && pending_.valid())
    compact_ = std::make_shared<const synth::Pcm16>(pending_.get());
  return compact_;
}

const std::shared_ptr<const synth::Pcm16>& SoundClip::compactNow(int channels) const {
  if (!compact() && !pcm_ && render_ && !open_)
    compact_ = std::make_shared<const synth::Pcm16>(compactIn(render_(), channels));
  return compact_;
}

const std::shared_ptr<const synth::PcmBuffer>& SoundClip::pcm() const {
  if (!pcm_) {
    if (compact()) {
      pcm_ = std::make_shared<const synth::PcmBuffer>(compact_->toFloat());
    } else if (render_) {
      pcm_ = std::make_shared<const synth::PcmBuffer>(render_());
    }
    // The recipe stays: released samples are made again from it.
  }
  return pcm_;
}

void SoundClip::prefetch(SoundWorker& worker, int channels) const {
  // A streamed clip is made as it plays; rendering it whole ahead would defeat the point.
  if (pcm_ || compact_ || pending_.valid() || !render_ || open_) return;
  // The worker gets its own copy of the recipe (a shared pointer to it), so the clip can make
  // its samples again once they are released.
  std::packaged_task<synth::Pcm16()> job(
      [render = render_, channels] { return compactIn(render(), channels); });
  pending_ = job.get_future();
  worker.push(std::move(job));
}

std::size_t SoundClip::release() const {
  if (!releasable()) return 0;
  if (samplesReady()) compact();  // what the worker has finished counts as held
  std::size_t bytes = 0;
  if (pcm_) bytes += pcm_->samples.size() * sizeof(float);
  if (compact_) bytes += compact_->samples.size() * sizeof(std::int16_t);
  // Samples still being made are dropped with their future: the worker finishes the job and
  // throws the result away.
  const bool pending = pending_.valid() && !compact_;
  if (bytes == 0 && !pending) return 0;
  pcm_.reset();
  compact_.reset();
  pending_ = {};
  ++releases_;
  return bytes;
}

SoundWorker::~SoundWorker() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SoundWorker::push(std::packaged_task<synth::Pcm16()> job) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void SoundWorker::run() {
  for (;;) {
    std::packaged_task<synth::Pcm16()> job;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      wake_.wait(hold, [this] { return stopping_ || !jobs_.empty(); });
      // Queued jobs still run when stopping: every clip's future gets its samples.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

std::shared_ptr<const SoundClip> SoundClip::create(std::string name, synth::PcmBuffer pcm) {
  auto clip = std::shared_ptr<SoundClip>(new SoundClip());
  clip->name_ = std::move(name);
  clip->lengthSeconds_ = pcm.lengthSeconds();
  clip->pcm_ = std::make_shared<const synth::PcmBuffer>(std::move(pcm));
  return clip;
}

double SoundClip::timeAfter(double elapsed, bool loop) const {
  if (elapsed <= 0 || lengthSeconds_ <= 0) return 0;
  if (!loop) return elapsed < lengthSeconds_ ? elapsed : lengthSeconds_;
  double t = std::fmod(elapsed, lengthSeconds_);
  // A whole number of loops, give or take rounding, is the start of the next one.
  return lengthSeconds_ - t < kEndSlack ? 0 : t;
}

SoundLibrary::SoundLibrary(Engine& engine) : EngineSystem(engine) {
  // The loader finds the library through the engine rather than holding `this`, so it never
  // outlives what it points at whatever order the systems go in.
  engine.system<AssetCatalog>().addLoader(
      FieldTraits<std::shared_ptr<const SoundClip>>::name,
      [&engine](void* value, const DataNode& data) -> std::string {
        if (!data.isScalar() || data.scalar.empty())
          return "expected the path of a sound file (sounds/pop.recipe), found " + data.describe();
        SoundClipLoad got = engine.system<SoundLibrary>().load(data.scalar);
        if (!got.ok()) return got.error;
        *static_cast<std::shared_ptr<const SoundClip>*>(value) = std::move(got.clip);
        return {};
      });
}

void SoundLibrary::setPrefetch(bool on) {
  prefetch_ = on;
  if (!on) return;
  for (const auto& clip : loadOrder_) clip->prefetch(worker_);
}

void SoundLibrary::setMakeAhead(bool on) {
  makeAhead_ = on;
  if (on) makeAhead(std::vector<std::shared_ptr<const SoundClip>>(ahead_));
}

void SoundLibrary::makeAhead(const std::vector<std::shared_ptr<const SoundClip>>& clips) {
  int channels = 0;
  if (makeAhead_)
    if (auto* sound = engine().findSystem<SoundSystem>(); sound && sound->mixer())
      channels = sound->mixer()->heldChannels();
  for (const auto& clip : clips) {
    if (!clip || !clip->releasable()) continue;
    if (std::find(ahead_.begin(), ahead_.end(), clip) == ahead_.end()) ahead_.push_back(clip);
    if (makeAhead_) clip->prefetch(worker_, channels);
  }
}

std::size_t SoundLibrary::release(const std::vector<const SoundClip*>& keep) {
  std::unordered_set<const SoundClip*> kept(keep.begin(), keep.end());
  for (const auto& clip : ahead_) kept.insert(clip.get());
  ahead_.clear();
  std::size_t bytes = 0;
  for (const auto& clip : loadOrder_) {
    if (!kept.contains(clip.get())) bytes += clip->release();
  }
  return bytes;
}

SoundClipLoad SoundLibrary::load(std::string_view assetPath) {
  const std::string key = std::filesystem::path(assetPath).lexically_normal().generic_string();
  if (auto it = cache_.find(key); it != cache_.end()) return {it->second, {}};

  const std::filesystem::path file = engine().system<AssetCatalog>().resolve(key);
  if (file.empty()) return {nullptr, std::string(assetPath) + ": not a file of the game's data"};

  // Every sound of the game is made by the synthesiser from its recipe.
  if (std::filesystem::path(key).extension() != ".recipe")
    return {nullptr, key + ": not a sound file (sounds are .recipe files)"};
  std::string bytes, error;
  if (!readWhole(file, kMaxRecipeBytes, key, bytes, error)) return {nullptr, error};
  // Read now, so a broken recipe is an error at load; sounded only when first needed.
  auto recipe = synth::parseRecipe(bytes, key);
  if (!recipe.ok()) return {nullptr, recipe.error};
  const int rate = sampleRate_;
  const double seconds = static_cast<double>(synth::synthesizedFrameCount(*recipe.value, rate)) /
                         static_cast<double>(rate);
  auto shared = std::make_shared<const synth::Recipe>(std::move(*recipe.value));
  auto render = [shared, rate] { return synth::synthesize(*shared, rate); };
  std::shared_ptr<const SoundClip> clip;
  if (seconds > kStreamLongerThan) {
    clip = SoundClip::createStreamed(
        key, seconds,
        [shared](int at) { return std::make_unique<synth::SynthStream>(*shared, at); },
        std::move(render));
  } else {
    clip = SoundClip::createDeferred(key, seconds, std::move(render));
    if (prefetch_) clip->prefetch(worker_);
  }
  cache_.emplace(key, clip);
  loadOrder_.push_back(clip);
  return {std::move(clip), {}};
}

void registerSoundAssets(Engine& engine) {
  engine.system<SoundLibrary>();
}

}  // namespace pp
