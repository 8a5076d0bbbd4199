/*
 * Checks how aquitard data points are fitted and evaluated inside polygons. A test adds a polygon
 * entry, puts points into it, solves, and only then reads values; tables are read without a solve.
 * Each group of points gets one weight per point in ATW and a constant, and the value at z is that
 * constant plus the weighted distances to the points. The last tests cover partial solves, groups
 * that are too large or singular, and several kinds of data in one entry.
 */
#include <array>
#include <cmath>
#include <vector>

#include "aquitard_fixture.h"
#include "core/arel/atinterp.h"
#include "core/shell/entry.h"

using namespace core;

namespace {

// firstNew is the lowest point number that counts as new; lists that hold no point from there on
// are not solved again.
void solveAll(int firstNew = 1) { GENAQUITARDS(firstNew); }

// Small caller-owned arrays for the list solves.
struct Arrays {
  std::vector<double> a = std::vector<double>(4000), row = std::vector<double>(64),
                      wk1 = std::vector<double>(64);
  std::vector<int> wk2 = std::vector<int>(64), wk3 = std::vector<int>(64);
};

}  // namespace

TEST_F(AquitardTest, ConstantDataGiveTheConstantEverywhereInside) {
  const int q = ATADDPOLY(1, rect(0, 0, 100, 100, "A"));
  const cdouble pts[] = {{10, 10}, {80, 20}, {50, 90}, {30, 60}};
  for (const cdouble z : pts) put(ATK_RRES, 1, 1, 0, q, z, 250.0);
  solveAll();
  for (const cdouble z : {cdouble{1, 1}, cdouble{50, 50}, cdouble{99, 3}, cdouble{80, 20}})
    EXPECT_NEAR(ATRRES(1, 1, z), 250.0, 1e-9) << z;
  EXPECT_NEAR(ATRRES4(1, 1, {50.0f, 50.0f}), 250.0f, 1e-3f);
  EXPECT_EQ(ATRRES(1, 2, {50, 50}), 0.0);  // bottom list is empty
  // Four points make four equations, and the constant adds the fifth.
  EXPECT_NE(console().find("solving for rresistivity data points;      5 equations"),
            std::string::npos);
}

TEST_F(AquitardTest, OnePointGivesItsValueWithZeroWeight) {
  const int q = ATADDPOLY(2, rect(0, 0, 10, 10, "A"));
  AQCHKLAYER(2);
  put(ATK_FHEA, 2, 2, 0, q, {5, 5}, 12.5);
  solveAll();
  // A single point needs no distance term, so the constant alone carries 12.5 across the polygon.
  EXPECT_EQ(ATDATA.ATW[1], 0.0);
  EXPECT_NEAR(ATDATA.ATCONST[q], 12.5, 1e-12);
  EXPECT_NEAR(ATFHEAD(2, 3, {1, 9}), 12.5, 1e-12);
  EXPECT_NEAR(ATFHEAD4(2, 3, {1.0f, 9.0f}), 12.5f, 1e-5f);
}

TEST_F(AquitardTest, TwoPointsFollowTheClosedForm) {
  const int q = ATADDPOLY(1, rect(-50, -50, 50, 50, "A"));
  const cdouble z1{0, 0}, z2{10, 0};
  put(ATK_RRES, 1, 1, 0, q, z1, 1.0);
  put(ATK_RRES, 1, 1, 0, q, z2, 3.0);
  solveAll();
  // value = 2 + (|z - z1| - |z - z2|) / 10
  EXPECT_NEAR(ATDATA.ATW[1], 0.1, 1e-12);
  // The weights cancel each other. At z1 the sum is 2 + 0 - 0.1 * 10 = 1 and at z2 it is 2 + 0.1 *
  // 10 - 0 = 3, which are the two values put in. At (5,0) the distances are equal and only the
  // constant 2 remains.
  EXPECT_NEAR(ATDATA.ATW[2], -0.1, 1e-12);
  EXPECT_NEAR(ATDATA.ATCONST[q], 2.0, 1e-12);
  for (const cdouble z : {z1, z2, cdouble{5, 0}, cdouble{0, 5}, cdouble{-30, 20}}) {
    const double expected = 2.0 + (std::abs(z - z1) - std::abs(z - z2)) / 10.0;
    EXPECT_NEAR(ATRRES(1, 1, z), expected, 1e-12) << z;
  }
}

TEST_F(AquitardTest, InnermostEntryGovernsAndOutsideIsZero) {
  const int outer = ATADDPOLY(1, rect(0, 0, 100, 100, "OUT"));
  put(ATK_LRES, 1, 1, 1, outer, {90, 90}, 100.0);
  const int inner = ATADDPOLY(1, rect(40, 40, 60, 60, "IN"));
  put(ATK_LRES, 1, 1, 1, inner, {50, 50}, 7.0);
  solveAll();
  // The point (50,45) lies in both rectangles and takes the inner value, (10,10) lies only in the
  // outer one, and (150,10) lies in neither.
  EXPECT_NEAR(ATLRES(0, 2, {50, 45}), 7.0, 1e-12);
  EXPECT_NEAR(ATLRES(0, 2, {10, 10}), 100.0, 1e-12);
  EXPECT_EQ(ATLRES(0, 2, {150, 10}), 0.0);
  // Beds exist only between layers in use.
  EXPECT_EQ(ATLRES(0, 1, {50, 45}), 0.0);
  EXPECT_EQ(ATLRES(0, 3, {50, 45}), 0.0);
  EXPECT_NEAR(ATLRES4(0, 2, {50.0f, 45.0f}), 7.0f, 1e-5f);
}

TEST_F(AquitardTest, TablesInterpolateLinearlyAndHoldTheirEnds) {
  const int q = ATADDPOLY(1, rect(0, 0, 10, 10, "A"));
  const double r[2] = {5, 15}, h[2] = {10, 20};
  ATPUT(ATK_MRES, 1, 1, 0, q, {1, 1}, 0.0, 0.0, r, h, 2, nullptr);
  ATPUT(ATK_MFHE, 1, 1, 0, q, {1, 1}, 0.0, 0.0, r, h, 2, nullptr);
  ATPUT(ATK_MRES, 1, 1, 0, q, {2, 2}, 0.0, 0.0, nullptr, nullptr, 0, nullptr);
  struct Case { double head, value; };
  // Value 5 belongs to head 10 and value 15 to head 20, so head 15 gives 5 + 10 * (15 - 10) / (20
  // - 10) = 10. Heads below 10 or above 20 take the nearest end value instead of being
  // extrapolated.
  for (const Case c : {Case{0, 5}, Case{10, 5}, Case{15, 10}, Case{20, 15}, Case{99, 15}}) {
    // The first argument is the number of the point in the order of entry, counted across kinds:
    // the resistance table is point 1 and the head table point 2.
    EXPECT_DOUBLE_EQ(ATMRESTAB(1, c.head), c.value) << c.head;
    EXPECT_DOUBLE_EQ(ATMFHEADTAB(2, c.head), c.value) << c.head;
  }
  EXPECT_EQ(ATMRESTAB(3, 15.0), 0.0);  // no levels
}

TEST_F(AquitardTest, FirstNewBeyondAListLeavesItsWeights) {
  const int q = ATADDPOLY(1, rect(0, 0, 10, 10, "A"));
  put(ATK_RRES, 1, 1, 0, q, {1, 1}, 1.0);
  put(ATK_RRES, 1, 1, 0, q, {9, 1}, 3.0);
  put(ATK_FHEA, 1, 1, 0, q, {5, 5}, 4.0);
  // A marker that no solve would produce, to show whether the list was touched.
  ATDATA.ATW[1] = 0.5;
  solveAll(3);  // only the FHEA list holds a point numbered 3 or more
  EXPECT_EQ(ATDATA.ATW[1], 0.5);
  EXPECT_NEAR(ATFHEAD(1, 1, {2, 2}), 4.0, 1e-12);
  solveAll(1);
  // The points are 8 apart and their values differ by 2, so the weight is 2 / (2 * 8) = 0.125.
  EXPECT_NEAR(ATDATA.ATW[1], 0.125, 1e-12);
}

TEST_F(AquitardTest, GroupBeyondNmaxIsReportedAndLaterGroupsKeepTheirWeights) {
  const int a = ATADDPOLY(1, rect(0, 0, 10, 10, "A"));
  for (int i = 0; i < 3; ++i) put(ATK_RRES, 1, 1, 0, a, {1.0 + i, 1}, 1.0 + i);
  const int b = ATADDPOLY(1, rect(20, 0, 30, 10, "B"));
  put(ATK_RRES, 1, 1, 0, b, {25, 5}, 9.0);
  ATDATA.ATCONST[b] = -1.0;
  Arrays w;
  int ierr = 0;
  // Entry A needs 3 + 1 = 4 equations but only 3 are allowed. Entry B would fit with 2, yet it
  // keeps the marker -1, because the list is given up at the first group that is too large.
  ATSOLVE(w.a, 3, w.row, w.wk1, w.wk2, w.wk3, ierr, 1);
  ASSERT_FALSE(errors().empty());
  EXPECT_EQ(errors().back(), "+++maximum number of aquitard eqs,      3 exceeded+++");
  EXPECT_EQ(ATDATA.ATCONST[b], -1.0);
  int err = 0;
  ATSOLVERRES(1, 1, 3, w.a, w.row, w.wk1, w.wk2, w.wk3, err, 1);
  EXPECT_EQ(err, 1);
}

TEST_F(AquitardTest, SingularGroupIsReportedAndTheRunGoesOn) {
  const int a = ATADDPOLY(1, rect(0, 0, 10, 10, "A"));
  put(ATK_RRES, 1, 1, 0, a, {5, 5}, 1.0);
  put(ATK_RRES, 1, 1, 0, a, {5, 5}, 2.0);  // same position: no unique fit
  put(ATK_FHEA, 1, 1, 0, a, {5, 5}, 6.0);
  // Sets the old constant to zero, so that the zero field expected after the failed solve is known
  // to be the old one.
  ATDATA.ATCONST[a] = 0.0;
  Arrays w;
  int ierr = 0;
  ATSOLVE(w.a, 10, w.row, w.wk1, w.wk2, w.wk3, ierr, 1);
  ASSERT_FALSE(errors().empty());
  EXPECT_NE(errors().back().find("SINGULAR"), std::string::npos);
  EXPECT_EQ(ATDATA.ATW[1], 0.0);
  EXPECT_EQ(ATRRES(1, 1, {2, 2}), 0.0);  // the failed group keeps its old (zero) field
  EXPECT_NEAR(ATFHEAD(1, 1, {2, 2}), 6.0, 1e-12);  // the run went on to the next list
  // Solving this one list directly returns the failure in ierr, without later lists in between.
  ATSOLVERRES(1, 1, 10, w.a, w.row, w.wk1, w.wk2, w.wk3, ierr, 1);
  EXPECT_EQ(ierr, 1);
}

TEST_F(AquitardTest, KindsSharingAnEntryKeepTheirOwnConstants) {
  // The module puts every kind typed after one POLY into the same entry.
  const int q = ATADDPOLY(1, rect(0, 0, 10, 10, "A"));
  put(ATK_RRES, 1, 1, 0, q, {5, 5}, 300.0);
  put(ATK_FHEA, 1, 1, 0, q, {5, 5}, 6.0);
  put(ATK_RRES, 1, 2, 0, q, {5, 5}, 40.0);
  // Each of the three points is alone in its kind and bound, so each fit consists of its constant
  // only. If the entry had a single constant for all of them, the three values could not be read
  // back side by side.
  solveAll();
  EXPECT_NEAR(ATRRES(1, 1, {2, 2}), 300.0, 1e-12);
  EXPECT_NEAR(ATRRES(1, 2, {2, 2}), 40.0, 1e-12);
  EXPECT_NEAR(ATFHEAD(1, 1, {2, 2}), 6.0, 1e-12);
}
