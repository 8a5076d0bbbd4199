// The canvas's frame as the program renders it: GraphicsWindow::Draw (the model store's drawing
// into the model layer, then every layer) into a pass with a white clear, finished on the GPU.
// Returns the main thread's CPU seconds in GraphicsWindow::Draw: the program's own work of the
// frame (the store's drawing when it rebuilds, the layers queued), without the driver's, which
// runs when the pass is finished (with Mesa's llvmpipe, vertex processing of every queued line
// on this thread).
#pragma once

#include <ctime>

#include "gui/GraphicsWindow.h"
#include "sre/Camera.h"
#include "sre/RenderPass.h"

inline double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline double renderCanvasFrame(aem::GraphicsWindow& graphics, sre::Camera& camera) {
  auto pass = sre::RenderPass::create().withGUI(false).withCamera(camera).withClearColor(true, {1, 1, 1, 1}).build();
  graphics.SetInFrameRender(true);
  const double start = threadSeconds();
  graphics.Draw(pass);
  const double own = threadSeconds() - start;
  pass.finish();
  graphics.SetRenderPass(nullptr);
  graphics.SetInFrameRender(false);
  pass.finishGPUCommandBuffer();
  return own;
}
