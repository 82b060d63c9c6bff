// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_setup.h"

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_player.h"
#include "platform/particles/particle_settings.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics2d.h"
#include "platform/playback/sound_clip.h"
#include "platform/playback/sound_source.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/ui_system.h"

namespace pp {

// Passes the engine's one component registry to each module in turn, then sets up the asset
// libraries; no scene is read here.
void installPlatform(Engine& engine) {
  ComponentRegistry& r = engine.components();
  registerPhysicsComponents(r);
  registerRenderComponents(r);
  registerSoundComponents(r);
  registerAnimationComponents(r);
  registerParticleComponents(r);
  registerUiComponents(r);
  engine.system<SpriteLibrary>();
  // Creates SoundLibrary, whose constructor gives the AssetCatalog its loader for clip fields;
  // without that, a recipe path in the data could not become a SoundClip.
  registerSoundAssets(engine);
  registerAnimationAssets(engine);
  registerParticleAssets(engine);
}

}  // namespace pp
