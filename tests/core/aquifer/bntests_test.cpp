#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "bn_fixture.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/numerics/cmap.h"

using namespace core;

namespace {

// An L: the square (0,0)-(4,4) without its upper right quarter, counter-clockwise.
const BnTest::Nodes kEll = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};

// The inside test side by side for every point: local coordinates of each side, all on the
// left, within t of a node, then the winding sum of the angles the sides are seen under.
bool insideBySides(const cdouble& z, const BnTest::Nodes& v, double t) {
  const int n = static_cast<int>(v.size());
  double x0 = v[0].real(), x1 = x0, y0 = v[0].imag(), y1 = y0;
  for (const cdouble& a : v) {
    x0 = std::min(x0, a.real()), x1 = std::max(x1, a.real());
    y0 = std::min(y0, a.imag()), y1 = std::max(y1, a.imag());
  }
  if ((z.real() < x0 && z.imag() < y0) || (z.real() > x1 && z.imag() > y1)) return false;
  std::vector<cdouble> local(n);
  bool allLeft = true;
  for (int j = 0; j < n; ++j) {
    CMAPLOC(local[j], z, v[j], v[(j + 1) % n]);
    if (local[j].imag() < 0.0) allLeft = false;
  }
  if (allLeft) return true;
  double w = 0.0;
  for (const cdouble& Z : local) {
    const double x = Z.real(), y = Z.imag();
    for (const double end : {1.0, -1.0})
      if (t >= 0.0 && (x - end) * (x - end) + y * y <= t * t) return true;
    const double a = std::atan2(2.0 * y, x * x + y * y - 1.0);
    w += a == -std::numbers::pi ? std::numbers::pi : a;
  }
  return std::abs(w) > static_cast<double>(6.2f);
}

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

// Points away from a polygon are decided without its sides' angles: the answer must be the
// whole test's on the box's edges and just beyond them, on the sides' lines extended, at the
// nodes and within their tolerance, inside, outside and far, for polygons either way round,
// with a side folded back on the one before, and all on one line.
TEST_F(BnTest, PointsBesideTheBoxAsTheWholeTest) {
  const double big = 3e5;
  const std::vector<std::pair<Nodes, const char*>> polygons = {
      {kEll, "ell"},
      {{{0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}, {0, 0}}, "ell, clockwise"},
      {{{0, 0}, {4, 1}, {1, 4}}, "triangle"},
      {{{0, 0}, {4, 0}, {4, 4}, {4, 2}, {4, 6}, {0, 4}}, "a side back along the one before"},
      {{{0, 0}, {2, 0}, {4, 0}}, "all on one line"},
      {{{big, big}, {big + 4, big}, {big + 4, big + 3}, {big, big + 3}}, "far from the origin"},
  };
  std::vector<double> offsets = {0.0, 1e-12, 1e-9, 1e-7, 1e-6, 1e-5, 2e-5, 1e-4, 1e-2, 0.5, 1.0, 40.0};
  for (std::size_t k = 0, n = offsets.size(); k < n; ++k) offsets.push_back(-offsets[k]);
  for (std::size_t k = 0; k < polygons.size(); ++k) {
    const auto& [typed, what] = polygons[k];
    Nodes apart = typed;  // each its own place: the store shares nodes
    for (cdouble& a : apart) a += cdouble(20.0 * k, 0.0);
    const int before = BNGETNPOLY(), p = add(apart, "P" + std::to_string(k));
    ASSERT_EQ(p, before + 1) << what;
    const Nodes v = nodes(p);  // as the store keeps them
    double x0 = v[0].real(), x1 = x0, y0 = v[0].imag(), y1 = y0;
    for (const cdouble& a : v) {
      x0 = std::min(x0, a.real()), x1 = std::max(x1, a.real());
      y0 = std::min(y0, a.imag()), y1 = std::max(y1, a.imag());
    }
    std::vector<cdouble> points;
    // Along lines through every node and on the box's edges, each moved by the offsets.
    std::vector<double> xs = {x0, x1, 0.5 * (x0 + x1)}, ys = {y0, y1, 0.5 * (y0 + y1)};
    for (const cdouble& a : v) xs.push_back(a.real()), ys.push_back(a.imag());
    for (const double x : xs)
      for (const double y : ys)
        for (const double dx : offsets)
          for (const double dy : offsets) points.push_back({x + dx, y + dy});
    // On each side's line extended beyond both ends.
    for (std::size_t j = 0; j < v.size(); ++j) {
      const cdouble a = v[j], b = v[(j + 1) % v.size()];
      for (const double s : {-3.0, -1.0, -1e-6, 1.0 + 1e-6, 2.0, 5.0}) points.push_back(a + s * (b - a));
    }
    int decided = 0;
    for (const bool kept : {false, true}) {
      std::optional<BnKeepShapes> scope;  // the polygons' boxes kept from their first test
      if (kept) scope.emplace();
      for (const double t : {0.0, 1e-5, 0.01, -1.0}) {
        for (const cdouble& z : points) {
          const bool whole = insideBySides(z, v, t);
          EXPECT_EQ(isTrue(LFBNINPOLY(z, p, t)), whole) << what << " at (" << z.real() - x0
                                                        << ", " << z.imag() - y0 << ") t " << t
                                                        << (kept ? ", boxes kept" : "");
          decided += !whole;
        }
      }
    }
    EXPECT_GT(decided, 0) << what;
  }
}

// A box kept in one scope serves that scope only: a polygon changed between scopes is tested by
// its new nodes. (6, 2) lies outside the first L's box and right of a side of the second, inside
// it: the first box kept would call it clear of the second L.
TEST_F(BnTest, KeptBoxesLastOneScope) {
  const int p = add(kEll, "ell");
  const cdouble z(6, 2);
  {
    const BnKeepShapes scope;
    EXPECT_FALSE(isTrue(LFBNINPOLY(z, p, 0.0)));
  }
  for (int j = 1; j <= BNNSIDES(p); ++j) BNSTORE.ZBNNODE[BNSTORE.IBNNODE[p][j]] *= 2.0;
  const BnKeepShapes outer;
  {
    const BnKeepShapes inner;
    EXPECT_TRUE(isTrue(LFBNINPOLY(z, p, 0.0)));
  }
  EXPECT_TRUE(isTrue(LFBNINPOLY(z, p, 0.0))) << "after an inner scope ended";
}

// An outline that cannot be a polygon: two sides that are not neighbours cross (the first
// crossing in side order is given), a node lies within the snapping length of a side that does
// not end at it, or a side is shorter than that length (its start given). The closing side is
// tested as every other.
TEST_F(BnTest, OutlineCrossingItself) {
  struct Case {
    const char* name;
    Nodes v;
    bool crosses;
    cdouble at;
  };
  const std::vector<Case> cases = {
      {"bow-tie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, true, {50, 50}},
      {"square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, {}},
      {"L", kEll, false, {}},
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, false, {}},
      // Five crossings: the first side's with the third comes first.
      {"pentagram", {{0, 0}, {2, 6}, {4, 0}, {-1, 4}, {5, 4}}, true, {16.0 / 19, 48.0 / 19}},
      {"a node on a side", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, true, {2, 0}},
      {"a node 1 mm off a side", {{0, 0}, {4, 0}, {4, 4}, {2, 0.001}, {0, 4}}, true, {2, 0.001}},
      {"a node 2 cm off a side", {{0, 0}, {4, 0}, {4, 4}, {2, 0.02}, {0, 4}}, false, {}},
      {"a figure-8 through one node",
       {{0, 0}, {100, 100}, {100, 0}, {50, 50}, {50, 50.001}, {0, 100}}, true, {}},
      {"a spike folding back along a side", {{0, 0}, {10, 0}, {10, 10}, {10, 5}, {0, 10}},
       true, {10, 5}},
      {"the closing side crosses the second", {{4, 4}, {4, 0}, {0, 4}, {0, 0}}, true, {2, 2}},
      {"a side of 1e-9", {{0, 0}, {1e-9, 0}, {50, -40}}, true, {0, 0}},
      {"a side of 4 mm", {{0, 0}, {100, 0}, {100, 0.004}, {0, 100}}, true, {100, 0}},
      {"a square at map coordinates", {{5e5, 6e6}, {5e5 + 100, 6e6}, {5e5 + 100, 6e6 + 100},
                                       {5e5, 6e6 + 100}}, false, {}},
      {"a loop through the closing side", {{0, 0}, {4, 0}, {4, 4}, {-1, 2}, {2, 3}, {0, 5}},
       true, {}},
  };
  for (const Case& c : cases) {
    cdouble at{-7, -7};
    const bool crosses =
        isTrue(BNCROSSESITSELF(c.v.data(), static_cast<int>(c.v.size()), at));
    EXPECT_EQ(crosses, c.crosses) << c.name;
    if (!crosses) {
      EXPECT_EQ(at, cdouble{}) << c.name;
    } else if (c.at != cdouble{}) {
      EXPECT_LT(std::abs(at - c.at), 1e-12) << c.name;
    }
  }
  cdouble at;
  ASSERT_TRUE(isTrue(BNCROSSESITSELF(cases[5].v.data(), 5, at)));
  EXPECT_EQ(BNCROSSESITSELFTEXT("Q", at),
            "+++POLYGON Q TOUCHES ITSELF AT  2.00000D+00  0.00000D+00; NOT STORED+++");
  const Nodes sliver = {{0, 0}, {1e-9, 0}, {50, -40}};
  ASSERT_TRUE(isTrue(BNCROSSESITSELF(sliver.data(), 3, at)));
  EXPECT_EQ(BNCROSSESITSELFTEXT("CL", at),
            "+++POLYGON CL HAS A SIDE SHORTER THAN 5.00000D-03 AT  0.00000D+00  0.00000D+00; NOT "
            "STORED+++");
  EXPECT_EQ(BNCROSSESITSELFTEXT("Q0", {50, 50}),
            "+++POLYGON Q0 CROSSES ITSELF AT  5.00000D+01  5.00000D+01; NOT STORED+++");
  EXPECT_EQ(BNCROSSESITSELFTEXT("", {-1.5, 0}),
            "+++THE POLYGON CROSSES ITSELF AT -1.50000D+00  0.00000D+00; NOT STORED+++");
}
