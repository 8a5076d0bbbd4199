#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "core/arel/aquitard.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/ndisch.h"
#include "core/elements/superposition.h"
#include "core/shell/entry.h"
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


// Two aquifers (T = 100 and 300) under a closed top, the bed resistance 100 from the aquitard data
// (RESI AUTO, no R-resistivity: the top is closed), the well in aquifer 1.
TEST_F(WarelClosedFormTest, ClosedTopSharesTheWellByTransmissivity) {
  const cdouble nodes[4] = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
  const int key[1] = {'A'};
  BNADDPOLYGON(nodes, 4, key, 1);
  AQDATA.NLAYERS = 2;
  const int q = ATADDPOLY(1, BNGETNPOLY());
  for (cdouble z : {cdouble{-500, -500}, cdouble{500, -500}, cdouble{0, 500}})
    ATPUT(ATK_LRES, 1, 2, 1, q, z, 0.0, 100.0, nullptr, nullptr, 0, nullptr);
  int firstNew = 1;
  GENAQUITARDS(firstNew);
  runMain({"aqui", "laye 2", "perm 30", "thic 10", "base -20", "laye 1", "perm 10", "thic 10",
           "base 0", "retu", "refe", "5000 0 20", "retu", "laye 2", "refe", "5000 0 20", "retu",
           "laye 1", "well", "give", "0 0 100 0.3", "retu",
           "ware", "poly a", "well", "0 0 100", "resi auto", "boun 2", "retu", "retu",
           "solv", "stop"});
  ASSERT_EQ(WASETTINGS.NWAREL, 1);  // one leaky mode on boundary 2
  // Beyond the reach (4 lambda, lambda = 1/sqrt(0.01 (1/100 + 1/300)) = 86.6) each aquifer
  // carries its transmissivity share of Q; nearer the well the total is still Q.
  for (double r : {600.0, 900.0}) {
    EXPECT_NEAR(outflow(1, r), -0.25 * 100.0, 0.1) << r;
    EXPECT_NEAR(outflow(2, r), -0.75 * 100.0, 0.1) << r;
  }
  EXPECT_NEAR(outflow(1, 50.0) + outflow(2, 50.0), -100.0, 0.1);
  EXPECT_LT(outflow(2, 50.0), -1.0);  // the well's water already comes from below
}
