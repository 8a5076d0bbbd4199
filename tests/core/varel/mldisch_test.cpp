#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/numerics/cmap.h"
#include "core/varel/mldisch.h"
#include "core/varel/mlexact.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlside.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "core/varel/mlzm.h"
#include "mlkernel_fixture.h"

using namespace core;

using VarelDischTest = VarelKernelTest;

// Discharge is minus the gradient of the potential, inside, outside and near sides and nodes.
TEST_F(VarelDischTest, DischargeIsMinusTheGradientInBothModes) {
  const std::vector<cdouble> nodes = pentagon();
  const int c = given(polygon(nodes, "P"), {{{4, 3}, 1.0}, {{8, 5}, 2.0}, {{1, 1}, 1.0}});
  const std::vector<cdouble> points{{6, 2},  {2, 6},    {5, 0.5},   {-3, 9},   {11, 1},
                                    {1, 1.5}, {30, -4}, {5, -0.01}, {0.2, 0.05}, {4.1, 3.05},
                                    {12.1, 6.2}, {200, 100}};
  for (const bool approximate : {true, false}) {
    SCOPED_TRACE(approximate);
    ASSERT_EQ(generateIn(approximate), 0);
    // The fitted tables differentiate a little less accurately than they evaluate; the exact
    // potential's dilogarithm series lose a little next to a side's end.
    const double tol = approximate ? 5e-6 : 2e-6;
    for (const cdouble& z : points) {
      cdouble W;
      MLDISCHCONT(W, z, c);
      const cdouble G = minusGradient([&](cdouble p) { return omegaCont(p, c).real(); }, z);
      EXPECT_NEAR(std::abs(W - G), 0.0, tol * (1.0 + std::abs(G))) << z;
      for (int e = 1; e <= 3; ++e) {
        MLDISCHEL(W, z, e);
        const cdouble Ge = minusGradient([&](cdouble p) { return omegaEl(p, e).real(); }, z);
        EXPECT_NEAR(std::abs(W - Ge), 0.0, tol * (1.0 + std::abs(Ge))) << z << " e " << e;
      }
    }
  }
}
// Each exact discharge side is the z-derivative of the side's Cauchy integral:
// -i/(2 pi) (2/t) int F(tau)/(tau - Z)^2 dtau, t the side vector; near and far forms, split and
// unsplit zm points, a control point on a side itself (element 4), points by a side's end.
TEST_F(VarelDischTest, ExactSidesDifferentiateTheCauchyIntegrals) {
  const int c = given(polygon(pentagon(), "P"),
                      {{{4, 3}, 1.0}, {{8, 5}, 2.0}, {{1, 1}, 1.0}, {{5, 0}, 1.0}});
  ASSERT_EQ(generateIn(false), 0);
  const int p = MLGETBNPTRCONT(c);
  for (int e = 1; e <= 4; ++e)
    for (int k = 1; k <= 5; ++k) {
      const int izm = MLGETCONTPROD(c - 1) + MLGETNCONTSIDE(c) * (MLGETZMPTRPTR(e) - 1) + k;
      cdouble z1, z2;
      BNGETNODE(z1, k, p);
      BNGETNODE(z2, k + 1, p);
      for (const cdouble z : {cdouble(0.2, 0.05), cdouble(6, 2), cdouble(5, 0.5), cdouble(-3, 9),
                              cdouble(11, 1), cdouble(1, 1.5), cdouble(30, -4)}) {
        const cdouble Z = mlLocalZ(z, k, p);
        const auto g = [&](double t) { return MLSIDEFUNCAUX(t, izm, k, c) / ((t - Z) * (t - Z)); };
        const double re = testquad::integrate([&](double t) { return g(t).real(); }, -1, 1, 1000);
        const double im = testquad::integrate([&](double t) { return g(t).imag(); }, -1, 1, 1000);
        const cdouble q = cdouble(0, -1) * cdouble(re, im) * ML_ONE_OVER_TWO_PI * 2.0 / (z2 - z1);
        cdouble D;
        MLDISCHSIDE(D, Z, e, k, c);
        EXPECT_NEAR(std::abs(D - q), 0.0, 1e-9 * (1.0 + std::abs(q)))
            << "e " << e << " k " << k << " z " << z;
      }
    }
}

// Far-series lengths: approximate min(int(FAR FTER/|Z|) + 2, FTER), exact always FTER - 2,
// constant side FCTE - 2 beyond CFAR.
TEST_F(VarelDischTest, FarSeriesTermCounts) {
  // Square of side 2: side 1 from -1 - i to 1 - i, Z = z + i, t = 2.
  const int c = given(polygon(square2(), "S"), {{{0, 0}, 1.0}});
  MLSET.FAR = 1.2;
  MLSET.FTER = 50;
  MLSET.FCTE = 15;
  MLSET.CFAR = 2.0;
  // d/dZ sum_{j=1..n} Z^-j.
  const auto series = [](cdouble Z, int n) {
    cdouble s = 0.0;
    for (int j = 1; j <= n; ++j) s -= double(j) * std::pow(Z, -j - 1);
    return s;
  };
  const cdouble I(0, 1);
  const double invPi = 1.0 / std::numbers::pi;
  ASSERT_EQ(generateIn(true), 0);
  MLSET.FAR = 1.2;
  MLAPPRLOAD(1, c);
  std::fill_n(MLAPPR.workF + 1, 50, cdouble(1.0));
  for (const auto& [Zr, n] : {std::pair{12.0, 7}, std::pair{1.2000001, 50}}) {
    cdouble D;
    MLDISCHSIDE(D, cdouble(Zr, 0), 1, 1, c);
    EXPECT_NEAR(std::abs(D - (-I * invPi * series(Zr, n) / 2.0)), 0.0, 1e-14) << Zr;
  }
  for (int j = 1; j <= 50; ++j) LFMLSETSIDESERB(j, 1, 1.0);
  for (const double Zr : {2.5, 40.0}) {
    cdouble D;
    MLDISCHCSIDE(D, cdouble(Zr, 0), 0.0, 1, c);
    EXPECT_NEAR(std::abs(D - 2.0 * series(Zr, 13) / 2.0), 0.0, 1e-14) << Zr;
  }
  ASSERT_EQ(generateIn(false), 0);
  MLSET.FAR = 1.2;
  for (int j = 1; j <= 50; ++j) LFMLSETFFCOEF(j, 1, 1.0);
  const double S3 = MLGETSIDECOEF3(1);
  for (const double Zr : {1.2000001, 12.0, 300.0}) {
    cdouble D;
    MLDISCHSIDE(D, cdouble(Zr, 0), 1, 1, c);
    EXPECT_NEAR(std::abs(D - I * invPi * S3 * series(Zr, 48) / 2.0), 0.0, 1e-14) << Zr;
  }
}

// Before any exact evaluation of a split zm point both remembered roots are 0: a point within
// 10 RMLT of a side's midpoint is moved by 100 RMLT along the side. Afterwards the test uses
// +-|eta| of the most recent split evaluation, whichever element and side it belonged to.
TEST_F(VarelDischTest, ExactShiftFollowsTheLastSplitRoots) {
  // Element 1 sees side 1 of the square split (Y = 0.5, product root); element 2 nowhere near.
  const int c = given(polygon(square2(), "S"), {{{0.3, -0.5}, 1.0}, {{-0.2, 0.1}, 1.0}});
  ASSERT_EQ(generateIn(false), 0);
  MLSET.RMLT = 0.001;
  ASSERT_EQ(MLGETSPLIT(1), 1);
  const int izm2 = MLGETNCONTSIDE(c) + 3;  // element 2, side 3
  ASSERT_EQ(MLGETSPLIT(izm2), 1);
  cdouble eta2;
  MLGETPZM(eta2, izm2);
  const cdouble Zmid(0.005, 0.0), Zmoved(0.105, 0.0);
  cdouble D, Dmoved;
  MLDISCHSIDE(D, Zmid, 2, 2, c);
  MLDISCHSIDE(Dmoved, Zmoved, 2, 2, c);
  EXPECT_EQ(D, Dmoved);
  // A split evaluation of element 2 on side 3 remembers +-|eta| of that zm point.
  cdouble any;
  MLDISCHSIDE(any, cdouble(0.3, 0.7), 2, 3, c);
  EXPECT_EQ(MLKERNEL.BETAPLUS, std::abs(eta2.imag()));
  EXPECT_EQ(MLKERNEL.BETAMINUS, -std::abs(eta2.imag()));
  // Now Z = 0.005 stays, and a point by -|eta| on another element's side moves.
  MLDISCHSIDE(D, Zmid, 2, 2, c);
  EXPECT_NE(D, Dmoved);
  const cdouble Zb(-std::abs(eta2.imag()), 0.005);
  cdouble Db, Dbmoved;
  MLDISCHSIDE(Db, Zb, 1, 1, c);
  MLDISCHSIDE(Dbmoved, Zb + 0.1, 1, 1, c);
  EXPECT_EQ(Db, Dbmoved);
}

// With the family's state reset between them, a value does not depend on what ran before.
TEST_F(VarelDischTest, OrderIndependentAfterReset) {
  const int c = given(polygon(pentagon(), "P"), {{{4, 3}, 1.0}, {{1, 1}, 1.0}});
  ASSERT_EQ(generateIn(false), 0);
  const cdouble z(5, 0.002);
  cdouble first, again, W;
  MLDISCHEL(first, z, 1);
  const cdouble pfirst = omegaEl(z, 1);
  // Points on a side's line set the on-axis flag; split evaluations move beta+-.
  for (const cdouble p : {cdouble(5, 0), cdouble(0.5, 0.2), cdouble(3, 9)}) {
    MLDISCHEL(W, p, 2);
    MLDISCHCONT(W, p, c);
    omegaEl(p, 2);
  }
  EXPECT_TRUE(isTrue(MLKERNEL.ONAXIS));
  TearDown();  // the family's reset for tests, as between two tests
  SetUp();
  given(polygon(pentagon(), "P"), {{{4, 3}, 1.0}, {{1, 1}, 1.0}});
  ASSERT_EQ(generateIn(false), 0);
  EXPECT_FALSE(isTrue(MLKERNEL.ONAXIS));
  EXPECT_EQ(MLKERNEL.BETAPLUS, 0.0);
  MLDISCHEL(again, z, 1);
  EXPECT_EQ(again, first);
  EXPECT_EQ(omegaEl(z, 1), pfirst);
}

// The contour tables give the strength-weighted sum of the unit discharges without interior
// terms; with the interior terms added that is minus the gradient of the contour's potential.
TEST_F(VarelDischTest, ContourTablesSumTheWeightedUnitDischarges) {
  const int c = given(polygon(pentagon(), "P"), {{{4, 3}, 1.0}, {{8, 5}, 2.0}, {{2, 6}, 1.5}});
  ASSERT_EQ(generateIn(true), 0);
  cdouble zcen;
  MLGETZCONTCEN(zcen, c);
  for (const cdouble z : {cdouble(20, 5), cdouble(6, 4), cdouble(5, 0.01), cdouble(-3, 9)}) {
    const bool inside = isTrue(MLINCONT(z, c));
    cdouble D, sum, Wi;
    MLDISCHCONTSIDES(D, z, c);
    sum = MLGETCONTSTR(c) * D;
    cdouble interior = 0.0;
    MLCONSTINTERIORW(Wi, z, zcen);
    if (inside) interior += MLGETCONTSTR(c) * Wi;
    for (int e = 1; e <= 3; ++e) {
      MLAPPRLOAD(MLGETZMPTRPTR(e), c);
      MLDISCHELSIDES(D, z, e, c);
      sum += MLGETSTRENGTH(e) * D;
      cdouble ze;
      MLGETZCTRL(ze, e);
      MLCONEINTERIORW(Wi, z, ze, c);
      if (inside) interior += MLGETSTRENGTH(e) * Wi;
    }
    cdouble approx;
    MLDISCHCONTAPPROX(approx, z, c);
    EXPECT_NEAR(std::abs(approx - sum), 0.0, 1e-10 * (1.0 + std::abs(sum))) << z;
    // Potential: the contour tables plus the interior parts.
    const auto phi = [&](const cdouble& p) {
      BNCLEARMARKS();
      cdouble w;
      MLOMEGACONTAPPROX(w, p, c);
      double v = w.real();
      if (isTrue(MLINCONT(p, c))) {
        v += MLGETCONTSTR(c) * MLCONSTINTERIOR(p, zcen);
        for (int e = 1; e <= 3; ++e) {
          cdouble ze;
          MLGETZCTRL(ze, e);
          v += MLGETSTRENGTH(e) * MLCONEINTERIOR(p, ze, c);
        }
      }
      return v;
    };
    const cdouble G = minusGradient(phi, z);
    EXPECT_NEAR(std::abs(-approx - interior - G), 0.0, 1e-5 * (1.0 + std::abs(G))) << z;
  }
}

// The unit discharges add their interior terms by the point-in-contour test alone: node and side
// marks left by other routines for the same point do not count. The interior terms vanish at the
// control point and at the centre.
TEST_F(VarelDischTest, InteriorTermsFollowThePolygonTestAlone) {
  const int c = given(polygon(square2(), "S"), {{{0.3, 0.2}, 1.0}});
  ASSERT_EQ(generateIn(true), 0);
  const int p = MLGETBNPTRCONT(c);
  const cdouble outside(1.5, 0.3);
  cdouble W, Wmarked, Wc, Wcmarked;
  MLDISCHCONT(W, outside, c);
  MLDISCHEL(Wc, outside, 1);
  BNSETONSIDE(outside, 2, p);
  BNSETATNODE(outside, LTRUE, 2, p);
  MLDISCHCONT(Wmarked, outside, c);
  MLDISCHEL(Wcmarked, outside, 1);
  BNCLEARMARKS();
  EXPECT_EQ(W, Wmarked);
  EXPECT_EQ(Wc, Wcmarked);
  cdouble zcen, w;
  MLGETZCONTCEN(zcen, c);
  MLCONSTINTERIORW(w, zcen, zcen);
  EXPECT_EQ(w, cdouble(0.0));
  MLCONEINTERIORW(w, cdouble(0.3, 0.2), cdouble(0.3, 0.2), c);
  EXPECT_EQ(w, cdouble(0.0));
}

// At node k + 1 the constant side takes lambda = -log L + i pi_f, and at node k the angle of
// the node seen from the previous node's mirror image; the discharge stays finite at every node.
TEST_F(VarelDischTest, ConstantSideAtItsNodes) {
  const int c = given(polygon(square2(), "S"), {{{0, 0}, 1.0}});
  ASSERT_EQ(generateIn(true), 0);
  MLSET.RMLT = 0.001;
  cdouble a[3];
  MLGETSIDESERAS(1, 1, 3, a);
  const double C2 = MLGETSIDECOEF2(1), L = 2.0;
  const cdouble t(2.0, 0.0), I(0, 1);
  // lambda from D at Z: D = -(i/pi)(F' lambda + F lambda' + 2 C2)/t.
  const auto lambdaAt = [&](const cdouble& Z, const cdouble& dLambda) {
    cdouble D;
    MLDISCHCSIDE(D, Z, 0.0, 1, c);
    const cdouble H = D * t / (-I / std::numbers::pi);
    const cdouble F = a[0] + a[1] * Z + a[2] * Z * Z, dF = a[1] + 2.0 * a[2] * Z;
    return (H - F * dLambda - 2.0 * C2) / dF;
  };
  const cdouble Zend(1.0, 0.0005);
  const cdouble lamEnd = lambdaAt(Zend, -1.0 / (Zend + 1.0));
  EXPECT_NEAR(lamEnd.real(), -std::log(L), 1e-12);
  EXPECT_NEAR(lamEnd.imag(), 3.1415927410125732, 1e-12);
  // Node k = 1 at -1 - i: previous node -1 + i, mirror -1 - 3i; the side runs to 1 - i.
  const cdouble Zstart(-1.0, 0.0005);
  const cdouble lamStart = lambdaAt(Zstart, 1.0 / (Zstart - 1.0));
  cdouble G;
  CMAPLOC(G, cdouble(-1, -1), cdouble(-1, -3), cdouble(1, -1));
  EXPECT_NEAR(lamStart.real(), std::log(L), 1e-12);
  EXPECT_NEAR(lamStart.imag(), std::arg((G - 1.0) / (G + 1.0)), 1e-12);
  for (const bool approximate : {true, false}) {
    ASSERT_EQ(generateIn(approximate), 0);
    MLSET.RMLT = 0.001;
    for (const cdouble z : square2()) {
      cdouble W;
      MLDISCHCONT(W, z, c);
      EXPECT_TRUE(finite(W)) << z;
      MLDISCHEL(W, z, 1);
      EXPECT_TRUE(finite(W)) << z << approximate;
    }
  }
}

TEST_F(VarelDischTest, NothingWhileTheGenerationIsInvalid) {
  const int c = given(polygon(square2(), "S"), {{{0, 0}, 1.0}});
  ASSERT_EQ(generateIn(true), 0);
  MLSET.M = 11;
  EXPECT_EQ(generate(), -3);
  cdouble W = 1.0;
  MLDISCHCONT(W, {3, 1}, c);
  EXPECT_EQ(W, cdouble(0.0));
  W = 1.0;
  MLDISCHEL(W, {3, 1}, 1);
  EXPECT_EQ(W, cdouble(0.0));
  W = 1.0;
  MLDISCHCONTAPPROX(W, {3, 1}, c);
  EXPECT_EQ(W, cdouble(0.0));
  W = 1.0;
  MLDISCHSIDE(W, {3, 1}, 1, 1, c);
  EXPECT_EQ(W, cdouble(0.0));
}

// Discharge is continuous across every side, inside a side and near its nodes, in both modes
// (the fitted tables to about 1e-4 next to a node). Mid-side points are avoided: the exact form
// moves them along the side while no split zm point has been evaluated.
TEST_F(VarelDischTest, ContinuousAcrossSides) {
  const std::vector<cdouble> nodes = pentagon();
  const int c = given(polygon(nodes, "P"), {{{4, 3}, 1.0}, {{1, 1}, 1.0}});
  for (const bool approximate : {true, false}) {
    SCOPED_TRACE(approximate);
    ASSERT_EQ(generateIn(approximate), 0);
    const double tol = approximate ? 3e-4 : 1e-5;
    for (std::size_t j = 0; j < nodes.size(); ++j) {
      const cdouble a = nodes[j], b = nodes[(j + 1) % nodes.size()];
      const cdouble n = cdouble(0, -1) * (b - a) / std::abs(b - a);  // outward
      for (const double t : {0.37, 0.01, 0.99}) {
        const cdouble m = a + t * (b - a);
        cdouble Wo, Wi;
        MLDISCHCONT(Wo, m + 1e-6 * n, c);
        MLDISCHCONT(Wi, m - 1e-6 * n, c);
        EXPECT_NEAR(std::abs(Wo - Wi), 0.0, tol) << j << " " << t;
        for (int e = 1; e <= 2; ++e) {
          MLDISCHEL(Wo, m + 1e-6 * n, e);
          MLDISCHEL(Wi, m - 1e-6 * n, e);
          EXPECT_NEAR(std::abs(Wo - Wi), 0.0, tol) << j << " " << t << " e " << e;
        }
      }
    }
  }
}
