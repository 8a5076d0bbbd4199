#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/aquifer/strings.h"
#include "str_fixture.h"

using namespace core;

class StrLayoutTest : public StrTest {
 protected:
  void SetUp() override {
    StrTest::SetUp();
    STRTOLABS();
    addString("A");
    line({0, 0}, {10, 0});
    curve({}, {15, 2}, {20, 0});
    addString("B");
    curve({0, 5}, {5, 5.001}, {10, 5});  // within the tolerance: drawn as a line
  }
  // The moves and draws recorded (the pen colours between them left out).
  static std::vector<host::DrawOp> ops() {
    std::vector<host::DrawOp> out;
    for (const auto& op : host::headless().drawing)
      if (op.kind == host::DrawOp::Move || op.kind == host::DrawOp::Draw) out.push_back(op);
    return out;
  }
};

TEST_F(StrLayoutTest, NothingIsDrawnWhileTheDrawingIsOff) {
  STRLAYOUT();
  EXPECT_TRUE(host().drawing.empty());
}

TEST_F(StrLayoutTest, LinesAreDrawnAsChordsAndCurvesAs201ArcPoints) {
  STRSTATE.LDRAW = LTRUE;
  STRLAYOUT();
  const auto d = ops();
  ASSERT_EQ(d.size(), 2u + 201u + 2u);
  EXPECT_EQ(d[0].kind, host::DrawOp::Move);
  EXPECT_EQ(d[0].x, 0.0);
  EXPECT_EQ(d[1].kind, host::DrawOp::Draw);
  EXPECT_EQ(d[1].x, 10.0);
  // The curve: a move to its start, then draws along the arc to its end.
  EXPECT_EQ(d[2].kind, host::DrawOp::Move);
  EXPECT_NEAR(d[2].x, 10.0, 1e-4);
  EXPECT_NEAR(d[2].y, 0.0, 1e-4);
  const cd a(0, 0.2);  // local tip 0.4i
  double lastX = 9.0;
  for (int k = 3; k < 2 + 201; ++k) {
    EXPECT_EQ(d[k].kind, host::DrawOp::Draw);
    const cd Z((2 * d[k].x - 30.0) / 10.0, 2 * d[k].y / 10.0);
    const cd t = Z + a * (Z * Z - 1.0);
    EXPECT_NEAR(t.imag(), 0.0, 1e-5) << k;  // on the arc, in single precision
    EXPECT_GE(d[k].y, -1e-6);
    EXPECT_GT(d[k].x, lastX);
    lastX = d[k].x;
  }
  EXPECT_NEAR(d[202].x, 20.0, 1e-4);
  EXPECT_NEAR(d[202].y, 0.0, 1e-4);
  // The apex at t = 0 is reached at the height 5 r.
  EXPECT_NEAR(d[2 + 100].y, 5 * (1 - std::sqrt(0.84)) / 0.4, 1e-5);
  // String B's segment lies within the tolerance of its chord: a line.
  EXPECT_EQ(d[203].kind, host::DrawOp::Move);
  EXPECT_EQ(d[203].y, 5.0);
  EXPECT_EQ(d[204].kind, host::DrawOp::Draw);
  EXPECT_EQ(d[204].x, 10.0);
}

TEST_F(StrLayoutTest, OneStringAndOneArcPoint) {
  STRDRAWSTRING(2);
  ASSERT_EQ(ops().size(), 2u);
  EXPECT_EQ(ops()[1].x, 10.0);
  cd z;
  STRARCPOINT(z, 1.5, 2);  // beyond the end: the end node
  EXPECT_NEAR(std::abs(z - cd(20, 0)), 0.0, 1e-9);
  STRARCPOINT(z, 0.5, 1);  // a line: the point on the chord
  EXPECT_EQ(z, cd(7.5, 0));
  STRARCPOINT(z, 0.5, STRGETFIRSTNODE(2));
  EXPECT_EQ(z, cd(7.5, 5));
}
