// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/common_components.h"

#include "common/camera_size.h"
#include "common/debug_level.h"
#include "common/music_manager.h"
#include "common/save_game.h"
#include "common/scene_markers.h"
#include "common/user_pref.h"

// Fills the given registry with one add call per component class; a new utility component needs
// its own call here before data can name it.
void registerCommonComponents(pp::ComponentRegistry& r) {
  r.add<UserPref>();
  r.add<SaveGame>();
  r.add<MusicManager>();
  r.add<CameraSize>();
  r.add<DebugLevel>();
  r.add<RendererLayer>();
  r.add<ButtonChangeSprite>();
}
