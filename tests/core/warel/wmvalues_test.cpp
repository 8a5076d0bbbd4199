#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "core/output/plotwin.h"
#include "core/shell/modelstate.h"
#include "core/warel/wmdata.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// One element on the top of layer 1: well at the origin, omega = 1, the start settings (R0 = 4,
// POWE 6 and 5), the boundary a segment from c1 to c2.
void element(cdouble c1 = {-1.0, -3.0}, cdouble c2 = {2.0, -3.0}) {
  WmData& d = WMDATA;
  d.NWM = 1;
  d.ZWELL[1] = 0.0;
  d.QWELL[1] = 1.0f;
  d.RWELL[1] = 0.1f;
  d.OMEGA[1] = 1.0;
  d.NCORNER[1] = 2;
  d.CORNER[1][1] = c1;
  d.CORNER[1][2] = c2;
  d.LAYCODE[1][1] = 1;
  d.LAYPRESENT[1][1] = LTRUE;
  d.NLAYBND[1][1] = 1;
  WMSETUP();
}

// The point evaluation in progress counts as inside the element, as when a kernel found the
// point on the line of a side.
void markInside() {
  WMCLEARINSIDE(1);
  WMMARKINSIDE(LTRUE, 1);
}

struct Area {
  double term, deriv, lapl;
  cdouble grad;
};

Area area(cdouble z) {
  Area a{WMAREATERM(z, 1), WMAREADERIV(z, 1), WMAREALAPL(z, 1), {}};
  WMAREAGRAD(a.grad, z, 1);
  return a;
}

}  // namespace

class WmValuesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    element();
  }
};

// At distance 1: K0 of the modified pair, and its Laplacian K0(1) + 36 D y^5 + 25 A y^4 (y = 1/4),
// which is also what a five-point difference of the term gives.
TEST_F(WmValuesTest, AreaTermAndLaplacianInside) {
  markInside();
  const cdouble z = std::polar(1.0, 0.7);
  EXPECT_NEAR(WMAREATERM(z, 1), 0.39920840, 1e-8);
  EXPECT_NEAR(WMAREALAPL(z, 1), 0.42102797, 1e-8);
  const double h = 1e-3;
  const double five = (WMAREATERM(z + h, 1) + WMAREATERM(z - h, 1) +
                       WMAREATERM(z + cdouble{0, h}, 1) + WMAREATERM(z - cdouble{0, h}, 1) -
                       4.0 * WMAREATERM(z, 1)) /
                      (h * h);
  EXPECT_NEAR(five, WMAREALAPL(z, 1), 1e-5 * WMAREALAPL(z, 1));
}

// Within x = 2, where the handbook polynomials of K0 and K1 agree with each other.
TEST_F(WmValuesTest, GradientIsTheRadialDerivativeAndTheDifferences) {
  markInside();
  const double h = 1e-6;
  for (const cdouble z : {cdouble{1.0, 0.0}, cdouble{-0.4, 1.3}, cdouble{1.2, -1.4}}) {
    SCOPED_TRACE(testing::Message() << z);
    const Area a = area(z);
    const double r = std::abs(z);
    EXPECT_LT(a.deriv, 0.0);
    EXPECT_NEAR(std::abs(a.grad - a.deriv * std::conj(z) / r), 0.0, 1e-14);
    const double dx = (WMAREATERM(z + h, 1) - WMAREATERM(z - h, 1)) / (2 * h);
    const double dy = (WMAREATERM(z + cdouble{0, h}, 1) - WMAREATERM(z - cdouble{0, h}, 1)) / (2 * h);
    EXPECT_NEAR(a.grad.real(), dx, 1e-7);
    EXPECT_NEAR(a.grad.imag(), -dy, 1e-7);
  }
}

// The term and its slope vanish at the reach; beyond it, and outside the element, nothing is
// left, except the term's value at the radius within the well.
TEST_F(WmValuesTest, ReachElementAndWellRadius) {
  markInside();
  const Area atReach = area({4.0, 0.0});
  EXPECT_NEAR(atReach.term, 0.0, 1e-12);
  EXPECT_NEAR(atReach.deriv, 0.0, 1e-12);
  const Area beyond = area({0.0, 4.01});
  EXPECT_EQ(beyond.term, 0.0);
  EXPECT_EQ(beyond.deriv, 0.0);
  EXPECT_EQ(beyond.lapl, 0.0);
  EXPECT_EQ(beyond.grad, cdouble(0.0));

  WMCLEARINSIDE(1);  // a new evaluation off the segment: outside
  const Area outside = area({1.0, 0.0});
  EXPECT_EQ(outside.term, 0.0);
  EXPECT_EQ(outside.deriv, 0.0);
  EXPECT_EQ(outside.lapl, 0.0);
  EXPECT_EQ(outside.grad, cdouble(0.0));
  const Area well = area({0.05, 0.0});
  EXPECT_DOUBLE_EQ(well.term, WMBESSELK0(static_cast<double>(0.1f)));
  EXPECT_EQ(well.deriv, 0.0);
  EXPECT_EQ(well.grad, cdouble(0.0));
  // A corner of the boundary counts as inside.
  EXPECT_GT(area({-1.0, -3.0}).lapl, 0.0);
}

TEST_F(WmValuesTest, AreaSwitchRemovesOnlyTheTerm) {
  markInside();
  const cdouble z{0.6, 0.8};
  const Area before = area(z);
  WMDATA.LNOAREA = LTRUE;
  const Area after = area(z);
  EXPECT_EQ(after.term, 0.0);
  EXPECT_EQ(after.deriv, before.deriv);
  EXPECT_EQ(after.grad, before.grad);
  EXPECT_EQ(after.lapl, before.lapl);
  EXPECT_NE(before.term, 0.0);
}

TEST_F(WmValuesTest, InsideMarkNeedsTheFlagAndTheCurrentEvaluation) {
  struct Case {
    const char* what;
    int cached;      // element the cache holds
    bool advance;    // another point evaluation since
    LOGICAL flag;
    bool inside;
  } cases[] = {{"marked", 1, false, LTRUE, true},
               {"flag false", 1, false, LFALSE, false},
               {"other element", 0, false, LTRUE, false},
               {"old evaluation", 1, true, LTRUE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WMCLEARINSIDE(c.cached);
    if (c.advance) ADVANCENEVAL();
    WMMARKINSIDE(c.flag, 1);
    EXPECT_EQ(isTrue(WMGETINSIDE(1)), c.inside);
  }
}

// The element's complex potential is its strength factor times the sum of its side potentials
// off the segment (no area term there and no logarithm: the well is not inside a segment).
TEST_F(WmValuesTest, SidePotentialsMakeTheElementsPotential) {
  ASSERT_TRUE(isTrue(WMDATA.LACTIVE[1][1]) && isTrue(WMDATA.LACTIVE[1][2]));
  for (const cdouble z : {cdouble{0.5, 1.0}, cdouble{-2.0, -1.0}, cdouble{6.0, 4.0}}) {
    SCOPED_TRACE(testing::Message() << z);
    cdouble s1, s2;
    WMSIDEOMEGA(s1, z, 1, 1);
    WMSIDEOMEGA(s2, z, 2, 1);
    const cdouble omega = WMOMEGA(1, z) / WMDATA.STRENGTH[1];
    EXPECT_NEAR(std::abs(s1 + s2 - omega), 0.0, 1e-12 * (1.0 + std::abs(omega)));
    EXPECT_GT(std::abs(s1), 1e-6);
  }
  EXPECT_EQ(WMDATA.LSTARTFLAG, LFALSE);
  EXPECT_EQ(WMDATA.LENDFLAG, LFALSE);
  WMDATA.LACTIVE[1][2] = LFALSE;
  cdouble s;
  WMSIDEOMEGA(s, {0.5, 1.0}, 2, 1);
  EXPECT_EQ(s, cdouble(0.0));
}

// Near an end the side potential runs the end form with the end flag up, and clears it.
TEST_F(WmValuesTest, SidePotentialClearsTheEndFlags) {
  cdouble s;
  WMSIDEOMEGA(s, WMDATA.ZA[1][1] + cdouble{0.01, 0.01}, 1, 1);
  EXPECT_TRUE(std::isfinite(s.real()) && std::isfinite(s.imag()));
  EXPECT_EQ(WMDATA.LSTARTFLAG, LFALSE);
  EXPECT_EQ(WMDATA.LENDFLAG, LFALSE);
}

TEST_F(WmValuesTest, SideValueIsFiniteAtTheWell) {
  for (int j = 1; j <= 2; ++j) {
    cdouble v;
    WMSIDEVALUE(v, WMDATA.ZWELL[1], j, 1);
    EXPECT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag())) << j;
  }
}

TEST_F(WmValuesTest, StartValueMakesTheSideFunctionVanish) {
  const double a[WMNEAR] = {0.3, -1.2, 0.5, 0.0, 2.0, 0.1, -0.4, 0.0, 0.0, 0.7, 0.0, 0.0, 0.2, 1e-3};
  double b[WMNEAR] = {9.0, 0.4, -0.6, 1.1, 0.0, 0.3, 0.0, -2.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.1};
  const double d = -0.7;
  for (const double x : {-1.0, 0.35, 1.0}) {
    for (const cdouble Q : {cdouble{0.2, 0.5}, cdouble{-1.5, -0.3}}) {
      SCOPED_TRACE(testing::Message() << x << " " << Q);
      WMSIDEBVAL(x, a, b, d, Q);
      const double rest = d * (std::arg(x - Q) - std::arg(x - std::conj(Q))) - RPOLY(WMNEAR, b, x) -
                          RPOLY(WMNEAR, a, x) * std::log(std::abs((x - Q) * (x - std::conj(Q))));
      EXPECT_NEAR(rest, 0.0, 1e-12);
    }
  }
}

TEST_F(WmValuesTest, SmallDistanceOfTheWindow) {
  PLSETWINDOW(0.0f, 0.0f, 100.0f, 100.0f);
  EXPECT_NEAR(WMSMALLDIST(), 1.4142136e-3, 1e-10);
}
