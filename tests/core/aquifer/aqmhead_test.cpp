/*
 * Checks the input of measured heads and the surfaces fitted through them. Each visit to the MHEAD
 * level stores a polygon with its points in AQMHEADDATA, AQSOLVEMHEAD then finds one coefficient
 * per point and one constant per polygon, and AQMHEADPOT evaluates the result at a position. A
 * surface is its constant plus each coefficient times the distance to its point, and counts only
 * inside its polygon. Visits must therefore come before the fit, and the fit before any
 * evaluation.
 */
#include "core/aquifer/aqmhead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "aq_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/numerics/matsolve.h"

using namespace core;

namespace {

class MheadTest : public AqTest {
 protected:
  void SetUp() override {
    AqTest::SetUp();
    AQDATA.AQPOLYCOUNT = 1;  // a POLY was given
  }

  // One visit of the MHEAD level with these lines, ended by COMMENT; the command position that
  // ended it.
  int visit(int layer, int bnPoly, std::initializer_list<std::string> lines, double delta = 0.0) {
    // COMM is not a command of this level, so it ends the visit and its position, 15, is returned.
    // Because delta is a copy, a DELT line in one visit does not change the next visit's start
    // value.
    std::vector<std::string> all(lines);
    all.push_back("COMM");
    for (const auto& l : all) script({l});
    return AQMHEADINPUT(layer, bnPoly, delta);
  }

  // Fits with storage for maxEquations equations.
  int solve(int maxEquations = 50) {
    // The matrix is sized for one more than the equation limit and the work vectors hold one entry
    // beyond that: a limit of 3 gives n = 4 and vectors of 5.
    const int n = maxEquations + 1;
    work_.assign(static_cast<std::size_t>(matsolveSize(n)), 0.0);
    row_.assign(n + 1, 0.0);
    buf_.assign(n + 1, 0.0);
    col_.assign(n + 1, 0);
    pos_.assign(n + 1, 0);
    // Starting at -1 shows that the solver itself sets the flag, to 0 or 1.
    int overflow = -1;
    AQSOLVEMHEAD(work_, maxEquations, row_, buf_, col_, pos_, overflow);
    return overflow;
  }

  std::vector<double> work_, row_, buf_;
  std::vector<int> col_, pos_;
};

}  // namespace

TEST_F(MheadTest, OneHeadGivesItsValueInsideThePolygonOnly) {
  const int p = rect(0, 0, 100, 100, "field");
  EXPECT_EQ(visit(1, p, {"50 50 10"}), 15);
  EXPECT_EQ(solve(), 0);
  const AqMheadData& m = AQMHEADDATA;
  // The coefficients of a polygon add up to zero, so a single point has coefficient 0 and the
  // constant alone carries its head.
  EXPECT_NEAR(m.MHCOEF[1], 0.0, 1e-14);
  EXPECT_NEAR(m.MHPOLYCONST[1], 10.0, 1e-12);
  for (const cdouble z : {cdouble(50, 50), cdouble(1, 99), cdouble(80, 3)})
    EXPECT_NEAR(AQMHEADPOT(1, z), 10.0, 1e-12) << z;
  EXPECT_EQ(AQMHEADPOT(1, {150, 50}), 0.0);
  EXPECT_EQ(AQMHEADPOT(2, {50, 50}), 0.0);  // another layer has no measured heads
  // One equation for the head and one for the zero sum of the coefficients.
  EXPECT_NE(console().find("solving for measured head data points;      2 equations"),
            std::string::npos);
}

TEST_F(MheadTest, TwoHeadsGiveTheDistanceSurface) {
  const int p = rect(-200, -200, 200, 200, "field");
  visit(1, p, {"0 0 10", "100 0 20"});
  solve();
  const AqMheadData& m = AQMHEADDATA;
  // With c2 = -c1, the heads require C - 100 c1 = 10 and C + 100 c1 = 20, hence c1 = 0.05 and C =
  // 15.
  EXPECT_NEAR(m.MHCOEF[1], 0.05, 1e-12);
  EXPECT_NEAR(m.MHCOEF[2], -0.05, 1e-12);
  EXPECT_NEAR(m.MHPOLYCONST[1], 15.0, 1e-10);
  const cdouble z1(0, 0), z2(100, 0);
  for (const cdouble z : {z1, z2, cdouble(50, 0), cdouble(-30, 40), cdouble(150, -120)}) {
    const double expected = 15.0 + 0.05 * std::abs(z - z1) - 0.05 * std::abs(z - z2);
    EXPECT_NEAR(AQMHEADPOT(1, z), expected, 1e-10) << z;
  }
  EXPECT_NEAR(AQMHEADPOT(1, z1), 10.0, 1e-10);
  EXPECT_NEAR(AQMHEADPOT(1, z2), 20.0, 1e-10);
}

TEST_F(MheadTest, NestedPolygonsAddUpAndPolygonZeroIsEverywhere) {
  AQCHKLAYER(2);
  const int outer = rect(0, 0, 100, 100, "outer");
  const int inner = rect(40, 40, 60, 60, "inner");
  visit(1, outer, {"10 10 5"});
  visit(1, inner, {"50 50 2"});
  visit(2, 0, {"0 0 7"});  // after GLOB: the infinite aquifer
  solve();
  // Inside both polygons the constants add, 5 + 2; at (10, 90) only the outer one counts.
  EXPECT_NEAR(AQMHEADPOT(1, {50, 50}), 7.0, 1e-12);
  EXPECT_NEAR(AQMHEADPOT(1, {10, 90}), 5.0, 1e-12);
  EXPECT_EQ(AQMHEADPOT(1, {500, 500}), 0.0);
  EXPECT_NEAR(AQMHEADPOT(2, {1e4, -3e3}), 7.0, 1e-12);
}

TEST_F(MheadTest, PointLinesStoreLabelsAndDeltaAndRefuseBadEntries) {
  const int p = rect(0, 0, 100, 100, "field");
  // The blank line and the comment pass without a message. The value 0.25 holds for points entered
  // before DELT, 0.5 for those after it. Three lines are refused: one lacks its head, one has a
  // bad number, and one repeats a position.
  EXPECT_EQ(visit(1, p,
                  {"", "* a comment", "10 10 1 [well_a]", "20 20", "30 abc 4", "DELT 0.5",
                   "10 10 8", "40 40 3"},
                  0.25),
            15);
  const AqMheadData& m = AQMHEADDATA;
  ASSERT_EQ(m.NMH, 2);
  // The underscore is stored as a blank, and labels are padded to 16 characters.
  EXPECT_EQ(m.MHLABEL[1].view(), "[well a]        ");
  EXPECT_EQ(m.MHDELTA[1], 0.25);
  EXPECT_EQ(m.MHDELTA[2], 0.5);
  EXPECT_EQ(m.MHPOS[2], cdouble(40, 40));
  EXPECT_EQ(m.MHLABEL[2].view(), std::string(16, ' '));
  EXPECT_EQ(m.MHLAYERCOUNT[1], 2);
  EXPECT_EQ(m.MHPOLYBN[1], p);
  const std::vector<std::string> expected = {
      "+++ILLEGAL OR MISSING PARAMETERS IN AQUIFER+++",
      "+++ILLEGAL OR MISSING PARAMETERS IN AQUIFER+++",
      "+++MEASURED HEAD AT THE POSITION OF AN EARLIER ONE; LAST ENTRY VOID +++"};
  EXPECT_EQ(host().errors, expected);
  // The same position in another polygon is fine, and the fit stays regular. The first
  // polygon's surface is 1 at (10, 10) and 3 beyond its point (40, 40) on that line.
  visit(1, p, {"10 10 4", "90 90 6"});
  solve();
  // Each polygon is fitted to its own heads without regard to the others. Where they overlap the
  // total is the sum, not the head measured there.
  EXPECT_NEAR(AQMHEADPOT(1, {10, 10}), 1.0 + 4.0, 1e-10);
  EXPECT_NEAR(AQMHEADPOT(1, {90, 90}), 3.0 + 6.0, 1e-10);
}

TEST_F(MheadTest, LevelEndsAndRefusals) {
  double delta = 0.0;
  // The return value tells the cases apart: -1 when the level is refused before any line is read,
  // 0 for an unknown word, otherwise the position of the command that ended it. A visit without
  // points leaves no polygon behind.
  AQDATA.AQPOLYCOUNT = 0;
  EXPECT_EQ(AQMHEADINPUT(1, 0, delta), -1);
  EXPECT_EQ(host().errors.back(), "+++PLEASE ENTER A POLYGON FIRST, THEN RE-ISSUE THIS COMMAND+++");
  AQDATA.AQPOLYCOUNT = 1;
  EXPECT_EQ(visit(1, 0, {}), 15);  // ended at once
  EXPECT_EQ(host().errors.back(), "+++NO POINTS WERE ENTERED, PROCESSING ABORTED+++");
  EXPECT_EQ(AQMHEADDATA.NMHPOLY, 0);
  script({"XYZZY"});  // an unknown word ends the level too, for the module to report
  EXPECT_EQ(AQMHEADINPUT(1, 0, delta), 0);
  EXPECT_EQ(AQMHEADDATA.NMHPOLY, 0);

  // The counter is set to its limit directly, which avoids entering a hundred polygons; the
  // refusal must leave it unchanged.
  AQMHEADDATA.NMHPOLY = MAXMHPOLY;
  host().clearOutput();
  EXPECT_EQ(AQMHEADINPUT(1, 0, delta), -1);
  EXPECT_EQ(host().errors,
            std::vector<std::string>{
                "+++NUMBER OF MEASURED HEAD POLYGONS EXCEEDS MAX. (100); COMMAND IGNORED +++"});
  EXPECT_EQ(AQMHEADDATA.NMHPOLY, MAXMHPOLY);

  AQMHEADDATA.NMHPOLY = 0;
  AQMHEADDATA.NMH = MAXMH;
  host().clearOutput();
  visit(1, 0, {"1 2 3"});
  EXPECT_EQ(host().errors.front(),
            "+++NUMBER OF DATA POINTS EXCEEDS MAX. (4000); LAST ENTRY VOID +++");
  EXPECT_EQ(AQMHEADDATA.NMH, MAXMH);
}

TEST_F(MheadTest, OverflowSkipsTheLayerAndIsKeptOverLaterLayers) {
  AQCHKLAYER(2);
  const int p = rect(0, 0, 100, 100, "field");
  visit(1, p, {"10 10 1", "20 20 2", "30 30 3"});  // 4 equations
  visit(1, p, {"50 50 9"});                        // not fitted: after the overflow
  visit(2, p, {"50 50 4"});                        // 2 equations: fitted
  host().clearOutput();
  // The limit applies to each polygon's system. The first needs 3 + 1 equations and does not fit;
  // the second would, but the rest of layer 1 is skipped with it. Layer 2 is still fitted, and its
  // success does not reset the flag.
  EXPECT_EQ(solve(3), 1);
  EXPECT_EQ(host().errors,
            std::vector<std::string>{"+++maximum number of measured-head eqs,      3 exceeded+++"});
  EXPECT_EQ(AQMHEADDATA.MHPOLYCONST[1], 0.0);
  EXPECT_EQ(AQMHEADDATA.MHPOLYCONST[2], 0.0);
  EXPECT_NEAR(AQMHEADDATA.MHPOLYCONST[3], 4.0, 1e-12);
  // A limit of 4 is enough although layer 1 has 4 + 2 equations in all, since its two polygons are
  // solved separately.
  EXPECT_EQ(solve(4), 0);
  EXPECT_NEAR(AQMHEADPOT(1, {20, 20}), 2.0 + 9.0, 1e-10);
}
