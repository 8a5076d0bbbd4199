#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "core/numerics/logmoments.h"
#include "quadrature.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

constexpr double PI = std::numbers::pi;

// M_k = int_p^q t^k log(t - Z) dt, the difference t - Z taken with imaginary part 0 - Im Z.
cdouble momentRef(int k, cdouble Z, double p, double q) {
  return testquad::integrate(
      [&](double t) {
        return std::pow(t, k) * std::log(cdouble{t - Z.real(), 0.0 - Z.imag()});
      },
      p, q, 400);
}

struct Moments {
  cdouble W[NLOGMOMENTS];
  Moments(cdouble Z, double p, double q) { CLOGMOMENTS(W, Z, p, q); }
  // M_k in one orientation (p -> q).
  cdouble M(int k) const { return k < NLOGMOMENTS - 1 ? -W[k] : W[k]; }
};

}  // namespace

using LogMomentsTest = CoreTest;

TEST_F(LogMomentsTest, ReferenceValues) {
  const Moments m({0.3, 0.4}, -1.0, 1.0);
  EXPECT_NEAR(m.M(0).real(), -0.8213243121208706, 1e-15);
  EXPECT_NEAR(m.M(0).imag(), -3.8502304075407263, 1e-15);
  EXPECT_NEAR(m.M(1).real(), -0.3009228755805181, 1e-15);
  EXPECT_NEAR(m.M(1).imag(), 0.9060700834610048, 1e-15);
  // The seven-digit factors show from k = 2 on.
  EXPECT_NEAR(m.M(2).real(), -0.1311335771881917, 1e-15);
  EXPECT_NEAR(m.M(2).imag(), -1.1824421010652908, 1e-15);
}

// All 27 orders against quadrature, inside and outside the unit disc; W(26) has the orientation
// p -> q, the others q -> p.
TEST_F(LogMomentsTest, AgreeWithQuadrature) {
  struct Case { cdouble Z; int upTo; double tol; };
  const Case cases[] = {{{0.3, 0.4}, 26, 2e-6},
                        {{-0.5, -0.2}, 26, 2e-6},
                        {{0.0, 1.0}, 26, 1e-5},
                        {{2.5, 1.5}, 6, 2e-5}};  // outside: cancellation eats the digits
  for (const auto& c : cases) {
    const Moments m(c.Z, -1.0, 1.0);
    for (int k = 0; k <= c.upTo; ++k) {
      const cdouble ref = momentRef(k, c.Z, -1.0, 1.0);
      EXPECT_LT(std::abs(m.M(k) - ref), c.tol * std::max(1.0, std::abs(ref)))
          << "Z=" << c.Z << " k=" << k;
      if (k <= 1) {
        EXPECT_LT(std::abs(m.M(k) - ref), 1e-13) << "Z=" << c.Z << " k=" << k;
      }
    }
  }
  // Another interval.
  const Moments m({0.7, -0.3}, 0.2, 1.4);
  for (int k : {0, 1, 5, 26}) EXPECT_LT(std::abs(m.M(k) - momentRef(k, {0.7, -0.3}, 0.2, 1.4)), 1e-5);
}

TEST_F(LogMomentsTest, PointOnTheAxisAndDegenerateIntervals) {
  // Left of Z the logarithm takes +pi.
  const Moments onAxis({0.3, 0.0}, -1.0, 1.0);
  EXPECT_NEAR(onAxis.M(0).imag(), 1.3 * PI, 1e-14);
  EXPECT_NEAR(onAxis.M(0).imag(), 4.084070449666731, 1e-14);
  // p = q: nothing to integrate.
  const Moments empty({0.3, 0.4}, 0.5, 0.5);
  for (int k = 0; k < NLOGMOMENTS; ++k) EXPECT_EQ(std::abs(empty.W[k]), 0.0) << k;
  // Z at an end: finite, the limit of points approaching it.
  for (double end : {1.0, -1.0}) {
    const Moments at({end, 0.0}, -1.0, 1.0);
    const Moments near({end, -1e-13}, -1.0, 1.0);
    for (int k = 0; k < NLOGMOMENTS; ++k) {
      ASSERT_TRUE(std::isfinite(at.W[k].real()) && std::isfinite(at.W[k].imag())) << k;
      EXPECT_LT(std::abs(at.W[k] - near.W[k]), 1e-9) << "end=" << end << " k=" << k;
    }
  }
  // int_{-1}^{1} log(t - 1) dt = 2 ln 2 - 2 + 2 pi i.
  const Moments at1({1.0, 0.0}, -1.0, 1.0);
  EXPECT_NEAR(at1.M(0).real(), 2.0 * std::log(2.0) - 2.0, 1e-14);
  EXPECT_NEAR(at1.M(0).imag(), 2.0 * PI, 1e-14);
}
