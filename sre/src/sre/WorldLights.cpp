#include "sre/WorldLights.h"

#include "sre/Log.h"

namespace sre {

WorldLights::WorldLights() : ambientLight(0.2f, 0.2f, 0.2f, 0.0f) {}

int32_t WorldLights::addLight(const Light& light) {
  lights.push_back(light);
  return static_cast<int32_t>(lights.size()) - 1;
}

Light* WorldLights::getLight(int32_t index) {
  if (index < 0 || index >= lightCount()) return nullptr;
  return &lights[static_cast<size_t>(index)];
}

void WorldLights::removeLight(int32_t position) {
  // A negative position turns into a huge index and fails with the others.
  size_t index = static_cast<size_t>(position);
  SRE_ASSERT(index < lights.size());
  lights.erase(lights.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace sre
