#include "core/aquifer/testhooks.h"
#include "core/curel/cubc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/curel/cu_fixture.h"
#include "core/curel/cudata.h"
#include "core/curel/cupieces.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/curel/cusetup.h"

namespace {

using namespace core;

class CuBcTest : public CuTest {
 protected:
  // Straight polyline through the points, each segment entered as a curve with its tip on the
  // chord (no tip elements).
  int straightPolyline(const std::string& key, bool open, const std::vector<cdouble>& points) {
    std::vector<CuSegSpec> segs;
    for (std::size_t i = 1; i < points.size(); ++i)
      segs.push_back({points[i], (points[i - 1] + points[i]) / 2.0});
    return polyline(key, open, points.front(), segs);
  }
  // A data point with every value distinct and scaled by v.
  bool dataPoint(cdouble z, double v) {
    return isTrue(LFCUSETBC(z, v, 2 * v, 3 * v, 4 * v, 5 * v, 6 * v, 7 * v, 8 * v));
  }
  const std::vector<std::string>& errors() { return host().errors; }
  int errorCount(const std::string& line) {
    int n = 0;
    for (const std::string& e : errors()) n += e == line;
    return n;
  }
};

const std::string kAborted = "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED";
const std::string kBadValues = "+++ILLEGAL OR MISSING BOUNDARY CONDITIONS IN CURVILINEAR ELEMENT+++";

TEST_F(CuBcTest, PlacementMovesPointsOntoTheString) {
  const int g = straightPolyline("P", true, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  ASSERT_TRUE(startString(g, 6));
  struct Case {
    cdouble z, placed;
    int element;
    double arc;
  };
  const Case cases[] = {
      {{15, 3}, {15, 0}, 2, 15},        // onto the nearest element
      {{35, 2}, {30, 0}, 3, 30},        // beyond the end of an open string: its end node
      {{-5, 1}, {0, 0}, 1, 0},          // before its start: the first node
      {{10, 0}, {10, 0}, 2, 10},        // an inner node: the element that starts there
      {{10.005, 0.002}, {10, 0}, 2, 10},  // within a thousandth of the chord of it
      {{30, 0}, {30, 0}, 3, 30},        // the last node stays with the last element
      {{12, -4}, {12, 0}, 2, 12},
  };
  for (const Case& c : cases) {
    cdouble z = c.z;
    int e = 0;
    double arc = -1;
    ASSERT_TRUE(isTrue(CUSTRPOS(1, z, e, arc)));
    EXPECT_NEAR(std::abs(z - c.placed), 0.0, 1e-12) << c.z;
    EXPECT_EQ(e, c.element) << c.z;
    EXPECT_NEAR(arc, c.arc, 1e-12) << c.z;
  }
}

TEST_F(CuBcTest, PlacementOnACurvedElementFollowsTheArc) {
  const int g = polyline("C", true, {-1, 0}, {{{1, 0}, cdouble{0, 0.8}}, {{3, 0}, cdouble{2, 0}}});
  ASSERT_TRUE(startString(g, 6));
  cdouble z{0.1, 2.0};
  int e = 0;
  double arc = 0;
  ASSERT_TRUE(isTrue(CUSTRPOS(1, z, e, arc)));
  EXPECT_EQ(e, 1);
  // The point lies on the element, at its own parameter, and its arc position is the walk to it.
  cdouble t = CULAMBDA(cuBigZ(z, 1), 1).real();
  EXPECT_NEAR(std::abs(CUPOINTAT(t, 1) - z), 0.0, 1e-9);
  EXPECT_GT(z.imag(), 0.3);
  EXPECT_NEAR(arc, cuArcWalk(1, z), 1e-12);
  EXPECT_GT(arc, std::abs(z - cdouble(-1, 0)));
  // A point on the straight element after it counts the whole curved arc first.
  cdouble w{2, 1};
  ASSERT_TRUE(isTrue(CUSTRPOS(1, w, e, arc)));
  EXPECT_EQ(e, 2);
  EXPECT_NEAR(arc, CUGETARCLEN(1) + 1.0, 1e-12);
}

TEST_F(CuBcTest, DataPointsMustAdvanceAlongTheString) {
  const int g = straightPolyline("P", true, {{0, 0}, {10, 0}, {20, 0}});
  ASSERT_TRUE(startString(g, 6));
  cdouble z{5, 1};
  ASSERT_TRUE(isTrue(LFCUSETBC(z, 1, 2, 3, 4, 5, 6, 7, 8)));
  EXPECT_EQ(z, cdouble(5, 0));  // the placed position is written back
  cdouble same{5, -1};
  EXPECT_TRUE(dataPoint(same, 2));  // ignored, not refused
  ASSERT_EQ(errors().size(), 3u);
  EXPECT_EQ(errors()[0], "+++CURVILINEAR ELEMENT BOUNDARY CONDITION,    2, IS IGNORED;");
  EXPECT_EQ(errors()[1], "   THIS BOUNDARY CONDITION IS CLOSER TO THE START' OF THE STRING");
  EXPECT_EQ(errors()[2], "   THAN A PREVIOUS BOUNDARY CONDITION FOR THIS STRING+++");
  EXPECT_EQ(CUGETNBC(1), 1);
  cdouble next{12, 0};
  ASSERT_TRUE(dataPoint(next, 3));
  EXPECT_EQ(CUGETNBC(1), 2);
  // The ignored point's values were overwritten by the next one.
  EXPECT_EQ(CUGETBCHEAD(2), 21.0);
  EXPECT_EQ(CUGETBCELT(2), 2);
  EXPECT_DOUBLE_EQ(CUGETBCARC(2), 12.0);
  int nbc = 0, ncp = 0, gg = 0, t = 0, l = 0;
  double q = 0;
  CUSENDSTR(1, gg, t, l, q, nbc, ncp);
  EXPECT_EQ(nbc, 2);
  double v[8];
  cdouble back;
  CUSENDBC(1, 2, back, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  EXPECT_EQ(back, cdouble(12, 0));
  for (int k = 0; k < 8; ++k) EXPECT_EQ(v[k], 3.0 * (k + 1)) << k;
}

TEST_F(CuBcTest, ClosingPointOfARingHasArcZero) {
  const int g = straightPolyline("R", false, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  ASSERT_TRUE(startString(g, 6));
  cdouble z{5, 0};
  ASSERT_TRUE(dataPoint(z, 1));
  cdouble closing{0.001, -0.002};
  ASSERT_TRUE(dataPoint(closing, 2));
  EXPECT_EQ(CUGETNBC(1), 1);  // arc 0 is not beyond arc 5
  EXPECT_EQ(errors().size(), 3u);
  cdouble alone{0, 0};
  int e = 0;
  double arc = -1;
  ASSERT_TRUE(isTrue(CUSTRPOS(1, alone, e, arc)));
  EXPECT_EQ(e, 1);
  EXPECT_EQ(arc, 0.0);
}

// Control points at chosen arc positions of a straight string (an open line of length 50 or a
// closed square of side 25) get values interpolated from data points at other arcs.
TEST_F(CuBcTest, InterpolationInArcPosition) {
  struct Case {
    bool open;
    std::vector<double> dataArcs;  // data point k carries the values scaled by k + 1
    double cpArc;
    double w1, w2;                 // weights of the values of data points 1 and 2 (1-based)
    const char* what;
  };
  const Case cases[] = {
      {true, {10, 30}, 5, 1, 0, "open, before the first point: its values"},
      {true, {10, 30}, 20, 0.5, 0.5, "open, between: the mean"},
      {true, {10, 30}, 40, 0, 1, "open, beyond the last point: its values"},
      {true, {10, 30}, 30, 0, 1, "on a data point"},
      {false, {10, 80}, 90, 1.0 / 3, 2.0 / 3, "ring, past the last point: across the closing point"},
      {false, {10, 80}, 5, 5.0 / 6, 1.0 / 6, "ring, before the first point"},
      {false, {10, 80}, 45, 0.5, 0.5, "ring, between"},
      {true, {25}, 3, 1, 0, "one data point"},
      {false, {25}, 90, 1, 0, "one data point on a ring"},
  };
  auto along = [](bool open, double s) {
    if (open) return cdouble(s, 0);
    const double side = 25;
    const int k = static_cast<int>(s / side);
    const double r = s - k * side;
    const cdouble corner[] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    const cdouble dir[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    return corner[k] + r * dir[k];
  };
  for (const Case& c : cases) {
    resetStringsForTest();
    CURESET();
    const int g = c.open ? straightPolyline("O", true, {{0, 0}, {20, 0}, {50, 0}})
                         : straightPolyline("S", false, {{0, 0}, {25, 0}, {25, 25}, {0, 25}, {0, 0}});
    ASSERT_TRUE(startString(g, 6)) << c.what;
    for (std::size_t k = 0; k < c.dataArcs.size(); ++k)
      ASSERT_TRUE(dataPoint(along(c.open, c.dataArcs[k]), k + 1.0)) << c.what;
    const cdouble z = along(c.open, c.cpArc);
    int e = 0;
    double arc = 0;
    cdouble placed = z;
    ASSERT_TRUE(isTrue(CUSTRPOS(1, placed, e, arc)));
    ASSERT_TRUE(isTrue(LFCUADDCON(z, e))) << c.what;
    const int cp = CUGETFIRSTCP(1);
    EXPECT_NEAR(CUGETCPARC(cp), c.cpArc, 1e-12) << c.what;
    const double scale = c.w1 * 1 + c.w2 * 2;
    EXPECT_NEAR(CUGETCPRES(cp, 1), scale, 1e-12) << c.what;
    EXPECT_NEAR(CUGETCPRES(cp, 2), 2 * scale, 1e-12) << c.what;
    EXPECT_NEAR(CUGETCPWIDTH(cp), 3 * scale, 1e-12) << c.what;
    EXPECT_NEAR(CUGETCPPOROS(cp), 4 * scale, 1e-12) << c.what;
    EXPECT_NEAR(CUGETCPTRANS(cp), 5 * scale, 1e-12) << c.what;
    EXPECT_NEAR(CUGETCPQ(cp), 6 * scale, 1e-12) << c.what;
    EXPECT_NEAR(CUGETCPHEAD(cp), 7 * scale, 1e-12) << c.what;
    EXPECT_NEAR(CUGETCPSEPHEAD(cp), 8 * scale, 1e-12) << c.what;
  }
}

TEST_F(CuBcTest, ControlPointCountsPerElement) {
  const int g = straightPolyline("P", true, {{0, 0}, {10, 0}});
  struct Case {
    int dof;
    double factor;
    int expected;
  };
  // One element of an open head string: parameter 2 free at both nodes and the free total
  // discharge, 3 unknowns beside its DOF.
  const Case cases[] = {{0, 1.5, 5}, {12, 10.0, 100}, {0, 0.1, 0}, {1, 1.0, 4}, {0, 1e300, 100}};
  for (const Case& c : cases) {
    CURESET();
    ASSERT_TRUE(isTrue(LFCUSETSTR(g, 6, 1, 0.0)));
    ASSERT_TRUE(isTrue(LFCUGENERATEELEM(c.dof, c.factor)));
    ASSERT_TRUE(isTrue(LFCUSETSTRENGTHFLAGS()));
    ASSERT_EQ(CUNUNK(1, 1), 3 + c.dof);
    cdouble z{3, 0};
    ASSERT_TRUE(dataPoint(z, 1));
    ASSERT_TRUE(isTrue(LFCUGENERATECON()));
    EXPECT_EQ(CUGETNCP(1), c.expected) << c.dof << " " << c.factor;
  }
}

TEST_F(CuBcTest, ControlPointsAreEquallySpacedInArcLength) {
  const int g = polyline("P", true, {0, 0}, {{{10, 0}, cdouble{5, 0}}, {{14, 0}, cdouble{12, 1.5}}});
  ASSERT_TRUE(startString(g, 6));
  cdouble z[100];
  double arc[100];
  ASSERT_EQ(CUCONPOS(1, 4, z, arc), 4);
  const double expected[] = {1.25, 3.75, 6.25, 8.75};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(arc[i], expected[i], 1e-12);
    EXPECT_NEAR(std::abs(z[i] - cdouble(expected[i], 0)), 0.0, 1e-12);
  }
  // The curved element: on the element, spaced by its arc length / m, after the first element.
  const int m = 7;
  ASSERT_EQ(CUCONPOS(2, m, z, arc), m);
  const double h = CUGETARCLEN(2) / m;
  for (int i = 0; i < m; ++i) {
    EXPECT_NEAR(arc[i], 10.0 + h * (i + 0.5), 2e-4 * h) << i;
    cdouble t = CULAMBDA(cuBigZ(z[i], 2), 2).real();
    EXPECT_NEAR(std::abs(CUPOINTAT(t, 2) - z[i]), 0.0, 1e-9) << i;
    EXPECT_NEAR(arc[i], 10.0 + cuArcWalk(2, z[i]), 1e-3 * h) << i;
  }
  EXPECT_GT(z[m / 2].imag(), 0.5);
}

TEST_F(CuBcTest, GivenDischargeStringOpen) {
  const int g = straightPolyline("G", true, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  ASSERT_TRUE(startString(g, 7, 1, 5, 0.0, 3.0));
  cdouble z{0, 0};
  ASSERT_TRUE(isTrue(LFCUSETBC(z, 0, 0, 1, 0, 0, 2.0, 0, 0)));
  ASSERT_TRUE(isTrue(LFCUSETGIVEN()));
  for (int e = 1; e <= 3; ++e) {
    EXPECT_EQ(CUGETDOF(e), 0);
    EXPECT_EQ(CUGETOVERSPEC(e), 1.0);
  }
  EXPECT_EQ(CUGETNCP(1), 5);
  EXPECT_NEAR(CUGETQTOT(1), 60.0, 1e-9);
  const double s1[] = {0, 40, 20, 0};
  for (int j = 1; j <= 4; ++j) {
    EXPECT_NEAR(CUGETSTRENGTH(1, j), s1[j - 1], 1e-9) << j;
    EXPECT_NEAR(CUGETSTRENGTH(2, j), -2.0, 1e-9) << j;
  }
  // The potential is the uniform line sink of discharge 2 per unit length along the whole string.
  const double ref = CUOMEGAGIVEN(1, {15, 100}).real();
  EXPECT_NEAR(CUOMEGAGIVEN(1, {15, 5}).real() - ref, -23.2221, 1e-4);
  EXPECT_NEAR(CUOMEGAGIVEN(1, {40, -10}).real() - ref, -12.9191, 1e-4);
  EXPECT_EQ(CUOMEGADEP(1, {15, 5}), cdouble(0, 0));
}

TEST_F(CuBcTest, GivenDischargeStringOfOneElement) {
  const int g = straightPolyline("G", true, {{0, 0}, {8, 0}});
  ASSERT_TRUE(startString(g, 7));
  cdouble z{2, 0};
  ASSERT_TRUE(isTrue(LFCUSETBC(z, 0, 0, 1, 0, 0, 1.5, 0, 0)));
  ASSERT_TRUE(isTrue(LFCUSETGIVEN()));
  EXPECT_EQ(CUGETNCP(1), 1);  // its arc point only
  EXPECT_NEAR(CUGETQTOT(1), 12.0, 1e-9);
  for (int j = 1; j <= 2; ++j) {
    EXPECT_NEAR(CUGETSTRENGTH(1, j), 0.0, 1e-9) << j;
    EXPECT_NEAR(CUGETSTRENGTH(2, j), -1.5, 1e-9) << j;
  }
}

TEST_F(CuBcTest, GivenDischargeStringClosed) {
  const int g = straightPolyline("G", false, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_TRUE(startString(g, 7));
  cdouble z{3, 0};
  ASSERT_TRUE(isTrue(LFCUSETBC(z, 0, 0, 1, 0, 0, 1.0, 0, 0)));
  ASSERT_TRUE(isTrue(LFCUSETGIVEN()));
  EXPECT_EQ(CUGETNCP(1), 8);
  EXPECT_NEAR(CUGETQTOT(1), 40.0, 1e-9);
  const double s1[] = {0, 30, 20, 10};
  for (int j = 1; j <= 4; ++j) {
    EXPECT_NEAR(CUGETSTRENGTH(1, j), s1[j - 1], 1e-9) << j;
    EXPECT_NEAR(CUGETSTRENGTH(2, j), -1.0, 1e-9) << j;
  }
  // Control points: node 1, arc point 1, node 2, ... in string order.
  EXPECT_EQ(CUGETCPZ(1), cdouble(0, 0));
  EXPECT_EQ(CUGETCPZ(2), cdouble(5, 0));
  EXPECT_EQ(CUGETCPZ(3), cdouble(10, 0));
  EXPECT_DOUBLE_EQ(CUGETCPARC(8), 35.0);
}

// A ring whose last node is not its first (the ring joins them) with data points at its first
// node and at, or within a snap of, its last: the values hold up to each end, so the ring takes
// the integral of its data. Straight elements, so the integral is exact: the discharge is linear
// along each element.
TEST_F(CuBcTest, GivenDischargeRingWithDataAtItsLastNode) {
  struct Case {
    const char* what;
    std::vector<cdouble> nodes;
    std::vector<std::pair<cdouble, double>> data;  // place and discharge
    double total;
  };
  const std::vector<cdouble> one = {{0, 0}, {100, 0}};
  const std::vector<cdouble> three = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const Case cases[] = {
      {"one element, the last node", one, {{{0, 0}, 2.0}, {{100, 0}, 2.0}}, 200.0},
      {"one element, near the last node", one, {{{0, 0}, 2.0}, {{99.95, 0.02}, 2.0}}, 200.0},
      {"three elements, the last node", three, {{{0, 0}, 2.0}, {{0, 100}, 2.0}}, 600.0},
      {"three elements, near the last node", three, {{{0, 0}, 2.0}, {{0.05, 99.98}, 2.0}}, 600.0},
      // 1 to 3 over two elements and back to 1 over the third: 2 x 200 + 2 x 100.
      {"three elements, a rise and a fall", three,
       {{{0, 0}, 1.0}, {{100, 100}, 3.0}, {{0, 100}, 1.0}}, 600.0},
      // The ring's node at its ends takes the first point's discharge: 1 to 7/3 over the first
      // two elements (1000 / 3), then 7/3, 8/3 at the third's start and arc point and 1 at its
      // end (100 (7/3 + 4 x 8/3 + 1) / 6 = 700 / 3).
      {"three elements, a jump at its ends", three, {{{0, 0}, 1.0}, {{0, 100}, 3.0}}, 1700.0 / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const int g = straightPolyline("R", false, c.nodes);
    ASSERT_TRUE(startString(g, CUTYPE_GIVEN));
    for (const auto& [place, q] : c.data) {
      cdouble z = place;
      ASSERT_TRUE(isTrue(LFCUSETBC(z, 0, 0, 1, 0, 0, q, 0, 0)));
    }
    ASSERT_EQ(CUGETNBC(1), static_cast<int>(c.data.size()));
    ASSERT_TRUE(isTrue(LFCUSETGIVEN()));
    for (int cp = CUGETFIRSTCP(1); cp < CUGETFIRSTCP(1) + CUGETNCP(1); ++cp)
      EXPECT_TRUE(std::isfinite(CUGETCPQ(cp))) << cp;
    EXPECT_NEAR(CUGETQTOT(1), c.total, 1e-9 * c.total);
    const int last = CUGETFIRSTELT(1) + CUGETNELT(1);
    EXPECT_EQ(CUGETSTRENGTH(1, last), 0.0);  // the ring's ends carry one strength
    EXPECT_TRUE(std::isfinite(CUOMEGAGIVEN(1, {50, 40}).real()));
  }
}

TEST_F(CuBcTest, GivenDischargeWithTipEnds) {
  // Tip elements at both ends take their whole share of the given discharge, as the straight
  // middle element does: the string extracts its given total.
  const int g = polyline("T", true, {0, 0}, {{{10, 0}}, {{20, 0}, cdouble{15, 0}}, {{30, 0}}});
  ASSERT_TRUE(startString(g, 7));
  ASSERT_TRUE(isTrue(LFCUTIP(1)) && isTrue(LFCUTIP(3)));
  cdouble z{0, 0};
  ASSERT_TRUE(isTrue(LFCUSETBC(z, 0, 0, 1, 0, 0, 1.0, 0, 0)));
  ASSERT_TRUE(isTrue(LFCUSETGIVEN()));
  EXPECT_EQ(CUGETNCP(1), 5);
  EXPECT_EQ(CUGETSTRENGTH(1, 4), 0.0);
  // Each tip element carries -S1 of its inner node, 10 of discharge 1 over length 10.
  const double tipShare = -CUGETSTRENGTH(1, 2);
  EXPECT_NEAR(tipShare, 10.0, 1e-9);
  EXPECT_NEAR(CUGETSTRENGTH(1, 3), tipShare, 1e-9);
  EXPECT_NEAR(CUGETQTOT(1), 30.0, 1e-9);
  // The tip coefficients meet the discharge at the tip elements' arc points, the same at both
  // ends (each counts from its own tip).
  EXPECT_NEAR(CUSTRNODEDER(CUGETCPZ(1), 1, 1, 2) * CUGETSTRENGTH(2, 1) +
                  CUSTRNODEDER(CUGETCPZ(1), 1, 2, 1) * CUGETSTRENGTH(1, 2) +
                  CUSTRNODEDER(CUGETCPZ(1), 1, 2, 2) * CUGETSTRENGTH(2, 2),
              -1.0, 1e-9);
  EXPECT_NEAR(CUGETSTRENGTH(2, 4), CUGETSTRENGTH(2, 1), 1e-9);
}

// Values the equations of a string divide by are refused when the point is entered.
TEST_F(CuBcTest, UnusableValuesAreRefused) {
  struct Case {
    int type;
    double res1, width, trans;
    bool accepted;
  };
  const Case cases[] = {
      {9, 1.0, 0.0, 0, false},  {9, 1.0, -1.0, 0, false}, {10, 1.0, 0.0, 0, false},
      {9, 0.0, 2.0, 0, true},   {10, 0.0, 2.0, 0, true},  {1, 0.0, 1.0, 0, false},
      {1, -2.0, 1.0, 0, false}, {1, 3.0, 0.0, 0, true},   {3, 1.0, 1.0, 0.0, false},
      {3, 1.0, 1.0, 2.0, true}, {6, 0.0, 0.0, 0.0, true}, {2, 0.0, 0.0, 0.0, true}};
  const int g = straightPolyline("P", true, {{0, 0}, {10, 0}});
  for (const Case& c : cases) {
    CURESET();
    host().errors.clear();
    ASSERT_TRUE(startString(g, c.type));
    cdouble z{4, 0};
    EXPECT_EQ(isTrue(LFCUSETBC(z, c.res1, 0, c.width, 0.3, c.trans, 0, 1, 0)), c.accepted)
        << c.type << " " << c.res1 << " " << c.width;
    EXPECT_EQ(CUGETNBC(1), c.accepted ? 1 : 0);
    EXPECT_EQ(errorCount(kBadValues), c.accepted ? 0 : 1);
  }
}

// The GUI sends a resistance string whose only data point is refused: no control point of
// width 0 may reach the equations.
TEST_F(CuBcTest, StringWithoutDataPointsGetsNoControlPoints) {
  const int g = straightPolyline("P", true, {{0, 0}, {10, 0}});
  ASSERT_TRUE(startString(g, 9));
  cdouble z{4, 0};
  EXPECT_FALSE(isTrue(LFCUSETBC(z, 1, 0, 0, 0.3, 0, 0, 1, 0)));
  EXPECT_FALSE(isTrue(LFCUGENERATECON()));
  EXPECT_EQ(CUGETNCP(1), 0);
  EXPECT_EQ(errorCount(kAborted), 1);
  // A given-discharge string without data points cannot be completed: it is removed.
  ASSERT_TRUE(startString(g, 7));
  EXPECT_FALSE(isTrue(LFCUSETGIVEN()));
  EXPECT_EQ(CUGETNSTR(), 1);
  EXPECT_EQ(errorCount(kAborted), 2);
}

TEST_F(CuBcTest, StringWithoutElementsTakesNoPoint) {
  const int g = polyline("E", true, {0, 0}, {});
  ASSERT_TRUE(startString(g, 6));
  cdouble z{1, 1};
  EXPECT_FALSE(isTrue(LFCUSETBC(z, 0, 0, 1, 0, 0, 0, 2, 0)));
  EXPECT_EQ(CUGETNBC(1), 0);
  int e = 7;
  double arc = 3;
  EXPECT_FALSE(isTrue(CUSTRPOS(1, z, e, arc)));
  EXPECT_EQ(z, cdouble(1, 1));
  EXPECT_EQ(errorCount(kAborted), 2);
}

TEST_F(CuBcTest, FullTablesRefuseWithTheCountKept) {
  const int g = straightPolyline("P", true, {{0, 0}, {10000, 0}});
  ASSERT_TRUE(startString(g, 6, 1, 0, 0.0, 1.0));
  // Beyond the snap distance (10) of the first node.
  for (int k = 1; k <= CUMAXBC; ++k) ASSERT_TRUE(dataPoint({k + 10.0, 0}, 1));
  cdouble z{6000, 0};
  EXPECT_FALSE(dataPoint(z, 1));
  EXPECT_EQ(CUGETNBC(1), CUMAXBC);
  EXPECT_EQ(errorCount(kAborted), 1);
  // Control points: a string whose run starts 2 short of the table's end.
  CUPUTFIRSTCP(1, CUMAXCP - 1);
  EXPECT_FALSE(isTrue(LFCUGENERATECON()));
  EXPECT_EQ(CUGETNCP(1), 2);
  EXPECT_EQ(errorCount(kAborted), 2);
}

TEST_F(CuBcTest, GivenStringIsRemovedWhenItsControlPointsDoNotFit) {
  const int a = straightPolyline("A", true, {{0, 0}, {10, 0}});
  const int b = straightPolyline("B", true, {{0, 5}, {10, 5}, {20, 5}});
  ASSERT_TRUE(startString(a, 6));
  ASSERT_TRUE(dataPoint({1, 0}, 1));
  ASSERT_TRUE(isTrue(LFCUGENERATECON()));
  ASSERT_TRUE(startString(b, 7));
  ASSERT_TRUE(dataPoint({1, 5}, 1));
  CUPUTFIRSTCP(2, CUMAXCP - 1);
  EXPECT_FALSE(isTrue(LFCUSETGIVEN()));
  EXPECT_EQ(CUGETNSTR(), 1);
  EXPECT_EQ(CUGETNSTRLT(1, 7), 0);
  EXPECT_EQ(CUGETNREAL(), CUGETSTRRPTR(2) - 1);
}

}  // namespace
