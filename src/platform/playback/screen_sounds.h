// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/playback/sound_clip.h"

namespace pp {

class Component;
class SceneObject;

/// Adds every clip that a screen refers to: those in the described fields (lists and records
/// included) of every component at or below each object of shown, and of owner (the screen's
/// state, if any) together with the subtrees of the objects its fields refer to below its own
/// object (the templates it copies into view: a win screen's balloons). Each clip once, in the
/// order found.
void soundsOfScreen(const std::vector<const SceneObject*>& shown, const Component* owner,
                    std::vector<std::shared_ptr<const SoundClip>>& out);

/// Starts making the sounds of the screen that shown and owner make up (see soundsOfScreen)
/// on the sound library's worker, so that a first tap finds them made. Main thread.
void makeSoundsAhead(Engine& engine, const std::vector<const SceneObject*>& shown,
                     const Component* owner);

/// Once a screen is on show: makes ahead what it refers to and is not made yet, and lets go of
/// the samples of every other sound that nothing plays, of the mixer's copies of them, and of
/// the memory they took (back to the system). Returns the bytes of samples let go. Main thread.
std::size_t keepSoundsOfScreen(Engine& engine, const std::vector<const SceneObject*>& shown,
                               const Component* owner);

}  // namespace pp
