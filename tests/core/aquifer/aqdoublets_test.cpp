// Automatic doublets along property polygons: the table holds the doublets a plain walk over the
// polygons' sides makes when it cuts each side at the nodes of the layer's polygons within the
// snapping length of it, nodes within that length of each other being one (the first met), and
// stores each piece once (either way round) and stops storing at the table's limit, in the same
// order; a full table refuses with one message per generation. A piece with the same values
// either side holds no doublet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "aq_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqinput.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/aqsnap.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/elements/doublets.h"
#include "core/shell/entry.h"

using namespace core;

namespace {

const std::string kLimit = "+++max.number of elements,   3000 exceeded+++";

using Nodes = std::vector<cdouble>;

// The nodes of the square (x0, y0) of side s, k nodes a side, counter-clockwise.
Nodes square(double x0, double y0, double s, int k) {
  Nodes n;
  const double d = s / k;
  for (int i = 0; i < k; ++i) n.push_back({x0 + i * d, y0});
  for (int i = 0; i < k; ++i) n.push_back({x0 + s, y0 + i * d});
  for (int i = 0; i < k; ++i) n.push_back({x0 + s - i * d, y0 + s});
  for (int i = 0; i < k; ++i) n.push_back({x0, y0 + s - i * d});
  return n;
}

Nodes shifted(Nodes n, cdouble by) {
  for (cdouble& z : n) z += by;
  return n;
}

struct Doublet {
  cdouble z1, z2;
  int layer;
};

// The text of a point as the printed comparison sees it.
std::string printed(const cdouble& z) {
  char t[80];
  std::snprintf(t, sizeof t, "%.15le %.15le", z.real(), z.imag());
  return t;
}

class AqDoubletsTest : public AqTest {
 protected:
  void SetUp() override {
    AqTest::SetUp();
    host().autoDoublets = true;
    host().doubletOrder = 2;
    host().overspec = 1;
  }

  // The GUI's push of the polygons (each with a conductivity, in its layer of `layers`, layer 1
  // where none is given) and its preparation.
  // value: the first polygon's conductivity, the next ones' one more each (the layer's is 1).
  void push(const std::vector<Nodes>& polygons, const std::vector<int>& layers = {},
            double value = 2.0) {
    BNRESETGUI();
    AQRESETGUI();
    for (std::size_t p = 0; p < polygons.size(); ++p) {
      const std::string key = "P" + std::to_string(p);
      const std::vector<int> codes(key.begin(), key.end());
      BNADDPOLYGON(polygons[p].data(), static_cast<int>(polygons[p].size()), codes.data(),
                   static_cast<int>(codes.size()));
      const int layer = p < layers.size() ? layers[p] : 1;
      AQCHKLAYER(layer);
      const int c = AQADDPOLY(layer, BNGETNPOLY());
      AQADDDATA(1, layer, c, value + static_cast<double>(p), polygons[p][0]);
    }
    ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LTRUE)));
  }

  // The walk over the sides of the property polygons by layer and number, against the layers
  // and printed end points of the doublets kept so far; refused counts the sides the limit
  // turned away.
  std::vector<Doublet> reference(int& refused) {
    std::vector<Doublet> kept;
    std::set<std::string> seen;
    refused = 0;
    const double tol = aqSnapTolerance();
    const AqData& a = AQDATA;
    for (int j = 1; j <= a.NLAYERS; ++j) {
      // The layer's points: a node within tol of one met before is that one.
      std::vector<cdouble> points;
      const auto point = [&](const cdouble& z) {
        for (const cdouble& p : points)
          if (std::abs(p - z) <= tol) return p;
        points.push_back(z);
        return z;
      };
      for (int c = 1; c <= a.NAQPOLY; ++c)
        for (int k = 1; a.AQPOLYLAYER[c] == j && k <= BNNSIDES(a.AQPOLYBN[c]); ++k) {
          cdouble z;
          BNGETNODE(z, k, a.AQPOLYBN[c]);
          point(z);
        }
      for (int c = 1; c <= a.NAQPOLY; ++c) {
        if (a.AQPOLYLAYER[c] != j) continue;
        const int p = a.AQPOLYBN[c];
        for (int k = 1; k <= BNNSIDES(p); ++k) {
          cdouble start, end;
          BNGETNODE(start, k, p);
          BNGETNODE(end, k + 1, p);
          start = point(start);
          end = point(end);
          // The side's pieces between the points that lie within tol of it.
          std::vector<std::pair<double, cdouble>> cuts;
          for (const cdouble& z : points) {
            const double s = ((z - start) * std::conj(end - start)).real() / std::norm(end - start);
            if (s <= 0.0 || s >= 1.0 || std::abs(start + s * (end - start) - z) > tol ||
                std::abs(z - start) <= tol || std::abs(z - end) <= tol)
              continue;
            cuts.push_back({s, z});
          }
          std::sort(cuts.begin(), cuts.end(),
                    [](const auto& x, const auto& y) { return x.first < y.first; });
          cuts.push_back({1.0, end});
          cdouble z1 = start;
          for (const auto& cut : cuts) {
            const cdouble z2 = cut.second;
            const std::string in = std::to_string(j) + ":";
            // A piece inside a polygon smaller than those it bounds has that one either side.
            const cdouble mid = 0.5 * (z1 + z2), off = 0.01 * (z2 - z1) / std::abs(z2 - z1);
            const bool sameFace = smallestHolding(j, mid + cdouble(0, 1) * off) ==
                                  smallestHolding(j, mid - cdouble(0, 1) * off);
            if (!sameFace && seen.count(in + printed(z1) + "|" + printed(z2)) == 0 &&
                seen.count(in + printed(z2) + "|" + printed(z1)) == 0) {
              if (static_cast<int>(kept.size()) == MAXDB) {
                ++refused;
              } else {
                kept.push_back({z1, z2, j});
                seen.insert(in + printed(z1) + "|" + printed(z2));
              }
            }
            z1 = z2;
          }
        }
      }
    }
    return kept;
  }

  // The smallest of the layer's polygons holding z, 0 for none.
  static int smallestHolding(int layer, const cdouble& z) {
    const AqData& a = AQDATA;
    int best = 0;
    for (int c = 1; c <= a.NAQPOLY; ++c) {
      if (a.AQPOLYLAYER[c] != layer) continue;
      const int p = a.AQPOLYBN[c];
      Nodes v;
      for (int k = 1; k <= BNNSIDES(p); ++k) {
        cdouble node;
        BNGETNODE(node, k, p);
        v.push_back(node);
      }
      if (isTrue(LFBNINLIST(z, static_cast<int>(v.size()), v.data())) &&
          (best == 0 || BNGETAREA(p) < BNGETAREA(a.AQPOLYBN[best])))
        best = c;
    }
    return best;
  }

  // The table holds the reference's doublets in its order, and the limit message came once if
  // the reference refused any.
  void expectReference(const std::string& stage) {
    int refused = 0;
    const std::vector<Doublet> expected = reference(refused);
    ASSERT_EQ(DBGETNUMBER(), static_cast<int>(expected.size())) << stage;
    for (int i = 1; i <= DBGETNUMBER(); ++i) {
      int layer = 0, order = 0, over = 0;
      cdouble z1, z2;
      DBGET(i, layer, z1, z2, order, over);
      const Doublet& e = expected[static_cast<std::size_t>(i - 1)];
      ASSERT_TRUE(z1 == e.z1 && z2 == e.z2) << stage << ": doublet " << i;
      ASSERT_EQ(layer, e.layer) << stage << ": doublet " << i;
      ASSERT_EQ(order, 2);
      ASSERT_EQ(over, 1);
    }
    int messages = 0;
    for (const std::string& line : host().errors) messages += line == kLimit;
    EXPECT_EQ(messages, refused > 0 ? 1 : 0) << stage;
    host().errors.clear();
  }
};

}  // namespace

TEST_F(AqDoubletsTest, LayoutsMakeTheWalksDoublets) {
  const double tiny = std::nextafter(10.0, 11.0) - 10.0;
  struct Case {
    const char* name;
    std::vector<Nodes> polygons;
    std::vector<int> layers = {};  // none: all in layer 1
  };
  const std::vector<Case> cases = {
      {"shared sides", {square(0, 0, 10, 5), square(10, 0, 10, 5), square(0, 10, 10, 5),
                        square(10, 10, 10, 5), square(20, 0, 10, 5)}},
      // A side that meets the neighbours' nodes is cut there: the pieces are the neighbours'
      // sides, stored once.
      {"split sides", {square(0, 0, 10, 1), square(10, 0, 10, 2), square(0, 10, 10, 2)}},
      // Nested polygons: a hole in a zone, an island in the hole, an inner polygon on a side.
      {"holes", {square(0, 0, 30, 6), square(10, 10, 10, 2), square(12.5, 12.5, 5, 1),
                 square(0, 0, 10, 2)}},
      // End points within the snapping length of each other are one: the squares share
      // doublets, with the first square's ends.
      {"nearly equal nodes", {square(0, 0, 10, 1), shifted(square(10, 0, 10, 1), {tiny, 0}),
                            shifted(square(0, 10, 10, 1), {-3e-3, 2e-3})}},
      // A long slanted side through the corners of a row of squares on its diagonal, two of
      // them shared, and nodes 0.1 mm and 1 mm off it and 0.01 mm below a square's top (on
      // the side of the triangle they belong to): each cuts the side it lies beside.
      {"slanted side", {{{0, 0}, {50, 50}, {0, 50}}, square(10, 10, 10, 2), square(20, 20, 10, 3),
                        square(30, 30, 10, 1), {{24, 26}, {25.5, 25.5 + 1e-4}, {27.5, 30 - 1e-5}},
                        {{41, 44}, {42.5, 42.5 + 1e-3}, {44, 47}}}},
      // One outline in three layers, and beside it in layer 2 a square that shares its side: each
      // layer has doublets of its own, cut where its own polygons meet.
      {"one outline in three layers",
       {square(0, 0, 10, 5), square(0, 0, 10, 5), square(0, 0, 10, 5), square(10, 0, 10, 2)},
       {1, 2, 3, 2}},
  };
  for (const Case& c : cases) {
    push(c.polygons, c.layers);
    expectReference(c.name);
  }
  // The outline's 20 sides in each layer, in layer 2 one cut at the neighbour's node and its six
  // sides off the shared one.
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(DBDATA.NDBLAYER[j], j == 2 ? 27 : 20) << j;
  // A polygon moved and pushed again: the doublets follow it, none of its old place remains.
  std::vector<Nodes> layout = cases[0].polygons;
  push(layout);
  const int before = DBGETNUMBER();
  layout[1] = shifted(layout[1], {0.5, 40});
  push(layout);
  expectReference("moved");
  EXPECT_EQ(DBGETNUMBER(), before + 15);  // the sides it shared with three neighbours
  layout[1] = square(10, 0, 10, 5);
  push(layout);
  expectReference("moved back");
  EXPECT_EQ(DBGETNUMBER(), before);
}

// 32 squares of 100 sides, apart: 3200 sides for a table of 3000. The AQUIFER command's exit
// keeps the first 3000 in the walk's order with one message, and so does every later exit.
TEST_F(AqDoubletsTest, FullTableRefusesWithOneMessagePerGeneration) {
  std::vector<Nodes> layout;
  for (int p = 0; p < 32; ++p) layout.push_back(square(200.0 * (p % 8), 200.0 * (p / 8), 100, 25));
  push(layout);
  expectReference("pushed");
  EXPECT_EQ(DBGETNUMBER(), MAXDB);
  for (int exits = 1; exits <= 2; ++exits) {
    script({"ORDE 2", "OVER 1", "AUTO ON", "POLY P3", "PERM 650 50 9", "RETU"});
    AQINPUT(WORK1, NBASE, WORK2, NWORK2);
    expectReference("exit " + std::to_string(exits));
  }
}

// A layout pushed again keeps its doublets and their strengths: the table holds every piece of
// the walk once, shared sides run the other way round included. A changed layout makes them
// afresh, without strengths.
TEST_F(AqDoubletsTest, TheSameLayoutKeepsItsDoubletsStrengths) {
  struct Case {
    const char* name;
    std::vector<Nodes> polygons;
    std::vector<int> layers = {};  // none: all in layer 1
  };
  std::vector<Nodes> block;
  for (int p = 0; p < 12; ++p) block.push_back(square(10.0 * (p % 4), 10.0 * (p / 4), 10, 5));
  const std::vector<Case> cases = {
      {"a block of shared sides", block},
      {"split sides", {square(0, 0, 10, 1), square(10, 0, 10, 2), square(0, 10, 10, 2)}},
      {"holes", {square(0, 0, 30, 6), square(10, 10, 10, 2), square(12.5, 12.5, 5, 1),
                 square(0, 0, 10, 2)}},
      {"one outline in two layers", {square(0, 0, 10, 5), square(0, 0, 10, 5)}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    push(c.polygons, c.layers);
    const int n = DBGETNUMBER();
    ASSERT_GT(n, 0);
    for (int i = 1; i <= n; ++i) DBARRAYS.DBA[i][1] = i;  // as a solve leaves them
    push(c.polygons, c.layers);
    expectReference("again");
    for (int i = 1; i <= n; ++i) ASSERT_EQ(DBARRAYS.DBA[i][1], i) << i;
    std::vector<Nodes> moved = c.polygons;
    moved.back() = shifted(moved.back(), {0, 100});
    push(moved, c.layers);
    expectReference("moved");
    for (int i = 1; i <= DBGETNUMBER(); ++i) ASSERT_EQ(DBARRAYS.DBA[i][1], 0.0) << i;
  }
}

// Where polygons meet, a piece with the same values either side holds no doublet: the sides of
// a polygon with the layer's values, and a side two polygons of equal values share. The faces
// keep their doublets where values differ.
TEST_F(AqDoubletsTest, NoDoubletWhereTheValuesAreTheSameEitherSide) {
  // Three squares in a row: the first with the layer's conductivity (1), the others 2 and 2.
  push({square(0, 0, 10, 1), square(10, 0, 10, 1), square(20, 0, 10, 1)}, {}, 1.0);
  script({"POLY P2", "PERM 25 5 2", "RETU"});
  AQINPUT(WORK1, NBASE, WORK2, NWORK2);
  std::set<std::string> held;
  for (int i = 1; i <= DBGETNUMBER(); ++i) {
    int layer = 0, order = 0, over = 0;
    cdouble z1, z2;
    DBGET(i, layer, z1, z2, order, over);
    held.insert(printed(z1) + "|" + printed(z2));
  }
  // The first square's outer sides and the side the others share: none. The side between the
  // first and the second, the second's top and bottom and the third's three outer sides.
  EXPECT_EQ(held.size(), 6u);
  EXPECT_EQ(held.count(printed({10, 0}) + "|" + printed({10, 10})), 1u);
  EXPECT_EQ(held.count(printed({20, 0}) + "|" + printed({20, 10})), 0u);
  EXPECT_EQ(held.count(printed({0, 0}) + "|" + printed({10, 0})), 0u);
}
