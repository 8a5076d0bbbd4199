#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bn_fixture.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/shell/fileio.h"

using namespace core;

TEST_F(BnTest, MarkedNodeIsLockedAgainstTheKernelsClearing) {
  add(rect(20, 20, 21, 21), "first");
  const int p = add(rect(0, 0, 2, 2), "second");
  const cdouble z = node(3, p) + cdouble(1e-7, 0);  // within 2e-7 of node 3
  BNMARKPOINT(z);
  EXPECT_TRUE(isTrue(LFBNATNODE(z, 3, p)));
  EXPECT_FALSE(isTrue(LFBNATNODE(z, 4, p)));
  EXPECT_FALSE(isTrue(LFBNATNODE(node(3, p), 3, p)));  // another point
  EXPECT_TRUE(isTrue(LFBNANYNODE(z, p)));
  EXPECT_FALSE(isTrue(LFBNANYNODE(z, 1)));
  EXPECT_FALSE(isTrue(LFBNANYSIDE(z, p)));  // side fraction 0: no side marks
  BNCLEARATNODE();
  EXPECT_TRUE(isTrue(LFBNATNODE(z, 3, p)));
  BNCLEARMARKS();
  EXPECT_FALSE(isTrue(LFBNATNODE(z, 3, p)));

  BNSETATNODE(z, LTRUE, 3, p);  // unlocked: the kernels' clearing works
  BNCLEARATNODE();
  EXPECT_FALSE(isTrue(LFBNANYNODE(z, p)));
}

TEST_F(BnTest, NodeMarksWrapTheNodeAfterTheLast) {
  const int p = add(rect(0, 0, 2, 2), "sq");
  const cdouble z{0, 0};
  BNSETATNODE(z, LTRUE, 5, p);
  EXPECT_EQ(BNSTATE.IBNATNODE[p], 1);
  EXPECT_TRUE(isTrue(LFBNATNODE(z, 1, p)));
  EXPECT_TRUE(isTrue(LFBNATNODE(z, 5, p)));
}

TEST_F(BnTest, SideMarksWithASideTolerance) {
  BNSTATE.RBNTOLSIDE[0] = 0.01;
  const int p = add(rect(0, 0, 2, 2), "sq");
  const cdouble z{2.001, 1};  // beside side 2, within 0.02 in local units
  BNMARKPOINT(z);
  EXPECT_TRUE(isTrue(LFBNONSIDE(z, 2, p)));
  EXPECT_FALSE(isTrue(LFBNONSIDE(z, 1, p)));
  BNCLEARONSIDE();
  EXPECT_TRUE(isTrue(LFBNANYSIDE(z, p)));
  BNCLEARMARKS();
  EXPECT_FALSE(isTrue(LFBNANYSIDE(z, p)));
}

// A side found by its two ends: the first polygon in number order, the side in its direction
// (the reversed ends name no side), ends strictly within d, the closing side n -> 1 included.
TEST_F(BnTest, SideByEndsFindsTheFirstPolygonsSideFromAToB) {
  add(rect(10, 10, 12, 12), "far");
  add(rect(0, 0, 2, 2), "square");
  add(rect(0, 0, 2, 2), "twin");  // the same sides, found second
  struct Case {
    cdouble a, b;
    double d;
    int j, p;
  } cases[] = {
      {{2, 0}, {2, 2}, 0.01, 2, 2},
      {{2, 0.25}, {2, 2}, 0.26, 2, 2},
      {{2, 0.25}, {2, 2}, 0.25, 0, 4},  // at d: not within
      {{2, 2}, {2, 0}, 0.01, 0, 4},     // reversed
      {{0, 2}, {0, 0}, 0.01, 4, 2},     // the closing side
      {{12, 12}, {10, 12}, 0.01, 3, 1},
  };
  const cdouble z{1.5, 1.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " within " << c.d);
    BNCLEARMARKS();
    int j = -1, p = -1;
    EXPECT_FALSE(isTrue(LFBNONSIDEBYENDS(z, c.a, c.b, j, p, c.d)));
    EXPECT_EQ(j, c.j);
    EXPECT_EQ(p, c.p);
    j = p = -1;
    BNSETONSIDEBYENDS(z, c.a, c.b, j, p, c.d);
    EXPECT_EQ(j, c.j);
    EXPECT_EQ(p, c.p);
    for (int q = 1; q <= 3; ++q) EXPECT_EQ(isTrue(LFBNONSIDE(z, c.j, q)), q == c.p) << q;
    // Marked: the search answers the mark of the point on the side found, no other point's.
    EXPECT_EQ(isTrue(LFBNONSIDEBYENDS(z, c.a, c.b, j, p, c.d)), c.p <= 3);
    EXPECT_FALSE(isTrue(LFBNONSIDEBYENDS(z + cdouble(1e-9, 0), c.a, c.b, j, p, c.d)));
  }
}

TEST_F(BnTest, SideGroupsKeepUniqueDirectedSides) {
  BNINITSIDES(2);
  LOGICAL isNew = LFALSE;
  int i = 0;
  BNADDSIDE({0, 0}, {1, 0}, isNew, i, 1);
  EXPECT_TRUE(isTrue(isNew));
  EXPECT_EQ(i, 1);
  BNADDSIDE({1, 0}, {1, 1}, isNew, i, 1);
  EXPECT_EQ(i, 2);
  BNADDSIDE({0, 0}, {1, 0}, isNew, i, 1);
  EXPECT_FALSE(isTrue(isNew));
  EXPECT_EQ(i, 1);
  BNADDSIDE({1, 0}, {0, 0}, isNew, i, 1);  // the reverse side is another side
  EXPECT_TRUE(isTrue(isNew));
  EXPECT_EQ(i, 3);
  BNADDSIDE({0, 0}, {1, 0}, isNew, i, 2);  // the same side in another group
  EXPECT_TRUE(isTrue(isNew));
  EXPECT_EQ(i, 1);
  EXPECT_EQ(BNSIDEINDEX(1, 2), 4);
  EXPECT_EQ(BNNSIDESTOTAL(), 4);
  cdouble a, b;
  BNSIDESTART(a, 2, 1);
  BNSIDEEND(b, 2, 1);
  EXPECT_EQ(a, cdouble(1, 0));
  EXPECT_EQ(b, cdouble(1, 1));

  ASSERT_EQ(fioOpen(30, "sides.bna", "NEW", FileForm::Formatted), 0);
  BNWRITESIDES(2, 1, 30);
  fioClose(30);
  std::ifstream in("sides.bna");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"\"side\" \"\"        2",
                                             "  1.000000000000000D+00  0.000000000000000D+00",
                                             "  1.000000000000000D+00  1.000000000000000D+00"}));

  BNDRAWSIDE(2, 1);
  ASSERT_GE(host().drawing.size(), 2u);
  BNRESET();
  EXPECT_EQ(BNNSIDESTOTAL(), 0);
}

TEST_F(BnTest, SideStoreOverflowIsRefusedWithoutStopping) {
  host().throwOnFatal = true;
  BNINITSIDES(1);
  LOGICAL isNew = LFALSE;
  int i = 0;
  for (int k = 0; k < MAXBNGSIDES; ++k) BNADDSIDE({0, 0}, {1.0 + k, 0}, isNew, i, 1);
  ASSERT_EQ(i, MAXBNGSIDES);
  EXPECT_TRUE(errors().empty());
  BNADDSIDE({0, 0}, {-1, 0}, isNew, i, 1);
  EXPECT_FALSE(isTrue(isNew));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(BNNSIDESTOTAL(), MAXBNGSIDES);
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++maximum number of sides   5000 exceeded in bn module+++"}));
  BNADDSIDE({0, 0}, {1, 0}, isNew, i, 1);  // a side already there is still found
  EXPECT_EQ(i, 1);
}
