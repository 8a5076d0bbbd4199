#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/elements/wlinfluence.h"
#include "core/elements/wlinput.h"
#include "core/shell/fileio.h"
#include "core/shell/modelstate.h"
#include "core/solver/solver.h"
#include "sp_fixture.h"

using namespace core;

namespace {

constexpr double kPi = 3.14159265358979323846;

// E1 by its convergent series, independent of the rational approximations.
double e1(double u) {
  double sum = -0.5772156649015329 - std::log(u);
  double term = 1.0;
  for (int k = 1; k < 200; ++k) {
    term *= -u / k;
    sum -= term / k;
  }
  return sum;
}

std::vector<std::string> readLines(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

}  // namespace

class WellInfluenceTest : public SpTest {
 protected:
  void wells(std::initializer_list<std::string> lines) {
    script(lines);
    WELL();
  }
};

TEST_F(WellInfluenceTest, SingleWellPotentialAndDischarge) {
  wells({"GIVE", "0 0 100 0.3", "RETU"});
  cfloat omega, w;
  WLOMEGAGIVEN(omega, 1, cfloat(100, 0));
  EXPECT_NEAR(omega.real(), 92.455382, 2e-4);
  // The stream function turns with the angle.
  WLOMEGAGIVEN(omega, 1, cfloat(0, 100));
  EXPECT_NEAR(omega.imag(), 100.0 / 4.0, 1e-4);
  // W = Qx - iQy: the flow points toward the well.
  WLDISCHGIVEN(w, 1, cfloat(100, 0));
  EXPECT_NEAR(w.real(), -100.0 / (2 * kPi * 100), 1e-7);
  EXPECT_NEAR(w.imag(), 0.0, 1e-9);
  WLDISCHGIVEN(w, 1, cfloat(0, 50));
  EXPECT_NEAR(w.imag(), 100.0 / (2 * kPi * 50), 1e-7);  // -Qy > 0: downward
  // Dependent sums and other layers see nothing of it.
  WLOMEGADEP(omega, 1, cfloat(100, 0));
  EXPECT_EQ(omega, cfloat(0, 0));
  WLOMEGAGIVEN(omega, 2, cfloat(100, 0));
  EXPECT_EQ(omega, cfloat(0, 0));
  // The superposition adds it.
  EXPECT_NEAR(SPOMEGAGIVEND(1, cdouble(100, 0)).real(), 92.455382, 2e-4);
}

TEST_F(WellInfluenceTest, UnitCoefficientsAtAndInsideTheRim) {
  wells({"GIVE", "0 0 1 0.3", "RETU"});
  cfloat c;
  WLOMEGACOEF(c, cfloat(0.3f, 0), 1);
  EXPECT_EQ(c, cfloat(0, 0));
  WLOMEGACOEF(c, cfloat(0.2f, 0), 1);
  EXPECT_EQ(c, cfloat(0, 0));
  WLOMEGACOEF(c, cfloat(0, 0), 1);
  EXPECT_EQ(c, cfloat(0, 0));
  WLOMEGACOEF(c, cfloat(3.0f, 0), 1);
  EXPECT_NEAR(c.real(), std::log(10.0) / (2 * kPi), 1e-6);
  // The rim gets the full discharge, a point inside none.
  WLDISCHCOEF(c, cfloat(0.3f, 0), cfloat(0, 0), 0.3f);
  EXPECT_NEAR(c.real(), -1.0 / (2 * kPi * 0.3), 1e-5);
  WLDISCHCOEF(c, cfloat(0.2f, 0), cfloat(0, 0), 0.3f);
  EXPECT_EQ(c, cfloat(0, 0));
  WLDISCHCOEF(c, cfloat(0, 0), cfloat(0, 0), 0.0f);
  EXPECT_EQ(c, cfloat(0, 0));
}

TEST_F(WellInfluenceTest, ExponentialIntegralApproximations) {
  struct Case {
    double u, exact, tol;
  };
  // Series branch to 2e-7, rational branch to a relative 5e-5 of u e^u E1.
  const Case cases[] = {{0.01, 4.0379296, 3e-7}, {0.1, 1.8229240, 3e-7},
                        {1.0, 0.21938393, 3e-7}, {1.0000001, 0.21938393, 2e-5},
                        {5.0, 0.0011482956, 1e-7}, {10.0, 4.1569689e-6, 3e-10}};
  for (const Case& c : cases) {
    double u = c.u;
    EXPECT_NEAR(WLEXPINT(u), c.exact, c.tol) << c.u;
    EXPECT_EQ(u, c.u);
  }
  double u = 5.0;
  EXPECT_NEAR(WLEXPINT(u), 0.00114824, 5e-9);
  for (double big : {50.0000001, 60.0, 1e9}) {
    u = big;
    EXPECT_EQ(WLEXPINT(u), 0.0) << big;
  }
  u = 50.0;
  EXPECT_GT(WLEXPINT(u), 0.0);
  // u = 0 is replaced in the caller's variable.
  u = 0.0;
  const double at0 = WLEXPINT(u);
  EXPECT_EQ(u, 1e-50);
  EXPECT_NEAR(at0, -0.57721566 + 50 * std::log(10.0), 1e-9);
}

// One transient well, Q = 100, rw = 0.3, Sy = 0.2 in k = 10, H = 10: u = r^2 Sy / (4 k H t).
class TheisTest : public WellInfluenceTest {
 protected:
  void SetUp() override {
    WellInfluenceTest::SetUp();
    AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
    wells({"TWEL", "0 0", "100 0.3 0 0.2", "RETU"});
  }
  static double u(double r, double t) { return r * r * 0.2 / (400.0 * t); }
};

TEST_F(TheisTest, PotentialAndDischargeFollowTheis) {
  SETTIME(10.0);
  cfloat omega, w;
  WLOMEGAGIVEN(omega, 1, cfloat(10, 0));
  EXPECT_NEAR(omega.real(), -100.0 * e1(u(10, 10)) / (4 * kPi), 2e-4);
  EXPECT_EQ(omega.imag(), 0.0f);
  WLDISCHGIVEN(w, 1, cfloat(10, 0));
  EXPECT_NEAR(w.real(), -100.0 * std::exp(-u(10, 10)) / (2 * kPi * 10), 1e-6);
  // Storage term: Sy dPhi/dt per unit discharge, times the discharge.
  EXPECT_NEAR(WLDPOTDT(1, cdouble(10, 0), 10.0),
              100.0 * 0.2 * -std::exp(-u(10, 10)) / (4 * kPi * 10.0), 1e-7);
  EXPECT_EQ(WLDPOTDT(2, cdouble(10, 0), 10.0), 0.0);
  // Inside the well the rim's values apply to the potential; the discharge falls to the centre.
  cfloat inner, rim;
  WLOMEGAGIVEN(inner, 1, cfloat(0.1f, 0));
  WLOMEGAGIVEN(rim, 1, cfloat(0.3f, 0));
  EXPECT_EQ(inner.real(), rim.real());
  WLDISCHGIVEN(inner, 1, cfloat(0.15f, 0));
  WLDISCHGIVEN(rim, 1, cfloat(0.3f, 0));
  EXPECT_NEAR(inner.real(), rim.real() / 2, 1e-4);
}

TEST_F(TheisTest, DischargeOffTheAxesPointsToTheWellInBothComponents) {
  // W = Qx - iQy of a well extracting 100: Qx and Qy point to the centre, each in proportion to
  // its own offset, in every quadrant.
  SETTIME(10.0);
  const struct {
    float x, y;
  } points[] = {{6, 8}, {-6, 8}, {-8, -6}, {8, -6}, {3, 4}};
  for (const auto& p : points) {
    const double r2 = p.x * p.x + p.y * p.y;
    const double radial = -100.0 * std::exp(-u(std::sqrt(r2), 10)) / (2 * kPi * r2);
    cfloat w;
    WLDISCHGIVEN(w, 1, cfloat(p.x, p.y));
    EXPECT_NEAR(w.real(), radial * p.x, 1e-6) << p.x << ' ' << p.y;
    EXPECT_NEAR(-w.imag(), radial * p.y, 1e-6) << p.x << ' ' << p.y;
  }
}

TEST_F(TheisTest, NothingBeforeTheStartOrFarBeyondTheFront) {
  cfloat omega, w;
  for (double t : {-5.0, 0.0}) {
    SETTIME(t);
    WLOMEGAGIVEN(omega, 1, cfloat(10, 0));
    WLDISCHGIVEN(w, 1, cfloat(10, 0));
    EXPECT_EQ(omega, cfloat(0, 0)) << t;
    EXPECT_EQ(w, cfloat(0, 0)) << t;
  }
  // u = 60 at r = 600 after 1.
  SETTIME(1.0);
  ASSERT_NEAR(u(600, 1), 180.0, 1e-9);
  WLOMEGAGIVEN(omega, 1, cfloat(600, 0));
  WLDISCHGIVEN(w, 1, cfloat(600, 0));
  EXPECT_EQ(omega, cfloat(0, 0));
  EXPECT_EQ(w, cfloat(0, 0));
  EXPECT_EQ(WLTHEISDPDT(cdouble(600, 0), 1.0, 1), 0.0);
}

TEST_F(TheisTest, RateChangeAddsASecondWellAtTheSameCentre) {
  wells({"TWEL", "/", "-50 0.3 10 0.2", "RETU"});
  ASSERT_EQ(WLNUMTRANS(), 2);
  EXPECT_EQ(WLDATA.ZW[2], WLDATA.ZW[1]);
  EXPECT_EQ(WLDATA.HW[2], 10.0f);
  SETTIME(15.0);
  cfloat omega;
  WLOMEGAGIVEN(omega, 1, cfloat(10, 0));
  const double expected =
      (-100.0 * e1(u(10, 15)) + 50.0 * e1(u(10, 5))) / (4 * kPi);
  EXPECT_NEAR(omega.real(), expected, 2e-4);
}

TEST_F(WellInfluenceTest, OutlineRecordsFollowTheDrawingSwitch) {
  AQCHKLAYER(3);
  wells({"GIVE", "1 2 5", "HEAD", "3 4 12 0.5", "TWEL", "5 6", "10 0.3 0", "LAYE 2", "MULT 2",
         "2500 -7.5 100 0.3", "RETU"});
  ASSERT_EQ(fioOpen(20, "out1.bna", "NEW", FileForm::Formatted), 0);
  WLWRITEBNA(1, 20);
  WLWRITEBNA(2, 20);
  WLWRITEBNA(3, 20);
  fioClose(20);
  const std::vector<std::string> expected = {
      "\"disch.spec.well\" \"\" 1", "  1.00000E+00  2.00000E+00",
      "\"head  spec.well\" \"\" 1", "  3.00000E+00  4.00000E+00",
      "\"transient well\" \"\" 1",  "  5.00000E+00  6.00000E+00",
      "\"multi-aquifer well\" \"\" 1", "  2.50000E+03 -7.50000E+00",
      "\"multi-aquifer well\" \"\" 1", "  2.50000E+03 -7.50000E+00"};
  EXPECT_EQ(readLines("out1.bna"), expected);
  // Layout markers in the same order.
  host().drawing.clear();
  WLLAYOUT(1);
  int markers = 0;
  for (const host::DrawOp& op : host().drawing)
    if (op.kind == host::DrawOp::Marker) ++markers;
  EXPECT_EQ(markers, 3);

  wells({"DRAW OFF", "RETU"});
  ASSERT_EQ(fioOpen(20, "out2.bna", "NEW", FileForm::Formatted), 0);
  WLWRITEBNA(1, 20);
  fioClose(20);
  EXPECT_TRUE(readLines("out2.bna").empty());
  host().drawing.clear();
  WLLAYOUT(1);
  EXPECT_TRUE(host().drawing.empty());
}

TEST_F(WellInfluenceTest, MultiAquiferHeadEstimate) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  AQPUTLAYER(2, -30.0, 5.0, 10.0, 0.2, LTRUE);
  PutRfPoint(1, 14.0, cdouble(1000, 0), LTRUE);
  PutRfPoint(2, -24.0, cdouble(1000, 0), LTRUE);
  wells({"MULT 2", "0 0 100 0.3", "RETU"});
  // Before any solution: the mean of the reference heads, -5; below layer 1's base, in
  // layer 2's unconfined range.
  WLMAQHEAD(1, 1);
  EXPECT_EQ(WLDATA.MAQHAVG[1], -5.0f);
  EXPECT_EQ(WLDATA.MAQHAVG[2], -5.0f);
  EXPECT_EQ(WLDATA.MAQTRANS[1], 0.0f);
  EXPECT_FLOAT_EQ(WLDATA.MAQTRANS[2], 5.0f * 10.0f);  // k H: above layer 2's top (-20)
  EXPECT_FALSE(isTrue(WLWORK.LUSEHEADS));
  // With a solution the computed heads are used from then on.
  ISOLSTATE = 1;
  RFDATA.RFCONST[1] = 1000.0f;   // head 15 in layer 1
  RFDATA.RFCONST[2] = 1600.0f;   // layer 2: 50 (h + 30) - 250 = 1600 -> h = 7
  WLDATA.QW[1] = WLDATA.QW[2] = 0.0f;
  WLMAQHEAD(1, 1);
  EXPECT_TRUE(isTrue(WLWORK.LUSEHEADS));
  EXPECT_FLOAT_EQ(WLDATA.MAQHAVG[1], 11.0f);
  EXPECT_FLOAT_EQ(WLDATA.MAQTRANS[1], 100.0f);
  ISOLSTATE = 0;
  WLMAQHEAD(1, 1);
  EXPECT_TRUE(isTrue(WLWORK.LUSEHEADS));
}

// The real-part sums equal the real parts of the complex sums, and the four-at-a-time path
// equals the one-at-a-time path bit for bit: wells on and inside the rim, zero and negative
// radii, a point on a centre, remainders of one to three wells, given and solved lists.
TEST_F(WellInfluenceTest, RealPartSumsEqualTheComplexSumsInBothPaths) {
  const int label[WLLABELCODES] = {};
  for (int k = 0; k < 23; ++k) {
    const double x = 37.0 * std::sin(1.7 * k), y = 23.0 * std::cos(2.3 * k);
    const int kind = k % 3 == 0 ? WLKIND_HEAD : WLKIND_GIVEN;
    WLADDWELL(1, 1, kind, {x, y}, 0.05 + 0.3 * (k % 4), 0.5 + 0.25 * k, label);
  }
  ASSERT_EQ(WLNUMBER(), 23);
  for (int k = 1; k <= 23; ++k) WLDATA.QW[k] = 0.5f + 0.25f * static_cast<float>(k);
  WLDATA.RW[5] = 0.0f;  // as a solution file may carry them
  WLDATA.RW[6] = -0.5f;
  std::vector<cfloat> points = {{0.0f, 0.0f}, {1e4f, -3e3f}, WLDATA.ZW[3], WLDATA.ZW[7]};
  points.push_back(WLDATA.ZW[2] + cfloat(WLDATA.RW[2], 0.0f));                  // on the rim
  points.push_back(WLDATA.ZW[4] + cfloat(0.5f * WLDATA.RW[4], 0.0f));           // inside
  for (int i = 0; i < 200; ++i)
    points.push_back({40.0f * std::sin(0.37f * i), 30.0f * std::cos(0.71f * i)});
  for (int count : {23, 22, 21, 20, 3, 1, 0}) {
    WLDATA.NGIVEN[1] = 0;
    WLDATA.NHEAD[1] = 0;
    for (int k = 1; k <= count; ++k) {
      if (k % 3 == 1) WLDATA.LSTHEAD[1][++WLDATA.NHEAD[1]] = k;
      else WLDATA.LSTGIVEN[1][++WLDATA.NGIVEN[1]] = k;
    }
    for (const cfloat& z : points) {
      cfloat given, dep;
      WLOMEGAGIVEN(given, 1, z);
      WLOMEGADEP(dep, 1, z);
      wlVectorKernels = false;
      const float g1 = WLPHIGIVEN(1, z), d1 = WLPHIDEP(1, z);
      wlVectorKernels = true;
      const float g4 = WLPHIGIVEN(1, z), d4 = WLPHIDEP(1, z);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(g1), std::bit_cast<std::uint32_t>(given.real()))
          << count << " " << z;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(d1), std::bit_cast<std::uint32_t>(dep.real()));
      ASSERT_EQ(std::bit_cast<std::uint32_t>(g4), std::bit_cast<std::uint32_t>(g1));
      ASSERT_EQ(std::bit_cast<std::uint32_t>(d4), std::bit_cast<std::uint32_t>(d1));
      for (int k = 1; k <= 23; ++k) {
        cfloat unit;
        WLOMEGACOEF(unit, z, k);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(WLPHICOEF(z, k)),
                  std::bit_cast<std::uint32_t>(unit.real()));
      }
    }
  }
  // The superposition's potential and heads take the same values as its complex sum.
  for (const cfloat& z : points) {
    EXPECT_EQ(SPPHI(1, z), SPOMEGA(1, z).real());
    EXPECT_EQ(SPPHID(1, cdouble(z)), SPOMEGAD(1, cdouble(z)).real());
  }
}
