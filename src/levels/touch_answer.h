// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "platform/core/engine.h"
#include "platform/playback/sound_clip.h"

namespace pp {
class SoundSource;
}  // namespace pp

/// The small answer of a thing to a touch that the level does not play: during a wait, on the
/// win screen, or when the thing has nothing new to do. The thing gives a short squash and says
/// a soft, short take of a voice, and nothing else: it arms nothing, holds nothing and moves no
/// stage on. Added to the touched thing on its first answer.
class TouchAnswer : public pp::Component {
  PP_COMPONENT(TouchAnswer)
 public:
  /// A thing squashes at most once in this many seconds of game clock: a child drumming on it
  /// sees one bounce, not a jitter (every touch is still heard).
  static constexpr float kMinInterval = 0.3f;
  /// Length of the squash, seconds, and how far it goes (a share of the thing's size).
  static constexpr float kSquashTime = 0.3f;
  static constexpr float kSquashDepth = 0.1f;
  /// The soft voice: its loudness (0..1), and where it is cut, fading over its last kVoiceFade
  /// seconds, so that a long call does not cover the level's next sounds.
  static constexpr float kVoiceVolume = 0.45f;
  static constexpr float kVoiceLength = 0.45f;
  static constexpr float kVoiceFade = 0.15f;

  /// Answers a touch on thing: voice (none: no sound), started again at every touch, and a
  /// squash when squash is set and the thing has not squashed in the last kMinInterval.
  static void answer(pp::SceneObject& thing, const std::shared_ptr<const pp::SoundClip>& voice,
                     bool squash = true);
  /// Puts every thing at or above object back at rest at once, so that whatever reads its world
  /// scale now (a copy hung on it) does not keep a squash for good.
  static void settle(pp::SceneObject& object);

  /// Whether a squash is under way.
  bool squashing() const { return squashAge_ >= 0; }
  /// Whether the soft voice still sounds.
  bool speaking() const;

  void update() override;

 private:
  void rest();

  double lastSquash_ = -1e9;  // game clock of the last squash begun
  float squashAge_ = -1;      // seconds into the squash; negative: none
  float voiceAge_ = -1;       // seconds into the soft voice; negative: none
  pp::ComponentRef<pp::SoundSource> voice_;
};
