// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/headless/headless_mixer.h"

#include <algorithm>

namespace pp {

// Removing the source's old channel first means a source has at most one, which `find` relies on.
// A null clip therefore works as a stop and is not counted as a start.
void HeadlessMixer::start(SoundSourceId source, std::shared_ptr<const SoundClip> clip, bool loop,
                          float volume) {
  // Sounds that ended by themselves are dropped here, so the list stays as short as what plays.
  std::erase_if(channels_, [&](const Channel& c) { return c.source == source || !audible(c); });
  if (!clip) return;
  channels_.push_back({source, std::move(clip), loop, volume, clock_.realTime()});
  ++startCount_;
}

void HeadlessMixer::setVolume(SoundSourceId source, float volume) {
  for (Channel& c : channels_) {
    // A sound past its end may still be in the list, and is left alone.
    if (c.source == source && audible(c)) c.volume = volume;
  }
}

void HeadlessMixer::stop(SoundSourceId source) {
  std::erase_if(channels_, [&](const Channel& c) { return c.source == source; });
}

bool HeadlessMixer::isPlaying(SoundSourceId source) const {
  return find(source) != nullptr;
}

std::vector<HeadlessMixer::Voice> HeadlessMixer::playing() const {
  std::vector<Voice> out;
  for (const Channel& c : channels_) {
    if (audible(c)) out.push_back(describe(c));
  }
  return out;
}

std::optional<HeadlessMixer::Voice> HeadlessMixer::voice(SoundSourceId source) const {
  const Channel* c = find(source);
  if (!c) return std::nullopt;
  return describe(*c);
}

const HeadlessMixer::Channel* HeadlessMixer::find(SoundSourceId source) const {
  for (const Channel& c : channels_) {
    if (c.source == source && audible(c)) return &c;
  }
  return nullptr;
}

// Whether a sound has ended is worked out from the clock at each question, not stored. Ended
// channels stay until the next start, so every query must pass through here.
bool HeadlessMixer::audible(const Channel& c) const {
  return c.clip->soundsAfter(clock_.realTime() - c.startedAt, c.loop);
}

// The clip turns the elapsed time into a position: `elapsed` itself keeps growing while a sound
// loops.
HeadlessMixer::Voice HeadlessMixer::describe(const Channel& c) const {
  const double elapsed = clock_.realTime() - c.startedAt;
  return {c.source, c.clip->name(), c.volume, c.loop,
          static_cast<float>(c.clip->timeAfter(elapsed, c.loop))};
}

}  // namespace pp
