// Automatic doublets along property polygons: the table holds the doublets a plain walk over the
// polygons' sides makes when it cuts each side at the nodes of the layer's other polygons on it
// (a node that several of them share once),
// drops a piece whose layer and printed end points (either order) equal those of a stored doublet and
// stops storing at the table's limit, in the same order; a full table refuses with one message
// per generation.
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
#include "core/aquifer/bnstore.h"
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
  void push(const std::vector<Nodes>& polygons, const std::vector<int>& layers = {}) {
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
      AQADDDATA(1, layer, c, 1.0 + static_cast<double>(p), polygons[p][0]);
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
    const AqData& a = AQDATA;
    for (int j = 1; j <= a.NLAYERS; ++j)
      for (int c = 1; c <= a.NAQPOLY; ++c) {
        if (a.AQPOLYLAYER[c] != j) continue;
        const int p = a.AQPOLYBN[c];
        for (int k = 1; k <= BNNSIDES(p); ++k) {
          cdouble start, end;
          BNGETNODE(start, k, p);
          BNGETNODE(end, k + 1, p);
          // The side's pieces between the nodes of the layer's other polygons that lie on it.
          std::vector<std::pair<double, cdouble>> cuts;
          for (int other = 1; other <= a.NAQPOLY; ++other) {
            if (other == c || a.AQPOLYLAYER[other] != j) continue;
            for (int m = 1; m <= BNNSIDES(a.AQPOLYBN[other]); ++m) {
              cdouble node;
              BNGETNODE(node, m, a.AQPOLYBN[other]);
              const cdouble along = (node - start) / (end - start);  // 0 .. 1 on the side
              if (std::fabs(along.imag()) * 2 <= a.AQTOL && along.real() * 2 > a.AQTOL &&
                  (1 - along.real()) * 2 > a.AQTOL)
                cuts.push_back({along.real(), node});
            }
          }
          std::sort(cuts.begin(), cuts.end(),
                    [](const auto& x, const auto& y) { return x.first < y.first; });
          cuts.push_back({1.0, end});
          cdouble z1 = start;
          double from = 0.0;
          for (std::size_t n = 0; n < cuts.size(); ++n) {
            const auto& cut = cuts[n];
            // A node of two other polygons (their shared corner) cuts once.
            if (n + 1 < cuts.size() && (cut.first - from) * 2 <= a.AQTOL) continue;
            from = cut.first;
            const cdouble z2 = cut.second;
            const std::string in = std::to_string(j) + ":";
            if (seen.count(in + printed(z1) + "|" + printed(z2)) == 0 &&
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
    return kept;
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
  const double tiny = std::nextafter(10.0, 11.0) - 10.0;  // 10 and 10 + tiny print alike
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
      // End points that differ in their last bits print alike and share a doublet; ones that
      // print differently do not.
      {"printed equality", {square(0, 0, 10, 1), shifted(square(10, 0, 10, 1), {tiny, 0}),
                            shifted(square(0, 10, 10, 1), {0, 1e-9})}},
      // A long slanted side through the corners of a row of squares on its diagonal, two of
      // them shared, and nodes just within and just beyond the tolerance of it and of a
      // square's top.
      {"slanted side", {{{0, 0}, {50, 50}, {0, 50}}, square(10, 10, 10, 2), square(20, 20, 10, 3),
                        square(30, 30, 10, 1), {{24, 26}, {25.5, 25.5 - 1e-4}, {27.5, 30 + 1e-5}},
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
