/*
 * Checks a single-precision logarithm, and its four-lane form where SSE2 is enabled, on one shared
 * set of inputs. The scalar function is measured against the double-precision logarithm, and the
 * lanes are then held to the scalar result, so the accuracy bound carries over to them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/numerics/kernellog.h"

using namespace core;

namespace {

std::vector<float> samples() {
  std::vector<float> v = {1.0f, 0.5f, 2.0f, 0.70710677f, 0.70710683f, 1.4142135f, 1e-30f,
                          3e38f, std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(), 0.0f, -0.0f, -1.0f, 1e-40f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (float x = 1.0f - 1e-3f; x < 1.0f + 1e-3f; x = std::nextafter(x, 2.0f) + 1e-7f) v.push_back(x);
  std::uint32_t state = 12345u;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1664525u + 1013904223u;
    // The shift leaves 23 random mantissa bits, and the exponent field runs from 1 to 253. Fields
    // 0 and 255 would give subnormals, infinities or NaNs, so each value here is positive, normal
    // and finite.
    const std::uint32_t bits = (state >> 9) | (static_cast<std::uint32_t>(1 + i % 253) << 23);
    v.push_back(std::bit_cast<float>(bits));
  }
  return v;
}

}  // namespace

// Within two units in the last place of the exact logarithm over the positive normal range,
// std::log's values elsewhere.
TEST(KernelLog, CloseToTheExactLogarithm) {
  for (float s : samples()) {
    const float got = kernelLog(s);
    if (!kernelLogRegular(s)) {
      const float want = std::log(s);
      if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << s;
      else EXPECT_EQ(got, want) << s;
      continue;
    }
    const double exact = std::log(static_cast<double>(s));
    const float near = std::fabs(static_cast<float>(exact));
    // Gap to the next float above the rounded result. For s = 1 the logarithm is 0 and the gap is
    // the smallest subnormal, which leaves practically no tolerance there.
    const double ulp = std::nextafter(near, std::numeric_limits<float>::max()) - near;
    EXPECT_LE(std::fabs(got - exact), 2.0 * (ulp > 0 ? ulp : 1e-45)) << s;
  }
}

#if ORVIK_KERNEL_SSE2
// Four at a time gives each lane's one-at-a-time value, bit for bit.
TEST(KernelLog, FourAtATimeEqualsOneAtATime) {
  // Padding to a multiple of four keeps the last load inside the vector.
  std::vector<float> v = samples();
  while (v.size() % 4 != 0) v.push_back(1.0f);
  for (std::size_t i = 0; i < v.size(); i += 4) {
    alignas(16) float out[4];
    _mm_store_ps(out, kernelLog4(_mm_loadu_ps(&v[i])));
    for (int j = 0; j < 4; ++j) {
      const float one = kernelLog(v[i + j]);
      if (std::isnan(one)) EXPECT_TRUE(std::isnan(out[j]));
      else EXPECT_EQ(std::bit_cast<std::uint32_t>(out[j]), std::bit_cast<std::uint32_t>(one))
          << v[i + j];
    }
  }
}
#endif
