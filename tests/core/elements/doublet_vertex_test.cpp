// Heads at the vertices of a property polygon with automatic doublets, on the line of a side
// just beyond a vertex and on a side: each is the head its surroundings approach, in CHECK's
// evaluation and in a grid whose nodes land on the vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/shell/entry.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

struct Model {
  const char* name;
  std::vector<std::string> nodes;  // polygon Z, counter-clockwise
  std::vector<std::string> order;  // ORDE and OVER lines, or none for the default
  const char* perm;                // the conductivity inside
  std::vector<cdouble> points;     // vertices, the line of a side, sides
};

// k 10 outside, reference head 0 at (0, 3000), uniform flow 1 at 30 degrees.
std::vector<std::string> modelLines(const Model& m) {
  std::vector<std::string> lines = {"poly", "input Z"};
  lines.insert(lines.end(), m.nodes.begin(), m.nodes.end());
  lines.insert(lines.end(), {"retu", "aqui", "perm 10", "thic 10", "base -20"});
  lines.insert(lines.end(), m.order.begin(), m.order.end());
  lines.insert(lines.end(), {"auto on", "poly Z", m.perm, "retu", "refe", "0 3000 0", "retu",
                             "give", "unif 1 30", "retu", "solv"});
  return lines;
}

const std::vector<std::string> kTriangle = {"0 0", "200 0", "100 170"};
const std::vector<std::string> kSquare = {"0 0", "200 0", "200 200", "0 200"};
const std::vector<std::string> kOrder3 = {"orde 3", "over 2"};

}  // namespace

class DoubletVertexTest : public CoreTest {};

TEST_F(DoubletVertexTest, HeadAtAVertexIsTheHeadAroundIt) {
  const std::vector<cdouble> triangle = {{0, 0}, {200, 0}, {100, 170}, {-0.0001, 0}, {150, 85}};
  const std::vector<cdouble> square = {{0, 0},       {200, 0},  {200, 200}, {0, 200},
                                       {-0.0001, 0}, {100, 0}};
  const std::vector<Model> models = {
      {"triangle k 50", kTriangle, kOrder3, "perm 100 50 50", triangle},
      {"triangle k 2", kTriangle, kOrder3, "perm 100 50 2", triangle},
      {"triangle k 50, default order", kTriangle, {}, "perm 100 50 50", triangle},
      {"square k 50, default order", kSquare, {}, "perm 100 50 50", square},
      {"square k 2", kSquare, kOrder3, "perm 100 50 2", square},
  };
  for (const Model& m : models) {
    resetCoreForTest();
    runMain(modelLines(m));
    for (const cdouble& z : m.points) {
      double mean = 0.0;
      for (const cdouble step : {cdouble(1, 1), cdouble(-1, -1), cdouble(1, -1), cdouble(-1, 1)})
        mean += SPHEADD(1, z + 0.001 * step) / 4.0;
      const double head = SPHEADD(1, z);
      EXPECT_NEAR(head, mean, 0.1) << m.name << " at " << z;
      // The discharge grows without bound towards a vertex where the jumps of its doublets
      // differ; there it is the one a few millimetres out (at most some hundreds in a uniform
      // flow of 1), not the 1e8 of a point 1e-8 off the vertex.
      const cdouble q = SPDISCHD(1, z);
      EXPECT_LT(std::abs(q), 1e4) << m.name << " at " << z;
    }
  }
}

// A grid of 10 m whose nodes land on the triangle's vertices: no node there is a pit.
TEST_F(DoubletVertexTest, GridNodeOnAVertexIsNoPit) {
  std::vector<std::string> lines = modelLines({"triangle", kTriangle, kOrder3, "perm 100 50 50", {}});
  lines.insert(lines.end(), {"wind -100 -100 300 300", "grid 40", "grid", "awri", "grid",
                             "heads.asc", "retu", "retu", "st"});
  for (const std::string& l : lines) host().script.push_back(l);
  try {
    GUISETUP(1);
    INITGRIDSCRATCH();
    GUISETUP(0);
  } catch (const host::EndOfInput&) {
    FAIL() << "the script ran out:\n" << console();
  }
  std::ifstream in("heads.asc");
  ASSERT_TRUE(in) << console();
  std::string word;
  int ncols = 0, nrows = 0;
  double xll = 0, yll = 0, cell = 0, nodata = 0;
  in >> word >> ncols >> word >> nrows >> word >> xll >> word >> yll >> word >> cell >> word >>
      nodata;
  ASSERT_EQ(ncols, 41);
  ASSERT_EQ(nrows, 41);
  std::vector<double> v(static_cast<std::size_t>(ncols * nrows));
  for (double& x : v) ASSERT_TRUE(in >> x);
  for (const cdouble& z : {cdouble(0, 0), cdouble(200, 0), cdouble(100, 170)}) {
    const int col = static_cast<int>(std::lround((z.real() - xll - cell / 2) / cell));
    const int row = nrows - 1 - static_cast<int>(std::lround((z.imag() - yll - cell / 2) / cell));
    double low = 1e30, high = -1e30;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        if (dr != 0 || dc != 0) {
          low = std::min(low, v[(row + dr) * ncols + col + dc]);
          high = std::max(high, v[(row + dr) * ncols + col + dc]);
        }
    const double node = v[row * ncols + col];
    EXPECT_GE(node, low) << z;
    EXPECT_LE(node, high) << z;
  }
}

namespace {

// Polygons that share sides or vertices, each with its conductivity (k 10 outside).
struct Meeting {
  const char* name;
  std::vector<std::vector<std::string>> polygons;  // nodes, counter-clockwise
  std::vector<std::string> perms;                  // one PERM line for each polygon
  std::vector<cdouble> points;                     // shared vertices and points on shared sides
};

std::vector<std::string> meetingLines(const Meeting& m) {
  std::vector<std::string> lines = {"poly"};
  for (std::size_t p = 0; p < m.polygons.size(); ++p) {
    lines.push_back("input P" + std::to_string(p + 1));
    lines.insert(lines.end(), m.polygons[p].begin(), m.polygons[p].end());
  }
  lines.insert(lines.end(),
               {"retu", "aqui", "perm 10", "thic 10", "base -20", "orde 3", "over 2", "auto on"});
  for (std::size_t p = 0; p < m.polygons.size(); ++p)
    lines.insert(lines.end(), {"poly P" + std::to_string(p + 1), m.perms[p]});
  lines.insert(lines.end(),
               {"retu", "refe", "0 3000 0", "retu", "give", "unif 1 30", "retu", "solv"});
  return lines;
}

}  // namespace

// Where two or three polygons meet, along a side they share or at a vertex, the head is the
// mean of the heads 1 mm around (they differ by a few centimetres at most); without the limit
// such points read 1.2 m low or 1.8 m high.
TEST_F(DoubletVertexTest, HeadWherePolygonsMeetIsTheHeadAroundIt) {
  const std::vector<Meeting> meetings = {
      {"two squares",
       {{"0 0", "100 0", "100 100", "0 100"}, {"100 0", "200 0", "200 100", "100 100"}},
       {"perm 50 50 100", "perm 150 50 2"},
       {{100, 50}, {100, 0}, {100, 100}, {100, 20}}},
      {"a square and a smaller rectangle after it",
       {{"0 0", "100 0", "100 100", "0 100"}, {"100 0", "150 0", "150 100", "100 100"}},
       {"perm 50 50 100", "perm 120 50 2"},
       {{100, 50}, {100, 0}, {100, 100}, {100, 20}}},
      {"two triangles at a vertex",
       {{"0 0", "100 0", "100 100"}, {"100 100", "200 100", "200 200"}},
       {"perm 70 30 100", "perm 170 130 2"},
       {{100, 100}}},
      {"three triangles at a vertex",
       {{"0 0", "100 0", "50 86.6025"},
        {"0 0", "50 86.6025", "-50 86.6025"},
        {"0 0", "-50 86.6025", "-100 0"}},
       {"perm 50 30 100", "perm 0 60 2", "perm -50 30 30"},
       {{0, 0}, {50, 86.6025}, {-50, 86.6025}, {25, 43.30125}, {-25, 43.30125}}},
  };
  for (const Meeting& m : meetings) {
    resetCoreForTest();
    runMain(meetingLines(m));
    for (const cdouble& z : m.points) {
      double mean = 0.0;
      for (const cdouble step : {cdouble(1, 1), cdouble(-1, -1), cdouble(1, -1), cdouble(-1, 1)})
        mean += SPHEADD(1, z + 0.001 * step) / 4.0;
      EXPECT_NEAR(SPHEADD(1, z), mean, 0.05) << m.name << " at " << z;
      EXPECT_LT(std::abs(SPDISCHD(1, z)), 1e4) << m.name << " at " << z;
    }
  }
}

// A rectangle of one conductivity, once as one polygon and once as two pieces that share a side
// (the one polygon has the pieces' outer nodes too): the shared side carries no jump, so the
// heads agree everywhere but within the node tolerance of where the shared side meets the
// outline. There a point is the vertex (the mean of the heads round it) for the pieces, whose
// longer shared side widens the zone to 1.4 mm, and a point beside it for the one polygon; with
// a well 9 m off the outline the heads round that vertex differ with the direction by 2 cm,
// and the two agree within that spread.
TEST_F(DoubletVertexTest, SplittingAPolygonAlongASideKeepsTheHeadsAtTheJunction) {
  auto model = [](bool split) {
    std::vector<std::string> lines = {"poly", "input A"};
    if (split)
      lines.insert(lines.end(), {"0 0", "177 0", "177 280", "0 280", "input B", "177 0", "358 0",
                                 "358 280", "177 280"});
    else
      lines.insert(lines.end(), {"0 0", "177 0", "358 0", "358 280", "177 280", "0 280"});
    lines.insert(lines.end(), {"retu", "aqui", "perm 11", "thic 10", "base -58", "orde 2", "over 1",
                               "auto on", "poly A", "perm 88 140 8"});
    if (split) lines.insert(lines.end(), {"poly B", "perm 267 140 8"});
    lines.insert(lines.end(), {"retu", "refe", "5000 0 26", "retu", "well", "give",
                               "170 -9 66 0.3", "retu", "solv"});
    return lines;
  };
  // Round each junction: on it, 1 mm (within the zone), 4 mm and 1 m (outside it).
  const std::vector<cdouble> junctions = {{177, 0}, {177, 280}};
  std::vector<cdouble> points;
  for (const cdouble& j : junctions) {
    points.push_back(j);
    for (const double r : {0.001, 0.004, 1.0})
      for (int k = 0; k < 8; ++k) points.push_back(j + std::polar(r, k * 0.25 * M_PI));
  }
  std::vector<double> whole;
  resetCoreForTest();
  runMain(model(false));
  for (const cdouble& z : points) whole.push_back(SPHEADD(1, z));
  resetCoreForTest();
  runMain(model(true));
  for (std::size_t j = 0; j < junctions.size(); ++j) {
    const std::size_t first = j * 25;
    const auto ring = whole.begin() + static_cast<long>(first + 9);
    const double spread = *std::max_element(ring, ring + 8) - *std::min_element(ring, ring + 8);
    for (std::size_t k = first; k < first + 25; ++k) {
      const bool inZone = k > first && k <= first + 8;
      EXPECT_NEAR(SPHEADD(1, points[k]), whole[k], inZone ? spread : 1e-4) << "at " << points[k];
    }
  }
}

// A polygon whose side is T-joined by two others: its doublets are cut at their node, so the
// pieces at the side's ends are shorter than the side. The aquifer takes a point within its
// tolerance of the side's end (1.5 mm here, half the side times 1e-5) as that node, inside the
// polygon, though the pieces' own end zones reach only 0.75 mm. Points past the ends, on the
// side's line and beside it, lie between the heads on a 4 mm ring round the node; they read the
// potential of the outside with the polygon's conductivity before (11.7 to 12.4 m low here).
TEST_F(DoubletVertexTest, PointsWithinTheToleranceOfATJoinedSidesEndAreItsNode) {
  const std::vector<std::vector<std::string>> pieces = {
      {"0 0", "100 0", "100 300", "0 300"},
      {"100 0", "200 0", "200 150", "100 150"},
      {"100 150", "200 150", "200 300", "100 300"}};
  const std::vector<Meeting> models = {
      {"one conductivity", pieces, {"perm 50 150 90", "perm 150 75 90", "perm 150 225 90"}, {}},
      {"three conductivities", pieces, {"perm 50 150 90", "perm 150 75 2", "perm 150 225 40"}, {}},
  };
  struct Near {
    cdouble node, point;
  };
  const std::vector<Near> near = {{{100, 300}, {100, 300.001}},
                                  {{100, 300}, {100, 300.0014}},
                                  {{100, 300}, {99.9995, 300.0012}},
                                  {{100, 0}, {100, -0.001}},
                                  {{100, 0}, {100.0004, -0.0011}}};
  for (const Meeting& m : models) {
    resetCoreForTest();
    runMain(meetingLines(m));
    for (const Near& n : near) {
      double low = 1e300, high = -1e300;
      for (int k = 0; k < 16; ++k) {
        const double h = SPHEADD(1, n.node + std::polar(0.004, k * 0.125 * M_PI));
        low = std::min(low, h);
        high = std::max(high, h);
      }
      const double h = SPHEADD(1, n.point);
      EXPECT_GE(h, low) << m.name << " at " << n.point;
      EXPECT_LE(h, high) << m.name << " at " << n.point;
    }
  }
}

// Where two pieces of one conductivity meet the outline, a point within the node tolerance of
// that node (1.4 mm: the shared side is long) is the node, and its head is the node's. The
// doublets through the node hold their limit there; the other terms used to be taken at the
// point, which gave the head in the zone a slope of 0.35 m a metre (3.5e-4 m 1 mm from the
// node, a step of 0.5 mm at the zone's edge) against the 2e-5 the heads round it vary by.
TEST_F(DoubletVertexTest, PointsInANodesZoneTakeItsHead) {
  auto model = [](bool split) {
    std::vector<std::string> lines = {"poly", "input A"};
    if (split)
      lines.insert(lines.end(), {"-572 384", "-494 384", "-494 670", "-572 670", "input B",
                                 "-494 384", "-453 384", "-453 670", "-494 670"});
    else
      lines.insert(lines.end(), {"-572 384", "-494 384", "-453 384", "-453 670", "-494 670",
                                 "-572 670"});
    lines.insert(lines.end(), {"retu", "aqui", "perm 6", "thic 8", "base -46", "orde 4",
                               "over 1", "auto on", "poly A", "perm -533 527 34"});
    if (split) lines.insert(lines.end(), {"poly B", "perm -473.5 527 34"});
    lines.insert(lines.end(), {"retu", "refe", "2450.757322 -4358.186383 24", "retu", "give",
                               "unif 0.3 176", "retu", "well", "give", "532 347 126 0.3", "retu",
                               "solv"});
    return lines;
  };
  const cdouble node(-494, 384);
  for (const bool split : {false, true}) {
    SCOPED_TRACE(split ? "two pieces" : "one polygon");
    resetCoreForTest();
    runMain(model(split));
    double low = 1e300, high = -1e300;
    for (int k = 0; k < 16; ++k) {
      const double h = SPHEADD(1, node + std::polar(0.004, k * 0.125 * M_PI));
      low = std::min(low, h);
      high = std::max(high, h);
    }
    ASSERT_LT(high - low, 2e-4);
    for (const double r : {3e-4, 1e-3, 1.4e-3})
      for (int k = 0; k < 8; ++k) {
        const cdouble z = node + std::polar(r, k * 0.25 * M_PI);
        const double h = SPHEADD(1, z);
        EXPECT_GE(h, low) << "at " << z;
        EXPECT_LE(h, high) << "at " << z;
      }
  }
}
