/*
 * Checks the list of lights: indices follow the order of adding, reading outside the list gives
 * null, and removing outside it throws. The x position marks each light, so a test can tell which
 * one stands at an index.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "sre/WorldLights.h"

namespace {

sre::Light pointLight(float x) {
  sre::Light light;
  light.lightType = sre::LightType::Point;
  light.position = {x, 0, 0};
  return light;
}

TEST(WorldLights, ListAndAmbientLight) {
  sre::WorldLights lights;
  EXPECT_EQ(lights.lightCount(), 0);
  EXPECT_EQ(lights.getAmbientLight(), glm::vec3(0.2f, 0.2f, 0.2f));
  EXPECT_EQ(lights.addLight(pointLight(0)), 0);
  EXPECT_EQ(lights.addLight(pointLight(1)), 1);
  EXPECT_EQ(lights.addLight(pointLight(2)), 2);
  // The later lights move down by one, so the light with x = 1 is now at index 0.
  lights.removeLight(0);
  ASSERT_EQ(lights.lightCount(), 2);
  EXPECT_EQ(lights.getLight(0)->position.x, 1.0f);
  EXPECT_EQ(lights.getLight(-1), nullptr);
  EXPECT_EQ(lights.getLight(lights.lightCount()), nullptr);

  lights.setAmbientLight({0.5f, 0.1f, 0.0f});
  // Copied before clear, which must empty only the original and leave its ambient light alone.
  sre::WorldLights copy = lights;
  lights.clear();
  EXPECT_EQ(lights.lightCount(), 0);
  EXPECT_EQ(lights.getAmbientLight(), glm::vec3(0.5f, 0.1f, 0.0f));
  EXPECT_EQ(copy.lightCount(), 2);
}

TEST(WorldLights, RemovingOutsideTheListFailsTheAssertionAndChangesNothing) {
  sre::WorldLights lights;
  for (int i = 0; i < 3; ++i) lights.addLight(pointLight(static_cast<float>(i)));
  testing::internal::CaptureStderr();
  // With three lights, 3 is the first index past the end.
  for (int index : {5, 3, -1}) {
    EXPECT_THROW(lights.removeLight(index), std::runtime_error) << index;
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("assertion `index < lights.size()' failed"), std::string::npos) << err;
  EXPECT_EQ(lights.lightCount(), 3);
  EXPECT_EQ(lights.getLight(2)->position.x, 2.0f);
}

}  // namespace
