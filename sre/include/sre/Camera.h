// Cameras: the view and projection transforms of a render pass and the ray under a window point.
// Camera is the plain one; CustomCamera adds position, direction, up, move, zoom and speed;
// FPS_Camera (yaw about a fixed world up, pitch short of vertical) and FlightCamera (free
// pitch, yaw and roll) derive from it. The GUI uses one orthographic FPS_Camera:
//
//   auto camera = sre::FPS_Camera::create().withWorldHalfHeight(3.5f)
//                     .withUpDirection({0, 1, 0}).build();
//   camera->move(1.0f, sre::FPS_Camera::Direction::Left);
//   camera->zoom(0.06f);
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <memory>

namespace sre {

enum class ProjectionKind { Perspective = 0, Orthographic = 1, WindowPixels = 2, CustomMatrix = 3 };

class Camera {
 public:
  // Right-handed look-at; warns when eye and target coincide and still sets the matrix.
  void lookAt(glm::vec3 eye, glm::vec3 at, glm::vec3 up);
  // View = inverse(T · Rx · Ry · Rz), the angles in degrees.
  void setPositionAndRotation(glm::vec3 position, glm::vec3 rotationEulerDegrees);
  glm::vec3 getPosition() const;
  // The rotation's Euler angles in degrees, negated.
  glm::vec3 getRotationEuler() const;
  glm::mat4 getViewTransform() const { return viewTransform; }
  void setViewTransform(const glm::mat4& viewTransform);
  glm::mat4 getProjectionTransform(glm::uvec2 viewportSize) const;
  // As getProjectionTransform, with the far plane at infinity for perspective.
  glm::mat4 getInfiniteProjectionTransform(glm::uvec2 viewportSize) const;
  void setPerspectiveProjection(float fieldOfViewY, float nearPlane, float farPlane);
  void setOrthographicProjection(float orthographicHalfHeight, float nearPlane, float farPlane);
  // One unit per pixel, origin at the bottom left.
  void setWindowCoordinates();
  void setProjectionTransform(const glm::mat4& projectionTransform);
  // Offset and size as fractions of the window.
  void setViewport(glm::vec2 offset = glm::vec2(0, 0), glm::vec2 size = glm::vec2(1, 1));
  glm::vec2 getViewportOffset() const { return viewportOffset; }
  glm::vec2 getViewportSize() const { return viewportSize; }
  ProjectionKind getProjectionKind() const { return projectionKind; }
  // The world ray under a window point given in pixels from the bottom left: origin on the near
  // plane and unit direction.
  std::array<glm::vec3, 2> screenPointToRay(glm::vec2 position) const;
  bool isChanged() const { return changed; }
  void resetChangedFlag() { changed = false; }

 protected:
  void setChangedFlag() { changed = true; }

  ProjectionKind projectionKind = ProjectionKind::Orthographic;
  bool changed = true;
  float projectionValue = 1.0f;  // field of view (radians) or half height
  float nearPlane = -1.0f;
  float farPlane = 1.0f;
  glm::mat4 customProjection{1.0f};
  glm::mat4 viewTransform{1.0f};
  glm::vec2 viewportOffset{0.0f, 0.0f};
  glm::vec2 viewportSize{1.0f, 1.0f};
};

template <class T>
class CustomCameraBuilder;

template <class T>
class CustomCamera : public Camera {
 public:
  virtual ~CustomCamera() = default;
  // Perspective: field of view minus amount, within 1 and maxFieldOfView. Orthographic: half
  // height times (1 + amount).
  virtual void zoom(float amount);
  void move(glm::vec3 delta);
  void setPosition(glm::vec3 position);
  float getSpeed() const { return speed; }
  void setSpeed(float speed);
  void setWorldHalfHeight(float worldHalfHeight);

 protected:
  // The build's common step: normalised vectors, the projection chosen once, the view set.
  void initCamera();

  glm::vec3 position{0.0f, 0.0f, 0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  float nearPlane = 0.1f;
  float farPlane = 100.0f;
  float worldHalfHeight = 0.0f;
  float fieldOfView = 0.0f;
  float maxFieldOfView = 179.0f;
  float speed = 1.0f;

  friend class CustomCameraBuilder<T>;
  friend T;
};

class FPS_CameraBuilder;
class FlightCameraBuilder;

class FPS_Camera : public CustomCamera<FPS_CameraBuilder> {
 public:
  enum class Direction { Forward = 0, Backward = 1, Left = 2, Right = 3, Up = 4, Down = 5 };
  static FPS_CameraBuilder create();

  using CustomCamera::move;
  virtual void move(float amount, Direction direction);
  // Pitch never tilts the view past 89.9 degrees from the horizontal; yaw turns about the
  // world up.
  virtual void pitchAndYaw(float pitchDegrees, float yawDegrees);

 private:
  FPS_Camera() = default;
  void init();
  void updateHorizontal();

  glm::vec3 worldUpDirection{0.0f, 1.0f, 0.0f};
  glm::vec3 horizontalForward{0.0f, 0.0f, -1.0f};
  float horizontalLength = 1.0f;

  friend class FPS_CameraBuilder;
  friend class CustomCameraBuilder<FPS_CameraBuilder>;
};

class FlightCamera : public CustomCamera<FlightCameraBuilder> {
 public:
  static FlightCameraBuilder create();

  using CustomCamera::move;
  virtual void move(float amount);
  virtual void pitchAndYaw(float pitchDegrees, float yawDegrees);
  virtual void roll(float degrees);

 private:
  FlightCamera() = default;
  friend class FlightCameraBuilder;
  friend class CustomCameraBuilder<FlightCameraBuilder>;
};

template <class T>
class CustomCameraBuilder {
 public:
  T& withPosition(glm::vec3 position) {
    camera()->position = position;
    return self();
  }
  T& withDirection(glm::vec3 direction) {
    camera()->direction = direction;
    return self();
  }
  T& withUpDirection(glm::vec3 up) {
    camera()->up = up;
    return self();
  }
  T& withSpeed(float speed) {
    camera()->speed = speed;
    return self();
  }

 protected:
  virtual ~CustomCameraBuilder() = default;
  virtual CustomCamera<T>* camera() = 0;
  T& self() { return static_cast<T&>(*this); }
};

class FPS_CameraBuilder : public CustomCameraBuilder<FPS_CameraBuilder> {
 public:
  FPS_CameraBuilder& withWorldHalfHeight(float worldHalfHeight);
  FPS_CameraBuilder& withWorldUpDirection(glm::vec3 worldUp);
  std::shared_ptr<FPS_Camera> build();

 private:
  FPS_CameraBuilder();
  CustomCamera<FPS_CameraBuilder>* camera() override { return cameraPtr.get(); }
  std::shared_ptr<FPS_Camera> cameraPtr;
  friend class FPS_Camera;
};

class FlightCameraBuilder : public CustomCameraBuilder<FlightCameraBuilder> {
 public:
  std::shared_ptr<FlightCamera> build();

 private:
  FlightCameraBuilder();
  CustomCamera<FlightCameraBuilder>* camera() override { return cameraPtr.get(); }
  std::shared_ptr<FlightCamera> cameraPtr;
  friend class FlightCamera;
};

}  // namespace sre
