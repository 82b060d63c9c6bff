// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/playback/sound_clip.h"
#include "platform/ui/ui_events.h"

/// The sticker card of the level selection: one sticker for every level won at least once, a
/// grey place for each of the rest, and a star once all are there. It is not a level to play: a
/// touch makes the full page dance in a burst of stars, and before that only wobbles it a little.
class StickerPage : public pp::Component, public pp::UiEventReceiver {
  PP_COMPONENT(StickerPage)
 public:
  /// Said when the full page is touched, with its dance.
  std::shared_ptr<const pp::SoundClip> audioComplete;
  /// Said when the page is touched before every level is won.
  std::shared_ptr<const pp::SoundClip> audioNotYet;
  /// The name of a place on the card before its level's number ("Sticker3").
  static constexpr std::string_view kPlacePrefix = "Sticker";

  static void describe(pp::FieldTable& f) {
    f.add("audioComplete", &StickerPage::audioComplete);
    f.add("audioNotYet", &StickerPage::audioNotYet);
  }
  /// The level of a place on the card ("Sticker3" is level 3's), or none for any other name.
  static std::optional<int> levelOf(std::string_view placeName);
  /// Whether every level a player can choose has been won at least once.
  static bool complete(pp::Engine& engine);

  void start() override;
  void onUiClick() override;
  /// Shows the sticker of every level won and a grey place for the rest.
  void ShowStickers();
};
