// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/game_components.h"

#include "shell/choose_level_state.h"
#include "shell/game.h"
#include "shell/menu_states.h"
#include "shell/parents_question_state.h"
#include "shell/parents_state.h"

// Hands the registry one type after another, keeping nothing itself; BaseMenuState is absent
// because it is only a base class and carries no PP_COMPONENT of its own.
void registerShellComponents(pp::ComponentRegistry& r) {
  r.add<Game>();
  r.add<Transition>();
  r.add<SelfDestroy>();
  r.add<LogoState>();
  r.add<MenuState>();
  r.add<PauseState>();
  r.add<ChooseLevelState>();
  r.add<ParentsState>();
  r.add<ParentsQuestionState>();
}
