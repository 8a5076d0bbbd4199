// The lights of a scene: one ambient light and a list of lights. A render pass hands it to the
// shaders; at most Renderer::getMaxSceneLights() of the lights reach them.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace sre {

enum class LightType : int32_t { Point = 0, Directional = 1, None = 2 };

struct Light {
  LightType lightType = LightType::None;
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f};  // towards the light; normalised when sent
  glm::vec3 color{1.0f};      // linear
  float range = 0.0f;         // 0 or less: no fall-off with distance
};

class WorldLights {
 public:
  WorldLights();

  // The new light's index.
  int32_t addLight(const Light& light);
  // Null when index is negative or not below the count; valid until the list changes.
  Light* getLight(int32_t index);
  int32_t lightCount() const { return static_cast<int32_t>(lights.size()); }
  // Later lights move down by one; an index outside the list fails the assertion.
  void removeLight(int32_t index);
  // Removes every light; the ambient light stays.
  void clear() { lights.clear(); }
  void setAmbientLight(const glm::vec3& light) { ambientLight = glm::vec4(light, 0.0f); }
  glm::vec3 getAmbientLight() const { return glm::vec3(ambientLight); }

 private:
  glm::vec4 ambientLight;
  std::vector<Light> lights;
};

}  // namespace sre
