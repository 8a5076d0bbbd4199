#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlside.h"
#include "mlkernel_fixture.h"

using namespace core;

class VarelOmegaTest : public VarelKernelTest {
 protected:
  // (1/2 pi) int ln|z - z'| dA' by the polar fan about z.
  static double logPotential(const std::vector<cdouble>& nodes, const cdouble& z) {
    double sum = 0.0;
    for (std::size_t j = 0; j < nodes.size(); ++j) {
      const cdouble a = nodes[j], b = nodes[(j + 1) % nodes.size()];
      sum += testquad::integrate(
          [&](double t) {
            const cdouble r = a + t * (b - a) - z;
            return (std::log(std::abs(r)) - 0.5) / 2.0 * std::imag(std::conj(r) * (b - a));
          },
          0.0, 1.0, 32);
    }
    return sum / (2.0 * std::numbers::pi);
  }
  // (1/2 pi) int (|z' - ze|/P) ln|z - z'| dA', polar about z with r = u^2 R.
  static double conePotential(const std::vector<cdouble>& nodes, const cdouble& z,
                              const cdouble& ze) {
    const double P = perimeter(nodes);
    double sum = 0.0;
    for (std::size_t j = 0; j < nodes.size(); ++j) {
      const cdouble a = nodes[j], b = nodes[(j + 1) % nodes.size()];
      sum += testquad::integrate(
          [&](double t) {
            const cdouble rv = a + t * (b - a) - z;
            const double R = std::abs(rv);
            const double inner = testquad::integrate(
                [&](double u) {
                  const double s = u * u;
                  return std::abs(z + s * rv - ze) * (2.0 * std::log(u) + std::log(R)) * s * 2.0 * u;
                },
                0.0, 1.0, 64);
            return inner * std::imag(std::conj(rv) * (b - a));
          },
          0.0, 1.0, 96);
    }
    return sum / (2.0 * std::numbers::pi * P);
  }
};

// Re of the unit constant strength is (1/2 pi) int ln|z - z'| dA' with no added constant.
TEST_F(VarelOmegaTest, ConstantStrengthIsTheLogarithmicPotentialOfTheArea) {
  const std::vector<cdouble> nodes = pentagon();
  const int c = given(polygon(nodes, "P"), {{{4, 3}, 1.0}});
  ASSERT_EQ(generate(), 0);
  EXPECT_NEAR(omegaCont({20, 5}, c).real(), 36.457746, 5e-7);
  EXPECT_NEAR(omegaCont({4, 3}, c).real(), 16.563248, 5e-7);
  for (const cdouble z : {cdouble(20, 5), cdouble(4, 3), cdouble(5, 0.5), cdouble(-3, 9),
                          cdouble(11.5, 5.5), cdouble(0.3, 0.2), cdouble(200, -100)}) {
    const double q = logPotential(nodes, z);
    EXPECT_NEAR(omegaCont(z, c).real(), q, 1e-8 * std::abs(q)) << z;
  }
}

TEST_F(VarelOmegaTest, HundredGonMatchesTheDiscClosedForms) {
  const int c = given(polygon(regular(100, 100.0), "C"), {{{0, 0}, 1.0}});
  for (const bool approximate : {false, true}) {
    SCOPED_TRACE(approximate);
    ASSERT_EQ(generateIn(approximate), 0);
    const auto re = [&](double x) { return omegaCont({x, 0}, c).real(); };
    EXPECT_NEAR(re(50) - re(0), 625.0, 1e-8 * 625.0);
    EXPECT_NEAR(re(0) - re(200), -5963.45534, 1e-8 * 5963.45534);
    EXPECT_NEAR(re(400) - re(200), 3463.45599, 1e-8 * 3463.45599);
    const auto cone = [&](double x) { return omegaEl({x, 0}, 1).real(); };
    // The exact far series shrink to 4 terms at |Z| = 32: a few parts in 1e6.
    const double tol = approximate ? 1e-6 : 1e-5;
    EXPECT_NEAR(cone(50) - cone(0), 22.1084897, tol * 22.1084897);
    EXPECT_NEAR(cone(400) - cone(200), 367.423648, tol * 367.423648);
  }
}

// Re of the unit cone is (1/2 pi) int (|z' - ze|/P) ln|z - z'| dA'.
TEST_F(VarelOmegaTest, ConeIsTheLogarithmicPotentialOfItsStrength) {
  const std::vector<cdouble> nodes = pentagon();
  const cdouble ze(4, 3);
  given(polygon(nodes, "P"), {{ze, 1.0}, {{8, 5}, 2.0}});
  for (const bool approximate : {true, false}) {
    SCOPED_TRACE(approximate);
    ASSERT_EQ(generateIn(approximate), 0);
    for (const cdouble z : {cdouble(20, 5), cdouble(6, 4), cdouble(5, 0.5), cdouble(-3, 9),
                            cdouble(11, 1), cdouble(0.5, 0.2), cdouble(4.2, 3.1)}) {
      const double q = conePotential(nodes, z, ze);
      // The fits of degree 10 hold the side terms to a few parts in 1e6.
      EXPECT_NEAR(omegaEl(z, 1).real(), q, (approximate ? 5e-6 : 3e-8) * std::abs(q)) << z;
    }
  }
}

// Laplacian of Re: 1 (constant) and |z - ze|/P (cone) inside, 0 outside; continuity across sides.
TEST_F(VarelOmegaTest, LaplacianAndContinuity) {
  const std::vector<cdouble> nodes = pentagon();
  const cdouble ze(4, 3);
  const int c = given(polygon(nodes, "P"), {{ze, 1.0}});
  const double P = perimeter(nodes);
  for (const bool approximate : {true, false}) {
    SCOPED_TRACE(approximate);
    ASSERT_EQ(generateIn(approximate), 0);
    const double h = 1e-2;
    for (const cdouble z : {cdouble(6, 2), cdouble(2, 6), cdouble(20, 5), cdouble(-4, 1)}) {
      const bool inside = z.real() > 0 && z.real() < 10 && z.imag() > 0.5 && z.imag() < 7;
      const auto lap = [&](auto f) {
        return (f(z + h) + f(z - h) + f(z + cdouble(0, h)) + f(z - cdouble(0, h)) - 4.0 * f(z)) /
               (h * h);
      };
      EXPECT_NEAR(lap([&](cdouble p) { return omegaCont(p, c).real(); }), inside ? 1.0 : 0.0, 1e-4);
      EXPECT_NEAR(lap([&](cdouble p) { return omegaEl(p, 1).real(); }),
                  inside ? std::abs(z - ze) / P : 0.0, 1e-4);
    }
    // Across mid-side and near a node of every side.
    for (std::size_t j = 0; j < nodes.size(); ++j) {
      const cdouble a = nodes[j], b = nodes[(j + 1) % nodes.size()];
      const cdouble n = cdouble(0, -1) * (b - a) / std::abs(b - a);  // outward
      for (const double t : {0.5, 0.01}) {
        const cdouble m = a + t * (b - a);
        const double d = 1e-6;
        EXPECT_NEAR(omegaCont(m + d * n, c).real(), omegaCont(m - d * n, c).real(), 1e-5) << j;
        EXPECT_NEAR(omegaEl(m + d * n, 1).real(), omegaEl(m - d * n, 1).real(), 1e-5) << j;
      }
    }
  }
}

// The contour tables give the strength-weighted sum of the unit potentials without interior parts.
TEST_F(VarelOmegaTest, ContourTablesSumTheWeightedUnitPotentials) {
  const std::vector<cdouble> nodes = pentagon();
  const int c = given(polygon(nodes, "P"), {{{4, 3}, 1.0}, {{8, 5}, 2.0}, {{2, 6}, 1.5}});
  ASSERT_EQ(generate(), 0);
  for (const cdouble z : {cdouble(20, 5), cdouble(6, 4), cdouble(5, 0.01), cdouble(-3, 9)}) {
    cdouble sum = MLGETCONTSTR(c) * omegaCont(z, c);
    const bool inside = mlInteriorAt(z, c);
    cdouble zcen;
    MLGETZCONTCEN(zcen, c);
    if (inside) sum -= MLGETCONTSTR(c) * MLCONSTINTERIOR(z, zcen);
    for (int e = 1; e <= 3; ++e) {
      sum += MLGETSTRENGTH(e) * omegaEl(z, e);
      cdouble ze;
      MLGETZCTRL(ze, e);
      if (inside) sum -= MLGETSTRENGTH(e) * MLCONEINTERIOR(z, ze, c);
    }
    BNCLEARMARKS();
    cdouble approx;
    MLOMEGACONTAPPROX(approx, z, c);
    EXPECT_NEAR(std::abs(approx - sum), 0.0, 1e-10 * (1.0 + std::abs(sum))) << z;
  }
}

// Far away the unit potentials tend to (q/2 pi) log z.
TEST_F(VarelOmegaTest, FarFieldIsAPointSink) {
  const int c = given(polygon(pentagon(), "P"), {{{4, 3}, 1.0}});
  for (const bool approximate : {true, false}) {
    SCOPED_TRACE(approximate);
    ASSERT_EQ(generateIn(approximate), 0);
    const cdouble z(1e4, 3e3);
    const double A = MLGETSIDEVAL(c), G = MLGETGVAL(1);
    EXPECT_NEAR(omegaCont(z, c).real(), A * ML_ONE_OVER_TWO_PI * std::log(std::abs(z)),
                1e-3 * A);
    EXPECT_NEAR(omegaEl(z, 1).real(), G * ML_ONE_OVER_TWO_PI * std::log(std::abs(z)), 1e-3 * G);
  }
}

// Side term counts of the far forms.
TEST_F(VarelOmegaTest, FarSeriesTermCounts) {
  // Square of side 2: side 1 from -1 - i to 1 - i, Z = z + i.
  const int c = given(polygon(square2(), "S"), {{{0, 0}, 1.0}});
  MLSET.FAR = 1.2;
  MLSET.FTER = 50;
  MLSET.FCTE = 15;
  MLSET.CFAR = 2.0;
  const auto geometric = [](cdouble W, int n) {
    cdouble s = 0.0;
    for (int j = 1; j <= n; ++j) s += std::pow(W, j);
    return s;
  };
  const cdouble minusI(0, -1);
  ASSERT_EQ(generate(), 0);
  MLAPPRLOAD(1, c);
  std::fill_n(MLAPPR.workF + 1, 50, cdouble(1.0));
  for (const auto& [Zr, n] : {std::pair{7.0, 10}, std::pair{1.2000001, 50}}) {
    cdouble r;
    MLOMEGASIDE(r, cdouble(Zr, -1), 1, 1, c);
    EXPECT_NEAR(std::abs(r - minusI * geometric(1.0 / Zr, n) * ML_ONE_OVER_TWO_PI), 0.0, 1e-14) << Zr;
  }
  for (int j = 1; j <= 50; ++j) LFMLSETSIDESERB(j, 1, 1.0);
  for (const double Zr : {2.5, 40.0}) {
    cdouble r;
    MLOMEGACSIDE(r, cdouble(Zr, -1), 1, c);
    EXPECT_NEAR(std::abs(r - geometric(1.0 / Zr, 13)), 0.0, 1e-14) << Zr;
  }
}

// At a right-angled node the constant side's logarithm is log 2 + log(L/2) + i (pi_f - theta/2).
TEST_F(VarelOmegaTest, NodeLogarithmUsesSinglePrecisionPi) {
  const int c = given(polygon(square2(), "S"), {{{0, 0}, 1.0}});
  ASSERT_EQ(generate(), 0);
  BNCLEARMARKS();
  cdouble r;
  const cdouble z(-1, -1);  // node 1, start of side 1
  MLOMEGACSIDE(r, z, 1, c);
  cdouble a[3], w;
  MLGETSIDESERAS(1, 1, 3, a);
  MLGETZSIDECEN(w, 1);
  const cdouble Z(-1, 0);
  const cdouble F = a[0] + a[1] * Z + a[2] * Z * Z;
  const cdouble H = r * cdouble(0, 2.0 * std::numbers::pi);
  const cdouble lambda = (H - 2.0 * MLGETSIDECOEF2(1) * (Z - 2.0 * std::conj(w))) / F;
  EXPECT_NEAR(lambda.real(), std::log(2.0) + std::log(1.0), 1e-13);
  // The polygon's interior angle there is pi/2 (to single precision).
  const double theta = BNNODEANGLE(1, MLGETBNPTRCONT(c));
  EXPECT_NEAR(theta, std::numbers::pi / 2.0, 1e-7);
  EXPECT_NEAR(lambda.imag(), 3.1415927410125732 - theta / 2.0, 1e-13);
}

// Potentials stay finite at nodes, on sides, and at the foot of a control point on a side's line.
TEST_F(VarelOmegaTest, FiniteAtNodesSidesAndFeet) {
  const std::vector<cdouble> nodes = pentagon();
  // Element 2 lies on the line of side 1 (y = 0) beyond its end; element 3 on side 1 itself.
  const int c = given(polygon(nodes, "P"), {{{4, 3}, 1.0}, {{13, 0}, 2.0}, {{5, 0}, 1.0}});
  for (const bool approximate : {true, false}) {
    SCOPED_TRACE(approximate);
    ASSERT_EQ(generateIn(approximate), 0);
    std::vector<cdouble> points(nodes);
    points.insert(points.end(), {cdouble(5, 0), cdouble(13, 0), cdouble(6, 0), cdouble(2.5, 0),
                                 cdouble(11, 3), cdouble(4, 3)});
    for (const cdouble& z : points) {
      EXPECT_TRUE(finite(omegaCont(z, c))) << z;
      // The exact cone form takes its node and side marks from the constant side, as the
      // family's sums evaluate them.
      for (int e = 1; e <= 3; ++e) {
        cdouble r;
        MLOMEGAEL(r, z, e);
        EXPECT_TRUE(finite(r)) << z << " " << e;
      }
    }
  }
}

TEST_F(VarelOmegaTest, NothingWhileTheGenerationIsInvalid) {
  const int c = given(polygon(square2(), "S"), {{{0, 0}, 1.0}});
  ASSERT_EQ(generate(), 0);
  EXPECT_NE(omegaCont({3, 1}, c), cdouble(0.0));
  MLSET.M = 11;
  EXPECT_EQ(generate(), -3);
  EXPECT_EQ(omegaCont({3, 1}, c), cdouble(0.0));
  EXPECT_EQ(omegaEl({3, 1}, 1), cdouble(0.0));
  cdouble r;
  MLOMEGACONTAPPROX(r, {3, 1}, c);
  EXPECT_EQ(r, cdouble(0.0));
}

// Far from the origin (the pentagon moved by (4.5e5, 5.2e6)) the same values hold.
TEST_F(VarelOmegaTest, ShiftedPolygonKeepsItsPotential) {
  const cdouble shift(4.5e5, 5.2e6);
  const std::vector<cdouble> nodes = pentagon(shift);
  const int c = given(polygon(nodes, "P"), {{cdouble(4, 3) + shift, 1.0}});
  for (const bool approximate : {true, false}) {
    SCOPED_TRACE(approximate);
    ASSERT_EQ(generateIn(approximate), 0);
    EXPECT_NEAR(omegaCont(cdouble(20, 5) + shift, c).real(), 36.457746, 1e-6);
    for (const cdouble z : {cdouble(4, 3), cdouble(5, 0.5), cdouble(-3, 9)}) {
      const double q = logPotential(nodes, z + shift);
      EXPECT_NEAR(omegaCont(z + shift, c).real(), q, 1e-8 * std::abs(q)) << z;
      const double qc = conePotential(nodes, z + shift, cdouble(4, 3) + shift);
      EXPECT_NEAR(omegaEl(z + shift, 1).real(), qc, (approximate ? 5e-6 : 3e-8) * std::abs(qc))
          << z;
    }
  }
}


// The point sink at node 1 is left out only where the side kernels took the point at the node
// (whatever RMLT); the interior part is added to the potential only, inside the polygon or at a
// point marked on a side or at a node of it.
TEST_F(VarelOmegaTest, PointSinkAndInteriorParts) {
  const int c = given(polygon(square2(), "S"), {{{0.3, 0.2}, 1.0}});
  ASSERT_EQ(generateIn(true), 0);
  MLSET.RMLT = 0.001;
  MLSET.NODE = 1e-5;
  const int p = MLGETBNPTRCONT(c);
  const cdouble z1(-1, -1), zc(0.3, 0.2);
  cdouble zcen;
  MLGETZCONTCEN(zcen, c);
  // Unit constant and cone without sink and interior: the side sums.
  const auto sides = [&](const cdouble& z, bool cone) {
    cdouble sum = 0.0, s;
    if (cone) MLAPPRLOAD(1, c);
    for (int k = 1; k <= 4; ++k) {
      if (cone)
        MLOMEGASIDE(s, z, 1, k, c);
      else
        MLOMEGACSIDE(s, z, k, c);
      sum += s;
    }
    return sum;
  };
  const double A = MLGETSIDEVAL(c), G = MLGETGVAL(1);
  struct Case {
    cdouble z;
    bool sink, interior, markOnSide;
  };
  const cdouble diag = std::polar(1.0, std::numbers::pi / 4);
  for (const Case& k : {Case{z1, false, true, false},
                        Case{z1 + 5e-4 * diag, true, true, false},
                        Case{z1 + 2e-3 * diag, true, true, false},
                        Case{{1.5, 0.3}, true, false, false},
                        Case{{1.5, 0.3}, true, true, true}}) {
    BNCLEARMARKS();
    if (k.markOnSide) BNSETONSIDE(k.z, 2, p);
    const cdouble sc = sides(k.z, false), se = sides(k.z, true);
    cdouble wc, we;
    MLOMEGACONT(wc, k.z, c);
    MLOMEGAEL(we, k.z, 1);
    const cdouble sink = k.sink ? std::log(k.z - z1) * ML_ONE_OVER_TWO_PI : 0.0;
    const cdouble restC = wc - sc - (k.sink ? A * sink : 0.0);
    const cdouble restE = we - se - (k.sink ? G * sink : 0.0);
    EXPECT_NEAR(std::abs(restC - (k.interior ? MLCONSTINTERIOR(k.z, zcen) : 0.0)), 0.0, 1e-12)
        << k.z;
    EXPECT_NEAR(std::abs(restE - (k.interior ? MLCONEINTERIOR(k.z, zc, c) : 0.0)), 0.0, 1e-12)
        << k.z;
  }
}

// A point within the fixed node tolerance of a side is lifted to Im Z = 10 ML_NODE_TOL and marked
// on-side by the constant side; the exact cone side then takes it on the side itself, Im Z = 0.
TEST_F(VarelOmegaTest, ExactConeTakesAMarkedPointOnTheSide) {
  const int c = given(polygon(pentagon(), "P"), {{{4, 3}, 1.0}});
  ASSERT_EQ(generateIn(false), 0);
  const int p = MLGETBNPTRCONT(c);
  const cdouble near(6, 2e-12), on(6, 0);  // Im Z = 4e-13 on side 1 of length 10
  BNCLEARMARKS();
  cdouble r, ron;
  MLOMEGACSIDE(r, near, 1, c);
  ASSERT_TRUE(isTrue(LFBNONSIDE(near, 1, p)));
  MLOMEGASIDE(r, near, 1, 1, c);
  BNCLEARMARKS();
  MLOMEGASIDE(ron, on, 1, 1, c);
  EXPECT_NEAR(std::abs(r - ron), 0.0, 1e-13);
}
