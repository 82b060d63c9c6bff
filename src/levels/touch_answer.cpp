// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/touch_answer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/playback/sound_source.h"

// Answers a touch with a brief squash and a quiet voice. The static answer finds or adds the
// component on the thing and sets the ages to 0; update then advances them and derives pose scale
// and volume from them until they go back to -1. The two run apart: a second touch 0.1 s after the
// first restarts the voice but leaves the squash as it is.
void TouchAnswer::answer(pp::SceneObject& thing, const std::shared_ptr<const pp::SoundClip>& voice,
                         bool squash) {
  auto* a = thing.getComponent<TouchAnswer>();
  if (!a) a = &thing.addComponent<TouchAnswer>();
  const double now = a->engine().clock().gameTime();
  if (squash && now - a->lastSquash_ >= kMinInterval) {
    a->lastSquash_ = now;
    a->squashAge_ = 0;
  }
  if (voice && voice->length() > 0) {
    // A source of its own, so that the soft voice never cuts off the thing's real one.
    if (!a->voice_)
      a->voice_ = pp::ComponentRef<pp::SoundSource>(&thing.addComponent<pp::SoundSource>());
    a->voice_->clip = voice;
    a->voice_->loop = false;
    // The last take may have ended faded down, so the volume is set anew each time.
    a->voice_->volume = kVoiceVolume;
    a->voice_->play();
    a->voiceAge_ = 0;
  }
}

void TouchAnswer::settle(pp::SceneObject& object) {
  // Parents are included because their scale also enters the object's world scale.
  for (pp::SceneObject* o = &object; o; o = o->parent()) {
    if (auto* a = o->getComponent<TouchAnswer>(); a && a->squashing()) a->rest();
  }
}

bool TouchAnswer::speaking() const {
  return voice_ && voice_->isPlaying();
}

void TouchAnswer::rest() {
  squashAge_ = -1;
  object().transform().setPoseScale(glm::vec3(1.0f));
}

void TouchAnswer::update() {
  const float dt = engine().clock().deltaTime();
  if (squashAge_ >= 0) {
    squashAge_ += dt;
    if (squashAge_ >= kSquashTime) {
      rest();
    } else {
      // Down and wide first, then up and narrow, dying away: a squash a child reads as "boing".
      const float u = squashAge_ / kSquashTime;
      // A quarter of the way in, f is 0.1 * 1 * 0.75 = 0.075, so 1.075 wide and 0.925 high; at
      // three quarters it is -0.025.
      const float f = kSquashDepth * std::sin(2.0f * std::numbers::pi_v<float> * u) * (1.0f - u);
      object().transform().setPoseScale({1.0f + f, 1.0f - f, 1.0f});
    }
  }
  if (voiceAge_ >= 0 && voice_) {
    voiceAge_ += dt;
    if (voiceAge_ >= kVoiceLength) {
      voice_->stop();
      voiceAge_ = -1;
    } else {
      // The fade starts at 0.3 s; at 0.375 s the volume is half, 0.225. Before that the clamp
      // holds it at full.
      const float fadeFrom = kVoiceLength - kVoiceFade;
      voice_->volume =
          kVoiceVolume * std::clamp(1.0f - (voiceAge_ - fadeFrom) / kVoiceFade, 0.0f, 1.0f);
    }
  }
}
