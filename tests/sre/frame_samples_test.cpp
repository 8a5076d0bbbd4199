#include <gtest/gtest.h>

#include "sre/Framebuffer.h"

// The frame target's samples from the renderer's name: software rasterizers (also behind a
// translation layer, in any letter case) get one sample, every other renderer four, including
// hardware drivers that are built with LLVM or run in a virtual machine on the host's GPU.
TEST(FrameSamples, SoftwareRenderersGetOneSampleAndHardwareOnesFour) {
  struct Case {
    const char* renderer;
    int samples;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 1},
      {"LLVMPIPE", 1},
      {"softpipe", 1},
      {"Software Rasterizer", 1},
      {"Mesa DRI swrast", 1},
      {"Apple Software Renderer", 1},
      {"D3D12 (Microsoft Basic Render Driver)", 1},
      {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", 1},
      {"zink Vulkan 1.3(lavapipe)", 1},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 1},
      {"GDI Generic", 1},
      {"NVIDIA GeForce RTX 3080/PCIe/SSE2", 4},
      {"AMD Radeon RX 6800 XT (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", 4},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
      {"Apple M1", 4},
      {"virgl (NVIDIA GeForce GTX 1060/PCIe/SSE2)", 4},
      {"SVGA3D; build: RELEASE;  LLVM;", 4},
      {"", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sre::frameSamplesFor(c.renderer), c.samples) << c.renderer;
    EXPECT_EQ(sre::isSoftwareRenderer(c.renderer), c.samples == 1) << c.renderer;
  }
}
