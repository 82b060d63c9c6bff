// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/playback/sound_system.h"

#include <string>

#include "platform/core/trace.h"
#include "platform/services/json.h"

namespace pp {

namespace {

// NaN counts as silence, not as whatever a device makes of it.
float clampVolume(float v) {
  return v > 0 ? (v < 1 ? v : 1) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// SoundSource

SoundSource::~SoundSource() {
  // A source destroyed after the frame's sound step (a delayed destroy falls due then) is still
  // on the books; its sound must not outlive it.
  if (system_) system_->retire(*this, true);
}

void SoundSource::play() {
  engine().system<SoundSystem>().play(*this);
}

void SoundSource::stop() {
  if (system_) system_->stop(*this);
}

bool SoundSource::isPlaying() const {
  return playing_ && alive() && playing_->soundsAfter(elapsed(), playingLoop_);
}

float SoundSource::time() const {
  if (!isPlaying()) return 0;
  return static_cast<float>(playing_->timeAfter(elapsed(), playingLoop_));
}

void SoundSource::awake() {
  if (playOnAwake) play();
}

double SoundSource::elapsed() const {
  return system_ ? system_->engine().clock().realTime() - startedAt_ : 0;
}

void registerSoundComponents(ComponentRegistry& registry) {
  registry.add<SoundSource>();
}

// ---------------------------------------------------------------------------------------------
// SoundSystem

SoundSystem::~SoundSystem() {
  // The scene goes before the systems, so no source should be left; if one is, it must not
  // reach back into a system that is gone.
  for (SoundSource* s : active_) {
    s->system_ = nullptr;
    s->playing_.reset();
  }
}

void SoundSystem::play(SoundSource& source) {
  if (!source.alive()) return;
  if (source.system_) retire(source, true);
  if (!source.clip || source.clip->lengthSeconds() <= 0) return;
  if (source.id_ == 0) source.id_ = nextId_++;
  source.system_ = this;
  source.playing_ = source.clip;
  source.playingLoop_ = source.loop;
  source.startedAt_ = engine().clock().realTime();
  source.sentVolume_ = clampVolume(source.volume);
  active_.push_back(&source);
  if (!effectsOn_ && !source.music) return;
  if (mixer_) mixer_->start(source.id_, source.playing_, source.playingLoop_, source.sentVolume_);
  if (Trace& trace = engine().system<Trace>(); trace.listening())
    trace.record("sound", "\"clip\":" + jsonString(source.playing_->name()));
}

void SoundSystem::setEffectsOn(bool on) {
  effectsOn_ = on;
  if (on || !mixer_) return;
  for (SoundSource* source : active_)
    if (!source->music) mixer_->stop(source->id_);
}

void SoundSystem::stop(SoundSource& source) {
  if (source.system_ == this) retire(source, true);
}

void SoundSystem::retire(SoundSource& source, bool silence) {
  if (silence && mixer_) mixer_->stop(source.id_);
  source.system_ = nullptr;
  source.playing_.reset();
  std::erase(active_, &source);
}

void SoundSystem::step() {
  // Decide first, act after: retiring edits the list being walked.
  std::vector<SoundSource*> destroyed, ended;
  const double now = engine().clock().realTime();
  for (SoundSource* s : active_) {
    if (!s->alive()) {
      destroyed.push_back(s);
    } else if (!s->playing_->soundsAfter(now - s->startedAt_, s->playingLoop_)) {
      ended.push_back(s);
    } else if (float v = clampVolume(s->volume); v != s->sentVolume_) {
      s->sentVolume_ = v;
      if (mixer_) mixer_->setVolume(s->id_, v);
    }
  }
  for (SoundSource* s : destroyed) retire(*s, true);
  // A clip that played out has ended on the device by itself, or is about to: stopping it
  // would clip its tail by the device's latency.
  for (SoundSource* s : ended) retire(*s, false);
}

void SoundSystem::onShutdown() {
  while (!active_.empty()) retire(*active_.back(), true);
  mixer_.reset();
}

void SoundSystem::addPlayingClips(std::vector<const SoundClip*>& out) const {
  for (const SoundSource* s : active_) out.push_back(s->playing_.get());
  if (mixer_) mixer_->addSoundingClips(out);
}

void SoundSystem::setMixer(std::unique_ptr<AudioMixer> mixer) {
  if (mixer_) {
    for (SoundSource* s : active_) mixer_->stop(s->id_);
  }
  mixer_ = std::move(mixer);
  if (!mixer_) return;
  // The scene wakes before a window opens its device, and the logo starts the menus' tune as
  // it wakes: left for a play that never comes (the menus do not restart a tune that plays),
  // a loop would stay silent for good. The real clock stands still until the first frame, so
  // at start-up each play is still at its beginning, where the new mixer starts it.
  const double now = engine().clock().realTime();
  for (SoundSource* s : active_) {
    if (s->alive() && s->playing_->soundsAfter(now - s->startedAt_, s->playingLoop_))
      mixer_->start(s->id_, s->playing_, s->playingLoop_, s->sentVolume_);
  }
}

}  // namespace pp
