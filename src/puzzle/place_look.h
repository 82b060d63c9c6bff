// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "platform/render/texture.h"
#include "puzzle/puzzle_settings.h"

namespace pp {
class SpriteRenderer;
}

/// The picture of a place in the given look, made from the place's shadow: a picture of the
/// piece's silhouette whose rim is drawn darker than its inside. `filled` is the shadow itself;
/// `outline` keeps the rim and makes the inside lighter; `dashed` keeps only the rim, cut into
/// dashes along it, and leaves the inside clear. texelsPerUnit: the shadow's pixels a world unit.
std::shared_ptr<pp::Texture> placeLookTexture(const pp::Texture& shadow, PlaceLook look,
                                              float texelsPerUnit = 100.0f);

/// Gives a place's renderer its look: its picture is made again from the shadow it was loaded
/// with (and kept beside it, so a level played again starts from the same shadow).
void applyPlaceLook(pp::SpriteRenderer& place, PlaceLook look);
