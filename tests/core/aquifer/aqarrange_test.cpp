// The arrangement of a layer's property polygons: points within the snapping length are one,
// a node within it of a side cuts the side, sides along each other give one edge, crossings
// cut both sides, and each edge's faces are those of the smallest polygon holding them; the
// same at map coordinates; head elements' ends on a side cut it however many there are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/aqarrange.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqsides.h"
#include "core/aquifer/aqsnap.h"
#include "core/elements/superposition.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

struct Layout {
  const char* name;
  std::vector<std::vector<cdouble>> polygons;  // A, B, ... in layer 1
  int edges;                                   // edges of the arrangement
  bool meets;
  cdouble probe1, probe2;  // an edge's ends (within the snapping length)
  int left, right;         // its faces from probe1 to probe2 (polygon numbers, 0 the layer)
};

std::vector<std::string> layoutScript(const std::vector<std::vector<cdouble>>& polygons, cdouble shift) {
  std::vector<std::string> s = {"POLY"};
  char line[96];
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    s.push_back("INPUT " + std::string(1, static_cast<char>('A' + p)));
    for (const cdouble& z : polygons[p]) {
      std::snprintf(line, sizeof line, "%.6f %.6f", z.real() + shift.real(), z.imag() + shift.imag());
      s.push_back(line);
    }
  }
  s.insert(s.end(), {"RETU", "AQUI"});
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    cdouble mid;
    for (const cdouble& z : polygons[p]) mid += z / static_cast<double>(polygons[p].size());
    std::snprintf(line, sizeof line, "PERM %.6f %.6f %zu", mid.real() + shift.real(), mid.imag() + shift.imag(), 2 + p);
    s.insert(s.end(), {"POLY " + std::string(1, static_cast<char>('A' + p)), line});
  }
  s.push_back("RETU");
  return s;
}

class AqArrangeTest : public CoreTest {};

}  // namespace

TEST_F(AqArrangeTest, DigitisedLayoutsAndTheirFaces) {
  const std::vector<Layout> layouts = {
      {"a square alone", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, 4, false, {0, 0}, {100, 0}, 1, 0},
      // B's node (5, 0) and corner (50, 0) cut A's side; the stretch is one edge, B inside.
      {"nested on a side with a node on it",
       {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{0, 0}, {5, 0}, {50, 0}, {50, 50}, {0, 50}}},
       9, true, {5, 0}, {50, 0}, 2, 0},
      // B's corners 0.4 and 0.3 mm off A's side: they cut it, and the piece between is B's.
      {"nested, corners off the side by less than the length",
       {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{20, 0.0004}, {60, -0.0003}, {60, 40}, {20, 40}}},
       9, true, {20, 0}, {60, 0}, 2, 0},
      // Two aligned rectangles overlapping: the overlap is B's (the smaller), so B's left side
      // inside A, walked down, has B left and A right; A's right side inside B has B either side.
      {"aligned overlap",
       {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{50, 0}, {140, 0}, {140, 100}, {50, 100}}},
       10, true, {50, 100}, {50, 0}, 2, 1},
      {"the overlap's inner side", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{50, 0}, {140, 0}, {140, 100}, {50, 100}}},
       10, true, {100, 0}, {100, 100}, 2, 2},
      // Crossing squares of equal areas: both sides cut at the crossings (150, 100) and
      // (100, 150); the overlap takes the lower number.
      {"crossing", {{{0, 0}, {150, 0}, {150, 150}, {0, 150}}, {{100, 100}, {250, 100}, {250, 250}, {100, 250}}},
       12, true, {150, 100}, {150, 150}, 1, 2},
      // A corner 1 mm beside the other's side cuts it there, as one on it would.
      {"a corner a millimetre off a side",
       {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{100.001, 50}, {150, 0}, {150, 100}}},
       8, true, {100, 0}, {100.001, 50}, 1, 0},
      // Sides that cross 1 mm from a node: the crossing is that node.
      {"a crossing a millimetre from a node",
       {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{99.999, 50}, {150, 0}, {150, 100}}},
       8, true, {100, 50}, {100, 100}, 1, 0},
      {"apart", {{{0, 0}, {10, 0}, {10, 10}}, {{20, 0}, {30, 0}, {30, 10}}}, 6, false, {0, 0}, {10, 0}, 1, 0},
  };
  for (const cdouble shift : {cdouble(0, 0), cdouble(5e5, 6e6)}) {
    for (const Layout& l : layouts) {
      SCOPED_TRACE(std::string(l.name) + (shift == cdouble(0, 0) ? "" : " at map coordinates"));
      resetCoreForTest();
      runMain(layoutScript(l.polygons, shift));
      ASSERT_EQ(AQDATA.NAQPOLY, static_cast<int>(l.polygons.size()));
      const AqArrangement& arr = aqArrangementOf(1);
      EXPECT_EQ(static_cast<int>(arr.edges.size()), l.edges);
      EXPECT_EQ(arr.meets, l.meets);
      const int e = arr.edgeHolding(l.probe1 + shift, l.probe2 + shift);
      ASSERT_GE(e, 0);
      const AqArrangement::Edge& edge = arr.edges[static_cast<std::size_t>(e)];
      const bool forward = std::abs(edge.z1 - (l.probe1 + shift)) < std::abs(edge.z2 - (l.probe1 + shift));
      EXPECT_EQ(forward ? edge.left : edge.right, l.left);
      EXPECT_EQ(forward ? edge.right : edge.left, l.right);
    }
  }
}

// Head line-sinks laid end to end along a side: each end cuts it, 60 of them included, and the
// pieces between are one edge each.
TEST_F(AqArrangeTest, EveryElementEndOnASideCutsIt) {
  std::vector<std::string> s = layoutScript({{{-300, -300}, {300, -300}, {300, 300}, {-300, 300}}}, {});
  s.insert(s.end(), {"REFE", "-2000 0 14", "RETU", "LINE", "HEAD"});
  char line[96];
  for (int k = 0; k < 60; ++k) {
    std::snprintf(line, sizeof line, "300 %d 300 %d 10", -300 + 10 * k, -290 + 10 * k);
    s.push_back(line);
  }
  s.push_back("RETU");
  resetCoreForTest();
  runMain(s);
  const AqArrangement& arr = aqArrangementOf(1);
  EXPECT_EQ(arr.edges.size(), 63u);
  EXPECT_GE(arr.edgeHolding({300, 0}, {300, 10}), 0);
}

// A point between a side and the other polygon's corner drawn onto it (0.35 mm off) takes the
// outline the doublets lie on: the heads there are the field's, as a millimetre away.
TEST_F(AqArrangeTest, PointsBesideADrawnCornerTakeItsOutline) {
  const std::vector<std::string> s = {
      "POLY", "INPUT P0", "-33.774 -107.978", "37.102 -70.876", "-14.841 28.351", "-85.717 -8.751",
      "INPUT P1", "27.826 -53.157", "98.703 -16.055", "61.601 54.821", "-9.275 17.719", "RETU",
      "AQUI", "PERM 10", "THIC 20", "BASE 0", "POLY P0", "PERM -24.308 -39.813 100", "POLY P1",
      "PERM 44.714 0.832 100", "RETU", "REFE", "3000 -200 40", "RETU", "GIVE", "UNIF 1 30", "RETU",
      "SOLV"};
  resetCoreForTest();
  runMain(s);
  const double far = SPHEADD(1, {-9.285, 17.729});
  for (const cdouble z : {cdouble(-9.275, 17.719), cdouble(-9.2757, 17.7197), cdouble(-9.2755, 17.7195)})
    EXPECT_NEAR(SPHEADD(1, z), far, 0.01) << z;
}

// A point on a side is one within the snapping length of it, at the origin and at map
// coordinates alike.
TEST_F(AqArrangeTest, OnASideWithinTheSnappingLength) {
  for (const cdouble shift : {cdouble(0, 0), cdouble(5e5, 6e6)}) {
    resetCoreForTest();
    runMain(layoutScript({{{-300, -300}, {300, -300}, {300, 300}, {-300, 300}}}, shift));
    EXPECT_DOUBLE_EQ(aqSnapTolerance(), AQSNAPFLOOR);
    EXPECT_TRUE(aqOnSide(1, shift + cdouble(300.0049, 7)));
    EXPECT_TRUE(aqOnSide(1, shift + cdouble(299.9951, -300.0049)));
    EXPECT_FALSE(aqOnSide(1, shift + cdouble(300.0052, 7)));
    EXPECT_FALSE(aqOnSide(1, shift + cdouble(0, 0)));
  }
  // A model of 100 km snaps at 0.1 m.
  EXPECT_DOUBLE_EQ(aqSnapToleranceFor(1e5), 0.1);
}

// An element crossing a side within the snapping length of its end ends on the side (no cut
// there); one crossing farther in is cut, whatever its length, at the origin and at map
// coordinates alike.
TEST_F(AqArrangeTest, CrossingAtAnEndWithinTheSnappingLength) {
  struct Case {
    double length, past;  // the element's length, and how far its end lies inside past x = 300
    bool cut;
  };
  const Case cases[] = {{10, 0.003, false}, {10, 0.02, true},     {1000, 0.003, false},
                        {1000, 0.02, true}, {10000, 0.004, false}, {10000, 0.02, true},
                        {10, -0.003, false}, {1000, -0.02, false}};
  for (const cdouble shift : {cdouble(0, 0), cdouble(5e5, 6e6)}) {
    resetCoreForTest();
    runMain(layoutScript({{{-300, -300}, {300, -300}, {300, 300}, {-300, 300}}}, shift));
    for (const Case& c : cases) {
      // From outside, across the side near its end only.
      const cdouble b = shift + cdouble(300.0 - c.past, 10.0), a = b + cdouble(c.length, 0.0);
      for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
        std::vector<cdouble> points;
        const std::vector<double> at = aqSideCrossings(1, p, q, aqSnapShare(p, q), &points);
        ASSERT_EQ(at.size(), c.cut ? 1u : 0u) << c.length << " " << c.past << " " << shift;
        if (c.cut) {
          EXPECT_NEAR(std::abs(points[0] - (shift + cdouble(300, 10))), 0.0, 1e-6);
        }
      }
    }
  }
  EXPECT_DOUBLE_EQ(aqSnapShare({0, 0}, {0, 0}), 1.0);
}
