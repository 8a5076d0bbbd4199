#include "core/numerics/sbside.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <random>
#include <vector>

using cd = std::complex<double>;

namespace {

cd direct(const std::vector<cd>& pc, const cd (&qc)[2], const cd& fac, const cd& zc, const cd& za,
          const cd& zb, const cd& z) {
  cd p = 0.0, t = 1.0;
  for (const cd& c : pc) {
    p += c * t;
    t *= z - zc;
  }
  return fac * (p * std::log((z - zb) / (z - za)) + qc[0] + qc[1] * (z - zc));
}

cd series(const std::vector<cd>& out, const cd& zc, double R, const cd& z) {
  cd s = 0.0;
  for (int k = static_cast<int>(out.size()) - 1; k >= 0; --k) s = s * ((z - zc) / R) + out[k];
  return s;
}

}  // namespace

// Random polynomials, segments and centres: the series, summed at points within half the
// distance to the segment, equals the function.
TEST(SbSideTaylorTest, SeriesEqualsTheFunction) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  auto rc = [&] { return cd(u(rng), u(rng)); };
  for (int trial = 0; trial < 40; ++trial) {
    const std::vector<cd> pc = {rc(), rc(), rc()};
    const cd qc[2] = {rc(), rc()};
    const cd fac = rc(), za = 3.0 * rc(), zb = za + rc();
    cd zc = 5.0 * rc();
    // Distance from zc to the segment.
    const cd d = zb - za;
    const double s = std::clamp(std::real((zc - za) * std::conj(d)) / std::norm(d), 0.0, 1.0);
    const double dist = std::abs(zc - (za + s * d));
    if (dist < 0.3) continue;
    const double R = dist;
    std::vector<cd> out(50);
    core::SBSIDETAYLOR(50, pc, qc, fac, zc, za, zb, out, R);
    for (int i = 0; i < 8; ++i) {
      const cd z = zc + 0.5 * R * std::polar(u(rng) * 0.5 + 0.5, 0.8 * i);
      const cd f = direct(pc, qc, fac, zc, za, zb, z);
      EXPECT_NEAR(std::abs(series(out, zc, R, z) - f), 0.0, 1e-12 * (1 + std::abs(f)))
          << trial << " at " << z;
    }
  }
}

// A centre right of a segment on the negative real axis side: the quotient at the centre is
// negative real, and the constant is its principal logarithm (imaginary part +pi).
TEST(SbSideTaylorTest, PrincipalBranchOnTheCut) {
  const std::vector<cd> pc = {1.0};
  const cd qc[2] = {0.0, 0.0};
  std::vector<cd> out(4);
  // (zc - zb)/(zc - za) = (0 - 1)/(0 + 1) = -1 for za = -1, zb = 1, zc = 0 (on the segment).
  core::SBSIDETAYLOR(4, pc, qc, 1.0, cd(0, 0), cd(-1, 0), cd(1, 0), out, 0.5);
  EXPECT_NEAR(out[0].real(), 0.0, 1e-15);
  EXPECT_NEAR(out[0].imag(), 3.141592653589793, 1e-15);
  // Fewer terms than the span holds: only n are written.
  std::vector<cd> two(5, cd(9, 9));
  core::SBSIDETAYLOR(2, pc, qc, 1.0, cd(3, 3), cd(-1, 0), cd(1, 0), two, 1.0);
  EXPECT_EQ(two[2], cd(9, 9));
}
