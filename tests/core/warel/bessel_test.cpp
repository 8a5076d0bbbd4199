#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/numerics/cmap.h"
#include "core/warel/bessel.h"
#include "core/warel/wmdata.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

using ld = long double;
constexpr ld EULER = 0.57721566490153286060651209L;

// Ascending series of A&S 9.6.10, 9.6.13 and 9.6.11 in extended precision.
struct Ref {
  ld i0 = 0, i1 = 0, k0 = 0, k1 = 0;
  explicit Ref(ld x) {
    const ld q = x * x / 4;
    ld term0 = 1, term1 = 1, H = 0;  // (q^k/(k!)^2), q^k/(k!(k+1)!), harmonic number H_k
    ld sumK0 = 0, sumK1 = 0;
    for (int k = 0; k < 60; ++k) {
      if (k > 0) {
        term0 *= q / (static_cast<ld>(k) * k);
        term1 *= q / (static_cast<ld>(k) * (k + 1));
        H += 1.0L / k;
      }
      i0 += term0;
      i1 += term1;
      sumK0 += H * term0;
      const ld psiSum = (-EULER + H) + (-EULER + H + 1.0L / (k + 1));  // psi(k+1) + psi(k+2)
      sumK1 += psiSum * term1;
    }
    i1 *= x / 2;
    const ld L = std::log(x / 2);
    k0 = -(L + EULER) * i0 + sumK0;
    k1 = 1 / x + L * i1 - x / 4 * sumK1;
  }
};

}  // namespace

using BesselTest = CoreTest;

TEST_F(BesselTest, ReferenceSeriesMatchTabulatedValues) {
  struct Case { ld x; double i0, i1, k0, k1; };
  const Case cases[] = {
      {1.0L, 1.2660658777520082, 0.5651591039924851, 0.42102443824070834, 0.6019072301972346},
      {0.1L, NAN, NAN, 2.4270690247020164, 9.853844780870606},
      {2.0L, NAN, NAN, 0.11389387274953344, 0.13986588181652243}};
  for (const auto& c : cases) {
    const Ref r(c.x);
    if (!std::isnan(c.i0)) {
      EXPECT_NEAR(static_cast<double>(r.i0), c.i0, 1e-15);
      EXPECT_NEAR(static_cast<double>(r.i1), c.i1, 1e-15);
    }
    EXPECT_NEAR(static_cast<double>(r.k0 / c.k0), 1.0, 1e-15) << static_cast<double>(c.x);
    EXPECT_NEAR(static_cast<double>(r.k1 / c.k1), 1.0, 1e-15) << static_cast<double>(c.x);
  }
}

// The forms hold to the largest reach, and the K1 form is the slope of the K0 form there too:
// heads (K0) and discharges (K1) of one kernel agree out to the reach.
TEST_F(BesselTest, PlainFunctionsHoldToTheReach) {
  for (int i = 0; i <= 400; ++i) {
    const double x = i * 0.01;
    const Ref r(x);
    EXPECT_LE(std::fabs(BESSELI0(x) - static_cast<double>(r.i0)), 5e-7) << x;
    EXPECT_LE(std::fabs(BESSELI1(x) - static_cast<double>(r.i1)), 2e-5) << x;
    if (x > 0.0) {
      EXPECT_LE(std::fabs(BESSELK0(x) - static_cast<double>(r.k0)), 6e-7) << x;
      EXPECT_LE(std::fabs(x * BESSELK1(x) - static_cast<double>(x * r.k1)), 1e-4) << x;
    }
  }
  struct Case { double x, k0, k1; };  // true K0 and K1
  const Case cases[] = {{1.0, 0.42102443824, 0.60190723020},
                        {2.5, 0.06234755320, 0.07389081634},
                        {3.5, 0.01959889717, 0.02223939282},
                        {3.9, 0.01248232276, 0.01399928165}};
  for (const auto& c : cases) {
    EXPECT_NEAR(BESSELK0(c.x), c.k0, 6e-7) << c.x;
    EXPECT_NEAR(BESSELK1(c.x), c.k1, 5e-3 * c.k1) << c.x;
    const double h = 1e-5;
    EXPECT_NEAR(-(BESSELK0(c.x + h) - BESSELK0(c.x - h)) / (2 * h), BESSELK1(c.x), 1e-9) << c.x;
    EXPECT_NEAR((BESSELI0(c.x + h) - BESSELI0(c.x - h)) / (2 * h), BESSELI1(c.x), 1e-8) << c.x;
  }
}

TEST_F(BesselTest, PrintedValuesAndTablesPinnedAtFour) {
  struct Case { double (*f)(double); double x, value, tol; };
  const Case cases[] = {
      {BESSELK0, 0.0, 114.55203898480076, 1e-12},  // the clamp of the logarithm
      {BESSELI0, 1.0, 1.2660659, 5e-8},
      {BESSELI1, 1.0, 0.56515916, 5e-9},
      {BESSELK0, 1.0, 0.4210245, 5e-8},
      {BESSELK1, 1.0, 0.6019071, 5e-8},
      {BESSELK0, 4.0, 0.0111591, 5e-8},  // true K0(4) = 0.01115968
      // Every coefficient weighs heavily at x = 4.
      {BESSELI0, 4.0, 11.30192154836023, 1e-12 * 11.30192154836023},
      {BESSELI1, 4.0, 9.759450403298445, 1e-12 * 9.759450403298445},
      {BESSELK1, 4.0, 0.012503356305367141, 1e-11 * 0.012503356305367141},
      {BESSELK0, 4.0, 0.011159129789473532, 1e-11 * 0.011159129789473532}};
  for (const auto& c : cases) EXPECT_NEAR(c.f(c.x), c.value, c.tol) << c.x;
}

TEST_F(BesselTest, ManualPairEqualsPlainUntilTruncated) {
  for (double x : {0.05, 0.3, 1.0, 2.7, 4.0}) {
    EXPECT_EQ(WMBESSELK0(x), BESSELK0(x)) << x;
    EXPECT_EQ(WMBESSELK1(x), BESSELK1(x)) << x;
    // The same forms in another order of operations.
    EXPECT_NEAR(BESSELK0A(x), BESSELK0(x), 1e-14 * BESSELK0(x)) << x;
    EXPECT_NEAR(BESSELK1A(x), BESSELK1(x), 1e-14 * BESSELK1(x)) << x;
  }
  double B, D, A;
  BESSELTRUNCATE(4.0, 6, 5, B, D, A, WMDATA.K0MOD, WMDATA.K1MOD);
  EXPECT_NEAR(WMBESSELK1(0.1), 9.8538448, 5e-8);
  EXPECT_NEAR(WMBESSELK0(1.0), 0.39920840, 5e-9);
  EXPECT_LT(std::fabs(WMBESSELK0(4.0)), 1e-15);
  EXPECT_LT(std::fabs(WMBESSELK1(4.0)), 1e-15);
}

TEST_F(BesselTest, AutomaticKernelVanishesAtTheReach) {
  const WaKernel& k = WAKERNEL;
  EXPECT_EQ(k.XREACH, 4.0);
  EXPECT_EQ(k.WAPOWM, 6);
  EXPECT_EQ(k.WAPOWN, 5);
  WASETKERNEL();
  EXPECT_NEAR(k.WATRUNCD, -6.903893e-6, 5e-13);
  EXPECT_NEAR(k.WATRUNCA, 3.802281e-5, 5e-12);
  EXPECT_NEAR(k.WATRUNCB, -0.021816142, 5e-10);
  EXPECT_LT(std::fabs(BESSELK0A(4.0)), 1e-15);
  EXPECT_LT(std::fabs(BESSELK1A(4.0)), 1e-15);
  EXPECT_NEAR(BESSELK0A(1.0), 0.39920840, 5e-9);
  EXPECT_NEAR(BESSELK1A(1.0), BESSELK1(1.0), 5e-7);
  EXPECT_NEAR(BESSELK1A(1.0), 0.60190675, 5e-9);
  // Only entries 0, m and n differ from the fixed tables, which stay as they were.
  for (int j = 0; j < NBESSELCOEF; ++j) {
    EXPECT_EQ(k.WAK0COEF[j], BESSELK0TAB[j]);
    EXPECT_EQ(k.WAK1COEF[j], BESSELK1TAB[j]);
    EXPECT_EQ(k.WAK0TRUNC[j] != k.WAK0COEF[j], j == 0 || j == 5 || j == 6) << j;
    EXPECT_EQ(k.WAK1TRUNC[j] != k.WAK1COEF[j], j == 5 || j == 6) << j;
  }
  // The pair is the plain pair plus the corrections, and the correction of K1A is minus the
  // slope of the correction of K0A.
  for (double x : {0.2, 0.9, 1.7, 2.5, 3.3, 3.9}) {
    const double y = x * x / 4.0;
    EXPECT_NEAR(BESSELK0A(x),
                BESSELK0(x) + k.WATRUNCB + k.WATRUNCD * std::pow(y, 6) + k.WATRUNCA * std::pow(y, 5),
                1e-14)
        << x;
    const double h = 1e-5;
    auto dK0 = [](double v) { return BESSELK0A(v) - BESSELK0(v); };
    EXPECT_NEAR(BESSELK1A(x) - BESSELK1(x), -(dK0(x + h) - dK0(x - h)) / (2 * h), 1e-9) << x;
  }
  // Built from the fixed tables, never accumulated.
  WaKernel before = k;
  WASETKERNEL();
  EXPECT_EQ(std::memcmp(&before, &k, sizeof(WaKernel)), 0);
}

// After the powers change, the former powers' corrections are gone and the kernel vanishes at
// the reach again.
TEST_F(BesselTest, ChangedPowersLeaveNoFormerCorrections) {
  WASETKERNEL();
  WAKERNEL.WAPOWM = 4;
  WAKERNEL.WAPOWN = 3;
  WASETKERNEL();
  const WaKernel& k = WAKERNEL;
  EXPECT_NEAR(k.WATRUNCD, -1.1685220e-4, 5e-11);
  EXPECT_NEAR(k.WATRUNCA, 7.534551e-4, 5e-10);
  EXPECT_NEAR(k.WATRUNCB, -0.029466089, 5e-10);
  EXPECT_LT(std::fabs(BESSELK0A(4.0)), 1e-15);
  EXPECT_LT(std::fabs(BESSELK1A(4.0)), 1e-15);
  EXPECT_EQ(k.WAK0TRUNC[5], BESSELK0TAB[5]);
  EXPECT_EQ(k.WAK0TRUNC[6], BESSELK0TAB[6]);
  EXPECT_EQ(k.WAK1TRUNC[5], BESSELK1TAB[5]);
  EXPECT_EQ(k.WAK1TRUNC[6], BESSELK1TAB[6]);
}
