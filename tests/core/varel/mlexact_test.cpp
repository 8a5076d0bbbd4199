#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/varel/mldisch.h"
#include "core/varel/mlexact.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlside.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "core/varel/mlzm.h"
#include "core/testreset.h"
#include "mlkernel_fixture.h"

using namespace core;

class VarelExactTest : public VarelKernelTest {
 protected:
  // -i/(2 pi) int_{-1}^{1} (F(t) + i ZMAUX2)/(t - Z) dt of element e, side k of contour c.
  static cdouble sideByQuadrature(const cdouble& z, int e, int k, int c) {
    const int p = MLGETBNPTRCONT(c);
    const int izm = MLGETCONTPROD(c - 1) + MLGETNCONTSIDE(c) * (MLGETZMPTRPTR(e) - 1) + k;
    const cdouble Z = mlLocalZ(z, k, p);
    const auto f = [&](double t) { return MLSIDEFUNCAUX(t, izm, k, c) / (t - Z); };
    const double re = testquad::integrate([&](double t) { return f(t).real(); }, -1.0, 1.0, 400);
    const double im = testquad::integrate([&](double t) { return f(t).imag(); }, -1.0, 1.0, 400);
    return cdouble(0, -1) * cdouble(re, im) * 0.15915494309189535;
  }
};

// Each exact side term is -i/(2 pi) times the Cauchy integral of its side function over the side:
// split and unsplit zm points, both root forms, near and distant zm points, a control point on a
// side itself (element 4), points off the side. The stream function carries the single-precision
// pi of the kernels (a few parts in 1e8); the dilogarithm series lose about as much where the
// point's xi lies near the circle through an interval end.
TEST_F(VarelExactTest, SidesAreCauchyIntegralsOfTheSideFunction) {
  const int c = given(polygon(pentagon(), "P"),
                      {{{4, 3}, 1.0}, {{8, 5}, 2.0}, {{1, 1}, 1.0}, {{5, 0}, 1.0}});
  ASSERT_EQ(generateIn(false), 0);
  int splits = 0, principal = 0;
  for (int e = 1; e <= 4; ++e)
    for (int k = 1; k <= 5; ++k) {
      const int izm = MLGETCONTPROD(c - 1) + MLGETNCONTSIDE(c) * (MLGETZMPTRPTR(e) - 1) + k;
      splits += MLGETSPLIT(izm);
      principal += MLGETROOTPLUS(izm);
      for (const cdouble z : {cdouble(6, 2), cdouble(2, 6), cdouble(5, 0.5), cdouble(-3, 9),
                              cdouble(11, 1), cdouble(1, 1.5), cdouble(30, -4)}) {
        BNCLEARMARKS();
        cdouble r;
        MLOMEGASIDE(r, z, e, k, c);
        const cdouble q = sideByQuadrature(z, e, k, c);
        EXPECT_NEAR(r.real(), q.real(), 1e-7) << "e " << e << " k " << k << " z " << z;
        EXPECT_NEAR(r.imag(), q.imag(), 2e-7) << "e " << e << " k " << k << " z " << z;
      }
    }
  EXPECT_GT(splits, 0);
  EXPECT_GT(principal, 0);
}

// A control point on the line of a side (beyond its end): at the control point itself the
// closed forms would divide by xi1 = 0; they take the point lifted by 10 NODE off the side.
TEST_F(VarelExactTest, ControlPointOnASidesLineIsTakenAtTheLiftedPoint) {
  const std::vector<cdouble> nodes = pentagon();
  const int c = given(polygon(nodes, "P"), {{{4, 3}, 1.0}, {{13, 0}, 2.0}});
  ASSERT_EQ(generateIn(false), 0);
  MLSET.NODE = 1e-5;
  const int p = MLGETBNPTRCONT(c);
  const cdouble foot(13, 0);
  const cdouble Zfoot = mlLocalZ(foot, 1, p);  // 1.6: near form of a near zm point
  ASSERT_LT(std::abs(Zfoot), MLSET.FAR);
  const cdouble lifted(13, 10.0 * MLSET.NODE * 5.0);  // Im Z = 10 NODE on a side of length 10
  BNCLEARMARKS();
  cdouble r, rl, D, Dl;
  MLOMEGASIDE(r, foot, 2, 1, c);
  MLOMEGASIDE(rl, lifted, 2, 1, c);
  EXPECT_TRUE(std::isfinite(r.real()) && std::isfinite(r.imag()));
  EXPECT_NEAR(std::abs(r - rl), 0.0, 1e-12);
  MLDISCHSIDE(D, Zfoot, 2, 1, c);
  MLDISCHSIDE(Dl, mlLocalZ(lifted, 1, p), 2, 1, c);
  EXPECT_TRUE(std::isfinite(D.real()) && std::isfinite(D.imag()));
  EXPECT_NEAR(std::abs(D - Dl), 0.0, 1e-12);
  // The whole unit potential and discharge there stay close to their neighbours'.
  const auto omega = [&](const cdouble& z) {
    BNCLEARMARKS();
    cdouble w;
    MLOMEGACONT(w, z, c);
    MLOMEGAEL(w, z, 2);
    return w;
  };
  EXPECT_NEAR(omega(foot).real(), omega(foot + cdouble(0, 1e-4)).real(), 1e-3);
  // At a control point itself the discharge's root R is 0 on every side: taken lifted too.
  for (const auto& [e, zc] : {std::pair{1, cdouble(4, 3)}, std::pair{2, foot}}) {
    cdouble W, Wn;
    MLDISCHEL(W, zc, e);
    MLDISCHEL(Wn, zc + cdouble(0, 1e-5), e);
    EXPECT_NEAR(std::abs(W - Wn), 0.0, 1e-4) << e;
  }
}

// Exact and approximate modes agree to the accuracy of the fits (M = 10).
TEST_F(VarelExactTest, ModesAgreeAtRandomPoints) {
  const int c = given(polygon(pentagon(), "P"), {{{4, 3}, 1.0}, {{8, 5}, 2.0}, {{1, 1}, 1.0}});
  std::vector<cdouble> points;
  std::uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed) / 4294967296.0;
  };
  while (points.size() < 200) points.emplace_back(-6 + 24 * next(), -5 + 19 * next());
  std::vector<cdouble> exact;
  ASSERT_EQ(generateIn(false), 0);
  for (const cdouble& z : points) {
    BNCLEARMARKS();
    cdouble w;
    MLOMEGAEL(w, z, 2);
    exact.push_back(w);
  }
  ASSERT_EQ(generateIn(true), 0);
  const double scale = MLGETSIDEVAL(c) * ML_ONE_OVER_TWO_PI;
  double worst = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    BNCLEARMARKS();
    cdouble w;
    MLOMEGAEL(w, points[i], 2);
    worst = std::max(worst, std::abs(w - exact[i]) / scale);
  }
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.3g", worst);
  RecordProperty("worst", figure);
  EXPECT_LT(worst, 1e-6);
}

// Far-series lengths of the exact cone side: min(int((FTER - 4) FAR/|Z|) + 2, FTER).
TEST_F(VarelExactTest, FarSeriesTermCounts) {
  // Square of side 2: side 1 from -1 - i to 1 - i, Z = z + i.
  const int c = given(polygon(square2(), "S"), {{{0, 0}, 1.0}});
  ASSERT_EQ(generateIn(false), 0);
  MLSET.FAR = 1.2;
  MLSET.FTER = 50;
  for (int j = 1; j <= 50; ++j) LFMLSETFFCOEF(j, 1, 1.0);
  const double S3 = MLGETSIDECOEF3(1);
  for (const auto& [Zr, n] : {std::pair{7.0, 9}, std::pair{1.2000001, 47}}) {
    cdouble geometric = 0.0;
    for (int j = 1; j <= n; ++j) geometric += std::pow(1.0 / Zr, j);
    BNCLEARMARKS();
    cdouble r;
    MLOMEGASIDE(r, cdouble(Zr, -1), 1, 1, c);
    EXPECT_NEAR(std::abs(r - cdouble(0, 1) * S3 * ML_ONE_OVER_TWO_PI * geometric), 0.0, 1e-14)
        << Zr;
  }
}

// At a node the exact forms take their finite parts (kernels at an interval's end, ratio
// logarithms with the node's scale and angle); with the constant side's marks the unit cone is
// continuous into every node, node 1 with its point sink too, as at the foot of a control point.
TEST_F(VarelExactTest, ConeIsContinuousIntoTheNodes) {
  const std::vector<cdouble> nodes = pentagon();
  const int c = given(polygon(nodes, "P"), {{{4, 3}, 1.0}, {{1, 1}, 1.0}, {{13, 0}, 1.0}});
  ASSERT_EQ(generateIn(false), 0);
  MLSET.RMLT = 0.001;  // the cut-off of the point sink does not reach into the node's values
  const auto cone = [&](const cdouble& z, int e) {
    BNCLEARMARKS();
    cdouble w;
    MLOMEGACONT(w, z, c);
    MLOMEGAEL(w, z, e);
    return w.real();
  };
  for (std::size_t j = 0; j < nodes.size(); ++j) {
    const cdouble a = nodes[(j + nodes.size() - 1) % nodes.size()], n = nodes[j],
                  b = nodes[(j + 1) % nodes.size()];
    const cdouble inward = (a - n) / std::abs(a - n) + (b - n) / std::abs(b - n);
    for (int e = 1; e <= 3; ++e) {
      const double atNode = cone(n, e);
      for (const double d : {1e-6, 1e-4})
        EXPECT_NEAR(atNode, cone(n + d * inward, e), 1e-4) << n << " e " << e << " d " << d;
    }
  }
  // The feet of the control points on side 1 (y = 0), where xi1 reaches a split end.
  for (const auto& [e, foot] : {std::pair{1, cdouble(4, 0)}, std::pair{2, cdouble(1, 0)}})
    EXPECT_NEAR(cone(foot, e), cone(foot + cdouble(0, 1e-6), e), 1e-4) << e;
}

// Distant zm points: the AN/BN length min(int((FZMT - 4) ZMFA/|PZM|) + 2, FTER) stays within
// 1..FTER whatever FZMT and ZMFA hold; the cone then stays finite at points near and far.
TEST_F(VarelExactTest, DistantZmPointLengthsStayInRange) {
  const int c = given(polygon(square2(), "S"), {{{0, 0}, 1.0}, {{0.5, 0.5}, 2.0}});
  struct Case {
    int fzmt;
    double zmfa;
  };
  for (const Case& k : {Case{-2147483647 - 1, 0.0}, Case{0, -1.0}, Case{1, 0.0},
                        Case{2, -1.0}, Case{3, -1e300}, Case{2147483647, -1e300}}) {
    SCOPED_TRACE(std::to_string(k.fzmt) + " " + std::to_string(k.zmfa));
    MLSET.FZMT = k.fzmt;
    ASSERT_EQ(generateIn(false), 0);
    MLSET.ZMFA = k.zmfa;
    for (const cdouble z : {cdouble(0.2, 0.3), cdouble(0.9, -0.99), cdouble(30, 40)}) {
      BNCLEARMARKS();
      cdouble r;
      MLOMEGASIDE(r, z, 1, 1, c);
      EXPECT_TRUE(std::isfinite(r.real()) && std::isfinite(r.imag())) << z;
    }
  }
}

// Level with a control point's foot the side kernels' dilogarithms sit on the unit circle, where
// the series of the start precision factor (TERM 500) is off by up to about 1/500. The unit cone
// there, on the side, 1e-4 off it on both sides and 1.5 into the polygon, is the mean of its
// values 1e-7 along the side either way (1e-6: the other series of TERM 500 leave a few 1e-7 on the side itself).
TEST_F(VarelExactTest, ConeLevelWithAFootIsItsNeighbours) {
  const int c = given(polygon(pentagon(), "P"), {{{4, 3}, 1.0}, {{8, 5}, 2.0}, {{1, 1}, 1.0}});
  ASSERT_EQ(generate(false), 0);
  ASSERT_EQ(MLSET.TERM, 500);
  const auto cone = [&](const cdouble& z, int e) {
    BNCLEARMARKS();
    cdouble w;
    MLOMEGACONT(w, z, c);
    MLOMEGAEL(w, z, e);
    return w.real();
  };
  // The feet on side 1 (y = 0).
  for (const auto& [e, foot] :
       {std::pair{1, cdouble(4, 0)}, std::pair{2, cdouble(8, 0)}, std::pair{3, cdouble(1, 0)}})
    for (const double off : {0.0, 1e-4, -1e-4, 1.5}) {
      const cdouble z = foot + cdouble(0, off);
      EXPECT_NEAR(cone(z, e), (cone(z + 1e-7, e) + cone(z - 1e-7, e)) / 2.0, 1e-6)
          << "e " << e << " off " << off;
    }
}

// A distant zm point (|PZM| at or above ZMFA) takes its side term from polynomials in Z about the
// side's middle, which converge as (|Z|/|PZM|)^n: between the control point and its side, on and
// near the circle through the point, their terms no longer shrink. The term there is still the
// Cauchy integral of the side function, at the start and the reset settings (with long
// dilogarithm series, as the closed form takes over there); a near zm point for comparison.
TEST_F(VarelExactTest, DistantZmPointsHoldNearTheirCircle) {
  struct Case {
    double far, zmfa;
    int terms;
    cdouble control;  // in the square of side 2; its zm point on side 1 is control + i
  } const cases[] = {
      {1.5, 1.5, 40, {-0.3, 0.47}},  // start values, |PZM| 1.5003
      {1.5, 1.5, 40, {0.7, 0.4}},    // |PZM| 1.565
      {1.2, 1.2, 50, {-0.3, 0.17}},  // reset values, |PZM| 1.2064
      {1.5, 1.5, 40, {0.2, 0.3}},    // |PZM| 1.32: a near zm point
  };
  // Points of side 1's local coordinate PZM r e^(i theta), those within FAR.
  const std::pair<double, double> at[] = {{0.999, 0.0}, {0.99, 0.01}, {0.97, -0.02},
                                          {0.95, 0.0},  {0.9, 0.05},  {0.8, -0.1}};
  for (const Case& k : cases) {
    SCOPED_TRACE("control " + std::to_string(k.control.real()) + " " +
                 std::to_string(k.control.imag()));
    resetCoreForTest();
    const int c = given(polygon(square2(), "S"), {{k.control, 1.0}});
    MLSET.FAR = k.far, MLSET.ZMFA = k.zmfa, MLSET.FZMT = MLSET.FTER = k.terms;
    MLSET.TERM = 9990;
    ASSERT_EQ(generate(false), 0);
    cdouble pzm;
    MLGETPZM(pzm, MLGETCONTPROD(c - 1) + 1);  // element 1, side 1
    ASSERT_NEAR(std::abs(pzm - (k.control + cdouble(0, 1))), 0.0, 1e-12);
    int taken = 0;
    for (const auto& [r, theta] : at) {
      const cdouble Z = pzm * std::polar(r, theta);
      if (!(std::abs(Z) < k.far)) continue;
      ++taken;
      const cdouble z = Z - cdouble(0, 1);
      BNCLEARMARKS();
      cdouble w;
      MLOMEGASIDE(w, z, 1, 1, c);
      const cdouble q = sideByQuadrature(z, 1, 1, c);
      EXPECT_LT(std::abs(w.real() - q.real()), 1e-7 * std::abs(q)) << "z " << z;
    }
    EXPECT_GE(taken, 3);
  }
}
