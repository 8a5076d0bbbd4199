// Content checks on read-back frames for GPU tests, and frames kept as PNG test artefacts under
// the build tree (test-artefacts/). Compare by content, never byte for byte: the Xvfb window has
// no alpha channel, so only red, green and blue are compared.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace sre {
class RenderPass;
}

// Pixels of a frame, bottom row first, as OpenGL returns them.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<glm::u8vec4> pixels;
  // Pixel at x from the left, y from the bottom.
  glm::u8vec4 at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct PixelRect {
  int x0, y0, x1, y1;  // inclusive corners, y from the bottom
};

// The whole finished pass as it is on screen.
Frame readFrame(sre::RenderPass& pass);
// Every channel but alpha within tolerance.
bool nearColour(glm::u8vec4 pixel, glm::u8vec4 colour, int tolerance = 2);
int countNear(const Frame& frame, PixelRect rect, glm::u8vec4 colour, int tolerance = 2);
// The smallest rectangle holding every pixel near the colour; none when no pixel is.
std::optional<PixelRect> boundingBox(const Frame& frame, glm::u8vec4 colour, int tolerance = 2);
// Writes the frame, top row first, to test-artefacts/NAME.png in the build tree; the path.
std::string writeArtefact(const Frame& frame, const std::string& name);
