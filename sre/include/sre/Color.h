// A colour as the user sees it: red, green and blue sRGB-encoded, alpha linear. Neither clamped
// nor checked; converted to linear wherever it reaches a shader or a clear colour.
#pragma once

#include <glm/glm.hpp>

namespace sre {

class Color {
 public:
  Color(float r = 1.0f, float g = 1.0f, float b = 1.0f, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

  // Exact float equality of all four; a NaN component is unequal even to itself.
  bool operator==(const Color& other) const;

  // sRGB to linear for red, green and blue; alpha unchanged.
  glm::vec4 toLinear() const;
  // Linear to sRGB, each of the first three clamped to [0, 1] first; alpha copied unclamped.
  void setFromLinear(glm::vec4 linear);

  float r, g, b, a;
};

}  // namespace sre
