/*
 * Solves small interpolation systems for area-element strengths and compares the results with
 * closed forms worked out by hand. The tests put control points in contours on a 10 by 10 square,
 * run a solver on the arrays in Work, and read the weights and constants back from the global
 * model tables. A contour with n points gives n + 1 equations: one per point, plus one that makes
 * the weights sum to zero and so fixes the constant. The last test covers the point-in-polygon
 * answer that is kept between calls.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "varel_fixture.h"
#include "core/shell/modelstate.h"
#include "core/varel/mlinterp.h"

using namespace core;

namespace {

// Work arrays of the interpolation solves.
struct Work {
  int maxeq = 50;
  std::vector<double> A = std::vector<double>(4000), row = std::vector<double>(60),
                      rwork = std::vector<double>(60);
  std::vector<int> i1 = std::vector<int>(60), i2 = std::vector<int>(60);
  int solveGiven(int layer = 1, int boundary = 1) {
    // No test expects -9, so a solve that returns without setting the status fails its check.
    int status = -9;
    MLSOLVEGIVEN(layer, boundary, maxeq, A, row, rwork, i1, i2, status);
    return status;
  }
};

}  // namespace

class VarelInterpTest : public VarelTest {
 protected:
  void SetUp() override {
    VarelTest::SetUp();
    square_ = rect(0, 0, 10, 10, "A");  // perimeter 40
  }
  // A given contour with points (z, s); its number.
  int givenContour(std::initializer_list<std::pair<cdouble, double>> points) {
    const int c = MLADDCONTOUR(1, square_, 1, MLK_GIVEN);
    for (const auto& [z, s] : points) push({.kind = 1, .contour = c, .point = z, .given = s});
    // The point count is stored apart from the elements, so it has to equal the number of points
    // just pushed.
    LFMLSETNCONTPT(c, static_cast<int>(points.size()));
    return c;
  }
  // The strength that the weights and the constant of contour c give at z.
  static double gamma(int c, const cdouble& z) {
    // The constant is added without testing z against the polygon, so the sum is meaningful only
    // for points inside contour c.
    double g = MLGETCONTSTR(c);
    for (int e = 1; e <= MLDATA.NELEM; ++e)
      if (MLGETCONT(e) == c) g += MLGETSTRENGTH(e) * MLVARBASIS(z, e);
    return g;
  }
  std::string output() { return console(); }
  int square_ = 0;
};

TEST_F(VarelInterpTest, OnePointGivesAUniformStrength) {
  const int c = givenContour({{{3, 3}, -0.002}});
  Work w;
  EXPECT_EQ(w.solveGiven(), 0);
  // With a single point the zero-sum equation forces its weight to 0, and the constant alone
  // carries the value.
  EXPECT_NEAR(MLGETSTRENGTH(1), 0.0, 1e-15);
  EXPECT_NEAR(MLGETCONTSTR(c), -0.002, 1e-15);
  EXPECT_NE(output().find("solving for given varel strengths;      2 equations"),
            std::string::npos);
}

TEST_F(VarelInterpTest, TwoPointsFollowTheClosedForm) {
  // d = 6, P = 40: w1 = (s2 - s1) P / (2 d) = 10, C = (s1 + s2) / 2.
  const cdouble z1{2, 5}, z2{8, 5};
  const int c = givenContour({{z1, 1.0}, {z2, 4.0}});
  Work w;
  EXPECT_EQ(w.solveGiven(), 0);
  EXPECT_NEAR(MLGETSTRENGTH(1), 10.0, 1e-12);
  EXPECT_NEAR(MLGETSTRENGTH(2), -10.0, 1e-12);
  EXPECT_NEAR(MLGETCONTSTR(c), 2.5, 1e-12);
  EXPECT_NEAR(gamma(c, z1), 1.0, 1e-12);
  EXPECT_NEAR(gamma(c, z2), 4.0, 1e-12);
  // Outside the polygon only the constant is left of the bases.
  EXPECT_EQ(MLVARBASIS({20, 5}, 1), 0.0);
  // The basis of the constant is 1 inside the polygon and 0 outside, yet a control point outside
  // still gets a row with the constant in it, as the next test shows.
  EXPECT_EQ(MLCONSTBASIS({20, 5}, c), 0.0);
  EXPECT_EQ(MLCONSTBASIS({5, 5}, c), 1.0);
}

TEST_F(VarelInterpTest, APointOutsideItsPolygonGivesARowOfTheConstantOnly) {
  // Row 1: C = s1. Row 2: w1 d / P + C = s2.
  const cdouble out{15, 5}, in{5, 5};
  const int c = givenContour({{out, 1.0}, {in, 3.0}});
  Work w;
  EXPECT_EQ(w.solveGiven(), 0);
  EXPECT_NEAR(MLGETCONTSTR(c), 1.0, 1e-12);
  // With d = 10 and P = 40 the weight is 2 * 40 / 10 = 8, and the zero-sum equation gives the
  // other point -8.
  EXPECT_NEAR(MLGETSTRENGTH(1), (3.0 - 1.0) * 40.0 / 10.0, 1e-12);
  EXPECT_NEAR(MLGETSTRENGTH(2), -(3.0 - 1.0) * 40.0 / 10.0, 1e-12);
}

TEST_F(VarelInterpTest, TheWorkArraysBoundTheSystem) {
  givenContour({{{2, 2}, 1.0}, {{4, 4}, 2.0}});
  Work w;
  // Two points need 3 equations, so 2 is one too few and 3 is an exact fit.
  w.maxeq = 2;
  EXPECT_EQ(w.solveGiven(), 1);
  EXPECT_EQ(errors().back(), "+++maximum number of varel eqs,      2 exceeded+++");
  EXPECT_EQ(MLGETCONTSTR(1), 0.0);
  w.maxeq = 3;
  EXPECT_EQ(w.solveGiven(), 0);
  EXPECT_NE(MLGETCONTSTR(1), 0.0);
}

TEST_F(VarelInterpTest, ASingularContourKeepsItsStrengthsAndTheNextIsSolved) {
  // Coinciding points give two identical matrix rows with different right-hand sides, 1 and 2, so
  // the system has no solution.
  const int bad = givenContour({{{2, 2}, 1.0}, {{2, 2}, 2.0}});
  const int good = givenContour({{{5, 5}, 7.0}});
  // Non-zero start values tell strengths that were left alone from strengths that were set to
  // zero.
  LFMLSETSTRENGTH(1, 0.5);
  LFMLSETCONTSTR(bad, 0.25);
  Work w;
  // The status reports the failure of the first contour although the second one is solved.
  EXPECT_EQ(w.solveGiven(), 1);
  EXPECT_EQ(MLGETSTRENGTH(1), 0.5);
  EXPECT_EQ(MLGETCONTSTR(bad), 0.25);
  EXPECT_NEAR(MLGETCONTSTR(good), 7.0, 1e-12);
  EXPECT_NE(std::find(errors().begin(), errors().end(), "+++SINGULAR SYSTEM OF EQUATIONS!+++"),
            errors().end());
}

TEST_F(VarelInterpTest, OtherBoundariesAndLayersAreLeftAlone) {
  givenContour({{{2, 2}, 1.0}});
  Work w;
  EXPECT_EQ(w.solveGiven(1, 2), 0);
  EXPECT_EQ(w.solveGiven(2, 1), 0);
  // No system is even announced when the layer or the boundary does not match, and the status is
  // still 0.
  EXPECT_EQ(output().find("solving"), std::string::npos);
}

TEST_F(VarelInterpTest, StorageUsesTheRatesOfTheCurrentStep) {
  const int c = MLADDCONTOUR(1, square_, 1, MLK_STOR);
  push({.kind = 5, .contour = c, .point = {2, 5}});
  push({.kind = 5, .contour = c, .point = {8, 5}});
  LFMLSETNCONTPT(c, 2);
  MlStorageData& s = MLSTOR;
  s.NSTORL[1] = 2;
  s.STORELEM[1][1] = 1;
  s.STORELEM[1][2] = 2;
  // The indices 4 and 9 differ from the list positions and element numbers 1 and 2, so mixing up
  // these numberings would show in the weights.
  s.STORINDEX[1][1] = 4;
  s.STORINDEX[1][2] = 9;
  // The second subscript is the time step. Step 0 repeats the values 1 and 4 of the two-point
  // test, hence the weights 10 and -10 and the constant 2.5; step 1 has equal values, hence zero
  // weights and the constant 2.
  s.STOREXTR[4][0] = 1.0;
  s.STOREXTR[9][0] = 4.0;
  s.STOREXTR[4][1] = 2.0;
  s.STOREXTR[9][1] = 2.0;
  Work w;
  std::vector<double> row(61), rowbuf(60);
  std::vector<int> iwork(120);
  int status = -9;
  SETISTEP(0);
  MLSOLVESTORAGE(1, w.maxeq, w.A, row, w.rwork, rowbuf, iwork, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(s.STORWEIGHT[4], 10.0, 1e-12);
  EXPECT_NEAR(s.STORWEIGHT[9], -10.0, 1e-12);
  EXPECT_NEAR(s.STORCONST[c], 2.5, 1e-12);
  EXPECT_NE(output().find("solving for given storage varel strengths;      3 equations"),
            std::string::npos);
  SETISTEP(1);
  MLSOLVESTORAGE(1, w.maxeq, w.A, row, w.rwork, rowbuf, iwork, status);
  EXPECT_NEAR(s.STORWEIGHT[4], 0.0, 1e-12);
  EXPECT_NEAR(s.STORCONST[c], 2.0, 1e-12);
  // Beyond the 76 steps of the series nothing is solved.
  SETISTEP(76);
  MLSOLVESTORAGE(1, w.maxeq, w.A, row, w.rwork, rowbuf, iwork, status);
  EXPECT_EQ(status, 1);
  // The constant of step 1 survives the refused step.
  EXPECT_NEAR(s.STORCONST[c], 2.0, 1e-12);
  EXPECT_EQ(errors().back().substr(0, 13), "+++TIME STEP ");
}

TEST_F(VarelInterpTest, ThePointInContourAnswerIsKeptForOnePointAndContour) {
  const int c = MLADDCONTOUR(1, square_, 1, MLK_GIVEN);
  EXPECT_TRUE(isTrue(MLINCONT({5, 5}, c)));
  EXPECT_FALSE(isTrue(MLINCONT({50, 5}, c)));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A NaN point is never taken for the kept one, nor keeps its answer for the next point.
  const LOGICAL first = MLINCONT({nan, 5}, c);
  EXPECT_EQ(MLINCONT({nan, 5}, c), first);
  EXPECT_FALSE(isTrue(MLINCONT({50, 5}, c)));
  // A new model with another polygon for contour 1 is asked again.
  EXPECT_TRUE(isTrue(MLINCONT({5, 5}, c)));
  MLRESET();
  const int far = rect(100, 100, 110, 110, "B");
  // The new contour must get number 1 again; otherwise the same point and number would not be
  // asked twice and a stale answer could go unnoticed.
  ASSERT_EQ(MLADDCONTOUR(1, far, 1, MLK_GIVEN), 1);
  EXPECT_FALSE(isTrue(MLINCONT({5, 5}, 1)));
}
