/*
 * Keeps a view matrix and the settings of one projection kind, and works out the projection matrix
 * when asked, for the viewport size given. Two movable cameras build on this: they hold position,
 * direction, up and right, and rebuild the view through lookAt() after each move or turn. One
 * keeps to a world up direction, the other turns freely about its own axes. A builder fills in the
 * camera, and its build() sets up right and the projection, so it has to come before any movement.
 */
#include "sre/Camera.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/string_cast.hpp>

#include <cmath>

#include "sre/Log.h"
#include "sre/Renderer.h"

namespace sre {

// ---- Camera

void Camera::lookAt(glm::vec3 eye, glm::vec3 at, glm::vec3 up) {
  if (glm::length(eye - at) < 1.1920929e-7f) {
    SRE_LOG_WARNING("Camera::lookAt() invalid parameters. eye (%s) must be different from at (%s)",
                    glm::to_string(eye).c_str(), glm::to_string(at).c_str());
  }
  viewTransform = glm::lookAt(eye, at, up);
  setChangedFlag();
}

// Position and rotation place the camera in the world, while viewTransform leads from the world to
// the camera, hence the inverse. Points are turned about z first, then y, then x, and moved last.
void Camera::setPositionAndRotation(glm::vec3 position, glm::vec3 rotationEulerDegrees) {
  glm::vec3 r = glm::radians(rotationEulerDegrees);
  glm::mat4 transform = glm::translate(glm::mat4(1.0f), position) * glm::eulerAngleXYZ(r.x, r.y, r.z);
  viewTransform = glm::inverse(transform);
  setChangedFlag();
}

glm::vec3 Camera::getPosition() const { return glm::vec3(glm::inverse(viewTransform)[3]); }

glm::vec3 Camera::getRotationEuler() const {
  glm::mat4 transform = glm::inverse(viewTransform);
  float x = 0, y = 0, z = 0;
  glm::extractEulerAngleXYZ(transform, x, y, z);
  return -glm::degrees(glm::vec3(x, y, z));
}

void Camera::setViewTransform(const glm::mat4& transform) {
  viewTransform = transform;
  setChangedFlag();
}

glm::mat4 Camera::getProjectionTransform(glm::uvec2 viewportSize) const {
  float w = static_cast<float>(viewportSize.x);
  float h = static_cast<float>(viewportSize.y);
  switch (projectionKind) {
    case ProjectionKind::Perspective: {
      // The cotangent of half the vertical angle, which is held in radians. At 90 degrees f is 1,
      // and a 200 by 100 viewport then gives 0.5 for x and 1 for y, so shapes keep their
      // proportions.
      float f = std::cos(projectionValue / 2) / std::sin(projectionValue / 2);
      glm::mat4 m(0.0f);
      m[0][0] = f * h / w;
      m[1][1] = f;
      m[2][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
      m[2][3] = -1.0f;
      m[3][2] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
      return m;
    }
    case ProjectionKind::Orthographic: {
      // Half the visible height in world units: 5 with a 200 by 100 viewport gives a = 10, a view
      // 20 units wide and 10 high.
      float s = projectionValue;
      float a = s * w / h;
      return glm::ortho(-a, a, -s, s, nearPlane, farPlane);
    }
    case ProjectionKind::WindowPixels:
      // One unit is one pixel, counted from the bottom left. Near 1 and far -1 make the z scale 1,
      // so z reaches clip space unchanged.
      return glm::ortho(0.0f, w, 0.0f, h, 1.0f, -1.0f);
    case ProjectionKind::CustomMatrix:
      return customProjection;
  }
  return glm::mat4(1.0f);
}

// The perspective matrix with the far plane taken to infinity, where m[2][2] tends to -1 and
// m[3][2] to -2 * nearPlane. The tiny term added to both keeps the depth of very distant points
// just below 1, so they are not clipped.
glm::mat4 Camera::getInfiniteProjectionTransform(glm::uvec2 viewportSize) const {
  if (projectionKind != ProjectionKind::Perspective) return getProjectionTransform(viewportSize);
  float aspect = static_cast<float>(viewportSize.x) / static_cast<float>(viewportSize.y);
  float r = std::tan(projectionValue / 2) * nearPlane;
  glm::mat4 m(0.0f);
  m[0][0] = nearPlane / (r * aspect);
  m[1][1] = nearPlane / r;
  m[2][2] = 1.1920929e-7f - 1.0f;
  m[2][3] = -1.0f;
  m[3][2] = (1.1920929e-7f - 2.0f) * nearPlane;
  return m;
}

void Camera::setPerspectiveProjection(float fieldOfViewY, float near, float far) {
  projectionKind = ProjectionKind::Perspective;
  projectionValue = glm::radians(fieldOfViewY);
  nearPlane = near;
  farPlane = far;
  setChangedFlag();
}

void Camera::setOrthographicProjection(float orthographicHalfHeight, float near, float far) {
  projectionKind = ProjectionKind::Orthographic;
  projectionValue = orthographicHalfHeight;
  nearPlane = near;
  farPlane = far;
  setChangedFlag();
}

void Camera::setWindowCoordinates() {
  projectionKind = ProjectionKind::WindowPixels;
  setChangedFlag();
}

void Camera::setProjectionTransform(const glm::mat4& projectionTransform) {
  projectionKind = ProjectionKind::CustomMatrix;
  customProjection = projectionTransform;
  setChangedFlag();
}

void Camera::setViewport(glm::vec2 offset, glm::vec2 size) {
  viewportOffset = offset;
  viewportSize = size;
  setChangedFlag();
}

std::array<glm::vec3, 2> Camera::screenPointToRay(glm::vec2 position) const {
  auto [width, height] = Renderer::instance->getWindowSizeInPixels();
  glm::vec2 window(static_cast<float>(width), static_cast<float>(height));
  glm::vec2 viewportPixels = window * viewportSize;
  // Window pixels, counted from the bottom left, become -1 to 1 across the viewport, whose offset
  // and size are fractions of the window. In a window 800 wide with the viewport on its right
  // half, x = 600 gives 600 / 400 - 0.5 / 0.5 = 0.5, and so 0, the middle.
  glm::vec2 ndc = (position / viewportPixels - viewportOffset / viewportSize) * 2.0f - 1.0f;
  glm::mat4 inverse = glm::inverse(
      getProjectionTransform(glm::uvec2(static_cast<unsigned>(viewportPixels.x),
                                        static_cast<unsigned>(viewportPixels.y))) *
      viewTransform);
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  // Dividing by w undoes the perspective. The ray starts on the near plane, not at the camera's
  // position.
  glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
  glm::vec3 end = glm::vec3(farPoint) / farPoint.w;
  return {origin, glm::normalize(end - origin)};
}

// ---- CustomCamera

template <class T>
void CustomCamera<T>::initCamera() {
  direction = glm::normalize(direction);
  up = glm::normalize(up);
  right = glm::cross(direction, up);
  if (worldHalfHeight > 0 && fieldOfView > 0) {
    SRE_LOG_ERROR("Should not set both worldHalfHeight (for Orthographic Projection) and "
                  "fieldOfView (for Perspective Projection). Choosing Perspective");
    worldHalfHeight = 0;
  }
  if (worldHalfHeight > 0) {
    setOrthographicProjection(worldHalfHeight, nearPlane, farPlane);
  } else {
    if (fieldOfView <= 0) fieldOfView = 45.0f;
    setPerspectiveProjection(fieldOfView, nearPlane, farPlane);
  }
  lookAt(position, position + direction, up);
  setChangedFlag();
}

template <class T>
void CustomCamera<T>::zoom(float amount) {
  if (fieldOfView > 0) {
    fieldOfView = std::max(1.0f, std::min(maxFieldOfView, fieldOfView - amount));
    setPerspectiveProjection(fieldOfView, nearPlane, farPlane);
  } else if (worldHalfHeight > 0) {
    worldHalfHeight = (amount + 1) * worldHalfHeight;
    setOrthographicProjection(worldHalfHeight, nearPlane, farPlane);
  }
  setChangedFlag();
}

template <class T>
void CustomCamera<T>::move(glm::vec3 delta) {
  position += delta;
  lookAt(position, position + direction, up);
  setChangedFlag();
}

template <class T>
void CustomCamera<T>::setPosition(glm::vec3 p) {
  position = p;
  lookAt(position, position + direction, up);
  setChangedFlag();
}

template <class T>
void CustomCamera<T>::setSpeed(float s) {
  speed = s;
  setChangedFlag();
}

template <class T>
void CustomCamera<T>::setWorldHalfHeight(float h) {
  worldHalfHeight = h;
  setOrthographicProjection(h, nearPlane, farPlane);
}

// The template's bodies are in this source file, so each builder type used with CustomCamera needs
// its instantiation here to link.
template class CustomCamera<FPS_CameraBuilder>;
template class CustomCamera<FlightCameraBuilder>;

// ---- FPS_Camera

FPS_CameraBuilder FPS_Camera::create() { return FPS_CameraBuilder(); }

// Splits off the part of direction along worldUpDirection. For a unit direction the remaining
// length is the cosine of the pitch: 0.5 when looking up by 60 degrees. Direction must not be
// parallel to the up direction, or the division is by zero.
void FPS_Camera::updateHorizontal() {
  glm::vec3 h = direction - worldUpDirection * glm::dot(direction, worldUpDirection);
  horizontalLength = glm::length(h);
  horizontalForward = h / horizontalLength;
}

void FPS_Camera::init() {
  direction = glm::normalize(direction);
  up = glm::normalize(up);
  worldUpDirection = up;
  right = glm::cross(direction, up);
  updateHorizontal();
  initCamera();
}

// Forward and backward follow the ground whatever the pitch, while up and down follow the camera's
// own tilted up vector.
void FPS_Camera::move(float amount, Direction dir) {
  glm::vec3 offset(0.0f);
  switch (dir) {
    case Direction::Forward: offset = horizontalForward * amount; break;
    case Direction::Backward: offset = -horizontalForward * amount; break;
    case Direction::Left: offset = -right * amount; break;
    case Direction::Right: offset = right * amount; break;
    case Direction::Up: offset = up * amount; break;
    case Direction::Down: offset = -up * amount; break;
  }
  move(offset);
}

void FPS_Camera::pitchAndYaw(float pitchDegrees, float yawDegrees) {
  // A sideways step turns the heading more the steeper the view is, so the angle is scaled down to
  // match. At a pitch of 60 degrees a yaw of 10 becomes 5, and tan(5°) / 0.5 turns the heading by
  // about 9.9 degrees.
  float yaw = glm::radians(yawDegrees) * horizontalLength;
  direction = glm::normalize(direction + up * std::tan(glm::radians(pitchDegrees)));
  up = glm::cross(right, direction);
  const float minCos = 0.0017453284f;  // cos(89.9°)
  // The cosine of the angle to the old heading; it turns negative once the pitch passes the
  // vertical. Adding the shortfall along horizontalForward brings the view back to just short of
  // vertical, so the heading never flips.
  float d = glm::dot(horizontalForward, direction);
  if (d < minCos) {
    direction = glm::normalize(direction + horizontalForward * (minCos - d));
    up = glm::cross(right, direction);
  }
  direction = glm::normalize(direction + right * std::tan(yaw));
  // Taking right from worldUpDirection again keeps it level; otherwise combined pitch and yaw
  // would slowly roll the camera.
  right = glm::normalize(glm::cross(direction, worldUpDirection));
  up = glm::cross(right, direction);
  updateHorizontal();
  lookAt(position, position + direction, up);
  setChangedFlag();
}

FPS_CameraBuilder::FPS_CameraBuilder() : cameraPtr(new FPS_Camera()) {}

FPS_CameraBuilder& FPS_CameraBuilder::withWorldHalfHeight(float worldHalfHeight) {
  cameraPtr->worldHalfHeight = worldHalfHeight;
  return *this;
}

FPS_CameraBuilder& FPS_CameraBuilder::withWorldUpDirection(glm::vec3 worldUp) {
  cameraPtr->worldUpDirection = worldUp;
  return *this;
}

// The builder keeps its pointer, so a second build() initialises and returns the same camera, not
// a new one.
std::shared_ptr<FPS_Camera> FPS_CameraBuilder::build() {
  cameraPtr->init();
  return cameraPtr;
}

// ---- FlightCamera

FlightCameraBuilder FlightCamera::create() { return FlightCameraBuilder(); }

void FlightCamera::move(float amount) { move(direction * amount); }

void FlightCamera::pitchAndYaw(float pitchDegrees, float yawDegrees) {
  // Adding tan(angle) times a perpendicular unit vector and normalizing turns by exactly that
  // angle. It holds for less than 90 degrees either way: tan(100°) is negative and would turn back
  // by 80. After each turn the third axis is rebuilt by a cross product, so the three stay
  // perpendicular.
  direction = glm::normalize(direction + up * std::tan(glm::radians(pitchDegrees)));
  up = glm::cross(right, direction);
  direction = glm::normalize(direction + right * std::tan(glm::radians(yawDegrees)));
  right = glm::cross(direction, up);
  lookAt(position, position + direction, up);
  setChangedFlag();
}

void FlightCamera::roll(float degrees) {
  up = glm::normalize(up + right * std::tan(glm::radians(degrees)));
  right = glm::cross(direction, up);
  lookAt(position, position + direction, up);
  setChangedFlag();
}

FlightCameraBuilder::FlightCameraBuilder() : cameraPtr(new FlightCamera()) {}

std::shared_ptr<FlightCamera> FlightCameraBuilder::build() {
  cameraPtr->initCamera();
  return cameraPtr;
}

}  // namespace sre
