/*
 * Checks how polygons are boxed, written, drawn and intersected, and how a segment or a vertex
 * list is measured against them. Polygons go in through the fixture's add, which gives back the
 * index used in the later calls. BNINTERSECT leaves its result in a shared buffer that isectNodes
 * and BNDRAWINTERSECT read afterwards, so a result has to be checked before the next call. It is
 * called with a rising attempt number until done is set, because a concave polygon can give
 * several pieces. Drawing is checked through the operations recorded by host().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bn_fixture.h"
#include "core/aquifer/bnintersect.h"
#include "core/aquifer/bnoutline.h"
#include "core/aquifer/bnstore.h"
#include "core/shell/fileio.h"

using namespace core;

namespace {

std::vector<std::string> readLines(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

BnTest::Nodes isectNodes() {
  BnTest::Nodes out;
  for (int i = 1; i <= BNNINTERSECT(); ++i) {
    cdouble z;
    BNGETINTERSECTNODE(z, i);
    out.push_back(z);
  }
  return out;
}

// Nodes compared within a small distance.
void expectNodes(const BnTest::Nodes& got, const BnTest::Nodes& want) {
  // The sizes must match before want is indexed. The assertion leaves only this helper, and the
  // calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(std::abs(got[i] - want[i]), 0.0, 1e-6) << "node " << i + 1;
}

constexpr int kUnit = 30;

}  // namespace

TEST_F(BnTest, BoxesStartAtHugeAndTinyAndAreasFollowTheNodes) {
  // Every coordinate is negative, so no node can raise the maxima above their tiny start value.
  const int p = add(rect(-5, -4, -1, -2), "west");
  EXPECT_EQ(BNSTORE.RBNXMIN[p], -5.0);
  EXPECT_EQ(BNSTORE.RBNYMIN[p], -4.0);
  EXPECT_EQ(BNSTORE.RBNXMAX[p], 1e-50);  // maxima start at DTINY, not at -DHUGE
  EXPECT_EQ(BNSTORE.RBNYMAX[p], 1e-50);
  // Moving node 3 from (-1, -2) to the origin changes the area from 8 to 13. With the stored area
  // zeroed as well, BNGETAREA can agree with BNAREA only if BNBOXES computes it anew from the
  // nodes.
  BNSTORE.ZBNNODE[BNSTORE.IBNNODE[p][3]] = {0, 0};
  BNSTORE.RBNAREA[p] = 0.0;
  BNBOXES();
  EXPECT_EQ(BNSTORE.RBNXMAX[p], 1e-50);
  EXPECT_DOUBLE_EQ(BNGETAREA(p), BNAREA(p));
  EXPECT_GT(BNGETAREA(p), 0.0);
}

TEST_F(BnTest, OutlineRecordsOfKeyedAndUnkeyedPolygons) {
  const int p = add({{0, 0}, {1, 0}, {0.25, -0.5}}, "lake");  // clockwise: reversed
  ASSERT_EQ(fioOpen(kUnit, "out.bna", "NEW", FileForm::Formatted), 0);
  BNWRITEBNA(p, kUnit);
  BNSTATE.NBNKEYPOOL = 0;  // a polygon whose key the pool does not hold
  BNWRITEBNA(p, kUnit);
  fioClose(kUnit);
  // The key is padded to 32 characters, and the count is 4 because the first node is repeated to
  // close the triangle.
  const std::string header = "\"polygon\" \"lake" + std::string(28, ' ') + "\"       4";
  const std::vector<std::string> points = {
      "  0.000000000000000D+00  0.000000000000000D+00",
      "  2.500000000000000D-01 -5.000000000000000D-01",
      "  1.000000000000000D+00  0.000000000000000D+00",
      "  0.000000000000000D+00  0.000000000000000D+00"};
  std::vector<std::string> want = {header};
  want.insert(want.end(), points.begin(), points.end());
  want.push_back("\"polygon\" \"\"        4");
  want.insert(want.end(), points.begin(), points.end());
  EXPECT_EQ(readLines("out.bna"), want);
}

TEST_F(BnTest, LayoutDrawsClosedPolygonsOnlyWhenSwitchedOn) {
  add(rect(0, 0, 2, 1), "a");
  add({{5, 5}, {6, 5}, {5, 6}}, "b");
  BNLAYOUT();
  EXPECT_TRUE(host().drawing.empty());
  BNSTATE.LBNDRAW = LTRUE;
  BNLAYOUT();
  std::vector<std::pair<host::DrawOp::Kind, cdouble>> path;
  for (const auto& op : host().drawing)
    if (op.kind == host::DrawOp::Move || op.kind == host::DrawOp::Draw)
      path.emplace_back(op.kind, cdouble(op.x, op.y));
  using K = host::DrawOp::Kind;
  EXPECT_EQ(path, (std::vector<std::pair<K, cdouble>>{
                      {K::Move, {0, 0}}, {K::Draw, {2, 0}}, {K::Draw, {2, 1}}, {K::Draw, {0, 1}},
                      {K::Draw, {0, 0}}, {K::Move, {5, 5}}, {K::Draw, {6, 5}}, {K::Draw, {5, 6}},
                      {K::Draw, {5, 5}}}));
}

TEST_F(BnTest, IntersectionOfAPolygonWithItselfOrAnEqualOne) {
  const int a = add(rect(0, 0, 2, 2), "a");
  const int b = add({{2, 0}, {2, 2}, {0, 2}, {0, 0}}, "b");  // the same nodes, other start
  BNCLEARINTERSECT();
  int attempt = 1;
  LOGICAL found = LFALSE, done = LFALSE;
  BNINTERSECT(attempt, a, a, found, done);
  EXPECT_TRUE(isTrue(found) && isTrue(done));
  EXPECT_EQ(isectNodes(), rect(0, 0, 2, 2));
  BNINTERSECT(attempt, a, b, found, done);
  EXPECT_TRUE(isTrue(found) && isTrue(done));
  // The result starts at a's first node (0, 0), not at b's (2, 0). Four nodes and not eight also
  // show that a call replaces the buffer.
  EXPECT_EQ(isectNodes(), rect(0, 0, 2, 2));
}

TEST_F(BnTest, IntersectionOfOverlappingCorners) {
  const int a = add(rect(0, 0, 2, 2), "a");
  const int b = add(rect(1, 1, 3, 3), "b");
  BNCLEARINTERSECT();
  int attempt = 1;
  LOGICAL found = LFALSE, done = LFALSE;
  BNINTERSECT(attempt, a, b, found, done);
  ASSERT_TRUE(isTrue(found));
  // The list starts where a's side 2 enters b at (2, 1), follows a to (2, 2) and (1, 2), then b's
  // sides through (1, 1) back to the start.
  expectNodes(isectNodes(), {{2, 1}, {2, 2}, {1, 2}, {1, 1}});
  cdouble z;
  BNGETINTERSECTNODE(z, 5);  // cyclic
  EXPECT_NEAR(std::abs(z - cdouble(2, 1)), 0.0, 1e-6);
  for (int guard = 0; !isTrue(done) && guard < 5; ++guard) {
    attempt += 1;
    BNINTERSECT(attempt, a, b, found, done);
    EXPECT_FALSE(isTrue(found));
  }
  EXPECT_TRUE(isTrue(done));
  // If the loop raised the attempt number, the call that sets done has to put it back to 1.
  EXPECT_EQ(attempt, 1);
}

TEST_F(BnTest, IntersectionWhenOneLiesInsideTheOtherOrApart) {
  const int big = add(rect(0, 0, 10, 10), "big");
  const int small = add(rect(2, 2, 4, 4), "small");
  const int apart = add(rect(20, 0, 30, 10), "apart");
  struct Case {
    int a, b;
    bool found;
    BnTest::Nodes nodes;
  } cases[] = {
      {big, small, true, rect(2, 2, 4, 4)},   // b inside a, found by the inward test
      {small, big, true, rect(2, 2, 4, 4)},   // a inside b, found by the walk
      {big, apart, false, {}},
  };
  for (const Case& c : cases) {
    BNCLEARINTERSECT();
    int attempt = 1;
    LOGICAL found = LFALSE, done = LFALSE;
    BNINTERSECT(attempt, c.a, c.b, found, done);
    EXPECT_EQ(isTrue(found), c.found) << c.a << " " << c.b;
    // Done comes with the first attempt even where nothing is found, so a caller need not try
    // again.
    EXPECT_TRUE(isTrue(done)) << c.a << " " << c.b;
    if (c.found) expectNodes(isectNodes(), c.nodes);
  }
}

TEST_F(BnTest, IntersectionOfAConcavePolygonGivesEachPieceInTurn) {
  // A U shape (numbered from the top of its right arm's inner side) and a bar across both arms.
  const int u = add({{4, 4}, {4, 1}, {1, 1}, {1, 4}, {0, 4}, {0, 0}, {5, 0}, {5, 4}}, "u");
  const int bar = add(rect(-1, 2, 6, 3), "bar");
  BNCLEARINTERSECT();
  int attempt = 1;
  LOGICAL found = LFALSE, done = LFALSE;
  std::vector<BnTest::Nodes> pieces;
  for (int guard = 0; !isTrue(done) && guard < 6; ++guard, ++attempt) {
    BNINTERSECT(attempt, u, bar, found, done);
    if (isTrue(found)) pieces.push_back(isectNodes());
  }
  ASSERT_EQ(pieces.size(), 2u);
  // Pieces come in the order in which u's sides enter the bar: side 1 goes down into it at (4, 3),
  // and side 3 goes up into it at (1, 2).
  expectNodes(pieces[0], {{4, 3}, {4, 2}, {5, 2}, {5, 3}});
  expectNodes(pieces[1], {{1, 2}, {1, 3}, {0, 3}, {0, 2}});
}

TEST_F(BnTest, DrawIntersectClosesTheBuffer) {
  const int a = add(rect(0, 0, 1, 1), "a");
  BNCLEARINTERSECT();
  BNDRAWINTERSECT();
  EXPECT_TRUE(host().drawing.empty());
  int attempt = 1;
  LOGICAL found = LFALSE, done = LFALSE;
  BNINTERSECT(attempt, a, a, found, done);
  BNDRAWINTERSECT();
  int moves = 0, draws = 0;
  for (const auto& op : host().drawing) {
    moves += op.kind == host::DrawOp::Move;
    draws += op.kind == host::DrawOp::Draw;
  }
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(draws, 4);
}

TEST_F(BnTest, SegmentAlongASide) {
  const int b = add(rect(0, 0, 10, 4), "b");
  int side = 0;
  LOGICAL same = LFALSE, opposite = LFALSE;
  double overlap = 0, area = 0;
  EXPECT_TRUE(isTrue(LFBNSEGALONGSIDE({2, 0}, {7, 0}, side, b, same, opposite, overlap, area)));
  EXPECT_EQ(side, 1);
  EXPECT_TRUE(isTrue(same));
  EXPECT_FALSE(isTrue(opposite));
  EXPECT_DOUBLE_EQ(overlap, 5.0);
  EXPECT_DOUBLE_EQ(area, 40.0);

  // Side 2 runs up from (10, 0) to (10, 4) and the segment runs down, hence opposite. Of its
  // length 5 only y from 3 to 0 lies on the side, which gives 3.
  EXPECT_TRUE(isTrue(LFBNSEGALONGSIDE({10, 3}, {10, -2}, side, b, same, opposite, overlap, area)));
  EXPECT_EQ(side, 2);
  EXPECT_TRUE(isTrue(opposite));
  EXPECT_DOUBLE_EQ(overlap, 3.0);  // only the part on the side counts

  EXPECT_FALSE(isTrue(LFBNSEGALONGSIDE({2, 1}, {7, 1}, side, b, same, opposite, overlap, area)));
  // With no side found the index is one past the last, 4 + 1.
  EXPECT_EQ(side, 5);
  // On the line of side 1 but beyond its end at x = 10, so nothing overlaps.
  EXPECT_FALSE(isTrue(LFBNSEGALONGSIDE({12, 0}, {15, 0}, side, b, same, opposite, overlap, area)));
}

TEST_F(BnTest, CentreAndRadiiOfAVertexList) {
  const std::vector<cfloat> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  cfloat centre{9, 9};
  float inner = -1, outer = -1;
  BNCENTERRADII(centre, inner, outer, 4, square.data());
  EXPECT_EQ(centre, cfloat(1, 1));
  EXPECT_FLOAT_EQ(inner, 1.0f);
  EXPECT_FLOAT_EQ(outer, std::sqrt(2.0f));
  // With no vertices the centre is zeroed but the radii are left alone, which the -1 put in here
  // makes visible.
  inner = outer = -1;
  BNCENTERRADII(centre, inner, outer, 0, square.data());
  EXPECT_EQ(centre, cfloat(0, 0));
  EXPECT_EQ(inner, -1.0f);
  EXPECT_EQ(outer, -1.0f);
}
