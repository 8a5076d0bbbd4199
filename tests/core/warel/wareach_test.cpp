#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// A well of Q 1000 at the origin under a leaky top (T 100, c 100: lambda 100, reach 400) whose
// well-area polygon ends on the line x = -a; with `twoSides` a second polygon beyond that line
// carries an element of the same well, so the two hold the whole reach.
std::vector<std::string> model(double a, bool twoSides) {
  const std::string x = std::to_string(-a);
  std::vector<std::string> lines = {"poly", "input r", x + " -5000", "5000 -5000", "5000 5000",
                                    x + " 5000"};
  const auto add = [&lines](std::initializer_list<std::string> more) {
    lines.insert(lines.end(), more);
  };
  if (twoSides) add({"input l", "-5000 -5000", x + " -5000", x + " 5000", "-5000 5000"});
  add({"retu", "aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "4000 0 20", "retu",
       "well", "give", "0 0 1000 0.3", "retu", "ware", "appr", "poly r", "well", "0 0 1000 0.3",
       "resi 100", "boun 1", "retu"});
  if (twoSides) add({"poly l", "well", "0 0 1000 0.3", "resi 100", "boun 1", "retu"});
  add({"retu", "wind -1000 -1000 1000 1000", "solv", "stop"});
  return lines;
}

bool saysLost(const std::string& console) {
  return console.find("OF ITS LEAKAGE FALLS OUTSIDE ITS POLYGON") != std::string::npos;
}

}  // namespace

class WaReachTest : public CoreTest {};

// Where the well-area polygons hold all but a sliver of the reach, the heads are those of the
// leaky-aquifer well, 20 - Q/(2 pi T) K0(r/lambda), within 1 % of the well's drawdown on both
// sides of the polygon's side (a side three leakage factors away moves them by about
// K0(6) Q/(2 pi T) = 0.002 m); where a side cuts off much of it, the solve says so.
TEST_F(WaReachTest, HeadsWithinOnePercentOrTheSolveSaysSo) {
  struct Case {
    double a;
    bool twoSides;
    bool message;
  };
  const Case cases[] = {{3.0, false, true},   // the well 3 m from the side: half is lost
                        {100.0, false, true},
                        {250.0, false, true},
                        {270.0, false, true},   // 2.8 % lost
                        {306.0, false, true},   // just past the bound of 1.5 %
                        {307.0, false, false},  // just within it
                        {309.0, false, false},
                        {310.0, false, false},
                        {3.0, true, false}};  // the neighbour polygon holds the rest
  const double Q = 1000.0, T = 100.0, lambda = 100.0;
  const auto closedForm = [&](cdouble z) {
    const double r = std::max(std::abs(z), 0.3);
    return 20.0 - Q / (2.0 * std::numbers::pi * T) * std::cyl_bessel_k(0.0, r / lambda);
  };
  const double tolerance = 0.01 * (20.0 - closedForm({0.3, 0.0}));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side at x = " << -c.a << (c.twoSides ? ", two" : ""));
    TearDown();
    SetUp();
    runMain(model(c.a, c.twoSides));
    ASSERT_EQ(WASETTINGS.NWAREL, c.twoSides ? 2 : 1);
    EXPECT_EQ(saysLost(console()), c.message);
    if (c.message) continue;
    const double a = c.a;
    const std::vector<cdouble> probes = {{0.3, 0.0},  {10.0, 0.0},     {100.0, 0.0}, {0.0, 200.0},
                                         {-a / 2, 0}, {-a + 1e-3, 0.0}, {-a + 1e-3, 50.0},
                                         {600.0, 0}};
    for (const cdouble& z : probes) EXPECT_NEAR(SPHEADD(1, z), closedForm(z), tolerance) << z;
    // Across the side the heads join within the same bound.
    for (double y : {0.0, 50.0, 200.0})
      EXPECT_NEAR(SPHEADD(1, {-a + 1e-3, y}), SPHEADD(1, {-a - 1e-3, y}), tolerance) << y;
  }
}

// The share lost: none for a reach disc inside the polygon, about half for a well on a side
// (a little less: the disc's polygon of sample points), and the straight-side share
// 1/2 exp(-a/lambda), less the truncated tail, in between.
TEST_F(WaReachTest, LostShareOfTheReachDisc) {
  struct Case {
    double a;
    double low, high;
  };
  const Case cases[] = {{1000.0, 0.0, 0.0}, {0.5, 0.45, 0.5}, {100.0, 0.17, 0.19},
                        {300.0, 0.014, 0.019}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    TearDown();
    SetUp();
    std::vector<std::string> lines = model(c.a, false);
    lines.erase(lines.end() - 2);  // no solve
    runMain(lines);
    ASSERT_EQ(WASETTINGS.NWAREL, 1);
    const double f = waLostFraction(1);
    EXPECT_GE(f, c.low);
    EXPECT_LE(f, c.high);
  }
}
