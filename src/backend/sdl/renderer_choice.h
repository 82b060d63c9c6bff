// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

// Which SDL renderer a window gets. On a machine without a graphics device SDL's defaults load
// the OpenGL software rasteriser (llvmpipe) even for a window that is only blitted to: that costs
// about 80 ms and 75 MiB more before the first frame than SDL's own software renderer on the
// window surface (bench/startup/measure.sh), and llvmpipe then takes about 16 ms a frame where
// the software renderer takes 3. So "auto" settles the question before any window exists, from
// what the system shows without loading a driver: a Linux desktop whose kernel offers no GPU
// device node (no /dev/dri render node or card, no NVIDIA control device) draws in software;
// anything else tries the GPU. If a GPU renderer is made after all and turns out to be a
// software OpenGL (llvmpipe, softpipe, swrast), "auto" drops it for SDL's software renderer.

namespace pp::sdl {

/// The renderer a window draws with.
enum class RendererKind { Gpu, Software };

/// What the system offers, as far as choosing a renderer goes.
struct GpuProbe {
  /// The platform may have graphics devices without device nodes (not a Linux desktop).
  bool nodesUnknown = false;
  /// A GPU device node exists.
  bool deviceNode = false;
};

/// Looks at the system: the device nodes on Linux (no driver is loaded).
GpuProbe probeGpu();
/// The renderer for a --renderer value ("auto", "gpu" or "software"; anything else counts as
/// "auto") on a system like probe.
RendererKind chooseRenderer(std::string_view requested, const GpuProbe& probe);
/// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool isSoftwareGl(std::string_view glRenderer);
/// "gpu" or "software".
std::string rendererName(RendererKind kind);

}  // namespace pp::sdl
