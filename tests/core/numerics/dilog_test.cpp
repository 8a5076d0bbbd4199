#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/numerics/dilog.h"
#include "quadrature.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

constexpr double PI = std::numbers::pi;
constexpr int NMAX = 9990;  // largest precision factor the table allows
// The reference integrals' accuracy.
constexpr double LI2TOL = 2e-7;
const cdouble I{0.0, 1.0};

// Li2(z) = -int_0^1 log(1 - z s)/s ds (principal logarithm; z off the cut).
cdouble li2Ref(cdouble z) {
  return -testquad::integrate(
      [&](double s) { return std::log(1.0 - z * s) / s; }, 0.0, 1.0, 2000);
}

// -int_{r1}^{r2} log(1 - (z - a)/(t - a))/(t - a) dt: Li2 at r1 minus Li2 at r2 for z above the axis.
cdouble pairRef(cdouble z, cdouble a, double r1, double r2) {
  return -testquad::integrate(
      [&](double t) { return std::log(1.0 - (z - a) / (t - a)) / (t - a); }, r1, r2, 2000);
}

void expectNear(cdouble got, cdouble want, double tol, const char* what = "") {
  EXPECT_NEAR(got.real(), want.real(), tol) << what << " at " << want;
  EXPECT_NEAR(got.imag(), want.imag(), tol) << what << " at " << want;
}

cdouble cli2(cdouble z, int n = NMAX) {
  cdouble out;
  CLI2(out, z, n);
  return out;
}

cdouble local(cdouble z, double r, cdouble a, LOGICAL& flag, double tol = 1e-10) {
  cdouble out;
  LI2LOCAL(out, z, r, a, NMAX, flag, tol);
  return out;
}

}  // namespace

using DilogTest = CoreTest;

TEST_F(DilogTest, TableHoldsInverseSquares) {
  DILOGTABINIT();
  EXPECT_EQ(DILOGTAB.coef[0], 0.0);
  for (int k : {1, 2, 3, 7, 100, 9999}) {
    const double q = 1.0 / k;
    EXPECT_EQ(DILOGTAB.coef[k], q * q) << k;
  }
}

TEST_F(DilogTest, KnownValues) {
  const double ln2 = std::log(2.0);
  struct Case { cdouble z; cdouble want; double tol; };
  const Case cases[] = {
      {1.0, PI * PI / 6.0, 1e-15},
      {-1.0, -PI * PI / 12.0, 1e-8},  // |z| = 1: the series stops after n + 10 terms
      {0.5, PI * PI / 12.0 - ln2 * ln2 / 2.0, 1e-14},
      {2.0, cdouble{PI * PI / 4.0, -PI * ln2}, 1e-13},  // on the cut: taken from below
      {cdouble{2.0, 1e-300}, cdouble{PI * PI / 4.0, PI * ln2}, 1e-13},
      {cdouble{1.0, 1e-27}, PI * PI / 6.0, 1e-15},  // within tiny of 1: reflection
  };
  for (const auto& c : cases) expectNear(cli2(c.z), c.want, c.tol);
}

TEST_F(DilogTest, ComplexArgumentsAgreeWithTheIntegral) {
  const cdouble points[] = {{0.3, 0.4},   {-0.7, 0.5}, {0.0, 0.95}, {0.5, -0.8}, {0.8, 0.59},
                            {2.0, 1.0},   {-3.0, 0.5}, {1.5, -2.0}, {0.2, 3.0},  {1.02, 0.3},
                            {-1.5, -0.1}, {-0.9, 0.0}, {-2.0, 0.0}, {-7.0, 0.0}};
  for (cdouble z : points) expectNear(cli2(z), li2Ref(z), LI2TOL);
}

// Li2 is taken to full precision at any precision factor: the design's term count stops the
// series early below |u| = 0.9 (11 terms at |u| = 0.5 with the start factor 500 leave a few
// 1e-6), which the exact VAREL kernels of clustered control points multiply into decimetres of
// head. Against a plain sum of 20000 terms inside the circle and the inversion formula outside.
TEST_F(DilogTest, FullPrecisionAtEveryPrecisionFactor) {
  const auto plain = [](cdouble u) {
    cdouble s = 0.0, p = 1.0;
    for (int k = 1; k <= 20000; ++k) {
      p *= u;
      s += p / (double(k) * k);
    }
    return s;
  };
  for (const int n : {0, 500, NMAX})
    for (const double r : {0.05, 0.2, 0.3, 0.45, 0.5, 0.55, 0.7, 0.85, 0.95})
      for (const double theta : {0.0, 0.7, 2.0, -2.9, PI}) {
        const cdouble u = std::polar(r, theta);
        expectNear(cli2(u, n), plain(u), 1e-14, "inside");
        if (theta == 0.0) continue;  // 1/u on the cut
        const cdouble w = 1.0 / u, l = std::log(-w);
        expectNear(cli2(w, n), -PI * PI / 6.0 - l * l / 2.0 - plain(u), 1e-14, "outside");
      }
}

// On the unit circle the series of u (and of 1/u) converges as 1/m; a point level with a
// control point's foot puts the side kernels there. At the start precision factor 500, on the
// circle, Re Li2(e^(i theta)) = pi^2/6 - |theta| (2 pi - |theta|)/4; a hair inside and outside
// it, that plus (rho - 1) Re dLi2/drho = -(rho - 1) log|1 - e^(i theta)|; and on the cut just
// beyond 1 the inversion identity with Li2(1/x) by a long plain sum.
TEST_F(DilogTest, OnTheUnitCircleAtTheStartPrecision) {
  for (const double theta : {1e-5, 1e-3, 0.05, 0.4, -1e-3, 1.2, 2.0, -2.5, 3.1})
    for (const double rho : {1.0, 1.0 - 1e-9, 1.0 + 1e-9}) {
      const double t = std::fabs(theta);
      const double want = PI * PI / 6.0 - t * (2.0 * PI - t) / 4.0 -
                          (rho - 1.0) * std::log(std::abs(1.0 - std::polar(1.0, theta)));
      EXPECT_NEAR(cli2(std::polar(rho, theta), 500).real(), want, 1e-8)
          << "theta " << theta << " rho " << rho;
    }
  const double x = 1.05;
  double inverse = 0.0, power = 1.0;
  for (int k = 1; k < 3000; ++k) power /= x, inverse += power / (double(k) * k);
  const double l = std::log(x);
  const cdouble above{PI * PI / 3.0 - l * l / 2.0 - inverse, PI * l};
  expectNear(cli2(cdouble{x, 1e-300}, 500), above, 1e-12, "above");
  expectNear(cli2(cdouble{x, 0.0}, 500), std::conj(above), 1e-12, "below");
}

// Li2 is real on the whole negative axis; the inversion must not pick the wrong half-turn there.
TEST_F(DilogTest, NegativeAxisBeyondMinusOneIsReal) {
  const double want = li2Ref(-3.0).real();
  expectNear(cli2(cdouble{-3.0, 0.0}), want, LI2TOL);
  expectNear(cli2(cdouble{-3.0, -0.0}), want, LI2TOL);
  // zeta = (z - a)/(r - a) = -3 + 0i exactly, r <= 0: Im zeta = 0 counts as below the cut.
  LOGICAL flag = LFALSE;
  const cdouble d = local(cdouble{4.0, 1.0}, -1.0, cdouble{0.25, 0.25}, flag);
  expectNear(d, want, LI2TOL);
}

// A tiny argument is Li2(u) = u, not the reflection formula's truncation error 1/(n + 9).
TEST_F(DilogTest, TinyArgumentGivesTinyValue) {
  for (int n : {0, 100, NMAX}) {
    const cdouble v = cli2(cdouble{1e-30, -2e-30}, n);
    EXPECT_NEAR(v.real(), 1e-30, 1e-40);
    EXPECT_NEAR(v.imag(), -2e-30, 1e-40);
  }
}

TEST_F(DilogTest, SeriesTermCountFollowsTheArgument) {
  auto partial = [](cdouble z, int terms) {  // sum_{k=1}^{terms-1} z^k/k^2
    cdouble s = 0.0, p = 1.0;
    for (int k = 1; k < terms; ++k) {
      p *= z;
      s += p / double(k * k);
    }
    return s;
  };
  struct Case { cdouble z; int n; int terms; };
  const Case cases[] = {{0.5, 0, 10}, {0.5, 2560, 20}, {0.5, 2559, 19},
                        {cdouble{0.0, 1.0}, 50, 60}, {0.9, 1000, 440}};
  for (const auto& c : cases) {
    cdouble out;
    LI2SERIES(out, c.z, c.n);
    expectNear(out, partial(c.z, c.terms), 1e-15, "series");
  }
  // A precision factor beyond the table is held at the table's 10000 terms.
  cdouble out;
  LI2SERIES(out, 1.0, 1000000);
  expectNear(out, partial(1.0, 10000), 1e-12, "capped");
}

// The correction by 2 pi i log(zeta) moves the cut of Li2(zeta), the ray from r away from a, onto
// the real axis: the corrected value is continuous across that ray.
TEST_F(DilogTest, LocalDilogarithmIsContinuousAcrossTheRay) {
  struct Case { cdouble a; double r; double sign; };
  const Case cases[] = {{{0.3, 0.5}, 2.0, 1.0},    // Im a >= 0, r > 0
                        {{0.3, 0.5}, -1.0, 1.0},   // Im a >= 0, r <= 0
                        {{0.3, -0.5}, 1.0, -1.0}}; // Im a < 0: subtracted
  for (const auto& c : cases) {
    const cdouble dir = c.r - c.a;
    const cdouble z0 = c.a + 1.5 * dir;  // on the ray, zeta = 1.5
    const cdouble normal = I * dir / std::abs(dir);
    LOGICAL flag = LFALSE;
    const cdouble up = local(z0 + 1e-9 * normal, c.r, c.a, flag);
    const cdouble down = local(z0 - 1e-9 * normal, c.r, c.a, flag);
    EXPECT_LT(std::abs(up - down), 1e-6) << "r=" << c.r << " a=" << c.a;
    EXPECT_FALSE(isTrue(flag));
    // Off the ray the value is Li2(zeta), plus sign 2 pi i log(zeta) on the corrected side.
    for (cdouble z : {z0 + 0.2 * normal, z0 - 0.2 * normal}) {
      const cdouble zeta = (z - c.a) / (c.r - c.a);
      const bool lower = z.imag() < 0.0;
      const bool corrected = c.sign > 0 ? (lower && zeta.imag() < 0.0)
                                        : (!lower && zeta.imag() >= 0.0);
      cdouble want = li2Ref(zeta);
      if (corrected) want += c.sign * 2.0 * PI * I * std::log(zeta);
      expectNear(local(z, c.r, c.a, flag), want, 1e-10, "off the ray");
    }
  }
}

TEST_F(DilogTest, OnAxisFlag) {
  const cdouble a{0.3, 0.5};
  const double r = -1.0;  // a point counts as below the axis only for y < 0
  const cdouble z{-2.0, -1e-12};
  const cdouble zeta = (z - a) / (r - a);
  ASSERT_LT(zeta.imag(), 0.0);
  // Without the flag the point lies below the axis and is corrected.
  LOGICAL flag = LFALSE;
  const cdouble below = local(z, r, a, flag);
  EXPECT_FALSE(isTrue(flag));
  // With the flag set a point within tol of the axis is taken on it: no correction.
  flag = LTRUE;
  const cdouble onAxis = local(z, r, a, flag);
  EXPECT_TRUE(isTrue(flag));
  expectNear(below - onAxis, 2.0 * PI * I * std::log(zeta), 1e-12);
  // Beyond tol the flag changes nothing.
  flag = LTRUE;
  expectNear(local(z, r, a, flag, 1e-13), below, 0.0);
  // A point exactly on the axis sets the flag.
  flag = LFALSE;
  local(cdouble{-2.0, 0.0}, r, a, flag);
  EXPECT_TRUE(isTrue(flag));
}

TEST_F(DilogTest, SideKernelAgreesWithTheLineIntegral) {
  const cdouble a{0.2, 0.6};
  const double r1 = -1.0, r2 = 1.0;
  const cdouble c1{0.4, -0.3}, c2{-0.2, 0.7}, c3{0.5, 0.1}, c4{-0.3, 0.2};
  struct Case { cdouble z; double R; bool log1; bool log2; };
  const Case cases[] = {
      {{0.5, 1.5}, 0.0, true, true},   {{-2.0, 0.3}, 0.0, true, true},
      {{3.0, 2.0}, 0.0, true, true},   {{0.1, 0.2}, 0.0, true, true},
      {{-0.9, 0.05}, 0.2, false, true},  // near r1: its logarithm left out
      {{0.95, 0.05}, 0.2, true, false},  // near r2 only
      {{0.0, 0.05}, 1.5, false, true},   // near both: only the r1 logarithm left out
  };
  for (const auto& c : cases) {
    cdouble got;
    LOGICAL flag = LFALSE;
    LI2KERNEL(got, c.z, a, r1, r2, c1, c2, c3, c4, c.R, NMAX, flag, 1e-10);
    cdouble A1 = -c3 * c3 / 2.0, A2 = -c4 * c4 / 2.0;
    if (c.log1) A1 += c1 * std::log(c.z - r1);
    if (c.log2) A2 += c2 * std::log(c.z - r2);
    expectNear(got, pairRef(c.z, a, r1, r2) - A1 + A2, 2 * LI2TOL, "kernel");
  }
}

TEST_F(DilogTest, EndKernelsUseTheGivenLogarithm) {
  const cdouble a{0.2, 0.6}, z{0.4, 0.9};
  const double r1 = -1.0, r2 = 1.0, L = 0.7, theta = 1.1;
  // c2 large enough that single- and double-precision pi differ beyond the tolerance.
  const cdouble c1{0.4, -0.3}, c2{10.0, 0.0}, c3{0.5, 0.1}, c4{-0.3, 0.2};
  const double pif = static_cast<float>(PI);
  const cdouble pair = pairRef(z, a, r1, r2);
  const cdouble half = (c4 * c4 - c3 * c3) / 2.0;
  LOGICAL flag = LFALSE;
  cdouble got;
  LI2KERNELA(got, z, a, r1, r2, c1, c2, c3, c4, NMAX, flag, 1e-10, L, theta);
  expectNear(got,
             pair - half - c1 * cdouble{std::log(L), theta / 2.0} +
                 c2 * cdouble{std::log(std::abs(z - r2)), pif},
             2 * LI2TOL, "start");
  LI2KERNELB(got, z, a, r1, r2, c1, c2, c3, c4, NMAX, flag, 1e-10, L, theta);
  expectNear(got,
             pair - half - c1 * std::log(std::abs(z - r1)) +
                 c2 * cdouble{std::log(L), pif - theta / 2.0},
             2 * LI2TOL, "end");
}

// The derivative kernel is the derivative of the side kernel when c1 - c2 = log((a - r1)/(a - r2)),
// in both of its forms (series within 0.01 of a).
TEST_F(DilogTest, DerivativeKernelMatchesDifferences) {
  const cdouble a{0.2, 0.6};
  const double r1 = -1.0, r2 = 1.0;
  const cdouble c1 = std::log(a - r1), c2 = std::log(a - r2), zero{0.0, 0.0};
  auto kernel = [&](cdouble z) {
    cdouble out;
    LOGICAL flag = LFALSE;
    LI2KERNEL(out, z, a, r1, r2, c1, c2, zero, zero, 0.0, NMAX, flag, 1e-10);
    return out;
  };
  // Points whose series arguments have moduli away from 0.3 (see LI2TOL), so that the
  // truncated kernel is accurate to the differences' precision.
  const cdouble points[] = {{0.5, 1.5}, {-2.0, 0.3}, {-0.3, 2.5},
                            a + cdouble{0.0101, 0.0}, a + cdouble{0.0099, 0.0},
                            a + cdouble{0.003, -0.004}};
  for (cdouble z : points) {
    const double h = 1e-5;
    const cdouble fd = (kernel(z + h) - kernel(z - h)) / (2.0 * h);
    cdouble got;
    LI2KERNELDER(got, z, a, r1, r2, c1, c2);
    expectNear(got, fd, 1e-8, "derivative");
  }
}

TEST_F(DilogTest, PowerOfASeries) {
  const double c[] = {1.0, 0.3, -0.2, 0.1};  // 1 + 0.3 x - 0.2 x^2 + 0.1 x^3; c[0] is not read
  const int n = 9;
  std::vector<double> g(n);
  // a = 2: the square, by convolution.
  DILOGSERIESA(2.0, n, 4, c, g.data());
  std::vector<double> sq(n, 0.0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) sq[i + j] += c[i] * c[j];
  for (int j = 0; j < n; ++j) EXPECT_NEAR(g[j], sq[j], 1e-15) << j;
  // a = 1 gives the series back, a = 0 gives 1.
  DILOGSERIESA(1.0, n, 4, c, g.data());
  for (int j = 0; j < n; ++j) EXPECT_NEAR(g[j], j < 4 ? c[j] : 0.0, 1e-15) << j;
  DILOGSERIESA(0.0, n, 4, c, g.data());
  for (int j = 0; j < n; ++j) EXPECT_NEAR(g[j], j == 0 ? 1.0 : 0.0, 1e-15) << j;
  // A real power, summed at a small x.
  std::vector<double> h(25);
  DILOGSERIESA(2.5, 25, 4, c, h.data());
  const double x = 0.1;
  double sum = 0.0;
  for (int j = 24; j >= 0; --j) sum = sum * x + h[j];
  EXPECT_NEAR(sum, std::pow(1.0 + 0.3 * x - 0.2 * x * x + 0.1 * x * x * x, 2.5), 1e-14);
}

TEST_F(DilogTest, LogarithmOfASeries) {
  std::vector<double> c(8, 0.0), g(8, -99.0);
  c[1] = 1.0;  // 1 + x
  DILOGSERIESB(8, c.data(), g.data());
  for (int j = 0; j < 8; ++j)
    EXPECT_NEAR(g[j], j == 0 ? 0.0 : (j % 2 == 1 ? 1.0 : -1.0) / j, 1e-15) << j;
  std::vector<double> d(30, 0.0), h(30);
  d[1] = 0.3;
  d[2] = -0.2;
  d[3] = 0.1;
  DILOGSERIESB(30, d.data(), h.data());
  const double x = 0.1;
  double sum = 0.0;
  for (int j = 29; j >= 0; --j) sum = sum * x + h[j];
  EXPECT_NEAR(sum, std::log(1.0 + 0.3 * x - 0.2 * x * x + 0.1 * x * x * x), 1e-15);
}
