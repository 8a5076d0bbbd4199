// The canvas's frame as the program renders it: GraphicsWindow::Draw (the model store's drawing
// into the model layer, then every layer) into a pass with a white clear, finished on the GPU.
#pragma once

#include "gui/GraphicsWindow.h"
#include "sre/Camera.h"
#include "sre/RenderPass.h"

inline void renderCanvasFrame(aem::GraphicsWindow& graphics, sre::Camera& camera) {
  auto pass = sre::RenderPass::create().withGUI(false).withCamera(camera).withClearColor(true, {1, 1, 1, 1}).build();
  graphics.SetInFrameRender(true);
  graphics.Draw(pass);
  pass.finish();
  graphics.SetRenderPass(nullptr);
  graphics.SetInFrameRender(false);
  pass.finishGPUCommandBuffer();
}
