#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bn_fixture.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"

using namespace core;

namespace {

// An L: the square (0,0)-(4,4) without its upper right quarter, counter-clockwise.
const BnTest::Nodes kEll = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};

}  // namespace

TEST_F(BnTest, PointInConcavePolygon) {
  const int p = add(kEll, "ell");
  struct Case {
    cdouble z;
    double t;
    bool inside;
    const char* what;
  } cases[] = {
      {{1, 1}, 0.0, true, "inside the corner square"},
      {{1, 3}, 0.0, true, "inside the upper arm"},
      {{3, 1}, 0.0, true, "inside the right arm"},
      {{3, 3}, 0.0, false, "in the notch"},
      {{10, 10}, 0.0, false, "far away"},
      {{-1, 2}, 0.0, false, "left of the box only"},
      {{2, 2}, 0.0, true, "on the reflex node"},
      {{4, 0}, 0.0, true, "on a convex node"},
      {{3, 2}, 0.0, true, "on a side next to the notch"},
      {{0, 1}, 0.0, true, "on an outer side"},
      {{2, 3}, 0.0, true, "on the other side next to the notch"},
      {{4 + 1e-6, -1e-6}, 1e-5, true, "beside the box in x and y, within the node tolerance"},
      {{4 + 1e-3, 1e-3}, 1e-5, false, "beside the box, beyond the node tolerance"},
      {{2 + 1e-6, 2 + 1e-6}, 1e-5, true, "in the notch within the tolerance of the reflex node"},
      {{2 + 1e-6, 2 + 1e-6}, 0.0, false, "in the notch beside the reflex node"},
      {{-1e-9, -1e-9}, 1e-5, false, "the box rejects the lower left quadrant"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isTrue(LFBNINPOLY(c.z, p, c.t)), c.inside) << c.what;
}

TEST_F(BnTest, OutsideWithAMargin) {
  const int p = add(kEll, "ell");
  EXPECT_TRUE(isTrue(LFBNOUTPOLY({10, 1}, p, 1e-7)));
  EXPECT_TRUE(isTrue(LFBNOUTPOLY({3, 3}, p, 1e-7)));
  EXPECT_FALSE(isTrue(LFBNOUTPOLY({1, 1}, p, 1e-7)));
  EXPECT_FALSE(isTrue(LFBNOUTPOLY({3, 2}, p, 1e-7)));  // on a side: moved inward
  EXPECT_FALSE(isTrue(LFBNOUTPOLY({2, 0}, p, 1e-7)));
  EXPECT_TRUE(isTrue(LFBNOUTPOLY({1, 1}, 9, 1e-7)));   // no sides
}

TEST_F(BnTest, ListTestsHandleRepeatedVertices) {
  // Clockwise, with (10,0) repeated.
  const std::vector<cdouble> list = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, 0}};
  EXPECT_TRUE(isTrue(LFBNINLIST({5, 5}, 5, list.data())));
  EXPECT_TRUE(isTrue(LFBNINLIST({9.5, 0.5}, 5, list.data())));  // near the repeated vertex
  EXPECT_FALSE(isTrue(LFBNINLIST({11, 0}, 5, list.data())));    // one unit from it, outside
  EXPECT_FALSE(isTrue(LFBNINLIST({10.5, 0.5}, 5, list.data())));
  EXPECT_TRUE(isTrue(LFBNINLIST({0, 10}, 5, list.data())));     // a vertex
  EXPECT_FALSE(isTrue(LFBNINLIST({-5, 5}, 5, list.data())));

  const std::vector<cfloat> quad = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, 0}};
  EXPECT_TRUE(isTrue(LFBNINLISTR4({5, 5}, 5, quad.data())));
  EXPECT_TRUE(isTrue(LFBNINLISTR4({9.5f, 0.5f}, 5, quad.data())));
  EXPECT_TRUE(isTrue(LFBNINLISTR4({10, 10}, 5, quad.data())));  // a corner
  EXPECT_FALSE(isTrue(LFBNINLISTR4({11, 0}, 5, quad.data())));
  EXPECT_FALSE(isTrue(LFBNINLISTR4({5, -1}, 5, quad.data())));
}

TEST_F(BnTest, SegmentIntersections) {
  struct Case {
    cdouble p, q, r, s;
    bool crosses;
    const char* what;
  } cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, "diagonals of a square"},
      {{0, 0}, {1, 1}, {1, 1}, {2, 0}, false, "meeting at an end point"},
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false, "collinear and overlapping"},
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false, "parallel"},
      {{1, -1}, {1, 0}, {0, 0}, {2, 0}, false, "ending on the other segment"},
      {{3, -1}, {3, 1}, {0, 0}, {2, 0}, false, "beyond the other segment"},
  };
  for (const Case& c : cases) {
    cdouble out{7, 7};
    EXPECT_EQ(isTrue(BNSEGINTERSECT(c.p, c.q, c.r, c.s, out)), c.crosses) << c.what;
  }
  cdouble out;
  ASSERT_TRUE(isTrue(BNSEGINTERSECT({0, 0}, {2, 2}, {0, 2}, {2, 0}, out)));
  EXPECT_NEAR(std::abs(out - cdouble(1, 1)), 0.0, 1e-15);
  BNSEGINTERSECT({0, 0}, {2, 0}, {0, 1}, {2, 1}, out);
  EXPECT_EQ(out, cdouble(0, 0));
}

TEST_F(BnTest, SideCrossingRules) {
  const int b = add(rect(0, 0, 4, 4), "b");
  cdouble out;
  // The same side.
  EXPECT_FALSE(isTrue(LFBNSIDECROSS({0, 0}, {4, 0}, {0, 4}, {4, 4}, 1, b, out)));
  // A boundary running along side 1 and turning inward after it does not cross it.
  EXPECT_FALSE(isTrue(LFBNSIDECROSS({1, 0}, {2, 0}, {1, 1}, {2, 1}, 1, b, out)));
  // Turning outward after it, it does.
  EXPECT_TRUE(isTrue(LFBNSIDECROSS({1, 0}, {2, 0}, {1, 1}, {2, -1}, 1, b, out)));
  EXPECT_EQ(out, cdouble(2.5, 0));  // (a1 + b2)/2
  // A side passing through side 1.
  EXPECT_TRUE(isTrue(LFBNSIDECROSS({1, -1}, {1, 1}, {0, -1}, {0, 1}, 1, b, out)));
  EXPECT_NEAR(std::abs(out - cdouble(1, 0)), 0.0, 1e-15);
  // Through b's node 2: the crossing belongs to side 2, not side 1.
  EXPECT_FALSE(isTrue(LFBNSIDECROSS({3, -1}, {5, 1}, {2, -2}, {6, 2}, 1, b, out)));
  // Ending on side 1 and going back: no crossing; going on through it: a crossing at a2.
  EXPECT_FALSE(isTrue(LFBNSIDECROSS({1, 1}, {2, 0}, {0, 1}, {3, 1}, 1, b, out)));
  EXPECT_TRUE(isTrue(LFBNSIDECROSS({1, 1}, {2, 0}, {0, 1}, {3, -1}, 1, b, out)));
  EXPECT_EQ(out, cdouble(2, 0));
}

TEST_F(BnTest, PolygonInPolygon) {
  const int outer = add(rect(0, 0, 10, 10), "outer");
  const int inner = add(rect(2, 2, 4, 4), "inner");
  const int across = add(rect(8, 8, 12, 12), "across");
  const int away = add(rect(20, 20, 30, 30), "away");
  LOGICAL crossed = LTRUE;
  EXPECT_TRUE(isTrue(LFBNPOLYINPOLY(inner, outer, crossed)));
  EXPECT_FALSE(isTrue(crossed));
  EXPECT_FALSE(isTrue(LFBNPOLYINPOLY(outer, inner, crossed)));
  EXPECT_FALSE(isTrue(crossed));
  EXPECT_FALSE(isTrue(LFBNPOLYINPOLY(across, outer, crossed)));
  EXPECT_TRUE(isTrue(crossed));
  EXPECT_FALSE(isTrue(LFBNPOLYINPOLY(outer, across, crossed)));
  EXPECT_TRUE(isTrue(crossed));
  EXPECT_FALSE(isTrue(LFBNPOLYINPOLY(away, outer, crossed)));
  EXPECT_FALSE(isTrue(crossed));
  EXPECT_FALSE(isTrue(LFBNPOLYINPOLY(inner, inner, crossed)));
  EXPECT_FALSE(isTrue(crossed));
}
