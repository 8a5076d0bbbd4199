// A line layer kept as an off-screen image: drawn once into a framebuffer of the frame target's
// kind (same samples, colour encoding and depth format) that is larger than the view by a margin
// on each side, then put into each frame by one full-view draw that copies every sample's colour
// and depth from the image at the camera's whole-pixel offset. The copy is depth tested as the
// lines were, so the layer overlaps the layers before and after it exactly as when its lines are
// drawn directly.
//
//   sre::LayerImage image;
//   if (!image.draw(pass, lines, linesChanged)) lines.draw(pass);   // no image: lines directly
//
// A frame whose lines changed draws them directly (an edit under way changes them again in the
// next frame); the first frame after it draws the image. The image is drawn again when the
// lines changed, the target's size or kind, the projection or the camera's rotation changed, or
// the camera moved by a part of a pixel or past the margin.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace sre {

class Framebuffer;
class LineContainer;
class RenderPass;

class LayerImage {
 public:
  // What an image must match of the frame's target.
  struct Target {
    int width = 0;
    int height = 0;
    int samples = 0;
    bool srgb = false;
    int depthBits = 0;
    bool depthFloat = false;
    bool operator==(const Target&) const = default;
  };

  LayerImage() = default;
  ~LayerImage();
  LayerImage(const LayerImage&) = delete;
  LayerImage& operator=(const LayerImage&) = delete;

  // Queues the layer into the pass through the image, drawing the image first when needed;
  // false (nothing queued) when the lines changed in this frame or the pass's target or camera
  // cannot take an image: the caller draws the lines.
  bool draw(RenderPass& pass, LineContainer& lines, bool linesChanged);
  // How often the image was drawn.
  long redraws() const { return m_redraws; }
  // The image's size in pixels (0 x 0 before the first).
  glm::ivec2 size() const { return {m_imageWidth, m_imageHeight}; }

 private:
  bool queryTarget(RenderPass& pass, Target& target) const;
  bool makeImage(const Target& target);
  bool makeProgram(bool multisample);
  void releaseNames();

  uint64_t m_madeWith = 0;  // the renderer (serial) whose context the GL names belong to
  Target m_target;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
  uint32_t m_colour = 0;
  uint32_t m_depth = 0;
  std::shared_ptr<Framebuffer> m_framebuffer;
  uint32_t m_program = 0;
  bool m_programMultisample = false;
  uint32_t m_vertexArray = 0;
  int32_t m_offsetLocation = -1;
  bool m_valid = false;  // the image holds the lines as drawn through m_projection and m_view
  glm::mat4 m_projection{1.0f};
  glm::mat4 m_view{1.0f};
  long m_redraws = 0;
};

}  // namespace sre
