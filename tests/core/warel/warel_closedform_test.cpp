#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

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

// A well of Q 1000 at the origin under a leaky top (c 100, head above 20; lambda 100), and the
// same well in aquifer 1 of two aquifers (T 100 and 300) under a closed top with a bed of c 100
// between them. The heads of the truncated kernel (R0 = 4) lie within 0.05 m of the K0 closed
// forms; a reach above 4, where the Bessel forms no longer hold, is refused and the model keeps
// R0 = 4 and its heads.
TEST_F(WarelClosedFormTest, ReachAboveFourIsRefusedAndHeadsKeepTheClosedForm) {
  const double Q = 1000.0, c = 100.0, T1 = 100.0, T2 = 300.0;
  const double twoPi = 2.0 * std::numbers::pi;
  const auto model = [&](bool twoAquifers, const std::string& reach) {
    TearDown();
    SetUp();
    if (!twoAquifers) {
      runMain({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "5000 0 20", "retu",
               "poly", "input a", "-1000 -1000", "1000 -1000", "1000 1000", "-1000 1000", "retu",
               "well", "give", "0 0 1000 0.3", "retu",
               "ware", reach, "poly a", "well", "0 0 1000", "resi 100", "boun 1", "retu", "retu",
               "solv", "stop"});
      return;
    }
    const cdouble nodes[4] = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
    const int key[1] = {'A'};
    BNADDPOLYGON(nodes, 4, key, 1);
    AQDATA.NLAYERS = 2;
    const int q = ATADDPOLY(1, BNGETNPOLY());
    for (cdouble z : {cdouble{-500, -500}, cdouble{500, -500}, cdouble{0, 500}})
      ATPUT(ATK_LRES, 1, 2, 1, q, z, 0.0, c, nullptr, nullptr, 0, nullptr);
    int firstNew = 1;
    GENAQUITARDS(firstNew);
    runMain({"aqui", "laye 2", "perm 30", "thic 10", "base -20", "laye 1", "perm 10", "thic 10",
             "base 0", "retu", "refe", "5000 0 20", "retu", "laye 2", "refe", "5000 0 20", "retu",
             "laye 1", "well", "give", "0 0 1000 0.3", "retu",
             "ware", reach, "poly a", "well", "0 0 1000", "resi auto", "boun 2", "retu", "retu",
             "solv", "stop"});
  };
  const std::vector<double> radii = {10.0, 50.0, 100.0, 200.0, 300.0, 500.0};
  // Leaky top: h = 20 - Q/(2 pi T) K0(r/lambda).
  const auto leaky = [&](double r) {
    return 20.0 - Q / (twoPi * T1) * std::cyl_bessel_k(0.0, r / std::sqrt(T1 * c));
  };
  // Two aquifers, as differences from r = 900: T1 h1 + T2 h2 = Q/(2 pi) ln r + C and
  // h1 - h2 = -Q/(2 pi T1) K0(r/lambda), 1/lambda^2 = (1/T1 + 1/T2)/c.
  const double lambda2 = 1.0 / std::sqrt((1.0 / T1 + 1.0 / T2) / c);
  const auto twoLayers = [&](int layer, double r) {
    const auto h = [&](double x) {
      const double phi = Q / twoPi * std::log(x);
      const double s = -Q / (twoPi * T1) * std::cyl_bessel_k(0.0, x / lambda2);
      return layer == 1 ? (phi + T2 * s) / (T1 + T2) : (phi - T1 * s) / (T1 + T2);
    };
    return h(r) - h(900.0);
  };
  for (const bool two : {false, true}) {
    SCOPED_TRACE(two ? "two aquifers" : "leaky top");
    model(two, "comm");
    ASSERT_EQ(WAKERNEL.XREACH, 4.0);
    std::vector<double> today;
    for (int layer = 1; layer <= (two ? 2 : 1); ++layer)
      for (const double r : radii) {
        const double h = SPHEADD(layer, {r, 0});
        today.push_back(h);
        const double want = two ? twoLayers(layer, r) : leaky(r);
        const double got = two ? h - SPHEADD(layer, {900, 0}) : h;
        EXPECT_NEAR(got, want, 0.05) << "layer " << layer << " r " << r;
      }
    for (const char* reach : {"r0 4", "r0 5", "r0 6", "r0 8"}) {
      SCOPED_TRACE(reach);
      model(two, reach);
      EXPECT_EQ(WAKERNEL.XREACH, 4.0);
      const bool refused = std::string(reach) != "r0 4";
      EXPECT_EQ(std::count(host().errors.begin(), host().errors.end(),
                           "+++R0 ABOVE 4 REFUSED; R0 IS KEPT+++"),
                refused ? 1 : 0);
      std::size_t i = 0;
      for (int layer = 1; layer <= (two ? 2 : 1); ++layer)
        for (const double r : radii) EXPECT_EQ(SPHEADD(layer, {r, 0}), today[i++]) << r;
    }
  }
}
