#include "core/output/contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <vector>

#include "core/output/conlevels.h"
#include "core/output/device.h"
#include "core/output/pens.h"
#include "core/shell/entry.h"
#include "grid_fixture.h"

using namespace core;

namespace {

struct Pt {
  double x, y;
};
using Polyline = std::vector<Pt>;

}  // namespace

class ContourTest : public GridTest {
 protected:
  // A grid of nx x ny values f(x, y) over origin (x1, y1) with spacings dx, dy, traced at c
  // with storage of the test's own.
  void trace(int nx, int ny, float x1, float y1, float dx, float dy, float c,
             const std::function<float(float, float)>& f) {
    values_.assign(static_cast<std::size_t>(nx) * ny, 0.0f);
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i)
        values_[static_cast<std::size_t>(i - 1 + (j - 1) * nx)] =
            f(x1 + static_cast<float>(i - 1) * dx, y1 + static_cast<float>(j - 1) * dy);
    traceValues(nx, ny, x1, y1, dx, dy, c);
  }
  void traceValues(int nx, int ny, float x1, float y1, float dx, float dy, float c) {
    bits_.assign(plconBitmapWords(static_cast<std::size_t>(nx) * ny), 0xFFFFFFFFu);
    host().drawing.clear();
    PLCONTRACE(values_.data(), nx, nx, ny, x1, y1, dx, dy, c, bits_);
  }
  // Unit-spaced grid from a table of rows, top row first.
  void traceRows(const std::vector<std::vector<float>>& rows, float c) {
    const int ny = static_cast<int>(rows.size());
    const int nx = static_cast<int>(rows[0].size());
    values_.assign(static_cast<std::size_t>(nx) * ny, 0.0f);
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i)
        values_[static_cast<std::size_t>(i - 1 + (j - 1) * nx)] =
            rows[static_cast<std::size_t>(ny - j)][static_cast<std::size_t>(i - 1)];
    traceValues(nx, ny, 0, 0, 1, 1, c);
  }

  // The drawn lines: each move starts one.
  std::vector<Polyline> polylines() {
    std::vector<Polyline> out;
    for (const auto& op : host().drawing) {
      if (op.kind == host::DrawOp::Move) out.push_back({{op.x, op.y}});
      if (op.kind == host::DrawOp::Draw) {
        EXPECT_FALSE(out.empty()) << "draw before any move";
        if (!out.empty()) out.back().push_back({op.x, op.y});
      }
    }
    return out;
  }
  static bool closed(const Polyline& p) {
    return p.size() > 2 && p.front().x == p.back().x && p.front().y == p.back().y;
  }

  // The current grid in GRIDVALUES: plane f = x over (x1, y1)-(x2, y2) with p points in x.
  static void planeGrid(float x1, float y1, float x2, float y2, int p) {
    window(x1, y1, x2, y2);
    int ld = 0;
    GRLATTICE(GRIDVALUES, ld, p, kM);
    for (int j = 1; j <= GRIDWIN.NY; ++j)
      for (int i = 1; i <= GRIDWIN.NX; ++i) V(i, j) = GRIDXY.X[i - 1];
    GRMINMAX(GRIDVALUES, ld);
  }
  // Distinct x of the vertices of the drawn lines, one per line (all its vertices share it).
  std::vector<double> lineXs() {
    std::vector<double> xs;
    for (const auto& line : polylines()) {
      for (const auto& p : line) EXPECT_NEAR(p.x, line.front().x, 1e-4);
      xs.push_back(line.front().x);
    }
    return xs;
  }

  std::vector<float> values_;
  std::vector<std::uint32_t> bits_;
};

TEST_F(ContourTest, CornerCellGivesThreePointsFromTheRightEdgeToTheTop) {
  traceRows({{0, 1}, {0, 0}}, 0.5f);
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 3u);
  EXPECT_DOUBLE_EQ(lines[0][0].x, 1.0);
  EXPECT_DOUBLE_EQ(lines[0][0].y, 0.5);
  EXPECT_NEAR(lines[0][1].x, 2.0 / 3.0, 1e-6);
  EXPECT_NEAR(lines[0][1].y, 2.0 / 3.0, 1e-6);
  EXPECT_DOUBLE_EQ(lines[0][2].x, 0.5);
  EXPECT_DOUBLE_EQ(lines[0][2].y, 1.0);
  EXPECT_EQ(host().drawing.front().kind, host::DrawOp::Move);
}

TEST_F(ContourTest, PlaneGivesStraightLinesAtTheLevels) {
  // f = x over origin (10, 20), spacings 2 and 1.5: each level a vertical line from the bottom
  // edge to the top edge.
  const auto f = [](float x, float) { return x; };
  for (float c : {10.5f, 13.3f, 15.0f, 19.99f}) {
    SCOPED_TRACE(c);
    trace(6, 4, 10, 20, 2, 1.5f, c, f);
    const auto lines = polylines();
    ASSERT_EQ(lines.size(), 1u);
    for (const auto& p : lines[0]) EXPECT_NEAR(p.x, c, 1e-5);
    EXPECT_DOUBLE_EQ(lines[0].front().y, 20.0);  // started on the bottom edge
    EXPECT_DOUBLE_EQ(lines[0].back().y, 24.5);   // ended on the top edge
    for (std::size_t k = 1; k < lines[0].size(); ++k)  // at a centre's value a point repeats
      EXPECT_GE(lines[0][k].y, lines[0][k - 1].y);
  }
}

TEST_F(ContourTest, RadialFieldGivesOneClosedPolygonOnTheCircle) {
  const auto r = [](float x, float y) { return std::sqrt(x * x + y * y); };
  for (float c : {2.3f, 5.3f, 9.75f}) {
    SCOPED_TRACE(c);
    trace(41, 41, -10, -10, 0.5f, 0.5f, c, r);
    const auto lines = polylines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(closed(lines[0]));
    double angle = 0;  // winding around the centre: one full turn
    for (std::size_t k = 0; k < lines[0].size(); ++k) {
      const Pt& p = lines[0][k];
      EXPECT_NEAR(std::hypot(p.x, p.y), c, 0.03);
      if (k > 0) {
        const Pt& q = lines[0][k - 1];
        angle += std::remainder(std::atan2(p.y, p.x) - std::atan2(q.y, q.x), 2 * std::numbers::pi);
      }
    }
    EXPECT_NEAR(std::fabs(angle), 2 * std::numbers::pi, 1e-6);
  }
  // Beyond the corners' distance from the centre nothing is drawn, below zero neither.
  trace(41, 41, -10, -10, 0.5f, 0.5f, 15.0f, r);
  EXPECT_TRUE(host().drawing.empty());
  trace(41, 41, -10, -10, 0.5f, 0.5f, -1.0f, r);
  EXPECT_TRUE(host().drawing.empty());
  // At zero the centre node alone is low (a node at the level counts as low): a small diamond.
  trace(41, 41, -10, -10, 0.5f, 0.5f, 0.0f, r);
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(closed(lines[0]));
  for (const auto& p : lines[0]) EXPECT_LE(std::hypot(p.x, p.y), 0.5 + 1e-6);
}

TEST_F(ContourTest, LevelsAtOrOutsideTheRangeDrawNothing) {
  const std::vector<std::vector<float>> rows = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  for (float c : {9.0f, 12.0f, 0.5f, -3.0f}) {
    traceRows(rows, c);
    EXPECT_TRUE(host().drawing.empty()) << c;
  }
  traceRows(rows, 1.0f);  // the minimum itself: every other node is above
  EXPECT_EQ(polylines().size(), 1u);
}

TEST_F(ContourTest, SingleHighNodeGivesAClosedLineFromTheInteriorScan) {
  traceRows({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 0.5f);
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(closed(lines[0]));
  EXPECT_DOUBLE_EQ(lines[0][0].x, 0.5);  // the edge to the left neighbour
  EXPECT_DOUBLE_EQ(lines[0][0].y, 1.0);
  // The crossings of the four edges of the node and of the four cell centres (value 0.25).
  EXPECT_EQ(lines[0].size(), 9u);
}

TEST_F(ContourTest, LowNodeNextToTheLastColumnIsFound) {
  // Its only rising edge towards the right lies between the last two columns.
  traceRows({{1, 1, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}}, 0.5f);
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(closed(lines[0]));
  for (const auto& p : lines[0]) EXPECT_LE(std::hypot(p.x - 2.0, p.y - 1.0), 0.5 + 1e-9);
}

TEST_F(ContourTest, OpenLineIsTracedOnceFromTheTopEdge) {
  traceRows({{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}, 0.5f);
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].front().x, 0.5);
  EXPECT_DOUBLE_EQ(lines[0].front().y, 3.0);
  EXPECT_DOUBLE_EQ(lines[0].back().x, 0.5);
  EXPECT_DOUBLE_EQ(lines[0].back().y, 0.0);
}

TEST_F(ContourTest, SaddleCellIsSplitByItsCentre) {
  // High corners (1, 1) and (2, 2), low (2, 1) and (1, 2): the centre value is 0.5.
  const std::vector<std::vector<float>> rows = {{0, 1}, {1, 0}};
  // Centre below the level: the low corners are joined, each line cuts off one high corner and
  // stays on its side of the diagonal x + y = 1.
  traceRows(rows, 0.55f);
  auto lines = polylines();
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    const bool below = line.front().x + line.front().y < 1.0;
    for (const auto& p : line) EXPECT_EQ(p.x + p.y < 1.0, below);
  }
  // Centre above the level: the high corners are joined, the lines cut off the low corners and
  // stay on their side of the other diagonal.
  traceRows(rows, 0.45f);
  lines = polylines();
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    const bool right = line.front().x > line.front().y;
    for (const auto& p : line) EXPECT_EQ(p.x > p.y, right);
  }
}

TEST_F(ContourTest, EveryCrossingIsDrawnOnceOnAWavyField) {
  // Many open and closed lines and saddles: every drawn segment is distinct.
  const auto f = [](float x, float y) { return std::sin(x) * std::cos(1.3f * y); };
  trace(60, 50, 0, 0, 0.25f, 0.25f, 0.1f, f);
  const auto lines = polylines();
  EXPECT_GT(lines.size(), 10u);
  std::vector<std::pair<Pt, Pt>> segments;
  for (const auto& line : lines)
    for (std::size_t k = 1; k < line.size(); ++k) segments.push_back({line[k - 1], line[k]});
  auto same = [](const Pt& a, const Pt& b) { return a.x == b.x && a.y == b.y; };
  for (std::size_t a = 0; a < segments.size(); ++a)
    for (std::size_t b = a + 1; b < segments.size(); ++b) {
      const auto& s = segments[a];
      const auto& t = segments[b];
      EXPECT_FALSE((same(s.first, t.first) && same(s.second, t.second)) ||
                   (same(s.first, t.second) && same(s.second, t.first)))
          << "segment drawn twice";
    }
}

TEST_F(ContourTest, ShapesThatDoNotFitDrawNothing) {
  values_.assign(16, 1.0f);
  values_[5] = 0.0f;
  bits_.assign(1, 0u);
  PLCONTRACE(values_.data(), 3, 4, 4, 0, 0, 1, 1, 0.5f, bits_);  // NX beyond the leading dimension
  std::vector<std::uint32_t> none;
  PLCONTRACE(values_.data(), 4, 4, 4, 0, 0, 1, 1, 0.5f, none);   // no bitmap
  EXPECT_TRUE(host().drawing.empty());
}

class ContourPlotTest : public ContourTest {
 protected:
  static void levels(float start, float incr, float limit) {
    CONLEVELS.LEVEL = start;
    CONLEVELS.INCR = incr;
    CONLEVELS.LIMIT = limit;
    CONLEVELS.LABORT = LFALSE;
  }
};

TEST_F(ContourPlotTest, SeriesOfLevelsIntoOneContourSet) {
  planeGrid(0, 0, 100, 20, 101);  // f = x from 0 to 100
  struct Case {
    float start, incr, limit;
    std::vector<double> xs;
  };
  const Case cases[] = {
      {5, 2, 10, {5, 7, 9}},
      {9, -2, 4, {9, 7, 5}},
      {42.5f, 0, 0, {42.5}},           // increment 0: one level
      {95, 2, 500, {95, 97, 99}},      // limit beyond the maximum
      {150, 10, 50, {}},               // the first level is traced even beyond the limit
      {1.0e8f, 1, 2.0e8f, {}},         // too small a step to move the level: one level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    levels(c.start, c.incr, c.limit);
    host().drawing.clear();
    PLCONTOUR(GRIDVALUES, WORK2);
    const auto clears = ops(host::DrawOp::ClearContours);
    const auto begins = ops(host::DrawOp::BeginContours);
    ASSERT_EQ(clears.size(), 1u);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].i, 1);
    EXPECT_EQ(ops(host::DrawOp::EndContours).size(), 1u);
    const auto xs = lineXs();
    ASSERT_EQ(xs.size(), c.xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], c.xs[k], 1e-4);
    EXPECT_EQ(CONLEVELS.LEVEL, c.start);  // the start level is put back
  }
}

TEST_F(ContourPlotTest, AbortFlagDrawsNothingAndAutoClearOffKeepsTheLines) {
  planeGrid(0, 0, 100, 20, 101);
  host().drawing.clear();
  levels(5, 10, 100);
  CONLEVELS.LABORT = LTRUE;
  PLCONTOUR(GRIDVALUES, WORK2);
  EXPECT_TRUE(host().drawing.empty());
  levels(5, 10, 100);
  PLOTCOM.LAUTOCLEAR = LFALSE;
  PLCONTOUR(GRIDVALUES, WORK2);
  EXPECT_TRUE(ops(host::DrawOp::ClearContours).empty());
  EXPECT_EQ(lineXs().size(), 10u);
}

TEST_F(ContourPlotTest, StreamFunctionGridsTakeTheSecondPen) {
  planeGrid(0, 0, 100, 20, 101);
  PLSETPEN(1);
  const std::int32_t firstColour = DVSTATE.LCOLOR;
  PLSETPEN(2);
  const std::int32_t psiColour = DVSTATE.LCOLOR;
  PLSETPEN(3);
  const std::int32_t otherColour = DVSTATE.LCOLOR;
  ASSERT_NE(psiColour, otherColour);
  auto drawColour = [&] {
    const auto& d = host().drawing;
    for (std::size_t k = 1; k < d.size(); ++k)
      if (d[k].kind == host::DrawOp::Draw && d[k - 1].kind == host::DrawOp::Color)
        return d[k - 1].i;
    return -1;
  };
  levels(50, 0, 0);
  host().drawing.clear();
  PLCONTOUR(GRIDVALUES, WORK2);
  EXPECT_EQ(drawColour(), otherColour);
  GRIDDEF.HEAD = LFALSE;
  GRIDDEF.PSI = LTRUE;
  host().drawing.clear();
  PLCONTOUR(GRIDVALUES, WORK2);
  EXPECT_EQ(drawColour(), psiColour);
  // The first pen is back afterwards.
  EXPECT_EQ(DVSTATE.LCOLOR, firstColour);
}

TEST_F(ContourPlotTest, LargestGridIsTracedWithTheModulesOwnBitmap) {
  // 1769 x 1769 nodes: more than a bitmap in the second work array could hold. A single high
  // node near the top right gives one closed line there.
  window(0, 0, 1768, 1768);
  int ld = 0;
  GRLATTICE(GRIDVALUES, ld, kM, kM);
  ASSERT_EQ(GRIDWIN.NX, kM);
  ASSERT_EQ(GRIDWIN.NY, kM);
  V(1700, 1750) = 1.0f;
  GRMINMAX(GRIDVALUES, ld);
  levels(0.5f, 0, 0);
  PLCONTOUR(GRIDVALUES, WORK2);
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(closed(lines[0]));
  for (const auto& p : lines[0]) EXPECT_LE(std::hypot(p.x - 1699.0, p.y - 1749.0), 0.5 + 1e-6);
  EXPECT_GE(plconBitmap().size(), plconBitmapWords(static_cast<std::size_t>(kM) * kM));
}

TEST_F(ContourPlotTest, AutoLevelsForTheGui) {
  planeGrid(0, 0, 100, 20, 101);
  struct Case {
    bool dflt;
    int n;
    float start, incr, end;
    int given;
    // handed back
    int nOut;
    float startOut, incrOut, endOut;
    std::vector<double> xs;
  };
  const Case cases[] = {
      {true, 1, 0, 0, 0, 0, 1, 50, 0, 50, {50}},  // one level in the middle, increment 0
      {true, 4, 0, 0, 0, 0, 4, 12, 25, 87, {12, 37, 62, 87}},
      {false, 0, 5, 30, 0, 2, 4, 5, 30, 95, {5, 35, 65, 95}},
      {false, 0, -15, 30, 50, 3, 2, 15, 30, 45, {15, 45}},      // start raised into the range
      {false, 0, 80, -25, 0, 2, 4, 80, -25, 5, {80, 55, 30, 5}},  // falling, down to the minimum
      {false, 0, 33, 7, 99, 1, 1, 33, 0, 33, {33}},
      {false, 0, 20, 0, 99, 3, 1, 20, 0, 20, {20}},             // end 0 with increment 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.incr << " given " << c.given);
    host().drawing.clear();
    int n = c.n, status = 99;
    float start = c.start, incr = c.incr, end = c.end;
    PLCONAUTO(GRIDVALUES, WORK2, c.dflt ? LTRUE : LFALSE, n, start, incr, end, status, c.given);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(n, c.nOut);
    EXPECT_FLOAT_EQ(start, c.startOut);
    EXPECT_FLOAT_EQ(incr, c.incrOut);
    EXPECT_FLOAT_EQ(end, c.endOut);
    const auto xs = lineXs();
    ASSERT_EQ(xs.size(), c.xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], c.xs[k], 1e-4);
    EXPECT_EQ(ops(host::DrawOp::BeginContours).size(), 1u);
    EXPECT_EQ(ops(host::DrawOp::EndContours).size(), 1u);
  }
}

TEST_F(ContourPlotTest, AutoLevelsKeepTheLevelsOfTheLastCall) {
  planeGrid(0, 0, 100, 20, 101);
  int n = 0, status = 0;
  float start = 10, incr = 20, end = 0;
  PLCONAUTO(GRIDVALUES, WORK2, LFALSE, n, start, incr, end, status, 2);
  EXPECT_EQ(n, 5);  // 10 30 50 70 90
  EXPECT_FLOAT_EQ(CONLEVELS.LEVEL, 110.0f);  // the level after the last one
  // given 0 reuses the words: from 110 on, one level beyond the range.
  host().drawing.clear();
  start = incr = end = 0;
  PLCONAUTO(GRIDVALUES, WORK2, LFALSE, n, start, incr, end, status, 0);
  EXPECT_EQ(n, 1);
  EXPECT_FLOAT_EQ(start, 110.0f);
  EXPECT_FLOAT_EQ(incr, 20.0f);
  EXPECT_TRUE(lineXs().empty());
}

TEST_F(ContourPlotTest, AutoLevelsWithoutAGridOrOnAFlatGrid) {
  GRIDWIN.NY = 0;
  int n = 10, status = 0;
  float start = 1, incr = 2, end = 3;
  PLCONAUTO(GRIDVALUES, WORK2, LTRUE, n, start, incr, end, status, 0);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(start, 0.0f);
  EXPECT_EQ(incr, 0.0f);
  EXPECT_EQ(end, 0.0f);
  EXPECT_TRUE(isTrue(CONLEVELS.LABORT));
  EXPECT_TRUE(host().drawing.empty());

  planeGrid(0, 0, 100, 20, 101);
  for (int j = 1; j <= GRIDWIN.NY; ++j)
    for (int i = 1; i <= GRIDWIN.NX; ++i) V(i, j) = 7.0f;
  GRMINMAX(GRIDVALUES, GRIDWIN.NX);
  n = 10;
  start = 1;
  host().drawing.clear();
  PLCONAUTO(GRIDVALUES, WORK2, LTRUE, n, start, incr, end, status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(start, 0.0f);
  ASSERT_EQ(host().drawing.size(), 1u);  // the contours cleared, nothing drawn
  EXPECT_EQ(host().drawing[0].kind, host::DrawOp::ClearContours);

  // A number of levels below one is refused rather than divided by.
  planeGrid(0, 0, 100, 20, 101);
  n = 0;
  host().drawing.clear();
  PLCONAUTO(GRIDVALUES, WORK2, LTRUE, n, start, incr, end, status, 0);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(host().drawing.empty());
}
