// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/sticker_page.h"

#include <charconv>
#include <string>
#include <vector>

#include "common/user_pref.h"
#include "levels/logic_state.h"
#include "platform/anim/animation_player.h"
#include "platform/core/trace.h"
#include "platform/particles/particle_system.h"
#include "shell/game.h"

// Shows which levels are won on a card whose places carry level numbers in their names. On start,
// ShowStickers finds the places below its object, asks UserPref about each and switches their
// children; a touch checks complete afresh to choose sound and animation. The whole rest of a name
// must be a number from 1 up: "Sticker3" gives 3, while "Sticker", "Sticker0" and "Sticker3b" give
// none.
std::optional<int> StickerPage::levelOf(std::string_view name) {
  if (!name.starts_with(kPlacePrefix)) return std::nullopt;
  const char* first = name.data() + kPlacePrefix.size();
  const char* last = name.data() + name.size();
  int n = 0;
  auto [p, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || p != last || p == first || n < 1) return std::nullopt;
  return n;
}

bool StickerPage::complete(pp::Engine& engine) {
  UserPref* prefs = UserPref::Instance(engine);
  const int levels = LogicState::LevelCount(engine);
  // Without this check, zero levels would skip the loop and count as complete. LevelCount stops at
  // the first gap: with cards 1, 2 and 4 it gives 2, so level 4 is not asked for.
  if (!prefs || levels < 1) return false;
  for (int n = 1; n <= levels; ++n)
    if (!prefs->hasWon(n)) return false;
  return true;
}

void StickerPage::start() {
  // The level selection's menu is a fresh copy each time it shows: what was won since shows too.
  ShowStickers();
}

void StickerPage::ShowStickers() {
  UserPref* prefs = UserPref::Instance(engine());
  if (!prefs) return;
  // Places are gathered first and switched afterwards, so no object changes its active state
  // during the walk. Only names that levelOf accepts get in, which is why its result can be
  // dereferenced below.
  std::vector<pp::SceneObject*> places;
  object().walk([&](pp::SceneObject& o) {
    if (levelOf(o.name())) places.push_back(&o);
  });
  std::string won;
  for (pp::SceneObject* place : places) {
    const int level = *levelOf(place->name());
    const bool has = prefs->hasWon(level);
    if (pp::SceneObject* s = Game::getChildGameObject(place, "Picture", true)) s->setActive(has);
    if (pp::SceneObject* g = Game::getChildGameObject(place, "Place", true)) g->setActive(!has);
    if (has) won += (won.empty() ? "" : ",") + std::to_string(level);
  }
  const bool full = complete(engine());
  // The star in the page's corner lights up when every sticker is there.
  if (pp::SceneObject* star = Game::getChildGameObject(&object(), "Star", true))
    star->setActive(full);
  pp::Trace& trace = engine().system<pp::Trace>();
  if (trace.listening())
    trace.record("stickers",
                 "\"won\":[" + won + "],\"complete\":" + std::string(full ? "true" : "false"));
}

void StickerPage::onUiClick() {
  if (!enabled()) return;
  const bool full = complete(engine());
  if (Game* game = Game::Instance(engine())) game->Play2dSound(full ? audioComplete : audioNotYet);
  const char* state = full ? "StickersDance" : "StickersWobble";
  // Players without the chosen state are passed over, so different parts of the page can each
  // bring their own animation.
  for (pp::AnimationPlayer* a : object().getComponentsInChildren<pp::AnimationPlayer>(true))
    if (a->hasState(state)) a->play(state, -1, 0.0f);
  if (full)
    for (pp::ParticleSystem* p : object().getComponentsInChildren<pp::ParticleSystem>(true))
      p->play();
}
