#include "core/aquifer/testhooks.h"
#include "core/curel/cusetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/aquifer/strings.h"
#include "core/curel/cudata.h"
#include "core/curel/cuservices.h"
#include "core/shell/modelcounter.h"
#include "core/curel/cu_fixture.h"

namespace {

using namespace core;

using Seg = CuSegSpec;

class CuSetupTest : public CuTest {
 protected:
  std::vector<std::string>& errors() { return host().errors; }
};

TEST_F(CuSetupTest, OpenAndClosedStringsOwnTheirNodesAndLinks) {
  const int open = polyline("OPEN", true, {0, 0}, {{{2, 0}}, {{4, 1}, cdouble{3, 1}}, {{6, 0}}});
  const int ring = polyline("RING", false, {10, 0}, {{{12, 0}, cdouble{11, 0.5}}, {{11, 2}, cdouble{12, 1.2}}, {{10, 0}, cdouble{10.2, 1.2}}});
  ASSERT_TRUE(startString(open, 6));
  ASSERT_TRUE(startString(ring, 2));
  EXPECT_EQ(CUGETNSTR(), 2);
  // Open string: 3 elements, 4 nodes, no link beyond its ends; its end segments entered as lines
  // are tip elements, the curved one in the middle is not.
  EXPECT_EQ(CUGETNELT(1), 3);
  EXPECT_EQ(CUGETNNODE(1), 4);
  EXPECT_EQ(CUGETELTPREV(1), 0);
  EXPECT_EQ(CUGETELTNEXT(4), 0);
  EXPECT_EQ(CUGETELTNEXT(1), 1);
  EXPECT_EQ(CUGETELTPREV(4), 3);
  EXPECT_TRUE(isTrue(LFCUTIP(1)));
  EXPECT_FALSE(isTrue(LFCUTIP(2)));
  EXPECT_TRUE(isTrue(LFCUTIP(3)));
  EXPECT_EQ(CUGETIQELT(1), 2);  // the first element is a tip element
  // Closed string: 3 elements, 4 nodes forming a ring.
  EXPECT_EQ(CUGETFIRSTELT(2), 5);
  EXPECT_EQ(CUGETNNODE(2), 4);
  EXPECT_EQ(CUGETELTPREV(5), 7);
  EXPECT_EQ(CUGETELTNEXT(8), 5);
  EXPECT_EQ(CUGETNODEZ(8), cdouble(10, 0));
  EXPECT_FALSE(isTrue(LFCUNODEFREE(1, 8)));
  EXPECT_FALSE(isTrue(LFCUNODEFREE(2, 8)));
  EXPECT_TRUE(isTrue(LFCUNODEFREE(1, 5)));  // type 2: the first node of a ring is free
  // Pools follow one another; the second string starts where the first ended.
  EXPECT_EQ(CUGETSTRRPTR(2), CUGETFEXPPTR(3) + CUGETFEXPCNT(3));  // tip blocks are all real
  // Arc lengths: a straight element its chord, a curved one a little more than its chord.
  EXPECT_DOUBLE_EQ(CUGETARCLEN(1), 2.0);
  EXPECT_GT(CUGETARCLEN(2), std::abs(cdouble(2, 1)));
  EXPECT_LT(CUGETARCLEN(2), std::abs(cdouble(1, 1)) * 2.0);
}

TEST_F(CuSetupTest, FreeFlagsAndTotalDischargeByType) {
  struct Case {
    int type;
    bool tipEnds;
    bool doubletKind, sinkKind, freeQ;
    bool end2Free;  // parameter 2 at the string's ends
  };
  const Case cases[] = {
      {1, false, true, false, false, true}, {3, false, false, false, false, true},
      {4, false, false, false, false, true}, {5, false, false, true, false, true},
      {6, false, false, true, true, true},   {6, true, false, true, true, true},
      {8, true, false, true, true, false},   {9, false, false, true, true, true},
      // A resistance string's line-entered ends are straight elements, free like curved ones.
      {9, true, false, true, true, true},    {10, true, false, true, true, true},
      {7, false, false, true, false, false}};
  for (const Case& c : cases) {
    resetStringsForTest();
    CURESET();
    const std::optional<cdouble> curved = cdouble{3, 0.8};
    const int g = polyline("S", true, {0, 0},
                           {{{2, 0}, c.tipEnds ? std::nullopt : std::optional<cdouble>{cdouble{1, 0.3}}},
                            {{4, 0}, curved},
                            {{6, 0}, c.tipEnds ? std::nullopt : std::optional<cdouble>{cdouble{5, -0.3}}}});
    ASSERT_TRUE(startString(g, c.type)) << c.type;
    EXPECT_EQ(isTrue(LFCUSTRKIND(1, 1)), c.doubletKind) << c.type;
    EXPECT_EQ(isTrue(LFCUSTRKIND(1, 2)), c.sinkKind) << c.type;
    EXPECT_EQ(isTrue(LFCUSTRFREEQ(1)), c.freeQ) << c.type;
    for (int node : {1, 4}) {
      EXPECT_FALSE(isTrue(LFCUNODEFREE(1, node))) << c.type;
      EXPECT_EQ(isTrue(LFCUNODEFREE(2, node)), c.end2Free) << c.type << " " << node;
    }
    EXPECT_EQ(isTrue(LFCUNODEFREE(1, 2)), c.type != 7) << c.type;
    EXPECT_EQ(isTrue(LFCUTIP(1)), c.tipEnds && c.type < 9) << c.type;
  }
}

TEST_F(CuSetupTest, RefusalsLeaveTheFamilyConsistent) {
  const int g = polyline("A", true, {0, 0}, {{{2, 0}, cdouble{1, 0.4}}, {{4, 0}, cdouble{3, 0.4}}});
  // Element numbers out of range.
  ASSERT_TRUE(isTrue(LFCUSETSTR(g, 6, 1, 0.0)));
  ASSERT_TRUE(isTrue(LFCUGENERATEELEM(3, 4.0)));
  for (int k : {0, 3}) {
    errors().clear();
    EXPECT_FALSE(isTrue(LFCUSETELEMENT(k, 5, 2.0)));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "ELEMENT NUMBER OUT OF RANGE; INPUT OF THE CURVILINEAR ELEMENT IS ABORTED");
  }
  EXPECT_TRUE(isTrue(LFCUSETELEMENT(2, 5, 2.0)));
  int d;
  double f;
  CUSENDELEMENT(1, 2, d, f);
  EXPECT_EQ(d, 5);
  EXPECT_EQ(f, 2.0);
  ASSERT_TRUE(isTrue(LFCUSETSTRENGTHFLAGS()));

  // A left-normal-discharge string on a closed polyline.
  const int ring = polyline("R", false, {0, 5}, {{{2, 5}, cdouble{1, 5.5}}, {{0, 5}, cdouble{1, 4.5}}});
  errors().clear();
  EXPECT_FALSE(isTrue(LFCUSETSTR(ring, 8, 1, 0.0)));
  EXPECT_EQ(errors(), std::vector<std::string>{"+++CLOSED LEFT DISCHARGE SPECIFIED ELEMENTS ARE NOT IMPLEMENTED+++"});
  EXPECT_EQ(CUGETNSTR(), 1);

  // An arc point outside the circle on the chord: the string is aborted and removed again.
  const int wide = polyline("W", true, {0, 9}, {{{2, 9}, cdouble{1, 9.4}}, {{4, 9}}});
  STRSETTIP(STRGETFIRSTNODE(wide), {1.0, 10.2});  // local 1.2i
  STRSETSTRAIGHT(STRGETFIRSTNODE(wide), LFALSE);
  const int nreal = CUGETNREAL(), ncomplex = CUGETNCOMPLEX();
  ASSERT_TRUE(isTrue(LFCUSETSTR(wide, 6, 1, 0.0)));
  errors().clear();
  EXPECT_FALSE(isTrue(LFCUGENERATEELEM(2, 4.0)));
  EXPECT_EQ(errors(), (std::vector<std::string>{"MODULUS OF GAMMA TO LARGE",
                                                "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED"}));
  LFCUDELSTR();
  EXPECT_EQ(CUGETNSTR(), 1);
  EXPECT_EQ(CUGETNSTRLT(1, 6), 1);
  EXPECT_EQ(CUGETNREAL(), nreal);
  EXPECT_EQ(CUGETNCOMPLEX(), ncomplex);

  // A curved segment made straight whose arc point lies on its line beyond an end (as the
  // window stores a segment that doubles back): aborted, whatever path stored it.
  const int fold = polyline("F", true, {0, 20}, {{{10, 20}, cdouble{5, 21}}});
  STRSETTIP(STRGETFIRSTNODE(fold), {20.0, 20.0});
  STRSETSTRAIGHT(STRGETFIRSTNODE(fold), LTRUE);
  ASSERT_TRUE(isTrue(LFCUSETSTR(fold, 6, 1, 0.0)));
  errors().clear();
  EXPECT_FALSE(isTrue(LFCUGENERATEELEM(2, 4.0)));
  EXPECT_EQ(errors(),
            (std::vector<std::string>{"+++A SEGMENT OF THE STRING FOLDS BACK: ITS ARC POINT "
                                      "LIES BEYOND AN END+++",
                                      "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED"}));
  LFCUDELSTR();
  EXPECT_EQ(CUGETNSTR(), 1);

  // The 251st string, and removal with no string left.
  CURESET();
  for (int n = 1; n <= 250; ++n) ASSERT_TRUE(isTrue(LFCUSETSTR(g, 3, 1, 0.0)));
  errors().clear();
  EXPECT_FALSE(isTrue(LFCUSETSTR(g, 3, 1, 0.0)));
  EXPECT_EQ(CUGETNSTR(), 250);
  EXPECT_EQ(errors().back(), "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED");
  CURESET();
  LFCUDELSTR();
  EXPECT_EQ(CUGETNSTR(), 0);
}

TEST_F(CuSetupTest, NodesBeyondTheTablesAreRefusedBeforeAnythingIsWritten) {
  // Two strings on one polyline of 1249 nodes use 2498 nodes; a third string's second element
  // would end at node 2501.
  std::vector<Seg> many;
  for (int j = 1; j <= 1248; ++j) many.push_back({{double(j), 0}});
  const int big = polyline("BIG", true, {0, 0}, many);
  const int g = polyline("NEXT", true, {0, 5}, {{{1, 5}}, {{2, 5}}, {{3, 5}}});
  for (int layer : {1, 2}) {
    ASSERT_TRUE(isTrue(LFCUSETSTR(big, 3, layer, 0.0)));
    ASSERT_TRUE(isTrue(LFCUGENERATEELEM(0, 4.0)));
  }
  ASSERT_EQ(CUGETFIRSTELT(2) + CUGETNNODE(2) - 1, 2498);
  ASSERT_TRUE(isTrue(LFCUSETSTR(g, 3, 1, 0.0)));
  errors().clear();
  EXPECT_FALSE(isTrue(LFCUGENERATEELEM(0, 4.0)));
  EXPECT_EQ(errors(), (std::vector<std::string>{CUALLOCERROR,
                                                "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED"}));
  EXPECT_EQ(CUGETNELT(3), 1);
  EXPECT_EQ(CUGETNNODE(3), 2);
}

TEST_F(CuSetupTest, ReadBackAndEdgeCases) {
  const int empty = polyline("E", true, {0, 0}, {});
  const int g = polyline("B", true, {0, 0}, {{{2, 0}, cdouble{1, 0.4}}});
  const int h = polyline("C", true, {5, 0}, {{{7, 0}, cdouble{6, 0.4}}, {{9, 0}, cdouble{8, 0.4}}});
  ASSERT_TRUE(isTrue(LFCUSETSTR(empty, 4, 2, 0.0)));
  EXPECT_TRUE(isTrue(LFCUGENERATEELEM(2, 4.0)));
  EXPECT_EQ(CUGETNNODE(1), 0);
  EXPECT_EQ(CUGETNELT(1), 0);
  EXPECT_TRUE(isTrue(LFCUSETSTRENGTHFLAGS()));
  ASSERT_TRUE(startString(g, 5, 3, 1, 7.5));
  ASSERT_TRUE(startString(h, 6, 1, 4));
  ASSERT_TRUE(isTrue(LFCUSETELEMENT(1, 3, 6.0)));
  int n;
  CUSENDNUMSTR(n);
  EXPECT_EQ(n, 3);
  int geom, type, layer, nbc, ncp;
  double q;
  CUSENDSTR(2, geom, type, layer, q, nbc, ncp);
  EXPECT_EQ(geom, g);
  EXPECT_EQ(type, 5);
  EXPECT_EQ(layer, 3);
  EXPECT_EQ(q, 7.5);
  EXPECT_EQ(nbc, 0);
  int d;
  double f;
  CUSENDELEMENT(3, 1, d, f);  // the third string's element 1 is the family's element 3
  EXPECT_EQ(CUGETFIRSTELT(3), 3);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(f, 6.0);
  KeyText key;
  CUGETSTRKEY(3, key);
  EXPECT_EQ(std::string(key.c, 1), "C");
}

TEST_F(CuSetupTest, ArcWalkMeasuresAlongTheCurve) {
  // A half-circle-like arc: the walk to the end node is the arc length of the samples, longer
  // than the chord; to a point on the curve it stops there.
  const int g = polyline("A", true, {-1, 0}, {{{1, 0}, cdouble{0, 0.6}}});
  ASSERT_TRUE(startString(g, 6, 1, 0));
  const double whole = CUGETARCLEN(1);
  cdouble t = 0.0;
  const cdouble middle = CUPOINTAT(t, 1);
  const double half = cuArcWalk(1, middle);
  EXPECT_NEAR(half, whole / 2.0, 1e-9);  // a symmetric arc
  EXPECT_GT(whole, 2.0);
  EXPECT_EQ(cuArcWalk(1, CUGETNODEZ(1)), 0.0);
  const std::uint64_t before = MODELCOUNTER();
  LFCUDELSTR();
  EXPECT_NE(MODELCOUNTER(), before);
}

}  // namespace
