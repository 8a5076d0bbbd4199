/*
 * Reads a rendered pass into memory and answers questions about its colours: countNear and
 * boundingBox both scan pixels through nearColour, so they share one idea of a match. Rows stay
 * bottom first throughout; only writeArtefact turns them over.
 */
#include "support/frame_check.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "sre/RenderPass.h"

Frame readFrame(sre::RenderPass& pass) {
  glm::vec2 size = pass.frameSize();
  Frame f;
  f.width = static_cast<int>(size.x);
  f.height = static_cast<int>(size.y);
  f.pixels = pass.readRawPixels(0, 0, static_cast<unsigned>(f.width), static_cast<unsigned>(f.height), true);
  return f;
}

bool nearColour(glm::u8vec4 pixel, glm::u8vec4 colour, int tolerance) {
  for (int c = 0; c < 3; ++c) {
    // The limit itself still matches: with tolerance 2, a difference of 2 passes and 3 fails.
    if (std::abs(int(pixel[c]) - int(colour[c])) > tolerance) return false;
  }
  return true;
}

int countNear(const Frame& frame, PixelRect r, glm::u8vec4 colour, int tolerance) {
  int count = 0;
  for (int y = r.y0; y <= r.y1; ++y) {
    // Both corners count, so {0, 0, 9, 9} covers 100 pixels. The rectangle must lie inside the
    // frame, because at does not check its indices.
    for (int x = r.x0; x <= r.x1; ++x) count += nearColour(frame.at(x, y), colour, tolerance) ? 1 : 0;
  }
  return count;
}

std::optional<PixelRect> boundingBox(const Frame& frame, glm::u8vec4 colour, int tolerance) {
  std::optional<PixelRect> box;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (!nearColour(frame.at(x, y), colour, tolerance)) continue;
      if (!box) {
        // The first match is a box of one pixel, which later matches can only widen.
        box = PixelRect{x, y, x, y};
      } else {
        box->x0 = std::min(box->x0, x);
        box->y0 = std::min(box->y0, y);
        box->x1 = std::max(box->x1, x);
        box->y1 = std::max(box->y1, y);
      }
    }
  }
  return box;
}

std::string writeArtefact(const Frame& frame, const std::string& name) {
  std::filesystem::path dir = ORVIK_TEST_ARTEFACTS;
  std::filesystem::create_directories(dir);
  std::string path = (dir / (name + ".png")).string();
  // Rows go top first in the file: start at the last row and step backwards.
  const auto* last = reinterpret_cast<const unsigned char*>(&frame.pixels[static_cast<size_t>(frame.height - 1) * frame.width]);
  // Four bytes per pixel and a negative stride: at width 320 each next row starts 1280 bytes
  // earlier.
  stbi_write_png(path.c_str(), frame.width, frame.height, 4, last, -4 * frame.width);
  return path;
}
