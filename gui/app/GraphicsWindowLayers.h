// The canvas's engine layers, kept out of GraphicsWindow.h so that its includers need neither
// the engine's line and image headers nor glm: read by GraphicsWindow.cpp and the GPU tests.
#pragma once

#include <glm/glm.hpp>

#include "gui/app/GraphicsWindow.h"
#include "sre/LayerImage.h"
#include "sre/LineContainer.h"

namespace aem {

struct GraphicsWindow::Layers {
  sre::LineContainer model;
  sre::LineContainer store;
  sre::LayerImage storeImage;
  glm::vec3 storePenPosition{0.0f};  // the pen's position after the last build of store
  sre::LineContainer trace;
  sre::LineContainer section;
  sre::LineContainer planTrace;  // the plan's pathlines, kept while a section is shown
  sre::LineContainer coreLayout;
};

}  // namespace aem
