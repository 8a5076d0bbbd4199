#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "core/elements/ndisch.h"
#include "core/warel/bessel.h"
#include "core/warel/wastore.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Discharge out of the circle of radius r around the origin in layer L, over a 64-gon.
double outflow(int layer, double r) {
  double sum = 0.0;
  for (int k = 0; k < 64; ++k) {
    const cdouble a = std::polar(r, 2 * std::numbers::pi * k / 64);
    const cdouble b = std::polar(r, 2 * std::numbers::pi * (k + 1) / 64);
    float error = 0.0f;
    // Counter-clockwise: positive from the right (outside) to the left (inside).
    sum -= SPNDISCH(layer, cfloat(a), cfloat(b), 0.0f, 1e-6f, error, 12);
  }
  return sum;
}

}  // namespace

class WarelClosedFormTest : public CoreTest {};

// One aquifer under a leaky top, modelled by commands: within the reach the flow through a circle
// is that of the leaky-aquifer well (Q x K1(x)/(xw K1(xw)), x = r/lambda); all of Q leaks in
// within the reach, so no water crosses a circle beyond it.
TEST_F(WarelClosedFormTest, LeakyTopTakesAllOfTheWellWithinItsReach) {
  runMain({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "5000 0 20", "retu",
           "poly", "input a", "-1000 -1000", "1000 -1000", "1000 1000", "-1000 1000", "retu",
           "well", "give", "0 0 100 0.3", "retu",
           "ware", "poly a", "well", "0 0 100", "resi 100", "boun 1", "retu", "retu",
           "solv", "stop"});
  ASSERT_EQ(WASETTINGS.NWAREL, 1);
  const double lambda = std::sqrt(100.0 * 100.0);
  EXPECT_NEAR(outflow(1, 1.5 * 4.0 * lambda), 0.0, 0.1);
  const double xw = 0.3 / lambda;
  for (double r : {50.0, 100.0, 200.0}) {  // within x = 2 the handbook K1 is the leaky-well one
    const double x = r / lambda;
    EXPECT_NEAR(outflow(1, r), -100.0 * x * BESSELK1(x) / (xw * BESSELK1(xw)), 0.1) << r;
  }
}

