/*
 * Checks the coefficient tables of the Chebyshev polynomials and the line integrals of
 * T_(n-1)(x)/(x - Z) and their derivatives in Z. Order n stands for T_(n-1) throughout, so an
 * order has n power coefficients. The tests call CHEBTABLES for an order before reading it through
 * the accessors or evaluating CHEBLINEPOT and CHEBLINEDER, whose radius argument chooses between a
 * near and a far form. References are hand-worked values, the closed logarithm and a Simpson sum;
 * messages are read back from host().errors. The last two tests pass their own arrays to the
 * routines and call no CHEBTABLES.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "core/numerics/chebyshev.h"
#include "core/shell/units.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// The integral of 1/(x - Z) over -1..1. The ratio is a negative real exactly when Z lies between
// -1 and 1, so the principal logarithm has its cut on the segment itself.
cdouble logRatio(cdouble Z) { return std::log((Z - 1.0) / (Z + 1.0)); }

// int_{-1}^{1} T_m(x)/(x - Z)^p dx by Simpson's rule in x = cos(theta).
cdouble chebIntegral(int m, cdouble Z, int p) {
  // Simpson's rule needs an even count. The step of 1.6e-4 is small against the distance of at
  // least 0.4 between the near-field test points and the segment.
  const int N = 20000;
  const double h = std::numbers::pi / N;
  cdouble s = 0.0;
  for (int i = 0; i <= N; ++i) {
    const double t = i * h;
    const double w = (i == 0 || i == N) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
    // The substitution turns T_m(x) into cos(m theta) and dx into the factor sin(theta). Z must
    // lie off the segment, or the denominator vanishes.
    s += w * std::cos(m * t) * std::sin(t) / std::pow(std::cos(t) - Z, p);
  }
  return s * h / 3.0;
}

double tableValue(void (*get)(int, int, double&), int n, int k) {
  // An accessor that writes nothing shows up as -123, which is distinct from the zero expected
  // outside the tables.
  double v = -123.0;
  get(n, k, v);
  return v;
}

}  // namespace

// Console units open, as after start-up.
class ChebyshevTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const int list[] = {-1};
    SETLU(list, 1);
  }
};

TEST_F(ChebyshevTest, PowerCoefficients) {
  struct Case { int n; std::vector<double> coef; };
  // Coefficients are in ascending powers: n = 3 is T_2 = 2x^2 - 1, stored as -1, 0, 2. They are
  // small integers, so exact comparison is right, and the -99 filler exposes a zero that was not
  // written.
  const Case cases[] = {{1, {1}}, {2, {0, 1}}, {3, {-1, 0, 2}}, {4, {0, -3, 0, 4}},
                        {7, {-1, 0, 18, 0, -48, 0, 32}}};
  for (const auto& c : cases) {
    std::vector<double> got(c.n, -99.0);
    tpolycoef(got.data(), c.n);
    EXPECT_EQ(got, c.coef) << "n=" << c.n;
  }
  // T_(n-1)(cos t) = cos((n-1) t).
  for (int n = 5; n <= 20; ++n) {
    std::vector<double> coef(n);
    tpolycoef(coef.data(), n);
    for (double t : {0.1, 0.7, 1.3, 2.9}) {
      double x = std::cos(t), s = 0.0, p = 1.0;
      for (double c : coef) {
        s += c * p;
        p *= x;
      }
      // The tolerance is wide because large coefficients of alternating sign cancel: the leading
      // one of T_19 is already 2^18 = 262144.
      EXPECT_NEAR(s, std::cos((n - 1) * t), 1e-9) << "n=" << n;
    }
  }
}

TEST_F(ChebyshevTest, OrderAbove100StopsTheProgram) {
  // Turns the fatal stop into an exception the test can catch.
  host().throwOnFatal = true;
  std::vector<double> coef(101);
  try {
    tpolycoef(coef.data(), 101);
    FAIL() << "no stop";
  } catch (const host::FatalStop& stop) {
    // rfind from position 0 tests for a prefix, so text after it in the message does not matter.
    EXPECT_EQ(std::string(stop.what()).rfind("tschebyshev polynomial order is too large in tpolycoef", 0), 0u);
  }
}

TEST_F(ChebyshevTest, TablesOfLowOrders) {
  int nfar = 10;
  for (int n = 1; n <= 3; ++n) CHEBTABLES(n, nfar);
  EXPECT_EQ(nfar, 10);
  EXPECT_EQ(tableValue(CHEBNEARGET, 1, 1), 0.0);  // order 1 has no near row
  // The near form is P(Z) log((Z - 1)/(Z + 1)) plus the polynomial B; for P = x the remainder (x -
  // Z)/(x - Z) = 1 integrates to 2.
  EXPECT_EQ(tableValue(CHEBNEARGET, 2, 1), 2.0);  // T_1 = x: B_0 = 2
  // T_2 = 2x^2 - 1: B_0 = 0, B_1 = 2 * 2 = 4.
  EXPECT_EQ(tableValue(CHEBNEARGET, 3, 1), 0.0);
  EXPECT_EQ(tableValue(CHEBNEARGET, 3, 2), 4.0);
  // Expanding 1/(x - Z) in powers of 1/Z makes far term k equal to minus the integral of
  // T_(n-1)(x) x^(k-1): -2/k for order 1 and odd k, 0 for even k.
  const double far1[] = {-2.0, 0.0, -2.0 / 3.0, 0.0, -2.0 / 5.0, 0.0, -2.0 / 7.0};
  for (int k = 1; k <= 7; ++k) EXPECT_DOUBLE_EQ(tableValue(CHEBFARGET, 1, k), far1[k - 1]) << k;
  const double far2[] = {0.0, -2.0 / 3.0, 0.0, -2.0 / 5.0};
  for (int k = 1; k <= 4; ++k) EXPECT_DOUBLE_EQ(tableValue(CHEBFARGET, 2, k), far2[k - 1]) << k;
  // All 1050 far terms are kept whatever nfar was.
  EXPECT_DOUBLE_EQ(tableValue(CHEBFARGET, 1, 1049), -2.0 / 1049.0);
  EXPECT_EQ(tableValue(CHEBPOWGET, 3, 3), 2.0);
  EXPECT_TRUE(host().errors.empty());
}

TEST_F(ChebyshevTest, AccessorsGiveZeroOutsideTheTables) {
  int nfar = 20;
  CHEBTABLES(100, nfar);
  // The leading coefficient of T_99 is 2^98, a power of two and so exact in a double.
  EXPECT_EQ(tableValue(CHEBPOWGET, 100, 100), std::ldexp(1.0, 98));
  EXPECT_EQ(tableValue(CHEBPOWGET, 101, 1), 0.0);
  EXPECT_EQ(tableValue(CHEBPOWGET, 1, 101), 0.0);
  EXPECT_EQ(tableValue(CHEBPOWGET, 0, 1), 0.0);
  // A near row has one entry fewer than the order, so 99 is the last one of order 100.
  EXPECT_EQ(tableValue(CHEBNEARGET, 100, 100), 0.0);
  EXPECT_NE(tableValue(CHEBNEARGET, 100, 99), 0.0);
  EXPECT_EQ(tableValue(CHEBFARGET, 1, 1051), 0.0);
  EXPECT_EQ(tableValue(CHEBFARGET, 1, 0), 0.0);
}

TEST_F(ChebyshevTest, OversizedRequestsAreReducedWithAMessage) {
  // 1050 is the limit itself and must pass without a message; one more is cut back.
  int nfar = 1050;
  CHEBTABLES(2, nfar);
  EXPECT_EQ(nfar, 1050);
  EXPECT_TRUE(host().errors.empty());
  nfar = 1051;
  CHEBTABLES(2, nfar);
  EXPECT_EQ(nfar, 1050);
  EXPECT_EQ(host().errors, (std::vector<std::string>{
                               "+++THE ORDER OF THE FAR-FIELD EXPANSION OF THE CHEBYCHEV POLYNOMIALS",
                               "IS TOO LARGE; IT HAS BEEN REDUCED TO   1050+++"}));
  // The next check compares the whole list, so the messages of the first reduction must go.
  host().clearOutput();
  nfar = 5;
  CHEBTABLES(150, nfar);
  EXPECT_EQ(nfar, 5);
  EXPECT_EQ(host().errors, (std::vector<std::string>{
                               "+++THE ORDER OF THE CHEBYCHEV POLYNOMIAL REQUESTED IS TOO HIGH;",
                               "IT HAS BEEN REDUCED TO    100+++"}));
  EXPECT_EQ(tableValue(CHEBPOWGET, 100, 1), 0.0);  // T_99 is odd
  EXPECT_EQ(tableValue(CHEBPOWGET, 100, 2), -99.0);
}

TEST_F(ChebyshevTest, LinePotentialOfOrderOneIsTheLogarithm) {
  int nfar = 40;
  CHEBTABLES(1, nfar);
  for (cdouble Z : {cdouble(0.3, 0.4), cdouble(-2.5, 0.1), cdouble(1.5, -0.2), cdouble(0.0, -3.0)}) {
    cdouble F;
    // The huge radius keeps these points in the near form.
    CHEBLINEPOT(F, 1, Z, 1e-9, 1e9, nfar);
    EXPECT_LT(std::abs(F - logRatio(Z)), 1e-14) << Z;
  }
}

TEST_F(ChebyshevTest, LinePotentialAndDerivativeAgainstQuadrature) {
  int nfar = 60;
  for (int n = 1; n <= 8; ++n) CHEBTABLES(n, nfar);
  const cdouble points[] = {{0.3, 0.5}, {-0.8, -0.4}, {1.4, 0.3}, {0.0, 1.2}, {-1.6, -0.9}};
  for (int n = 1; n <= 8; ++n) {
    for (cdouble Z : points) {
      const cdouble want = chebIntegral(n - 1, Z, 1);
      // Differentiating 1/(x - Z) by Z gives 1/(x - Z)^2, hence p = 2.
      const cdouble wantDer = chebIntegral(n - 1, Z, 2);
      cdouble F, D;
      CHEBLINEPOT(F, n, Z, 1e-9, 100.0, nfar);  // near field
      EXPECT_LT(std::abs(F - want), 1e-9) << "near n=" << n << " Z=" << Z;
      CHEBLINEDER(D, n, Z, 1e-9, 100.0, nfar);
      EXPECT_LT(std::abs(D - wantDer), 1e-8) << "near der n=" << n << " Z=" << Z;
    }
    for (cdouble Z : {cdouble(3.0, 1.0), cdouble(-2.0, -2.5)}) {
      cdouble F, D;
      // Both points lie more than 3 from the origin, beyond the radius 1.5, so the far series is
      // used.
      CHEBLINEPOT(F, n, Z, 1e-9, 1.5, nfar);  // far field
      EXPECT_LT(std::abs(F - chebIntegral(n - 1, Z, 1)), 1e-10) << "far n=" << n;
      CHEBLINEDER(D, n, Z, 1e-9, 1.5, nfar);
      EXPECT_LT(std::abs(D - chebIntegral(n - 1, Z, 2)), 1e-10) << "far der n=" << n;
    }
  }
}

TEST_F(ChebyshevTest, NearAndFarFormsMeetAtTheRadius) {
  int nfar = 80;
  CHEBTABLES(6, nfar);
  const double R = 2.0;
  const cdouble dir = std::polar(1.0, 0.6);
  cdouble inside, outside;
  // The two points are 2e-9 apart across the radius, so a disagreement between the forms would
  // show as a jump.
  CHEBLINEPOT(inside, 6, dir * (R - 1e-9), 1e-9, R, nfar);
  CHEBLINEPOT(outside, 6, dir * (R + 1e-9), 1e-9, R, nfar);
  EXPECT_LT(std::abs(inside - outside), 1e-9);
  CHEBLINEDER(inside, 6, dir * (R - 1e-9), 1e-9, R, nfar);
  CHEBLINEDER(outside, 6, dir * (R + 1e-9), 1e-9, R, nfar);
  EXPECT_LT(std::abs(inside - outside), 1e-9);
}

TEST_F(ChebyshevTest, EndPointsUseTheShiftedLogarithm) {
  int nfar = 10;
  CHEBTABLES(3, nfar);
  const double tol = 1e-8;
  for (double end : {1.0, -1.0}) {
    cdouble F, G, D;
    CHEBLINEPOT(F, 3, cdouble(end, 0.0), tol, 10.0, nfar);
    CHEBLINEPOT(G, 3, cdouble(end, 4.0 * tol), tol, 10.0, nfar);
    ASSERT_TRUE(std::isfinite(F.real()) && std::isfinite(F.imag()));
    // T_2 is 1 at both ends and multiplies the logarithm. Taking it at distance tol instead of 4
    // tol would shift F by log 4 = 1.39, so this fixes the size of the shift.
    EXPECT_LT(std::abs(F - G), 1e-5);  // P and Q still taken at the end point
    CHEBLINEDER(D, 3, cdouble(end, 0.0), tol, 10.0, nfar);
    EXPECT_TRUE(std::isfinite(D.real()) && std::isfinite(D.imag()));
  }
}

TEST_F(ChebyshevTest, NearAndFarCoefficientsOfAPolynomial) {
  // P = 1 + x + x^2 + x^3.
  const double c[4] = {1, 1, 1, 1};
  double B[4] = {9, 9, 9, 9};
  NEARCOEF(4, c, B);
  // From (x^k - Z^k)/(x - Z): x gives 2, x^2 gives 2Z, x^3 gives 2/3 + 2Z^2, so the constant is 2
  // + 2/3 = 8/3.
  EXPECT_DOUBLE_EQ(B[0], 8.0 / 3.0);
  EXPECT_DOUBLE_EQ(B[1], 2.0);
  EXPECT_DOUBLE_EQ(B[2], 2.0);
  EXPECT_EQ(B[3], 9.0);  // N - 1 values only
  // A constant has no near polynomial, yet one zero is still written.
  NEARCOEF(1, c, B);
  EXPECT_EQ(B[0], 0.0);

  // Minus the integrals of P(x) x^(k-1): k = 1 gives -(2 + 2/3), k = 2 gives -(2/3 + 2/5) =
  // -16/15.
  const double want[4] = {-8.0 / 3.0, -16.0 / 15.0, -16.0 / 15.0, -24.0 / 35.0};
  double E[4];
  FARCOEF(4, 4, c, E);
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(E[k], want[k]) << k;

  const cdouble cc[2] = {{1.0, 2.0}, {3.0, -1.0}};
  const cdouble wantC[3] = {{-2.0, -4.0}, cdouble(3.0, -1.0) * (-2.0 / 3.0), cdouble(1.0, 2.0) * (-2.0 / 3.0)};
  cdouble EC[3];
  CPOLYMOMENTS(2, 3, cc, EC);
  for (int k = 0; k < 3; ++k) EXPECT_LT(std::abs(EC[k] - wantC[k]), 1e-15) << k;
}

TEST_F(ChebyshevTest, LogarithmicExpansionCoefficients) {
  const int n = 6;
  const cdouble a[3] = {{1.0, 0.5}, {-0.5, 2.0}, {0.25, 0.0}};
  const cdouble s(0.3, -0.7), b(1.0, 1.0), c(2.0, 0.5), d(-0.5, 1.5);
  const double x = 2.0;
  // out1 is longer than n because a sum with four coefficients reads one entry past the n computed
  // ones.
  cdouble out1[n + 2], out2[n];
  out1[n] = cdouble(5.0, 1.0);  // read when m = 4
  out1[n + 1] = cdouble(-3.0, 0.0);
  LOGEXPCOEF(n, 3, a, cdouble(), s, b, c, d, out2, x, out1);
  const cdouble u = (c - b) / x, v = (d - b) / x;
  for (int k = 1; k <= n; ++k)
    EXPECT_LT(std::abs(out1[k - 1] - (std::pow(u, k) - std::pow(v, k)) / double(k)), 1e-14) << k;
  // With m = 3 the sum for p starts at out1[p - 3], so the first two entries have no full sum and
  // are zero.
  EXPECT_EQ(out2[0], cdouble(0.0, 0.0));
  EXPECT_EQ(out2[1], cdouble(0.0, 0.0));
  for (int p = 3; p <= n; ++p) {
    cdouble sum = 0.0;
    for (int i = 0; i < 3; ++i) sum += out1[p - 3 + i] * a[i];
    EXPECT_LT(std::abs(out2[p - 1] - s * sum), 1e-14) << p;
  }
  const cdouble a4[4] = {a[0], a[1], a[2], {0.0, 1.0}};
  LOGEXPCOEF(n, 4, a4, cdouble(), s, b, c, d, out2, x, out1);
  // For p = 6 and four coefficients the sum covers out1[3] to out1[6]; the last is the 5 + i set
  // by the test, which the routine must use and leave in place.
  const cdouble last = s * (out1[3] * a4[0] + out1[4] * a4[1] + out1[5] * a4[2] + out1[6] * a4[3]);
  EXPECT_LT(std::abs(out2[n - 1] - last), 1e-14);
}
