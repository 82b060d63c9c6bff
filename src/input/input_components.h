#pragma once
#include "platform/core/fields.h"

/// Registers InputManager and InputReceiver so that data files can name them.
void registerInputComponents(pp::ComponentRegistry& registry);
