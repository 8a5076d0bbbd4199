/*
 * Compares colours exactly and converts them between sRGB-encoded and linear values, with alpha
 * passed through as it is. Going to linear does not clamp; coming back limits r, g and b to 0..1.
 */
#include "sre/Color.h"

#include <algorithm>
#include <cmath>

namespace sre {
namespace {

// An encoded 0.5 comes out as about 0.214.
float toLinearComponent(float c) {
  if (c <= 0.04045f) return c * 0.07739938f;
  return std::pow((c + 0.055f) * 0.9478673f, 2.4f);
}

float fromLinearComponent(float value) {
  float c = std::clamp(value, 0.0f, 1.0f);
  if (c < 0.0031308f) return c * 12.92f;
  return std::pow(c, 0.41666f) * 1.055f - 0.055f;
}

}  // namespace

bool Color::operator==(const Color& other) const {
  return r == other.r && g == other.g && b == other.b && a == other.a;
}

glm::vec4 Color::toLinear() const {
  return {toLinearComponent(r), toLinearComponent(g), toLinearComponent(b), a};
}

void Color::setFromLinear(glm::vec4 linear) {
  r = fromLinearComponent(linear.x);
  g = fromLinearComponent(linear.y);
  b = fromLinearComponent(linear.z);
  a = linear.w;
}

}  // namespace sre
