// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "platform/core/engine.h"
#include "platform/playback/sound_clip.h"

/// Makes a level's win the big finish of the game: on the level's own object, it brings in the
/// party (friends from the earlier levels, confetti), sends the balloons up thicker, and gives
/// the win a cheer and a tune of its own. A level without one has the regular win.
class LevelFinale : public pp::Component {
  PP_COMPONENT(LevelFinale)
 public:
  /// Hidden until the win, shown then: the guests and the confetti.
  pp::ObjectRef party;
  /// The guests, each a child standing at its place (the win's trace names them and where).
  pp::ObjectRef guests;
  /// Said in place of the regular win's cheer.
  std::shared_ptr<const pp::SoundClip> audioCheer;
  /// Played when the cheer has ended.
  std::shared_ptr<const pp::SoundClip> audioTune;
  /// A new balloon after this long at least and at most, in place of the regular win's.
  float balloonsEveryMin = 0.15f;
  float balloonsEveryMax = 0.35f;
  /// New balloons start this far either side of the middle, in the win screen's units (the
  /// regular win's 1.3 keeps them to its middle; wider, the many do not hide the room).
  float balloonsSpread = 2.3f;
  /// Times the regular balloons' speed: so many come that, slow, they would hide the party.
  float balloonsRise = 2;
  /// How long the party lasts before the way on.
  float timeToNextLevel = 17;

  static void describe(pp::FieldTable& f) {
    f.add("party", &LevelFinale::party);
    f.add("guests", &LevelFinale::guests);
    f.add("audioCheer", &LevelFinale::audioCheer);
    f.add("audioTune", &LevelFinale::audioTune);
    f.add("balloonsEveryMin", &LevelFinale::balloonsEveryMin);
    f.add("balloonsEveryMax", &LevelFinale::balloonsEveryMax);
    f.add("balloonsSpread", &LevelFinale::balloonsSpread);
    f.add("balloonsRise", &LevelFinale::balloonsRise);
    f.add("timeToNextLevel", &LevelFinale::timeToNextLevel);
  }
};
