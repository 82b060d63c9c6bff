// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/ui_events.h"

namespace pp {

class Engine;

/// Name of the card's root object and of its close button.
inline constexpr std::string_view kHouseAdvertName = "HouseAdvert";
inline constexpr std::string_view kHouseAdvertCloseName = "AdvertClose";
/// Camera depth of the card: in front of every menu, behind only screen overlays.
inline constexpr float kHouseAdvertDepth = 1000.0f;

/// The game's own full-screen advert card: a backdrop over the whole screen, a picture card with
/// a friendly line, and a small close button in the top-right corner for a grown-up. It stands
/// far from the game's world with its own UI camera, one world unit per screen pixel, and fits
/// itself to the screen every frame it shows.
class HouseAdvert : public Component {
  PP_COMPONENT(HouseAdvert)
  void update() override { layout(); }
  /// Fits the card to the engine's screen size now.
  void layout();
};

/// The card's close button: a click closes the advert through the advertising service.
class HouseAdvertClose : public Component, public UiEventReceiver {
  PP_COMPONENT(HouseAdvertClose)
  void onUiClick() override;
};

/// Makes the advertising service show the house advert: its presenter puts the card up over
/// everything (and lets no other hit area hear the finger while it shows) and takes it down
/// again. The card is built on first showing. Call once at start-up.
void installHouseAdvert(Engine& engine);

}  // namespace pp
