#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/elements/wlinput.h"
#include "core/shell/mainloop.h"
#include "core/solver/solver.h"
#include "core/solver/wlequations.h"
#include "core/solver/so_arrays.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

using Lines = std::vector<std::string>;

using Arrays = SoArrays;

}  // namespace

class WlEquationsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host().throwOnFatal = true;
  }

  void wells(std::initializer_list<std::string> lines) {
    script(lines);
    WELL();
  }

  // The family's control points collected after ncp0 others.
  int collect(int ncp0 = 0) {
    ncp_ = ncp0;
    nblk_ = 1;
    a_.BLKCP[1] = 1;
    a_.BLKEQ[1] = 1;
    if (ncp0 > 0) {  // a block of another family before the wells
      nblk_ = 2;
      a_.BLKCP[2] = ncp0 + 1;
      a_.BLKEQ[2] = ncp0 + 1;
    }
    WLPZC(1, AQGETNLAYERS(), ncp_, a_.ZCP, a_.LAYCP1, a_.FACCP1, a_.ZCP2, a_.LAYCP2, a_.FACCP2,
          a_.KINDCP, a_.BLKCP, a_.BLKEQ, nblk_);
    return ncp_;
  }
  // The row of control point icp: the family's columns.
  std::vector<double> row(int icp) {
    int ncol = 0;
    double diag = 0.0;
    WLROW(AQGETNLAYERS(), icp, ncol, a_.ZCP, a_.LAYCP1, a_.ROW1, a_.ZCP2, a_.LAYCP2, a_.ROW2,
          a_.KINDCP, diag, a_.CPFLAG, a_.UNFLAG);
    return std::vector<double>(SOEQ.ROW1 + 1, SOEQ.ROW1 + 1 + ncol);
  }

  Arrays a_;
  int ncp_ = 0, nblk_ = 1;
};

// k = 10, H = 10, base 0; uniform flow 1 along x; head 20 at (1000, 0); a well of radius 0.3 at
// the origin held at head 15. Phi = Q/(2 pi) ln(r/0.3) - x + C with Phi = 100 h - 500.
TEST_F(WlEquationsTest, HeadSpecifiedWellInUniformFlow) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU", "GIVE",
           "UNIF 1 0", "RETU", "WELL", "HEAD", "0 0 15 0.3", "RETU", "SOLV"});
  EXPECT_NEAR(WLDATA.QW[1], 1161.638, 1161.638 * 1e-6);
  EXPECT_NEAR(SPHEADD(1, cdouble(100, 0)), 24.74297, 1e-5);
  EXPECT_NEAR(SPHEADD(1, cdouble(-100, 0)), 26.74297, 1e-5);
  EXPECT_NEAR(SPHEADD(1, cdouble(0, 100)), 25.74297, 1e-5);
  EXPECT_NEAR(SPHEADD(1, cdouble(500, 0)), 23.71851, 1e-5);
  EXPECT_NEAR(SPHEADD(1, cdouble(0.3, 0)), 15.0, 1e-5);
}

// Two confined layers with T = 100 and 200 and the same reference head: the pieces of a
// multi-aquifer well take the total in proportion to T, and the heads at the well agree.
TEST_F(WlEquationsTest, MultiAquiferWellSplitsItsDischargeByTransmissivity) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "LAYE 2", "PERM 20", "THIC 10", "BASE -30",
           "RETU", "REFE", "LAYE 1", "1000 0 20", "1000 0 20", "RETU", "WELL", "LAYE 1", "MULT 2",
           "0 0 300 0.3", "RETU", "SOLV"});
  EXPECT_NEAR(WLDATA.QW[1], 100.0, 1e-3);
  EXPECT_NEAR(WLDATA.QW[2], 200.0, 1e-3);
  const cdouble rim(0.3, 0);
  EXPECT_NEAR(SPHEADD(1, rim), SPHEADD(2, rim), 1e-5);
  EXPECT_NEAR(SPHEADD(1, rim), 20.0 - std::log(1000 / 0.3) / (2 * 3.14159265358979), 1e-4);
  // The check reports one well and meets the default accuracy.
  host().clearOutput();
  LOGICAL ok = LFALSE;
  WLITERCHK(ok, 0.05);
  EXPECT_TRUE(isTrue(ok));
  ASSERT_EQ(host().console.size(), 2u);
  EXPECT_EQ(host().console[0], "     1 MAQ-WELLS:");
}

TEST_F(WlEquationsTest, ControlPointAndKnownValueOfAHeadWell) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  GVSETUNIFORM(1, 1.0f, 0.0f);
  wells({"HEAD", "10 20 12 0.5", "RETU"});
  ASSERT_EQ(collect(3), 4);
  EXPECT_EQ(a_.ZCP[4], cdouble(10.5, 20));
  EXPECT_EQ(a_.KINDCP[4], 1);
  EXPECT_EQ(a_.LAYCP1[4], 1);
  EXPECT_EQ(a_.LAYCP2[4], 1);
  EXPECT_EQ(a_.FACCP1[4], 1.0);
  EXPECT_EQ(a_.FACCP2[4], 1.0);
  EXPECT_EQ(a_.ZCP2[4], cdouble(0, 0));
  // One square block after the other family's.
  EXPECT_EQ(nblk_, 3);
  EXPECT_EQ(a_.BLKCP[3], 5);
  EXPECT_EQ(a_.BLKEQ[3], 5);
  double known[4] = {};
  int ncp = 0;
  WLKNOWN(1, SoReals(known), ncp, a_.ZCP, a_.LAYCP1, a_.FACCP1, a_.ZCP2, a_.LAYCP2, a_.FACCP2,
          a_.KINDCP);
  EXPECT_EQ(ncp, 1);
  // 100 h - 500 less the uniform flow's -x.
  EXPECT_NEAR(known[1], 700.0 + 10.5, 1e-4);
  // The row: its own coefficient is 0 on its rim; CPFLAG is cleared.
  a_.CPFLAG[4] = LTRUE;
  EXPECT_EQ(row(4), std::vector<double>{0.0});
  EXPECT_FALSE(isTrue(a_.CPFLAG[4]));
}

// Three layers: a multi-aquifer well in layers 1-3, a head-specified well in layer 2 and a
// multi-aquifer well in layers 2-3 at another centre.
TEST_F(WlEquationsTest, MultiAquiferEquationsAndColumns) {
  for (int l = 1; l <= 3; ++l) {
    AQPUTLAYER(l, -20.0 * (l - 1), 10.0 * l, 10.0, 0.2, LTRUE);
    PutRfPoint(l, 50.0, cdouble(1000, 0), LTRUE);
  }
  wells({"FACT 2", "MULT 3", "0 0 100 0.3", "LAYE 2", "HEAD", "50 0 40 0.3", "MULT 2",
         "100 0 60 0.3", "RETU"});
  ASSERT_EQ(collect(), 6);
  const std::vector<int> kinds = {-1, -1, 1, -1, 5, 5};
  const std::vector<int> lay1 = {1, 2, 2, 2, 1, 2};
  const std::vector<int> lay2 = {3, 3, 2, 3, 0, 0};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(a_.KINDCP[i], kinds[i - 1]) << i;
    EXPECT_EQ(a_.LAYCP1[i], lay1[i - 1]) << i;
    EXPECT_EQ(a_.LAYCP2[i], lay2[i - 1]) << i;
  }
  EXPECT_EQ(a_.ZCP[1], cdouble(0.3f, 0));
  EXPECT_EQ(a_.ZCP[5], cdouble(0, 0));
  EXPECT_EQ(a_.ZCP[6], cdouble(100, 0));
  // Equal heads weighted by the confined transmissivities 100, 200 and 300.
  EXPECT_FLOAT_EQ(static_cast<float>(a_.FACCP1[1]), 300.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(a_.FACCP2[1]), 100.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(a_.FACCP2[2]), 200.0f);
  EXPECT_EQ(WLWORK.ICPQFIRST, 5);
  EXPECT_EQ(WLWORK.ICPLAST, 6);
  EXPECT_EQ(a_.BLKEQ[2], 7);  // six variables

  double known[7] = {};
  int ncp = 0;
  WLKNOWN(3, SoReals(known), ncp, a_.ZCP, a_.LAYCP1, a_.FACCP1, a_.ZCP2, a_.LAYCP2, a_.FACCP2,
          a_.KINDCP);
  EXPECT_EQ(ncp, 6);
  EXPECT_EQ(known[5], 200.0);  // the total times the discharge factor
  EXPECT_EQ(known[6], 120.0);
  // Potentials of the head estimate 50 in layers 1 and 3, each weighted by the other's T.
  const double phi1 = 100.0 * 50 - 500, phi3 = 300.0 * (50 + 40) - 1500;
  EXPECT_NEAR(known[1], 300.0 * phi1 - 100.0 * phi3, 1e-3);

  // Columns: layer 1 the three pieces of the first well; layer 2 the head well, then the two
  // pieces of the second. Each total row sums its own pieces.
  EXPECT_EQ(row(5), std::vector<double>({1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(row(6), std::vector<double>({0, 0, 0, 0, 1, 1}));
  // An equal-head row: layer 1 at the first well's rim, where its own piece gives 0; layer 3
  // in ROW2, where only the second well's bottom piece is felt.
  constexpr double kTwoPi = 2 * 3.14159265358979;
  EXPECT_EQ(row(1), std::vector<double>(6, 0.0));
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(SOEQ.ROW2[c], 0.0) << c;
  EXPECT_NEAR(SOEQ.ROW2[6], std::log(99.7 / 0.3) / kTwoPi, 1e-5);
  // The head well's row in layer 2: the pieces of both wells there, its own rim 0.
  const std::vector<double> h = row(3);
  ASSERT_EQ(h.size(), 6u);
  EXPECT_NEAR(h[1], std::log(50.3 / 0.3) / kTwoPi, 1e-5);
  EXPECT_NEAR(h[4], std::log(49.7 / 0.3) / kTwoPi, 1e-5);
  EXPECT_EQ(h[0] + h[2] + h[3] + h[5], 0.0);

  // The solved values go back in column order, without the discharge factor.
  double sol[8] = {0, 11, 12, 13, 14, 15, 16, 99};
  int ncol = 0;
  WLSUBST(3, SoRealsIn(sol), ncol);
  EXPECT_EQ(ncol, 6);
  EXPECT_EQ(WLDATA.QW[1], 11.0f);
  EXPECT_EQ(WLDATA.QW[3], 13.0f);
  EXPECT_EQ(WLDATA.QW[4], 14.0f);  // the head well
  EXPECT_EQ(WLDATA.QW[6], 16.0f);
}

TEST_F(WlEquationsTest, WithoutHeadDependentWellsTheFamilyAddsNothing) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  wells({"GIVE", "0 0 100", "TWEL", "5 5", "10 0.3 0", "RETU"});
  EXPECT_EQ(collect(2), 2);
  EXPECT_EQ(nblk_, 2);
  EXPECT_TRUE(row(1).empty());
  int ncol = 4;
  double sol[2] = {};
  WLSUBST(1, SoRealsIn(sol), ncol);
  EXPECT_EQ(ncol, 4);
  EXPECT_EQ(WLNEQ(), 0);
  host().clearOutput();
  LOGICAL ok = LFALSE;
  WLITERCHK(ok, 0.05);
  EXPECT_TRUE(isTrue(ok));
  EXPECT_TRUE(host().console.empty());
}

// Heads 15 and 15.0625 in the two layers of a multi-aquifer well.
TEST_F(WlEquationsTest, IterationCheckComparesTheLayerHeads) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  AQPUTLAYER(2, -20.0, 10.0, 10.0, 0.2, LTRUE);
  wells({"MULT 2", "0 0 100 0.3", "RETU"});
  WLDATA.QW[1] = WLDATA.QW[2] = 0.0f;
  RFDATA.RFCONST[1] = 1000.0f;  // 100 h - 500
  RFDATA.RFCONST[2] = 3006.25f;  // 100 (h + 20) - 500
  host().clearOutput();
  LOGICAL ok = LTRUE;
  WLITERCHK(ok, 0.05);
  EXPECT_FALSE(isTrue(ok));
  EXPECT_EQ(host().console, Lines({"     1 MAQ-WELLS:",
                                   "MAX ERR, RQRD ACC, AV ERR   6.25000E-02  5.00000E-02  "
                                   "6.25000E-02"}));
  WLITERCHK(ok, 0.07);
  EXPECT_TRUE(isTrue(ok));
}

// The points opposite wells along many elements, from the wells gathered once by their x, are
// those of the search over every well: wells on the edges of an element's box (x and y), wells of
// one x, a well that neither pumps nor holds a head, elements of every direction and none long.
TEST_F(WlEquationsTest, WellsGatheredOnceFindThePointsOppositeThemAsTheWholeList) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  wells({"GIVE", "60 0 100 0.3", "-60 5 100 0.3", "0 60 100 0.3", "-5 -60 100 0.3",
         "5 3 0 0.3", "5 -3 50 0.3", "5 8 50 0.3", "-20 1 80 0.3", "200 200 80 0.3", "RETU"});
  struct Element {
    cdouble z1, z2;
    double reach;
    std::vector<double> expected;  // empty: compared with the whole list only
  };
  const Element elements[] = {
      // Length 20, reach 3: the box reaches 60 past it; the wells on its edges lie within reach.
      {{0, -10}, {0, 10}, 3.0, {0.01, 0.35, 0.5, 0.55, 0.75, 0.9, 0.99}},
      {{-10, 0}, {10, 0}, 3.0, {0.01, 0.25, 0.5, 0.75, 0.99}},
      {{10, 0}, {-10, 0}, 3.0, {}},
      {{-30, -25}, {35, 40}, 0.5, {}},
      {{190, 190}, {210, 195}, 3.0, {}},
      {{1000, 0}, {1010, 0}, 3.0, {}},
      {{5, 5}, {5, 5}, 3.0, {}},
  };
  const WlOpposite gathered;
  for (const Element& e : elements) {
    SCOPED_TRACE(testing::Message() << e.z1 << " " << e.z2);
    const std::vector<double> whole = wlOppositeWells(e.z1, e.z2, 0.01, 0.99, e.reach);
    std::vector<double> appended = {-1.0};
    gathered.along(e.z1, e.z2, 0.01, 0.99, e.reach, appended);
    ASSERT_FALSE(appended.empty());
    EXPECT_EQ(appended.front(), -1.0);
    EXPECT_EQ(std::vector<double>(appended.begin() + 1, appended.end()), whole);
    if (!e.expected.empty()) {
      ASSERT_EQ(whole.size(), e.expected.size());
      for (std::size_t k = 0; k < whole.size(); ++k) EXPECT_NEAR(whole[k], e.expected[k], 1e-12);
    }
  }
}
