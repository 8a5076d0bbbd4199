// The basemap's state that needs glm and the engine's colours, held by the view through a
// pointer so that gui/app/OrvikView.h stays free of them.
#pragma once

#include <glm/glm.hpp>

#include "sre/Color.h"

namespace aem {

struct BasemapState {
  sre::Color inputTint;
  sre::Color resultsTint;
  // Where the mesh was placed at load; the transform always starts from there.
  glm::vec3 loadLocation{0.0f};
  glm::vec3 loadScaling{1.0f};
  glm::vec3 translation{0.0f};
};

}  // namespace aem
