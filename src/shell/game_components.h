// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/fields.h"

/// Registers the component classes of the shell (the controller, its transitions and the screen
/// states of the menus) so that data files can name them.
void registerShellComponents(pp::ComponentRegistry& registry);
