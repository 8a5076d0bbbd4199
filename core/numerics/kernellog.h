// The natural logarithm of the single-precision kernels, one value at a time and four at a time.
// Both forms take the same operations in the same order (no fused multiply-add), so a value is
// the same whichever form computed it, on every machine. Positive normal numbers take the
// polynomial below (within about one unit in the last place); zero, subnormals, negative
// numbers, infinities and NaN take std::log.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ORVIK_KERNEL_SSE2 1
#endif

namespace core {

namespace kernellog {

inline constexpr float kSqrtHalf = 0.707106781186547524f;
inline constexpr float kP[9] = {7.0376836292E-2f,  -1.1514610310E-1f, 1.1676998740E-1f,
                                -1.2420140846E-1f, 1.4249322787E-1f,  -1.6668057665E-1f,
                                2.0000714765E-1f,  -2.4999993993E-1f, 3.3333331174E-1f};
inline constexpr float kLn2Low = -2.12194440e-4f;
inline constexpr float kLn2High = 0.693359375f;
inline constexpr float kMinNormal = 1.17549435e-38f;
inline constexpr float kMaxFinite = 3.40282347e+38f;

}  // namespace kernellog

inline bool kernelLogRegular(float s) {
  return s >= kernellog::kMinNormal && s <= kernellog::kMaxFinite;
}

inline float kernelLog(float s) {
  using namespace kernellog;
  if (!kernelLogRegular(s)) return std::log(s);
  std::uint32_t bits;
  std::memcpy(&bits, &s, sizeof bits);
  int e = static_cast<int>(bits >> 23) - 126;  // s = m 2^e, m in [0.5, 1)
  bits = (bits & 0x007fffffu) | 0x3f000000u;
  float x;
  std::memcpy(&x, &bits, sizeof x);
  if (x < kSqrtHalf) {
    e -= 1;
    x = (x + x) - 1.0f;
  } else {
    x = x - 1.0f;
  }
  const float z = x * x;
  float y = kP[0];
  for (int i = 1; i < 9; ++i) y = y * x + kP[i];
  y = (y * x) * z;
  const float fe = static_cast<float>(e);
  y = y + kLn2Low * fe;
  y = y + (-0.5f * z);
  x = x + y;
  return x + kLn2High * fe;
}

#if ORVIK_KERNEL_SSE2
// Four logarithms, each equal to kernelLog of its lane.
inline __m128 kernelLog4(__m128 s) {
  using namespace kernellog;
  const __m128 regular = _mm_and_ps(_mm_cmpge_ps(s, _mm_set1_ps(kMinNormal)),
                                    _mm_cmple_ps(s, _mm_set1_ps(kMaxFinite)));
  const __m128i bits = _mm_castps_si128(s);
  __m128i e = _mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(126));
  __m128 x = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(0x007fffff)),
                                           _mm_set1_epi32(0x3f000000)));
  const __m128 low = _mm_cmplt_ps(x, _mm_set1_ps(kSqrtHalf));
  e = _mm_add_epi32(e, _mm_castps_si128(low));  // the mask is -1 where low
  const __m128 doubled = _mm_sub_ps(_mm_add_ps(x, x), _mm_set1_ps(1.0f));
  const __m128 plain = _mm_sub_ps(x, _mm_set1_ps(1.0f));
  x = _mm_or_ps(_mm_and_ps(low, doubled), _mm_andnot_ps(low, plain));
  const __m128 z = _mm_mul_ps(x, x);
  __m128 y = _mm_set1_ps(kP[0]);
  for (int i = 1; i < 9; ++i) y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(kP[i]));
  y = _mm_mul_ps(_mm_mul_ps(y, x), z);
  const __m128 fe = _mm_cvtepi32_ps(e);
  y = _mm_add_ps(y, _mm_mul_ps(_mm_set1_ps(kLn2Low), fe));
  y = _mm_add_ps(y, _mm_mul_ps(_mm_set1_ps(-0.5f), z));
  x = _mm_add_ps(x, y);
  __m128 r = _mm_add_ps(x, _mm_mul_ps(_mm_set1_ps(kLn2High), fe));
  if (_mm_movemask_ps(regular) != 0xf) {
    alignas(16) float sv[4], rv[4];
    _mm_store_ps(sv, s);
    _mm_store_ps(rv, r);
    for (int i = 0; i < 4; ++i)
      if (!kernelLogRegular(sv[i])) rv[i] = std::log(sv[i]);
    r = _mm_load_ps(rv);
  }
  return r;
}
#endif

}  // namespace core
