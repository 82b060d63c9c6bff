// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/level_components.h"

#include "levels/actions.h"
#include "levels/finale.h"
#include "levels/logic_state.h"
#include "levels/props.h"
#include "levels/sticker_page.h"
#include "levels/touch_answer.h"

// Fills the caller's registry with the level component types, one add for each, and keeps no state
// of its own. A new component type that data should name needs its own add here, besides its
// include.
void registerLevelComponents(pp::ComponentRegistry& r) {
  r.add<LogicState>();
  r.add<ActionActivateObject>();
  r.add<ActionActivateParticle>();
  r.add<ActionAttachObject>();
  r.add<ActionPlayAnim>();
  r.add<ActionPlaySound>();
  r.add<ActionStopSound>();
  r.add<ActionController>();
  r.add<Baloon>();
  r.add<Flapper>();
  r.add<ChildCollider>();
  r.add<StateObject>();
  r.add<LevelBase>();
  r.add<LevelFinale>();
  r.add<StickerPage>();
  r.add<TouchAnswer>();
}
