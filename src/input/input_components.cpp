// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_components.h"

#include "input/input_manager.h"
#include "input/input_receiver.h"

// Hands both input components to the given registry, which loading data needs first.
void registerInputComponents(pp::ComponentRegistry& r) {
  r.add<InputManager>();
  r.add<InputReceiver>();
}
