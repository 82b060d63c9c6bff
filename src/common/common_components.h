// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/fields.h"

/// Registers the utilities' component classes (preferences, save facade, music, the camera's
/// stretch, level boxes and the two markers) so that data files can name them.
void registerCommonComponents(pp::ComponentRegistry& registry);
