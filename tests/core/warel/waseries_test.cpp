/*
 * Checks the polynomial and logarithm-moment routines of the well-area series one at a time,
 * without building a model. Inputs with a single nonzero coefficient pin down which index goes
 * where, and full coefficient sets are then compared with direct evaluation or numerical
 * quadrature. Coefficients are stored with the constant term first throughout, which is why the
 * evaluation loops run from the last index down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "core/warel/waseries.h"
#include "support/core_fixture.h"
#include "core/numerics/quadrature.h"

using namespace core;

namespace {

constexpr double PI = std::numbers::pi;

// Horner's rule from the highest of n coefficients down: c = {0.58, -0.6, 1} at x = 1 gives 1,
// then 0.4, then 0.98.
double polyAt(const double* c, int n, double x) {
  double s = 0.0;
  for (int k = n - 1; k >= 0; --k) s = s * x + c[k];
  return s;
}

}  // namespace

using WaSeriesTest = CoreTest;

TEST_F(WaSeriesTest, RhoPolynomial) {
  double a[WARHOTERMS] = {}, c[WAPOLYTERMS];
  // With a_1 alone the series is the squared distance from X to z: (X - 0.3)^2 + 0.7^2 = X^2 - 0.6
  // X + 0.58.
  a[1] = 1.0;
  WARHOPOLY({0.3, -0.7}, a, c);
  const double expect[WAPOLYTERMS] = {0.58, -0.6, 1.0};
  for (int k = 0; k < WAPOLYTERMS; ++k) EXPECT_NEAR(c[k], expect[k], 1e-15) << k;
  // About z = 0 each a_j gives X^(2j) alone.
  for (int j = 0; j < WARHOTERMS; ++j) {
    double aj[WARHOTERMS] = {};
    aj[j] = 1.0;
    WARHOPOLY({0.0, 0.0}, aj, c);
    for (int k = 0; k < WAPOLYTERMS; ++k) EXPECT_EQ(c[k], k == 2 * j ? 1.0 : 0.0) << j << " " << k;
  }
  // A constant series does not depend on the distance, so even a z far from the origin must leave
  // the other coefficients exactly zero.
  double a0[WARHOTERMS] = {2.5};
  WARHOPOLY({-1.3, 4.1}, a0, c);
  for (int k = 0; k < WAPOLYTERMS; ++k) EXPECT_EQ(c[k], k == 0 ? 2.5 : 0.0) << k;
  // A full series against direct evaluation along the real axis.
  const double af[WARHOTERMS] = {0.7, -1.1, 0.4, 0.25, -0.06, 0.013, -0.002};
  const cdouble z{0.4, 0.35};
  WARHOPOLY(z, af, c);
  for (double X : {-1.0, -0.3, 0.2, 1.0}) {
    const double rho2 = std::norm(cdouble{X, 0.0} - z);
    double direct = 0.0;
    // Here Horner's rule runs in the squared distance, not in X, so the expansion into powers of X
    // is not used on this side of the comparison.
    for (int j = WARHOTERMS - 1; j >= 0; --j) direct = direct * rho2 + af[j];
    EXPECT_NEAR(polyAt(c, WAPOLYTERMS, X), direct, 1e-13) << X;
  }
}

TEST_F(WaSeriesTest, Antiderivatives) {
  double c[WAPOLYTERMS] = {};
  cdouble out;
  const cdouble z{0.6, -0.45};
  c[0] = 1.0;
  WAINTPOLY(z, c, out);
  EXPECT_LT(std::abs(out - z), 1e-16);
  // The constant has to be cleared first; otherwise the result would be z + z^2/2.
  c[0] = 0.0;
  c[1] = 1.0;
  WAINTPOLY(z, c, out);
  EXPECT_LT(std::abs(out - z * z / 2.0), 1e-16);
  // A full polynomial against quadrature along the straight path 0 -> z.
  const double cf[WAPOLYTERMS] = {0.3, -1.2, 0.8, 2.0, -0.5, 0.1, 0.7, -0.9, 0.05, 0.3, -0.2, 0.4, 0.6};
  for (cdouble zz : {cdouble{0.6, -0.45}, cdouble{-0.9, 0.8}, cdouble{1.0, 0.0}}) {
    const cdouble ref = testquad::integrate(
        [&](double t) {
          const cdouble w = t * zz;
          cdouble p = 0.0;
          for (int k = WAPOLYTERMS - 1; k >= 0; --k) p = p * w + cf[k];
          // On the path w = t zz the step is dw = zz dt, hence the factor zz.
          return p * zz;
        },
        0.0, 1.0, 4);
    WAINTPOLY(zz, cf, out);
    EXPECT_LT(std::abs(out - ref), 1e-13) << zz;
    // The coefficients are real, so the antiderivative at the conjugate point is the conjugate of
    // the one at zz.
    cdouble outc;
    WAINTPOLYC(zz, cf, outc);
    EXPECT_LT(std::abs(outc - std::conj(out)), 1e-15) << zz;
  }
}

TEST_F(WaSeriesTest, DividedDifference) {
  double c[WAPOLYTERMS] = {}, e[WAPOLYTERMS];
  const double cf[WAPOLYTERMS] = {0.3, -1.2, 0.8, 2.0, -0.5, 0.1, 0.7, -0.9, 0.05, 0.3, -0.2, 0.4, 0.6};
  WADIVPOLY({0.0, 0.0}, cf, e);
  // At z = 0 the quotient is 2 A(X)/X, so the term c_m X^(m+1)/(m+1) of A leaves 2 c_m/(m+1) at
  // index m.
  for (int m = 0; m < WAPOLYTERMS; ++m) EXPECT_NEAR(e[m], 2.0 * cf[m] / (m + 1), 1e-16) << m;
  // One c_j at a real z: (2/(j+1)) z^(j-m) up to index j.
  c[7] = 1.0;
  // For j = 7 and z = 0.8 this gives 0.25 at index 7, 0.2 at index 6, and zero above index 7.
  WADIVPOLY({0.8, 0.0}, c, e);
  for (int m = 0; m < WAPOLYTERMS; ++m)
    EXPECT_NEAR(e[m], m <= 7 ? 2.0 / 8.0 * std::pow(0.8, 7 - m) : 0.0, 1e-15) << m;
  // As a divided difference: 2 (A(X) - A(z)) / (X - z) for real X and z.
  const double z = 0.35;
  WADIVPOLY({z, 0.0}, cf, e);
  auto anti = [&](double x) {
    cdouble v;
    WAINTPOLY({x, 0.0}, cf, v);
    return v.real();
  };
  // The X values stay away from z = 0.35, where the quotient on the right would be 0/0.
  for (double X : {-1.0, -0.2, 0.9}) EXPECT_NEAR(polyAt(e, WAPOLYTERMS, X), 2.0 * (anti(X) - anti(z)) / (X - z), 1e-12) << X;
}

TEST_F(WaSeriesTest, LogMomentsHaveTheirTrueSign) {
  cdouble M[WMMOMENTS];
  const cdouble z{0.0, 2.0};
  // From z = 2i the path t - z runs below the real axis, symmetric about -i pi/2. The angle
  // averages -pi/2 over a length of 2, which gives the imaginary part -pi, and the real part of
  // the first moment cancels by symmetry.
  WMLOGMOMENTS(M, z, -1.0, 1.0);
  EXPECT_NEAR(M[0].real(), 1.46403, 5e-6);
  EXPECT_NEAR(M[0].imag(), -PI, 1e-12);
  EXPECT_NEAR(M[1].real(), 0.0, 1e-14);
  EXPECT_NEAR(M[1].imag(), 0.31824, 5e-6);
  // The moment recursion keeps about seven digits inside the unit disc and loses digits with the
  // order outside it.
  struct Case { cdouble z; int upTo; double tol; };
  for (const Case& c : {Case{{0.3, -0.4}, 26, 1e-6}, Case{{-0.6, 0.1}, 26, 1e-6}, Case{{0.0, 2.0}, 5, 1e-5}}) {
    WMLOGMOMENTS(M, c.z, -1.0, 1.0);
    for (int n = 0; n <= c.upTo; ++n) {
      // Each z lies off the real axis, so the imaginary part of t - z keeps its sign and the
      // principal logarithm has no jump along the path.
      const cdouble ref = testquad::integrate(
          [&](double t) { return std::pow(t, n) * std::log(cdouble{t, 0.0} - c.z); }, -1.0, 1.0, 400);
      EXPECT_LT(std::abs(M[n] - ref), c.tol * std::abs(ref)) << c.z << " n=" << n;
    }
  }
}

TEST_F(WaSeriesTest, CorrelationsAndShift) {
  cdouble A[WMSERTERMS] = {}, B13[13] = {}, B27[WMMOMENTS] = {}, out[WMSERTERMS];
  const cdouble a13{1.5, -0.5}, bv{0.25, 2.0};
  // With only A[13] set, B13[i] lands in out[12 - i]: index 12 goes to out[0] and index 0 to
  // out[12].
  A[13] = a13;
  B13[12] = bv;
  WMCORR13(out, A, B13);
  for (int k = 0; k < 13; ++k) EXPECT_EQ(out[k], k == 0 ? a13 * bv : cdouble{}) << k;
  B13[12] = 0.0;
  B13[0] = bv;
  WMCORR13(out, A, B13);
  for (int k = 0; k < 13; ++k) EXPECT_EQ(out[k], k == 12 ? a13 * bv : cdouble{}) << k;
  // WMCORR14 reads B up to index 26.
  A[13] = 0.0;
  A[0] = {1.0, 0.0};
  A[13] = {0.0, 1.0};
  // B holds its own index, so out[k] shows which entries were read: A[0] = 1 puts k in the real
  // part and A[13] = i puts k + 13 in the imaginary part.
  for (int i = 0; i < WMMOMENTS; ++i) B27[i] = {double(i), 0.0};
  WMCORR14(out, A, B27);
  for (int k = 0; k < WMSERTERMS; ++k) EXPECT_EQ(out[k], (cdouble{double(k), double(k + 13)})) << k;

  cdouble b[WMSERTERMS] = {};
  // Z^13 moved by 1 is (Z + 1)^13, so the coefficients are the binomials 1, 13, 78 and so on.
  b[13] = 1.0;
  WMTAYLORSHIFT(out, 1.0, b);
  double binom = 1.0;
  for (int k = 0; k < WMSERTERMS; ++k) {
    EXPECT_EQ(out[k], cdouble(binom, 0.0)) << k;
    // Multiplying before dividing keeps each step a whole number, as in 13 * 12 / 2 = 78, which
    // the exact comparison relies on.
    binom = binom * (13 - k) / (k + 1);
  }
  for (int j = 0; j < WMSERTERMS; ++j) b[j] = {std::sin(j + 1.0), std::cos(2.0 * j)};
  WMTAYLORSHIFT(out, 0.0, b);
  for (int k = 0; k < WMSERTERMS; ++k) EXPECT_EQ(out[k], b[k]) << k;
  // P(Z + s) at a point against P at the moved point.
  for (double s : {-1.0, 1.0}) {
    WMTAYLORSHIFT(out, s, b);
    const cdouble Z{0.3, -0.2};
    cdouble lhs = 0.0, rhs = 0.0;
    for (int k = WMSERTERMS - 1; k >= 0; --k) {
      // The left side takes the shifted coefficients at Z, the right side the original ones at Z +
      // s.
      lhs = lhs * Z + out[k];
      rhs = rhs * (Z + s) + b[k];
    }
    EXPECT_LT(std::abs(lhs - rhs), 1e-12) << s;
  }
}
