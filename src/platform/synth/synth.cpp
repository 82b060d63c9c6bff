// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/synth/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace pp::synth {

namespace {

constexpr double kMinRamp = kMinRampSeconds;
// Vibrato grows to its depth over this many seconds after its delay.
constexpr double kVibratoFadeIn = 0.1;
// The ending of a sound cut short by its length fades out over this long.
constexpr double kCutFade = 0.005;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Pitch and cutoff are worked out every this many samples (0.7 ms at 44.1 kHz); pitch moves in
// straight lines in between. Far finer than an ear can follow, and it keeps pow and tan out of
// the per-sample loop.
constexpr std::size_t kControlStep = 32;

std::uint64_t splitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Uniform in [-1, 1).
float noiseSample(std::uint64_t& state) {
  return static_cast<float>(static_cast<double>(splitMix(state) >> 40) * (1.0 / 8388608.0) - 1.0);
}

// Smooths the step of a naive square or saw at a phase wrap (polynomial band-limited step).
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Multiplies a rendered note by its envelope, one straight loop per stage so the compiler can
// vectorise each. Times in seconds; held is where the release starts.
void applyEnvelope(float* s, std::size_t count, const Envelope& e, double attack, double release,
                   double held, double rate) {
  const double invRate = 1.0 / rate;
  auto frames = [&](double seconds) {
    return std::min(count, static_cast<std::size_t>(std::ceil(seconds * rate)));
  };
  const std::size_t heldEnd = frames(held);
  const std::size_t attackEnd = std::min(heldEnd, frames(attack));
  const std::size_t decayEnd = std::min(heldEnd, frames(attack + e.decay));
  const double sustain = e.sustain;
  const double invAttack = 1.0 / attack;
  const double invDecay = e.decay > 0 ? 1.0 / e.decay : 0.0;
  const double invRelease = 1.0 / release;
  const bool curved = e.curved;

  // The level the release falls from: where the note was when it let go.
  double from = sustain;
  if (held < attack) {
    from = held * invAttack;
  } else if (held < attack + e.decay) {
    double x = 1.0 - (held - attack) * invDecay;
    from = sustain + (1.0 - sustain) * (curved ? x * x * x : x);
  }

  for (std::size_t i = 0; i < attackEnd; ++i)
    s[i] *= static_cast<float>(static_cast<double>(i) * invRate * invAttack);
  for (std::size_t i = attackEnd; i < decayEnd; ++i) {
    double x = 1.0 - (static_cast<double>(i) * invRate - attack) * invDecay;
    if (curved) x = x * x * x;
    s[i] *= static_cast<float>(sustain + (1.0 - sustain) * x);
  }
  for (std::size_t i = decayEnd; i < heldEnd; ++i) s[i] *= static_cast<float>(sustain);
  for (std::size_t i = heldEnd; i < count; ++i) {
    double x = std::max(0.0, 1.0 - (static_cast<double>(i) * invRate - held) * invRelease);
    if (curved) x = x * x * x;
    s[i] *= static_cast<float>(from * x);
  }
}

// State-variable filter in the topology-preserving form: stable at every cutoff, even while it
// sweeps.
struct SvFilter {
  double g = 0, k = 1.414, a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
  void tune(double hz, double q, double rate) {
    hz = std::clamp(hz, 10.0, 0.45 * rate);
    g = std::tan(std::numbers::pi * hz / rate);
    k = 1.0 / q;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  double run(double v0, bool high) {
    double v3 = v0 - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return high ? v0 - k * v1 - v2 : v2;
  }
};

struct Note {
  double start = 0;  // seconds from the start of the sound
  double held = 0;   // seconds before the release
  double midi = 0;   // sequenced notes
  std::uint64_t seed = 0;
};

class Renderer {
 public:
  Renderer(const Recipe& r, int rate) : recipe_(r), rate_(rate) {}

  std::size_t measure() {
    collectNotes();
    return std::max<std::size_t>(frameCount(), 1);
  }

  PcmBuffer run() {
    PcmBuffer out;
    out.sampleRate = rate_;
    out.channels = channels();
    prepare();
    mix_.assign(frames_ * out.channels, 0.0f);
    for (std::size_t v = 0; v < recipe_.voices.size(); ++v) {
      const Voice& voice = recipe_.voices[v];
      for (const Note& n : notes_[v]) {
        renderNote(voice, n);
        forEachEcho(voice, n, [&](std::size_t at, const float* gains) { addScratch(at, gains); });
      }
    }
    if (cut_) fadeEnd(mix_.data(), 0, frames_);
    float master = static_cast<float>(recipe_.volume);
    for (float& s : mix_) s = std::clamp(s * master, -1.0f, 1.0f);
    out.samples = std::move(mix_);
    return out;
  }

  int channels() const { return recipe_.stereo ? 2 : 1; }
  bool loops() const { return recipe_.loop; }
  int rate() const { return rate_; }
  std::size_t frames() const { return frames_; }
  std::size_t cachedNotes() const { return cache_.size(); }

  // The notes, the length, and whether the end cuts any sound short: what the whole render and
  // the piecewise one both need before they mix.
  void prepare() {
    notes_.clear();
    collectNotes();
    frames_ = std::max<std::size_t>(frameCount(), 1);
    cut_ = false;
    if (recipe_.loop) return;
    for (std::size_t v = 0; v < recipe_.voices.size(); ++v) {
      const Voice& voice = recipe_.voices[v];
      for (const Note& n : notes_[v]) {
        const std::size_t span = noteFrames(voice, n);
        forEachEcho(voice, n,
                    [&](std::size_t at, const float*) { cut_ = cut_ || at + span > frames_; });
      }
    }
  }

  // Frames [first, first + count) of what run() gives, first + count <= frames(), into out
  // (count * channels floats). Each note is rendered whole and the part inside the window added
  // in run()'s order, so every sample is the same sum of the same terms as in run(). A note used
  // by this window is kept for the next one and any other dropped: read in order, each note is
  // rendered about once and only the notes in flight are held.
  void readWindow(std::size_t first, float* out, std::size_t count) {
    const int ch = channels();
    std::fill(out, out + count * static_cast<std::size_t>(ch), 0.0f);
    const std::size_t end = first + count;
    std::vector<Cached> kept;
    std::size_t id = 0, cursor = 0;
    for (std::size_t v = 0; v < recipe_.voices.size(); ++v) {
      const Voice& voice = recipe_.voices[v];
      for (const Note& n : notes_[v]) {
        const std::size_t span = noteFrames(voice, n);
        const float* samples = nullptr;
        forEachEcho(voice, n, [&](std::size_t at, const float* gains) {
          if (recipe_.loop) at %= frames_;
          // Sample j lands on at + j, wrapped by whole loops when the tune loops: the k-th
          // pass over the loop holds samples [k * frames + first - at, k * frames + end - at).
          for (std::size_t k = 0;; ++k) {
            const std::size_t base = k * frames_;
            if (base + first >= at + span) break;
            if (base + end > at) {
              const std::size_t from = base + first > at ? base + first - at : 0;
              const std::size_t to = std::min(span, base + end - at);
              if (!samples) samples = noteSamples(id, voice, n, kept, cursor);
              addRun(out + (at + from - base - first) * ch, samples + from, to - from, gains, ch);
            }
            if (!recipe_.loop) break;
          }
        });
        ++id;
      }
    }
    cache_ = std::move(kept);
    if (cut_) fadeEnd(out, first, end);
    const float master = static_cast<float>(recipe_.volume);
    for (std::size_t i = 0; i < count * static_cast<std::size_t>(ch); ++i)
      out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
  }

 private:
  std::size_t toFrames(double seconds) const {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * rate_));
  }

  void collectNotes() {
    double spb = recipe_.secondsPerBeat();
    notes_.resize(recipe_.voices.size());
    for (std::size_t v = 0; v < recipe_.voices.size(); ++v) {
      const Voice& voice = recipe_.voices[v];
      std::uint64_t seedState = recipe_.seed * 0x100000001B3ull + v;
      if (!voice.sequenced) {
        notes_[v].push_back(Note{voice.start, voice.length, 0, splitMix(seedState)});
        continue;
      }
      for (const NoteEvent& e : voice.notes)
        notes_[v].push_back(Note{voice.start + e.startBeat * spb, e.beats * spb * voice.gate,
                                 e.midi, splitMix(seedState)});
    }
  }

  double noteEnd(const Voice& v, const Note& n) const {
    return n.start + n.held + std::max(v.envelope.release, kMinRamp) +
           v.echo.repeats() * v.echo.delay;
  }

  std::size_t frameCount() const {
    if (recipe_.lengthSeconds > 0) return toFrames(recipe_.lengthSeconds);
    double spb = recipe_.secondsPerBeat();
    double seqEnd = 0, tailEnd = 0;
    bool anySequenced = false;
    for (std::size_t v = 0; v < recipe_.voices.size(); ++v) {
      const Voice& voice = recipe_.voices[v];
      if (voice.sequenced) {
        anySequenced = true;
        seqEnd = std::max(seqEnd, voice.start + voice.sequenceBeats * spb);
      }
      for (const Note& n : notes_[v]) tailEnd = std::max(tailEnd, noteEnd(voice, n));
    }
    // A looping tune is exactly its bars long; its tails wrap onto the start.
    if (recipe_.loop && anySequenced) return toFrames(seqEnd);
    return toFrames(std::max(seqEnd, tailEnd));
  }

  // The pitch of one note at t seconds into it, every modulation included.
  struct PitchCurve {
    const Voice& voice;
    // Seconds the note is held, on whole frames: "over the note" glides end there.
    double held;
    // The pitch before any modulation: the note's, or the start of the voice's sweep.
    double baseHz;
    bool sweeps;
    bool vibrato;

    // False when the pitch stays put, so the oscillator need not ask for it.
    bool modulated() const { return sweeps || voice.bend != 0 || vibrato; }

    double operator()(double t) const {
      const Voice& v = voice;
      double semis = 0.0;
      if (v.bend != 0) {
        double f = v.bendSeconds == 0  ? 1.0
                   : v.bendSeconds > 0 ? t / v.bendSeconds
                                       : (held > 0 ? t / held : 1.0);
        semis += v.bend * std::min(f, 1.0);
      }
      if (vibrato && t > v.vibrato.delay) {
        double since = t - v.vibrato.delay;
        double depth = v.vibrato.depth.at(t, held) * std::min(since / kVibratoFadeIn, 1.0);
        semis += depth * std::sin(kTwoPi * v.vibrato.rate * since);
      }
      return (sweeps ? v.pitch.at(t, held) : baseHz) * std::exp2(semis / 12.0);
    }
  };

  static PitchCurve pitchOf(const Voice& v, const Note& n, double held) {
    const bool vibrato =
        v.vibrato.rate > 0 && (v.vibrato.depth.start > 0 || !v.vibrato.depth.constant());
    return PitchCurve{v, held, v.sequenced ? midiToHz(n.midi) : v.pitch.start,
                      !v.sequenced && !v.pitch.constant(), vibrato};
  }

  // Fills scratch_ with wave(hz) sample by sample; the pitch is worked out once per control step
  // and moves in a straight line in between.
  template <typename WaveFn>
  void oscillate(const PitchCurve& pitch, WaveFn&& wave) {
    const std::size_t count = scratch_.size();
    const bool modulated = pitch.modulated();
    const double invRate = 1.0 / rate_;
    double blockEndHz = modulated ? pitch(0.0) : pitch.baseHz;
    for (std::size_t block = 0; block < count; block += kControlStep) {
      const std::size_t end = std::min(count, block + kControlStep);
      double hz = blockEndHz;
      double step = 0.0;
      if (modulated) {
        blockEndHz = pitch(static_cast<double>(block + kControlStep) * invRate);
        step = (blockEndHz - hz) / kControlStep;
      }
      for (std::size_t i = block; i < end; ++i, hz += step)
        scratch_[i] = static_cast<float>(wave(hz * invRate));
    }
  }

  // Each wave below is a function of the phase step (cycles per sample); phase is in cycles and
  // starts at 0 with every note.

  static void advancePhase(double& phase, double dt) {
    phase += dt;
    if (phase >= 1.0) phase -= std::floor(phase);
  }

  void sine(const PitchCurve& pitch) {
    double phase = 0.0;
    oscillate(pitch, [&](double dt) {
      double value = std::sin(kTwoPi * phase);
      advancePhase(phase, dt);
      return value;
    });
  }

  void square(const PitchCurve& pitch, double duty) {
    double phase = 0.0;
    oscillate(pitch, [&](double dt) {
      const double smooth = std::min(dt, 0.5);
      double value = phase < duty ? 1.0 : -1.0;
      double down = phase - duty;
      if (down < 0) down += 1.0;
      value += polyBlep(phase, smooth) - polyBlep(down, smooth);
      advancePhase(phase, dt);
      return value;
    });
  }

  void triangle(const PitchCurve& pitch) {
    double phase = 0.0;
    oscillate(pitch, [&](double dt) {
      double value = phase < 0.25   ? 4.0 * phase
                     : phase < 0.75 ? 2.0 - 4.0 * phase
                                    : 4.0 * phase - 4.0;
      advancePhase(phase, dt);
      return value;
    });
  }

  void saw(const PitchCurve& pitch) {
    double phase = 0.0;
    oscillate(pitch, [&](double dt) {
      // Starts at 0 like the sine; the fall sits mid-cycle.
      double q = phase + 0.5;
      if (q >= 1.0) q -= 1.0;
      double value = 2.0 * q - 1.0 - polyBlep(q, std::min(dt, 0.5));
      advancePhase(phase, dt);
      return value;
    });
  }

  // Without a pitch, white noise; with one, a new random point twice a cycle, joined by straight
  // lines: lower pitch, darker hiss.
  void noise(const PitchCurve& pitch, std::uint64_t seed) {
    std::uint64_t rng = seed;
    if (pitch.baseHz <= 0) {
      for (float& s : scratch_) s = noiseSample(rng);
      return;
    }
    double phase = 0.0;
    float from = 0.0f, to = noiseSample(rng);
    oscillate(pitch, [&](double dt) {
      phase += 2.0 * dt;
      while (phase >= 1.0) {
        phase -= 1.0;
        from = to;
        to = noiseSample(rng);
      }
      return from + (to - from) * phase;
    });
  }

  void oscillateWave(const Voice& v, const Note& n, const PitchCurve& pitch) {
    switch (v.wave) {
      case Wave::Sine:
        sine(pitch);
        break;
      case Wave::Square:
        square(pitch, v.duty);
        break;
      case Wave::Triangle:
        triangle(pitch);
        break;
      case Wave::Saw:
        saw(pitch);
        break;
      case Wave::Noise:
        noise(pitch, n.seed);
        break;
    }
  }

  // Runs scratch_ through the voice's filter, retuned once per control step while it sweeps.
  void filterScratch(const Filter& f, double held) {
    if (f.kind == Filter::Kind::None) return;
    const double rate = rate_;
    const std::size_t count = scratch_.size();
    const bool highpass = f.kind == Filter::Kind::Highpass;
    const bool sweeps = !f.cutoff.constant();
    SvFilter filter;
    filter.tune(f.cutoff.start, f.resonance, rate);
    for (std::size_t block = 0; block < count; block += kControlStep) {
      if (sweeps && block > 0)
        filter.tune(f.cutoff.at(static_cast<double>(block) / rate, held), f.resonance, rate);
      const std::size_t end = std::min(count, block + kControlStep);
      for (std::size_t i = block; i < end; ++i)
        scratch_[i] = static_cast<float>(filter.run(scratch_[i], highpass));
    }
  }

  std::size_t noteFrames(const Voice& v, const Note& n) const {
    return toFrames(n.held) + toFrames(std::max(v.envelope.release, kMinRamp));
  }

  // Calls fn(at, gains) for the note and each of its echoes, at its first frame (unwrapped) with
  // the left and right gains.
  template <typename Fn>
  void forEachEcho(const Voice& v, const Note& n, Fn&& fn) const {
    float gains[2] = {1.0f, 1.0f};
    if (channels() == 2) {
      gains[0] = static_cast<float>(std::min(1.0, 1.0 - v.pan));
      gains[1] = static_cast<float>(std::min(1.0, 1.0 + v.pan));
    }
    const std::size_t start = toFrames(n.start);
    const int echoes = v.echo.repeats();
    double echoGain = 1.0;
    for (int e = 0; e <= echoes; ++e, echoGain *= v.echo.feedback) {
      const float g[2] = {gains[0] * static_cast<float>(echoGain),
                          gains[1] * static_cast<float>(echoGain)};
      fn(start + toFrames(e * v.echo.delay), g);
    }
  }

  // Renders one note, envelope and gain applied, into scratch_.
  void renderNote(const Voice& v, const Note& n) {
    const double attack = std::max(v.envelope.attack, kMinRamp);
    const double release = std::max(v.envelope.release, kMinRamp);
    const std::size_t heldFrames = toFrames(n.held);
    const double held = static_cast<double>(heldFrames) / rate_;
    scratch_.assign(heldFrames + toFrames(release), 0.0f);
    oscillateWave(v, n, pitchOf(v, n, held));
    filterScratch(v.filter, held);
    applyEnvelope(scratch_.data(), scratch_.size(), v.envelope, attack, release, held, rate_);
    const float gain = static_cast<float>(v.volume);
    for (float& x : scratch_) x *= gain;
  }

  void addScratch(std::size_t at, const float* gains) {
    const int ch = channels();
    std::size_t done = 0;
    const std::size_t total = scratch_.size();
    if (recipe_.loop) at %= frames_;
    while (done < total) {
      if (at >= frames_) {
        if (!recipe_.loop) return;  // cut by the end (prepare() noted it)
        at = 0;
      }
      std::size_t run = std::min(total - done, frames_ - at);
      addRun(mix_.data() + at * ch, scratch_.data() + done, run, gains, ch);
      done += run;
      at += run;
    }
  }

  static void addRun(float* dst, const float* src, std::size_t run, const float* gains, int ch) {
    if (ch == 1) {
      for (std::size_t i = 0; i < run; ++i) dst[i] += src[i] * gains[0];
    } else {
      for (std::size_t i = 0; i < run; ++i) {
        dst[2 * i] += src[i] * gains[0];
        dst[2 * i + 1] += src[i] * gains[1];
      }
    }
  }

  // Fades frames [first, end) of a window starting at frame first, where they fall within the
  // last few milliseconds of a sound the end cuts short.
  void fadeEnd(float* window, std::size_t first, std::size_t end) const {
    const int ch = channels();
    const std::size_t fade = std::min(frames_, toFrames(kCutFade));
    for (std::size_t f = std::max(first, frames_ - fade); f < std::min(end, frames_); ++f) {
      const float g = static_cast<float>(frames_ - 1 - f) / static_cast<float>(fade);
      for (int c = 0; c < ch; ++c) window[(f - first) * ch + c] *= g;
    }
  }

  struct Cached {
    std::size_t id;
    std::vector<float> samples;
  };

  // The samples of note id: kept from the last window, or rendered now; either way held in kept
  // for the next window. cursor walks the last window's notes, which are in id order.
  const float* noteSamples(std::size_t id, const Voice& v, const Note& n, std::vector<Cached>& kept,
                           std::size_t& cursor) {
    while (cursor < cache_.size() && cache_[cursor].id < id) ++cursor;
    if (cursor < cache_.size() && cache_[cursor].id == id) {
      kept.push_back(std::move(cache_[cursor++]));
    } else {
      renderNote(v, n);
      kept.push_back({id, std::move(scratch_)});
      scratch_ = {};
    }
    return kept.back().samples.data();
  }

  const Recipe& recipe_;
  int rate_;
  std::vector<std::vector<Note>> notes_;
  std::vector<float> mix_;
  std::vector<float> scratch_;
  std::vector<Cached> cache_;
  std::size_t frames_ = 1;
  bool cut_ = false;
};

}  // namespace

struct SynthStream::Impl {
  Impl(Recipe r, int rate) : recipe(std::move(r)), renderer(recipe, rate) { renderer.prepare(); }
  Recipe recipe;
  Renderer renderer;
};

SynthStream::SynthStream(Recipe recipe, int sampleRate)
    : impl_(std::make_unique<Impl>(std::move(recipe),
                                   std::clamp(sampleRate, kMinSampleRate, kMaxSampleRate))) {}

SynthStream::~SynthStream() = default;

int SynthStream::channels() const {
  return impl_->renderer.channels();
}

int SynthStream::sampleRate() const {
  return impl_->renderer.rate();
}

std::size_t SynthStream::frameCount() const {
  return impl_->renderer.frames();
}

bool SynthStream::loops() const {
  return impl_->renderer.loops();
}

std::size_t SynthStream::heldNotes() const {
  return impl_->renderer.cachedNotes();
}

void SynthStream::read(std::size_t first, float* out, std::size_t count) {
  Renderer& r = impl_->renderer;
  const std::size_t frames = r.frames();
  const auto ch = static_cast<std::size_t>(r.channels());
  if (r.loops()) first %= frames;
  while (count > 0) {
    if (first >= frames) {
      if (!r.loops()) {
        std::fill(out, out + count * ch, 0.0f);
        return;
      }
      first = 0;
    }
    const std::size_t run = std::min(count, frames - first);
    r.readWindow(first, out, run);
    out += run * ch;
    count -= run;
    first += run;
  }
}

PcmBuffer synthesize(const Recipe& recipe, int sampleRate) {
  return Renderer(recipe, std::clamp(sampleRate, kMinSampleRate, kMaxSampleRate)).run();
}

std::size_t synthesizedFrameCount(const Recipe& recipe, int sampleRate) {
  return Renderer(recipe, std::clamp(sampleRate, kMinSampleRate, kMaxSampleRate)).measure();
}

Loaded<PcmBuffer> synthesizeText(std::string_view text, std::string_view fileName, int sampleRate) {
  auto recipe = parseRecipe(text, fileName);
  if (!recipe.ok()) return Loaded<PcmBuffer>::failure(std::move(recipe.error));
  return Loaded<PcmBuffer>::success(synthesize(*recipe.value, sampleRate));
}

Loaded<PcmBuffer> synthesizeFile(const std::filesystem::path& path, int sampleRate) {
  auto recipe = loadRecipeFile(path);
  if (!recipe.ok()) return Loaded<PcmBuffer>::failure(std::move(recipe.error));
  return Loaded<PcmBuffer>::success(synthesize(*recipe.value, sampleRate));
}

}  // namespace pp::synth
