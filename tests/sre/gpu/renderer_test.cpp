/*
 * Checks the renderer's start, its per-frame bookkeeping and its error reports against a real
 * OpenGL context. Most tests use the fixture's renderer and reach its internals through the test
 * access class; a buffer's size is asked from OpenGL itself, so the renderer's own record can be
 * compared with it. The refusal of an old OpenGL ends the process, so it is tested on a child
 * program instead.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>

#include "sre/Framebuffer.h"
#include "support/gpu_fixture.h"

using sre::RendererTestAccess;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Leaves no uniform buffer bound, whatever was bound before the call.
int uniformBufferBytes(const sre::Renderer& r) {
  GLint size = 0;
  glBindBuffer(GL_UNIFORM_BUFFER, RendererTestAccess::globalUniformBuffer(r));
  glGetBufferParameteriv(GL_UNIFORM_BUFFER, GL_BUFFER_SIZE, &size);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  return size;
}

// glGetError hands out one recorded error per call, so it is repeated until none is left. An older
// error would otherwise show up in the exact texts compared below.
void clearGLErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

TEST_F(GpuTest, ContextIsAtLeastOpenGL33Core) {
  const sre::GraphicsInfo& info = sre::graphicsInfo();
  // Major and minor become one number, so 3.3 gives 33 and 4.0 gives 40, and a higher major
  // version passes with a lower minor.
  EXPECT_GE(info.glMajorVersion * 10 + info.glMinorVersion, 33);
  EXPECT_FALSE(info.glES);
  EXPECT_TRUE(info.framebufferSRGB);
  EXPECT_TRUE(info.fboDepthAttachment);
  EXPECT_FALSE(info.glVersionText.empty());
  EXPECT_FALSE(info.glVendorText.empty());
  // Xvfb's Mesa: the renderer's name is read and known as a software rasterizer.
  EXPECT_TRUE(sre::isSoftwareRenderer(info.glRendererText)) << info.glRendererText;
  EXPECT_EQ(renderer().getMaxSceneLights(), 4);
  EXPECT_EQ(renderer().getWindowSize(), std::make_pair(320, 240));
  EXPECT_EQ(r().getDisplayScale(), 1.0f);
}

TEST_F(GpuTest, UniformBufferHoldsFourLightsAndASecondRendererGoesOn) {
  EXPECT_EQ(uniformBufferBytes(renderer()), 304);
  EXPECT_EQ(RendererTestAccess::globalUniformBufferSize(renderer()), 304);

  LogCapture log;
  testing::internal::CaptureStdout();
  auto second = std::make_unique<sre::Renderer>(sre::SDLRendererTestAccess::window(r()), false, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.messages(sre::LogType::Error),
            std::vector<std::string>{
                "Multiple versions of Renderer initialized. Only a single instance is supported."});
  EXPECT_EQ(sre::Renderer::instance, second.get());
  // Without lights the block ends at 176 bytes; four lights add 32 bytes each, 176 + 4 * 32 = 304.
  EXPECT_EQ(uniformBufferBytes(*second), 176);
  second.reset();
  // The first renderer still shuts down cleanly in TearDown, with its own context.
}

TEST_F(GpuTest, SwapClosesTheFramesStatistics) {
  // Refers to the frame being counted, while getRenderStats returns the last closed one. A swap
  // copies the first into the second, then zeroes the per-frame counts and keeps running totals
  // such as meshCount.
  sre::RenderStats& current = RendererTestAccess::mutableFrameStats(renderer());
  current.drawCalls = 5;
  current.stateChangesMesh = 2;
  current.meshCount = 2;
  current.textureBytes = 100;
  renderer().swapWindow();
  EXPECT_EQ(renderer().getRenderStats().frame, 0);
  EXPECT_EQ(RendererTestAccess::frameStats(renderer()).frame, 1);
  EXPECT_EQ(renderer().getRenderStats().drawCalls, 5);  // last frame's, until the next swap
  EXPECT_EQ(current.drawCalls, 0);
  EXPECT_EQ(current.stateChangesMesh, 0);
  EXPECT_EQ(current.meshCount, 2);
  current.meshCount += 1;
  renderer().swapWindow();
  EXPECT_EQ(renderer().getRenderStats().frame, 1);
  // The total carried over as 2 and grew by one, whereas the draw calls started again from 0.
  EXPECT_EQ(renderer().getRenderStats().meshCount, 3);
  EXPECT_EQ(renderer().getRenderStats().textureBytes, 100);
  EXPECT_EQ(renderer().getRenderStats().drawCalls, 0);
}

TEST_F(GpuTest, CheckGLErrorNamesEachPendingError) {
  clearGLErrors();
  glLineWidth(-1.0f);  // GL_INVALID_VALUE
  CaptureStderr();
  // With a null title only the error's name is printed; with a title, that comes first on its own
  // line.
  sre::checkGLError(nullptr);
  EXPECT_EQ(GetCapturedStderr(), "GL_INVALID_VALUE\n");

  glEnable(0x1234);  // GL_INVALID_ENUM
  CaptureStderr();
  sre::checkGLError("Multisample Texture");
  EXPECT_EQ(GetCapturedStderr(), "Multisample Texture\nGL_INVALID_ENUM\n");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Build on a machine whose best OpenGL is older than 3.3: one line and exit status 1.
TEST(OpenGLTooOld, BuildSaysWhichVersionIsThereAndExits) {
  // A plain test without the fixture, since the context is created in the child. The variable
  // makes Mesa report the given version to that process alone.
  struct Case {
    const char* override_;
    std::string output;
    int status;
  };
  const Case cases[] = {
      {"2.1", "OpenGL 3.3 required but only OpenGL 2.1 supported by your system\n", 1},
      {"3.0", "OpenGL 3.3 required but only OpenGL 3.0 supported by your system\n", 1},
  };
  for (const Case& c : cases) {
    std::string command = std::string("MESA_GL_VERSION_OVERRIDE=") + c.override_ + " " +
                          SRE_FIRST_FRAME_PROGRAM + " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    // Output is read to its end before pclose; a line longer than the buffer arrives in pieces
    // that are joined here.
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, child) != nullptr) output += buffer;
    int status = pclose(child);
    EXPECT_EQ(output, c.output) << c.override_;
    // The exit status means something only if the child ended by itself and not by a signal, so
    // this is checked first.
    ASSERT_TRUE(WIFEXITED(status)) << c.override_;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.override_;
  }
}
