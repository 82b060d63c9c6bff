// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/headless_mixer.h"
#include "platform/core/core_fixture.h"
#include "platform/core/trace.h"
#include "platform/playback/sound_system.h"

namespace pp::testing {

/// Sample rate of the clips made in code: lengths are whole numbers of its frames.
inline constexpr int kClipRate = 44100;

/// A silent clip of exactly `frames` frames at kClipRate.
inline std::shared_ptr<const SoundClip> silentClip(std::string name, std::size_t frames) {
  synth::PcmBuffer pcm;
  pcm.sampleRate = kClipRate;
  pcm.samples.assign(frames, 0.0f);
  return SoundClip::create(std::move(name), std::move(pcm));
}

/// An engine with a headless mixer (unless asked not to) and a list of the "sound" records of
/// the trace.
struct SoundFixture : EngineFixture {
  HeadlessMixer* mixer = nullptr;
  std::vector<std::string> soundRecords;

  explicit SoundFixture(bool withMixer = true) {
    if (withMixer) {
      auto m = std::make_unique<HeadlessMixer>(engine.clock());
      mixer = m.get();
      sounds().setMixer(std::move(m));
    }
    engine.system<Trace>().addListener([this](std::string_view kind, std::string_view fields) {
      if (kind == "sound") soundRecords.emplace_back(fields);
    });
  }
  SoundSystem& sounds() { return engine.system<SoundSystem>(); }
  SoundSource& source(const std::string& name, std::shared_ptr<const SoundClip> clip,
                      bool loop = false) {
    SoundSource& s = scene().createObject(name).addComponent<SoundSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
};

}  // namespace pp::testing
