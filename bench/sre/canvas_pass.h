// The canvas's frame as the program renders it: GraphicsWindow::Draw (the model store's drawing
// into the model layer, then every layer) into a pass with a white clear, finished on the GPU.
// Returns the main thread's CPU seconds in GraphicsWindow::Draw: the program's own work of the
// frame (the store's drawing when it rebuilds, the layers queued), without the driver's, which
// runs when the pass is finished (with Mesa's llvmpipe, vertex processing of every queued line
// on this thread).
//
// The pass goes to the window, or to the view's multisample target (MultisampleTarget: a colour
// texture of that many samples in a framebuffer, resolved into the window by a blit after the
// pass, as the program's frame does).
#pragma once

#include <GL/glew.h>

#include <ctime>
#include <memory>

#include "gui/app/GraphicsWindow.h"
#include "sre/Camera.h"
#include "sre/Framebuffer.h"
#include "sre/RenderPass.h"

inline double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// CPU of every thread of the process: the driver's rasterizer threads included.
inline double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct MultisampleTarget {
  MultisampleTarget(int width, int height, int samples) : width(width), height(height) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_SRGB8_ALPHA8, width, height,
                            GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    framebuffer = sre::Framebuffer::FramebufferBuilder()
                      .withMultisampleTexture(texture, width, height)
                      .build();
  }
  ~MultisampleTarget() {
    framebuffer.reset();
    glDeleteTextures(1, &texture);
  }
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;
  void resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer->getFrameBufferId());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  int width, height;
  GLuint texture = 0;
  std::shared_ptr<sre::Framebuffer> framebuffer;
};

inline double renderCanvasFrame(aem::GraphicsWindow& graphics, sre::Camera& camera,
                                const MultisampleTarget* target = nullptr) {
  auto builder = sre::RenderPass::create().withGUI(false).withCamera(camera).withClearColor(
      true, {1, 1, 1, 1});
  if (target != nullptr) builder.withFramebuffer(target->framebuffer);
  auto pass = builder.build();
  graphics.SetInFrameRender(true);
  const double start = threadSeconds();
  graphics.Draw(pass);
  const double own = threadSeconds() - start;
  pass.finish();
  graphics.SetRenderPass(nullptr);
  graphics.SetInFrameRender(false);
  if (target != nullptr) target->resolve();
  pass.finishGPUCommandBuffer();
  return own;
}
