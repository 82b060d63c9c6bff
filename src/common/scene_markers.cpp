/*
 * Adds to a registry the shared utility components that deal with neither preferences, saves nor
 * music.
 */
#include "common/scene_markers.h"

#include "common/camera_size.h"
#include "common/debug_level.h"

void registerCommonUtilityComponents(pp::ComponentRegistry& registry) {
  registry.add<CameraSize>();
  registry.add<DebugLevel>();
  registry.add<RendererLayer>();
  registry.add<ButtonChangeSprite>();
}
