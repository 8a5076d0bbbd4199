/*
 * Tests a Newton root finder and a polynomial fit that also yields the Cauchy integral of the
 * fitted function over [-1, 1]. The root tests pass small functions that count their calls in a
 * global, which shows how often and where the search evaluated them. The fit tests go through a
 * helper that owns the workspace, runs the fit and evaluates the three coefficient blocks it
 * leaves there. Those values are compared with direct quadrature of the same integral.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "core/numerics/rootcheb.h"
#include "core/shell/fileio.h"
#include "quadrature.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Shared by the functions below and reset in SetUp; recordFirst stores its argument only while
// this is 0, so a test must clear it before each search it wants to observe.
int g_calls = 0;
double g_firstX = 0.0;

double cubic(double x) { ++g_calls; return (x - 0.3) * (x + 2.0) * (x - 5.0); }
double sqrtTwo(double x) { ++g_calls; return x * x - 2.0; }
double plastic(double x) { ++g_calls; return x * x * x - x - 1.0; }
double noRoot(double x) { ++g_calls; return 1.0 + x * x; }
double flat(double) { ++g_calls; return 1.0; }
double atHalf(double x) { ++g_calls; return x - 0.5; }
double recordFirst(double x) {
  if (g_calls++ == 0) g_firstX = x;
  return x * x - 2.0;
}

// The two parts are different real functions, so a fit that picks the wrong part gives visibly
// wrong values.
void expFn(cdouble& w, const cdouble& z) { w = {std::exp(z.real()), std::sin(3.0 * z.real())}; }
void constFn(cdouble& w, const cdouble&) { w = {2.5, -1.0}; }

// int_{-1}^{1} g(x)/(x - Z) dx.
cdouble cauchy(double (*g)(double), cdouble Z) {
  // Z must stay off the segment [-1, 1], where the integrand has its pole. The pieces are 0.005
  // wide, narrow against the smallest distance used, 0.1.
  return testquad::integrate([&](double x) { return g(x) / (x - Z); }, -1.0, 1.0, 400);
}

// Owns a workspace of side * side doubles and receives the block positions, which are 1-based. The
// outputs start at -7, so a test can tell an output that was left alone from one that was written.
struct Fit {
  std::vector<double> w;
  int nw, n, ok = -7, iC = -7, nC = -7, iB = -7, nB = -7, iE = -7;
  explicit Fit(int side) : w(static_cast<std::size_t>(side) * side, 0.0), nw(side), n(0) {}
  void run(int order, int K, double over, int part, ChebFunction f) {
    n = order;
    CHEBFITINT(w.data(), nw, n, K, over, ok, part, iC, nC, iB, nB, iE, f);
  }
  double at(int i) const { return w[i - 1]; }  // 1-based
  cdouble power(cdouble Z) const {
    cdouble s = 0.0;
    for (int j = n; j >= 0; --j) s = s * Z + at(iC + j);
    return s;
  }
  // Splitting P(x) = P(Z) + (P(x) - P(Z)) gives the logarithm, which is the integral of 1/(x - Z),
  // and a polynomial in Z of degree n - 1, hence n coefficients B.
  cdouble nearField(cdouble Z) const {  // sum B_m Z^m + P(Z) log((Z - 1)/(Z + 1))
    cdouble q = 0.0;
    for (int j = nB - 1; j >= 0; --j) q = q * Z + at(iB + j);
    return q + power(Z) * std::log((Z - 1.0) / (Z + 1.0));
  }
  // Horner's scheme in 1/Z; the last multiplication supplies the extra power in Z^(-k-1). The
  // expansion of 1/(x - Z) behind it needs |Z| > 1.
  cdouble farField(cdouble Z, int K) const {  // sum E_k Z^(-k-1)
    cdouble s = 0.0, w1 = 1.0 / Z;
    for (int k = K - 1; k >= 0; --k) s = s * w1 + at(iE + k);
    return s * w1;
  }
};

}  // namespace

class RootChebTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    g_calls = 0;
  }
};

TEST_F(RootChebTest, FindsKnownRoots) {
  struct Case { RealFunction f; double lo, hi, x0; int mode; double root; };
  const Case cases[] = {
      {cubic, 0.0, 1.0, 0.9, 0, 0.3},
      {sqrtTwo, 1.0, 2.0, 0.0, 1, std::sqrt(2.0)},  // starts at 0.5, below the interval
      {plastic, 1.0, 2.0, 1.9, 2, 1.324717957244746},
      {cubic, 4.0, 6.0, 4.1, 0, 5.0},
  };
  for (const auto& c : cases) {
    // A start value that is neither result shows that the call itself sets the flag.
    int fail = 99;
    const double x = NEWTONRAPHSON(c.f, c.lo, c.hi, 1e-10, c.x0, c.mode, 50, fail);
    EXPECT_EQ(fail, 0);
    EXPECT_NEAR(x, c.root, 1e-9) << c.root;
  }
  EXPECT_TRUE(host().console.empty());
}

TEST_F(RootChebTest, ShortIntervalReturnsLowerEnd) {
  int fail = 99;
  // The interval of 1e-7 is shorter than the tolerance 1e-6, so the answer comes back without a
  // single function call.
  EXPECT_EQ(NEWTONRAPHSON(cubic, 0.25, 0.25 + 1e-7, 1e-6, 0.3, 0, 50, fail), 0.25);
  EXPECT_EQ(fail, 0);
  EXPECT_EQ(g_calls, 0);
}

// A residual of exactly zero is a root, even on the first step.
TEST_F(RootChebTest, ExactRootAtTheStartIsASuccess) {
  int fail = 99;
  EXPECT_EQ(NEWTONRAPHSON(atHalf, 0.0, 1.0, 1e-8, 0.0, 1, 20, fail), 0.5);
  EXPECT_EQ(fail, 0);
}

// A step beyond an end moves the kept start value halfway towards it; modes above 3 start there.
TEST_F(RootChebTest, HalvingMovesTheKeptStart) {
  int fail = 99;
  // At 0.5 the residual is -1.75 and the slope 1, so the step lands on 2.25. The start then
  // becomes (0.5 + 2) / 2 = 1.25 and outlives the call, which the next search relies on.
  NEWTONRAPHSON(sqrtTwo, 1.0, 2.0, 1e-10, 0.0, 1, 50, fail);  // 0.5 -> 2.25 > 2: start 1.25
  ASSERT_EQ(fail, 0);
  g_calls = 0;
  // The 9.0 would be far outside the interval; mode 7 ignores it and begins at the kept 1.25.
  const double x = NEWTONRAPHSON(recordFirst, 1.0, 2.0, 1e-10, 9.0, 7, 50, fail);
  EXPECT_EQ(g_firstX, 1.25);
  EXPECT_NEAR(x, std::sqrt(2.0), 1e-9);
  g_calls = 0;
  NEWTONRAPHSON(recordFirst, 1.0, 2.0, 1e-10, 1.7, 0, 50, fail);
  EXPECT_EQ(g_firstX, 1.7);
}

TEST_F(RootChebTest, FailurePrintsTwentyValuesFromMode2) {
  int fail = 0;
  NEWTONRAPHSON(noRoot, 0.0, 1.0, 1e-8, 0.5, 0, 30, fail);
  EXPECT_EQ(fail, LTRUE);
  EXPECT_TRUE(host().console.empty());

  fail = 0;
  NEWTONRAPHSON(noRoot, 0.0, 1.0, 1e-8, 0.5, 2, 30, fail);
  EXPECT_EQ(fail, LTRUE);
  const auto& lines = host().console;
  // Two heading lines and 20 values; the points include both ends, so they are 1/19 apart.
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "PRINTOUT OF 20 FUNCTION VALUES IN NEWTON-RAPHSON ROUTINE");
  EXPECT_EQ(lines[1], "      X          FUNCTION");
  EXPECT_EQ(lines[2], "  0.000000E+00  0.100000E+01");
  EXPECT_EQ(lines[3], "  0.526316E-01  0.100277E+01");  // 1/19
  EXPECT_EQ(lines[21], "  0.100000E+01  0.200000E+01");
}

// A flat function has no slope: the steps leave the interval and the search ends in failure.
TEST_F(RootChebTest, FlatFunctionFailsWithinTheLimits) {
  int fail = 0;
  NEWTONRAPHSON(flat, 0.0, 1.0, 1e-8, 0.5, 0, 25, fail);
  EXPECT_EQ(fail, LTRUE);
  EXPECT_LT(g_calls, 200);
}

TEST_F(RootChebTest, FitGivesTheCauchyIntegral) {
  Fit fit(40);
  const int n = 14, K = 80;
  fit.run(n, K, 2.0, 1, expFn);
  ASSERT_EQ(fit.ok, 1);
  EXPECT_EQ(fit.n, n);
  EXPECT_EQ(fit.iC, 1);
  EXPECT_EQ(fit.nC, n + 1);
  EXPECT_EQ(fit.iB, n + 2);
  EXPECT_EQ(fit.nB, n);
  EXPECT_EQ(fit.iE, 2 * n + 2);
  // The unary plus in the calls below turns this captureless lambda into the function pointer that
  // cauchy takes.
  auto ex = [](double x) { return std::exp(x); };
  for (double x : {-1.0, -0.4, 0.3, 1.0})
    EXPECT_NEAR(fit.power(x).real(), std::exp(x), 1e-13) << x;
  for (cdouble Z : {cdouble{0.3, 0.5}, cdouble{-0.8, 0.1}, cdouble{1.5, -0.7}})
    EXPECT_LT(std::abs(fit.nearField(Z) - cauchy(+ex, Z)), 1e-11) << Z;
  for (cdouble Z : {cdouble{2.5, 1.0}, cdouble{-1.2, -3.0}})
    EXPECT_LT(std::abs(fit.farField(Z, K) - cauchy(+ex, Z)), 1e-11) << Z;

  // The imaginary part of the same function (part other than 1): sin 3x.
  fit.run(n, K, 2.0, 0, expFn);
  auto s3 = [](double x) { return std::sin(3.0 * x); };
  // The bound is looser than for the exponential because the first Chebyshev term left out, of
  // degree 15, is about 3^15 / (2^14 * 15!) = 6.7e-10.
  for (double x : {-0.9, 0.2, 0.7}) EXPECT_NEAR(fit.power(x).real(), std::sin(3.0 * x), 2e-9);
  EXPECT_LT(std::abs(fit.nearField(cdouble{0.1, 0.4}) - cauchy(+s3, cdouble{0.1, 0.4})), 1e-8);
}

TEST_F(RootChebTest, FitOfAConstant) {
  Fit fit(20);
  fit.run(4, 6, 1.5, 1, constFn);
  ASSERT_EQ(fit.ok, 1);
  EXPECT_NEAR(fit.at(1), 2.5, 1e-14);
  for (int j = 2; j <= 5; ++j) EXPECT_NEAR(fit.at(j), 0.0, 1e-14) << j;
  // For a constant P(x) - P(Z) vanishes, so the whole B block is zero and only the logarithm
  // remains.
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(fit.at(fit.iB + j), 0.0, 1e-13) << j;
  // E_k is minus the integral of 2.5 x^k: odd k cancel, and even k give -5 / (k + 1).
  const double far[] = {-5.0, 0.0, -5.0 / 3.0, 0.0, -1.0, 0.0};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(fit.at(fit.iE + k), far[k], 1e-13) << k;
}

TEST_F(RootChebTest, FitRefusesWhatDoesNotFit) {
  struct Case { int side; int n; int K; double over; };
  const Case cases[] = {
      {20, 0, 5, 2.0},   // no order
      {20, 5, 5, 0.9},   // fewer points than the order
      {5, 5, 0, 2.0},    // 25 < 2*10 + 12
      {6, 5, 30, 2.0},   // the far-field block would pass the end: 11 + 30 > 36
  };
  for (const auto& c : cases) {
    Fit fit(c.side);
    // The fill value exposes a write to the workspace by a refused call.
    for (auto& v : fit.w) v = -3.0;
    fit.run(c.n, c.K, c.over, 1, expFn);
    EXPECT_EQ(fit.ok, 0) << c.side << " " << c.n;
    EXPECT_EQ(fit.iC, -7);
    for (double v : fit.w) ASSERT_EQ(v, -3.0);
  }
  Fit fit(6);
  // The C and B blocks take 6 + 5 = 11 places, and 25 far-field terms bring the total to 36 = 6 *
  // 6.
  fit.run(5, 25, 2.0, 1, expFn);  // exactly full
  EXPECT_EQ(fit.ok, 1);
}

// The fit lowers an order above 40; the block positions follow the order actually fitted.
TEST_F(RootChebTest, OrderAbove40IsLowered) {
  Fit fit(30);
  testing::internal::CaptureStdout();
  fit.run(45, 10, 1.1, 1, expFn);
  // Capturing ends before the first assertion, so a failing ASSERT cannot leave stdout redirected.
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Order was set to"), std::string::npos);
  ASSERT_EQ(fit.ok, 1);
  // The order is passed by reference and comes back lowered; the helper's evaluation loops depend
  // on that value.
  EXPECT_EQ(fit.n, 40);
  EXPECT_EQ(fit.nC, 41);
  EXPECT_EQ(fit.iB, 42);
  EXPECT_EQ(fit.nB, 40);
  EXPECT_EQ(fit.iE, 82);
  auto ex = [](double x) { return std::exp(x); };
  EXPECT_LT(std::abs(fit.nearField(cdouble{0.2, 0.3}) - cauchy(+ex, cdouble{0.2, 0.3})), 1e-9);
}

// A second fit with the same parameters reuses the factorisation and still reports success.
TEST_F(RootChebTest, ReusedFitReportsSuccess) {
  Fit fit(20);
  fit.run(12, 4, 2.0, 1, expFn);
  ASSERT_EQ(fit.ok, 1);
  // Clearing the flag proves that the second call sets it again. Only the part changes, from exp x
  // to sin 3x, so the result at 0.5 must be sin 1.5.
  fit.ok = 0;
  fit.n = 12;
  CHEBFITINT(fit.w.data(), fit.nw, fit.n, 4, 2.0, fit.ok, 0, fit.iC, fit.nC, fit.iB, fit.nB,
             fit.iE, expFn);
  EXPECT_EQ(fit.ok, 1);
  EXPECT_NEAR(fit.power(0.5).real(), std::sin(1.5), 1e-6);
}
