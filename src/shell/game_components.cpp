#include "shell/game_components.h"

#include "common/music_manager.h"
#include "common/save_game.h"
#include "common/user_pref.h"
#include "input/input_manager.h"
#include "input/input_receiver.h"
#include "levels/actions.h"
#include "levels/logic_state.h"
#include "levels/props.h"
#include "puzzle/puzzle_state.h"
#include "shell/choose_level_state.h"
#include "shell/game.h"
#include "shell/menu_states.h"
#include "shell/parents_state.h"

void registerGameClasses(pp::ComponentRegistry& r) {
  r.add<Game>();
  r.add<Transition>();
  r.add<SelfDestroy>();
  r.add<LogoState>();
  r.add<MenuState>();
  r.add<PauseState>();
  r.add<ChooseLevelState>();
  r.add<ParentsState>();
  r.add<LogicState>();
  r.add<UserPref>();
  r.add<SaveGame>();
  r.add<MusicManager>();
  r.add<InputManager>();
  r.add<InputReceiver>();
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
  r.add<PuzzleItem>();
  r.add<ItemLocation>();
  r.add<PuzzleState>();
}
