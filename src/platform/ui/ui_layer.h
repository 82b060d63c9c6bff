// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace pp {

/// The culling and collider layer every UI widget and hit area stands on.
inline constexpr int kUiLayer = 5;
/// Camera mask and cast mask of the UI layer alone.
inline constexpr int kUiLayerMask = 1 << kUiLayer;
/// Layer of screen overlays that only their own camera draws (the debug console): keeping them
/// off the UI layer spares every UI camera a pass over them.
inline constexpr int kUiOverlayLayer = 31;
/// Camera mask of the overlay layer alone.
inline constexpr int kUiOverlayLayerMask = static_cast<int>(1u << kUiOverlayLayer);

}  // namespace pp
