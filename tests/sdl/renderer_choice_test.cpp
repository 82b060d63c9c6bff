// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/renderer_choice.h"

#include <gtest/gtest.h>

namespace pp::sdl {
namespace {

// Feeds hand-made probes and renderer strings to the two decision functions, so the tables cover
// machines other than the one running the tests.
TEST(RendererChoice, AutoDrawsInSoftwareOnlyWhereNoGpuDeviceCanExist) {
  struct Case {
    const char* requested;
    GpuProbe probe;
    RendererKind want;
  };
  const GpuProbe noDevice{false, false}, device{false, true}, unknown{true, false};
  // An explicit "gpu" or "software" overrides the probe, while "auto" gives way to software for
  // noDevice but still picks the GPU when the probe is unknown.
  for (const Case& c : {
           Case{"auto", noDevice, RendererKind::Software},
           Case{"auto", device, RendererKind::Gpu},
           Case{"auto", unknown, RendererKind::Gpu},
           Case{"gpu", noDevice, RendererKind::Gpu},
           Case{"software", device, RendererKind::Software},
           Case{"", noDevice, RendererKind::Software},
       }) {
    EXPECT_EQ(chooseRenderer(c.requested, c.probe), c.want)
        << c.requested << " device " << c.probe.deviceNode;
  }
}

TEST(RendererChoice, OpenGlThatRunsOnTheCpuIsRecognisedByName) {
  for (const char* s : {"llvmpipe (LLVM 15.0.6, 256 bits)", "Gallium 0.4 on softpipe",
                        "Software Rasterizer", "Mesa X11 swrast"}) {
    EXPECT_TRUE(isSoftwareGl(s)) << s;
  }
  // The AMD name contains "LLVM 15.0.6" just as the llvmpipe one does, so matching on "LLVM" alone
  // would wrongly reject a real GPU.
  for (const char* s :
       {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
        "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2", ""}) {
    EXPECT_FALSE(isSoftwareGl(s)) << s;
  }
}

}  // namespace
}  // namespace pp::sdl
