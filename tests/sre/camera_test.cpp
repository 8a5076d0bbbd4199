/*
 * Builds cameras through their builders or directly, applies a few calls and checks the matrices,
 * position, rotation, changed flag and logged warnings that result. The project helper sends a
 * world point through view and projection, and expectNear compares the outcome component by
 * component. Other tests read single matrix elements; glm indexes the column first, so m[c][r] is
 * column c, row r. Each test makes its own cameras, but calls within a test build on each other,
 * since zoom and pitch accumulate.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "sre/Camera.h"
#include "support/log_capture.h"

namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where a world point lands in normalised device coordinates.
glm::vec3 project(const sre::Camera& camera, glm::uvec2 viewport, glm::vec3 world) {
  // glm multiplies column vectors, so the rightmost factor applies first: world to view space,
  // then view to clip space.
  glm::vec4 clip = camera.getProjectionTransform(viewport) * camera.getViewTransform() *
                   glm::vec4(world, 1.0f);
  // An orthographic projection leaves w at 1, so the division matters only for perspective
  // cameras.
  return glm::vec3(clip) / clip.w;
}

TEST(Camera, OrthographicFpsCameraOfTheGui) {
  auto camera = sre::FPS_Camera::create().withWorldHalfHeight(3.5f).build();
  EXPECT_EQ(camera->getProjectionKind(), sre::ProjectionKind::Orthographic);
  glm::uvec2 viewport(800, 600);
  // The multiplication by 800 comes before the division by 600 and is done in float, so the ratio
  // isn't cut to 1 by integer division: 3.5 * 800 / 600 = 4.6667.
  EXPECT_EQ(camera->getProjectionTransform(viewport),
            glm::ortho(-3.5f * 800 / 600, 3.5f * 800 / 600, -3.5f, 3.5f, 0.1f, 100.0f));
  // The view spans x from -4.6667 to 4.6667 and y from -3.5 to 3.5, looking down -z.
  expectNear(project(*camera, viewport, {4.6666667f, 3.5f, -0.1f}), {1, 1, -1});
  expectNear(project(*camera, viewport, {-4.6666667f, -3.5f, -100.0f}), {-1, -1, 1}, 1e-4f);
  EXPECT_EQ(camera->getViewTransform(), glm::mat4(1.0f));
}

TEST(Camera, ZoomScalesTheHalfHeight) {
  auto camera = sre::FPS_Camera::create().withWorldHalfHeight(3.5f).build();
  glm::uvec2 viewport(600, 600);
  camera->zoom(0.06f);
  // Element [1][1] of an orthographic matrix is one over the half height, so its inverse gives 3.5
  // * 1.06 = 3.71.
  EXPECT_NEAR(1.0f / camera->getProjectionTransform(viewport)[1][1], 3.71f, 1e-5f);
  camera->zoom(-0.06f);
  // Zoom multiplies the current value, so opposite steps do not cancel: 3.71 * 0.94 = 3.4874, not
  // 3.5.
  EXPECT_NEAR(1.0f / camera->getProjectionTransform(viewport)[1][1], 3.4874f, 1e-5f);
}

TEST(Camera, PerspectiveByDefaultAndBothSettingsChoosePerspective) {
  auto plain = sre::FlightCamera::create().build();
  EXPECT_EQ(plain->getProjectionKind(), sre::ProjectionKind::Perspective);
  glm::mat4 expected = glm::perspective(glm::radians(45.0f), 4.0f / 3.0f, 0.1f, 100.0f);
  glm::mat4 actual = plain->getProjectionTransform({800, 600});
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << c << r;
  }
  // A perspective camera zoomed far in stops at 1 degree, far out at the bound.
  plain->zoom(100.0f);
  // Element [1][1] of a perspective matrix is 1 / tan(half the vertical angle). One degree gives a
  // half angle of 0.5 and a value near 114.6, so the tolerance is wider here than for the other
  // bound.
  EXPECT_NEAR(plain->getProjectionTransform({1, 1})[1][1], 1.0f / std::tan(glm::radians(0.5f)), 1e-2f);
  plain->zoom(-1000.0f);
  // A half angle of 89.5 means the field of view stops at 179 degrees, short of 180, where the
  // tangent has no finite value.
  EXPECT_NEAR(plain->getProjectionTransform({1, 1})[1][1], 1.0f / std::tan(glm::radians(89.5f)), 1e-4f);
}

TEST(Camera, InfinitePerspective) {
  auto camera = sre::FlightCamera::create().build();
  glm::mat4 m = camera->getInfiniteProjectionTransform({800, 600});
  // 1.1920929e-7 is the float epsilon; it moves the depth terms slightly off the exact infinite
  // limits of -1 and -2 * near, with near at 0.1.
  EXPECT_FLOAT_EQ(m[2][2], 1.1920929e-7f - 1.0f);
  EXPECT_FLOAT_EQ(m[3][2], (1.1920929e-7f - 2.0f) * 0.1f);
  EXPECT_FLOAT_EQ(m[2][3], -1.0f);
  EXPECT_FLOAT_EQ(m[1][1], 1.0f / std::tan(glm::radians(22.5f)));
  EXPECT_FLOAT_EQ(m[0][0], m[1][1] * 600.0f / 800.0f);
  EXPECT_EQ(m[3][3], 0.0f);
}

TEST(Camera, FpsMovesAlongItsAxes) {
  struct Case {
    sre::FPS_Camera::Direction direction;
    glm::vec3 offset;
  };
  const Case cases[] = {
      {sre::FPS_Camera::Direction::Left, {-1, 0, 0}},  {sre::FPS_Camera::Direction::Right, {1, 0, 0}},
      {sre::FPS_Camera::Direction::Up, {0, 1, 0}},     {sre::FPS_Camera::Direction::Down, {0, -1, 0}},
      {sre::FPS_Camera::Direction::Forward, {0, 0, -1}}, {sre::FPS_Camera::Direction::Backward, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    auto camera = sre::FPS_Camera::create().withWorldHalfHeight(3.5f).build();
    // Clearing the flag first makes the later isChanged check prove that move set it, not the
    // construction.
    camera->resetChangedFlag();
    camera->move(1.0f, c.direction);
    // A fresh camera per case starts at the origin, so its position after one step of length 1
    // equals the offset.
    expectNear(camera->getPosition(), c.offset);
    EXPECT_TRUE(camera->isChanged());
  }
}

TEST(Camera, LookAtWithEyeOnTargetWarnsAndStillChanges) {
  LogCapture log;
  sre::Camera camera;
  camera.resetChangedFlag();
  // Eye and target coincide, so there is no view direction to normalise.
  camera.lookAt({1, 2, 3}, {1, 2, 3}, {0, 1, 0});
  EXPECT_EQ(log.messages(sre::LogType::Warning).size(), 1u);
  EXPECT_TRUE(camera.isChanged());
  camera.lookAt({0, 0, 1}, {0, 0, 0}, {0, 1, 0});
  // The count covers the whole log, so staying at 1 shows that the valid call added no warning.
  EXPECT_EQ(log.messages(sre::LogType::Warning).size(), 1u);
}

TEST(Camera, PitchNeverTiltsPastTheLimit) {
  auto camera = sre::FPS_Camera::create().withPosition({0, 0, 0}).build();
  // Two steps of 89 degrees ask for 178 in total, which would turn the camera over backwards
  // without a limit.
  camera->pitchAndYaw(89.0f, 0.0f);
  camera->pitchAndYaw(89.0f, 0.0f);
  // The view direction is the view matrix's negated third row.
  glm::mat4 view = camera->getViewTransform();
  glm::vec3 forward = -glm::vec3(view[0][2], view[1][2], view[2][2]);
  // The forward vector has unit length, so the arcsine of its y is the angle above the horizon.
  float tilt = glm::degrees(std::asin(forward.y));
  EXPECT_LE(tilt, 89.9f + 1e-3f);
  EXPECT_GT(tilt, 80.0f);
  EXPECT_LT(forward.z, 0.0f);  // not over the top: still facing the way it started
  camera->pitchAndYaw(0.0f, 30.0f);  // yaw about the world up still works near the limit
  view = camera->getViewTransform();
  EXPECT_LE(glm::degrees(std::asin(-view[1][2])), 89.9f + 1e-3f);
}

TEST(Camera, PositionAndRotationRoundTrip) {
  struct Case {
    glm::vec3 rotation;
    glm::vec3 reported;
  };
  // The reported angles have the opposite sign to those set. Each case turns about one axis only,
  // so the order of the rotations plays no part.
  const Case cases[] = {
      {{30, 0, 0}, {-30, 0, 0}},
      {{0, 30, 0}, {0, -30, 0}},
      {{0, 0, 30}, {0, 0, -30}},
  };
  for (const Case& c : cases) {
    sre::Camera camera;
    camera.setPositionAndRotation({1, 2, 3}, c.rotation);
    expectNear(camera.getPosition(), {1, 2, 3});
    expectNear(camera.getRotationEuler(), c.reported, 1e-4f);
  }
}

TEST(Camera, WindowPixelsAndCustomProjections) {
  sre::Camera camera;
  camera.setWindowCoordinates();
  // With near 1 and far -1 the depth terms become scale 1 and offset 0, so z passes through
  // unchanged, and pixel (0, 0) is the bottom left corner.
  EXPECT_EQ(camera.getProjectionTransform({800, 600}), glm::ortho(0.0f, 800.0f, 0.0f, 600.0f, 1.0f, -1.0f));
  glm::mat4 custom(2.0f);
  camera.setProjectionTransform(custom);
  EXPECT_EQ(camera.getProjectionTransform({800, 600}), custom);
  EXPECT_EQ(camera.getProjectionKind(), sre::ProjectionKind::CustomMatrix);
}

}  // namespace
