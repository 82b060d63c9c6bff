// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace pp::sdl {

// Picks GPU or software drawing from the requested value and, failing an explicit one, from the
// device nodes the probe found; a separate check recognises CPU rasterisers by their OpenGL name.
GpuProbe probeGpu() {
  GpuProbe p;
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  // With ec passed, a missing /dev/dri gives an empty loop instead of an exception, and deviceNode
  // stays false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) p.deviceNode = true;
  }
  // NVIDIA's own driver may run without the kernel's DRM nodes.
  if (std::filesystem::exists("/dev/nvidiactl", ec)) p.deviceNode = true;
#else
  p.nodesUnknown = true;
#endif
  return p;
}

RendererKind chooseRenderer(std::string_view requested, const GpuProbe& probe) {
  if (requested == "gpu") return RendererKind::Gpu;
  if (requested == "software") return RendererKind::Software;
  // Software needs both flags false: a system whose nodes cannot be judged still tries the GPU.
  return probe.nodesUnknown || probe.deviceNode ? RendererKind::Gpu : RendererKind::Software;
}

bool isSoftwareGl(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // The words below are lower case; tolower is undefined for negative char values, hence unsigned
  // char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view word : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

std::string rendererName(RendererKind kind) {
  return kind == RendererKind::Gpu ? "gpu" : "software";
}

}  // namespace pp::sdl
