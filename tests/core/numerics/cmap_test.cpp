/*
 * Tests the map that takes a segment z1 to z2 onto -1..1 and back, the evaluators of polynomials,
 * inverse-power series and their derivatives, and the single-precision twins. The double-precision
 * routines are compared with sums over explicit powers in long double, and the twins with the same
 * sums or with the double routine. The argument n counts coefficients, so a polynomial has degree
 * n - 1, while an inverse series runs from z^-1 to z^-n. The random inputs come from fixed seeds,
 * so a failure repeats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "core/numerics/cmap.h"

using namespace core;

namespace {

// Reference sums by explicit powers in long double.
using cld = std::complex<long double>;

cdouble powSum(const std::vector<cdouble>& c, cdouble z) {
  cld s = 0, p = 1;
  for (const auto& ck : c) {
    s += cld(ck) * p;
    p *= cld(z);
  }
  return cdouble(s);
}

cdouble derSum(const std::vector<cdouble>& c, cdouble z) {
  cld s = 0, p = 1;
  for (std::size_t k = 1; k < c.size(); ++k) {
    // p runs one power behind k because the derivative lowers the degree: c[2] = 3 at z = 2 adds 2
    // * 3 * 2 = 12. The constant c[0] drops out.
    s += static_cast<long double>(k) * cld(c[k]) * p;
    p *= cld(z);
  }
  return cdouble(s);
}

// d/dz sum_{k=1..n} c_k z^-k = -sum k c_k z^(-k-1).
cdouble invSerDer(const std::vector<cdouble>& c, cdouble z) {
  // p starts at w^2, since the derivative of the first term c(1)/z already has z^-2. z must not be
  // 0.
  cld s = 0, w = cld(1) / cld(z), p = w * w;
  for (std::size_t k = 1; k <= c.size(); ++k) {
    s -= static_cast<long double>(k) * cld(c[k - 1]) * p;
    p *= w;
  }
  return cdouble(s);
}

// Relative for reference values above 1 in modulus and absolute below, so a reference near 0 does
// not inflate the error.
double relErr(cdouble got, cdouble want) {
  return std::abs(got - want) / std::max(1.0, std::abs(want));
}

std::vector<double> reals(const std::vector<cdouble>& c) {
  std::vector<double> r;
  for (const auto& v : c) r.push_back(v.real());
  return r;
}

// Complex form of the same coefficients that reals() hands to the routines with real coefficients,
// so both sides use equal data.
std::vector<cdouble> realOnly(const std::vector<cdouble>& c) {
  std::vector<cdouble> r;
  for (const auto& v : c) r.emplace_back(v.real(), 0.0);
  return r;
}

}  // namespace

TEST(CoordinateMap, EndPointsMidpointAndBisector) {
  const cdouble z1(3.0, -2.0), z2(-1.5, 4.0);
  cdouble Z;
  CMAPLOC(Z, z1, z1, z2);
  EXPECT_NEAR(std::abs(Z - cdouble(-1.0, 0.0)), 0.0, 1e-15);
  CMAPLOC(Z, z2, z1, z2);
  EXPECT_NEAR(std::abs(Z - cdouble(1.0, 0.0)), 0.0, 1e-15);
  CMAPLOC(Z, (z1 + z2) / 2.0, z1, z2);
  EXPECT_NEAR(std::abs(Z), 0.0, 1e-15);
  // A point on the perpendicular bisector, to the left of z1 -> z2.
  const cdouble left = (z1 + z2) / 2.0 + cdouble(0.0, 1.0) * (z2 - z1);
  CMAPLOC(Z, left, z1, z2);
  EXPECT_NEAR(Z.real(), 0.0, 1e-15);
  EXPECT_NEAR(Z.imag(), 2.0, 1e-14);
}

TEST(CoordinateMap, GlobalInvertsLocal) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-100.0, 100.0);
  for (int t = 0; t < 200; ++t) {
    const cdouble z1(u(gen), u(gen)), z2(u(gen), u(gen)), z(u(gen), u(gen));
    cdouble Z, back;
    CMAPLOC(Z, z, z1, z2);
    // The bound grows with |Z|, which becomes large when the two random ends fall close together.
    EXPECT_LT(std::abs(Z - (2.0 * z - z1 - z2) / (z2 - z1)), 1e-12 * std::max(1.0, std::abs(Z)));
    CMAPGLOB(back, Z, z1, z2);
    EXPECT_LT(std::abs(back - z), 1e-11 * std::max(1.0, std::abs(z)));
  }
}

TEST(CoordinateMap, SinglePrecisionTwinAgreesToFloatAccuracy) {
  const cfloat z1(10.0f, 5.0f), z2(-20.0f, 7.5f), z(3.25f, -1.5f);
  cfloat Z;
  CMAPLOCR4(Z, z, z1, z2);
  cdouble Zd;
  CMAPLOC(Zd, cdouble(z), cdouble(z1), cdouble(z2));
  // About eight float roundings, relative to the size of the result.
  EXPECT_LT(std::abs(cdouble(Z) - Zd), 1e-6 * std::abs(Zd));
  CMAPLOCR4(Z, z2, z1, z2);
  // Exact on purpose: at z2 the numerator and the denominator are both -30 + 2.5i, without
  // rounding, so the quotient is 1.
  EXPECT_EQ(Z, cfloat(1.0f, 0.0f));
}

TEST(Polynomials, DoublePrecisionEvaluatorsMatchExplicitPowers) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(-2.0, 2.0);
  for (int n = 1; n <= 14; ++n) {
    for (int t = 0; t < 10; ++t) {
      std::vector<cdouble> c(n);
      for (auto& v : c) v = cdouble(u(gen), u(gen));
      const cdouble z(u(gen) * 0.7, u(gen) * 0.7);
      const auto cr = realOnly(c);
      const auto a = reals(c);
      cdouble out;
      CPOLY(out, n, c.data(), z);
      EXPECT_LT(relErr(out, powSum(c, z)), 1e-13) << "CPOLY n=" << n;
      CPOLYDER(out, n, c.data(), z);
      EXPECT_LT(relErr(out, derSum(c, z)), 1e-13) << "CPOLYDER n=" << n;
      CPOLYRC(out, n, a.data(), z);
      EXPECT_LT(relErr(out, powSum(cr, z)), 1e-13) << "CPOLYRC n=" << n;
      CPOLYRCDER(out, n, a.data(), z);
      EXPECT_LT(relErr(out, derSum(cr, z)), 1e-13) << "CPOLYRCDER n=" << n;
      // The argument is real here, so the real part of the reference holds the whole value.
      EXPECT_NEAR(RPOLY(n, a.data(), z.real()), powSum(cr, cdouble(z.real(), 0.0)).real(),
                  1e-13 * n);
      // The real part of z is at most 1.4 in size, so that of zi is at least 0.6 and the inverse
      // powers stay bounded.
      const cdouble zi = z + cdouble(2.0, -1.0);  // away from 0
      CINVSERDER(out, n, c.data(), zi);
      EXPECT_LT(relErr(out, invSerDer(c, zi)), 1e-13) << "CINVSERDER n=" << n;
      CINVSERRCDER(out, n, a.data(), zi);
      EXPECT_LT(relErr(out, invSerDer(cr, zi)), 1e-13) << "CINVSERRCDER n=" << n;
    }
  }
}

TEST(Polynomials, LowOrderValues) {
  const double a[3] = {1.5, -2.0, 0.25};
  const cdouble c[2] = {{1.0, 2.0}, {-3.0, 0.5}};
  const cdouble z(0.5, -1.25);
  cdouble out;
  CPOLYRC(out, 1, a, z);
  EXPECT_EQ(out, cdouble(1.5, 0.0));
  CPOLYRC(out, 2, a, z);
  // -2z + 1.5 at z = 0.5 - 1.25i is 0.5 + 2.5i; each step is exact in binary, which allows the
  // equality.
  EXPECT_EQ(out, cdouble(-2.0 * 0.5 + 1.5, -2.0 * -1.25));
  // The derivative routines: 0 for one coefficient, (n-1) c(n) for two.
  CPOLYRCDER(out, 1, a, z);
  EXPECT_EQ(out, cdouble(0.0, 0.0));
  CPOLYDER(out, 1, c, z);
  EXPECT_EQ(out, cdouble(0.0, 0.0));
  CPOLYRCDER(out, 2, a, z);
  EXPECT_EQ(out, cdouble(-2.0, 0.0));
  CPOLYDER(out, 2, c, z);
  EXPECT_EQ(out, c[1]);
  // One-term inverse series: -c(1)/z^2.
  CINVSERDER(out, 1, c, z);
  EXPECT_LT(std::abs(out + c[0] / (z * z)), 1e-15);
}

TEST(Polynomials, IntegerPowers) {
  struct Case { double x; int n; double want; };
  // Any base to the power 0 gives 1, zero included. These results are exactly representable, for
  // example 1.5^5 = 7.59375, so they are compared without a tolerance.
  const Case cases[] = {{0.0, 0, 1.0}, {5.0, 0, 1.0}, {-3.0, 1, -3.0}, {2.0, 2, 4.0},
                        {-3.0, 3, -27.0}, {2.0, 10, 1024.0}, {1.5, 5, 7.59375},
                        {-0.5, 7, -0.0078125}, {0.0, 4, 0.0}};
  for (const auto& c : cases) EXPECT_EQ(RPOWI(c.x, c.n), c.want) << c.x << "^" << c.n;
  // 1.01 has no exact binary form, so this long product gets a relative tolerance.
  EXPECT_NEAR(RPOWI(1.01, 101), std::pow(1.01, 101), 1e-13 * std::pow(1.01, 101));
}

TEST(Polynomials, SinglePrecisionTwinsAgreeWithDouble) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<float> u(-1.5f, 1.5f);
  for (int n = 2; n <= 9; ++n) {
    std::vector<cfloat> c(n);
    std::vector<float> a(n);
    std::vector<cdouble> cd(n), ad(n);
    for (int k = 0; k < n; ++k) {
      c[k] = cfloat(u(gen), u(gen));
      a[k] = u(gen);
      cd[k] = cdouble(c[k]);
      ad[k] = cdouble(a[k], 0.0);
    }
    const cfloat z(u(gen) * 0.6f, u(gen) * 0.6f);
    // The inverse-series twins take w = 1/z and not z itself. The shift keeps the real part of the
    // divisor at 0.6 or more, so it cannot be zero.
    const cfloat w = 1.0f / (z + cfloat(1.5f, 0.5f));
    // zinv is formed from the rounded w, so the reference belongs to the very argument the twin
    // receives and the rounding of 1/z does not count as an error.
    const cdouble zd(z), wd(w), zinv = 1.0 / wd;
    cfloat out;
    const double tol = 2e-5;
    CPOLYR4(out, n, c.data(), z);
    EXPECT_LT(relErr(cdouble(out), powSum(cd, zd)), tol);
    CPOLYRCR4(out, n, a.data(), z);
    EXPECT_LT(relErr(cdouble(out), powSum(ad, zd)), tol);
    CINVSERDERR4(out, n, c.data(), w);
    EXPECT_LT(relErr(cdouble(out), invSerDer(cd, zinv)), tol);
    CINVSERRCDERR4(out, n, a.data(), w);
    EXPECT_LT(relErr(cdouble(out), invSerDer(ad, zinv)), tol);
  }
  // A single coefficient must come back unchanged whatever z is; the loop above starts at two.
  cfloat out;
  const float one[1] = {2.5f};
  CPOLYRCR4(out, 1, one, cfloat(3.0f, 4.0f));
  EXPECT_EQ(out, cfloat(2.5f, 0.0f));
}

TEST(Polynomials, SinglePrecisionTwinsRoundEveryStepInFloat) {
  // z = 1 + 2^-12: z*z rounds to 1 + 2^-11 in float (the double product keeps 2^-24).
  const float x = 1.0f + 0x1p-12f;
  // The polynomial z^2 - 1 cancels the leading 1 and exposes the rounding of z*z. The exact square
  // is 1 + 2^-11 + 2^-24; floats just above 1 are 2^-23 apart, so the last part is a tie and
  // rounds to even, away. A step kept in double would return 2^-11 + 2^-24 and fail the equality.
  const float a[3] = {-1.0f, 0.0f, 1.0f};
  const cfloat c[3] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
  cfloat out;
  CPOLYRCR4(out, 3, a, cfloat(x, 0.0f));
  EXPECT_EQ(out.real(), 0x1p-11f);
  CPOLYR4(out, 3, c, cfloat(x, 0.0f));
  EXPECT_EQ(out.real(), 0x1p-11f);
}
