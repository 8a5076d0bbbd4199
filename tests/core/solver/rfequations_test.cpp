#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/solver/rfequations.h"
#include "core/solver/solver.h"
#include "support/core_fixture.h"

using namespace core;

class RfEquationsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host().throwOnFatal = true;
    AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);   // confined at head 20
    AQPUTLAYER(2, 0.0, 2.0, 10.0, 0.2, LTRUE);    // unconfined at head 5
    AQPUTLAYER(3, -30.0, 1.0, 10.0, 0.2, LTRUE);
    PutRfPoint(1, 20.0, cdouble(1000.0, 0.0), LTRUE);
    PutRfPoint(2, 5.0, cdouble(-100.0, 0.0), LTRUE);
    PutRfPoint(3, 1.0, cdouble(0.0, 50.0), LTRUE);
  }
  SoEquations& e = SOEQ;
};

// After five points in one block, the three layers add three points of kind 1 at their
// reference points and one square block of three variables.
TEST_F(RfEquationsTest, OnePointPerLayerInOneSquareBlock) {
  ASSERT_EQ(GetRfNumEqs(), 3);
  int ncp = 5, nblk = 2;
  e.BLKCP[1] = 1;
  e.BLKEQ[1] = 1;
  e.BLKCP[2] = 6;
  e.BLKEQ[2] = 4;
  RfPzc(1, 3, ncp, e.ZCP, e.LAYCP1, e.FACCP1, e.ZCP2, e.LAYCP2, e.FACCP2, e.KINDCP, e.BLKCP,
        e.BLKEQ, nblk);
  EXPECT_EQ(ncp, 8);
  EXPECT_EQ(nblk, 3);
  EXPECT_EQ(e.BLKCP[3], 9);
  EXPECT_EQ(e.BLKEQ[3], 7);
  const cdouble points[3] = {{1000.0, 0.0}, {-100.0, 0.0}, {0.0, 50.0}};
  for (int L = 1; L <= 3; ++L) {
    const int k = 5 + L;
    EXPECT_EQ(e.ZCP[k], points[L - 1]);
    EXPECT_EQ(e.LAYCP1[k], L);
    EXPECT_EQ(e.LAYCP2[k], L);
    EXPECT_EQ(e.FACCP1[k], 1.0);
    EXPECT_EQ(e.FACCP2[k], 1.0);
    EXPECT_EQ(e.ZCP2[k], cdouble());
    EXPECT_EQ(e.KINDCP[k], 1);
  }
}

// Known value: the potential of the reference head minus the given flow's potential there.
TEST_F(RfEquationsTest, KnownValuesSubtractTheGivenElements) {
  GVSETUNIFORM(1, 1.0f, 0.0f);  // potential -x
  GVSETUNIFORM(2, 0.5f, 0.0f);  // potential -x/2
  double bknown[8] = {};
  int ncp = 2;
  RfKnown(2, bknown, ncp);
  EXPECT_EQ(ncp, 4);
  EXPECT_NEAR(bknown[3], 1500.0 + 1000.0, 1e-6);  // 10*10*20 - 10*10*10/2, Phi = -1000
  EXPECT_NEAR(bknown[4], 25.0 - 50.0, 1e-6);      // 2*5*5/2, Phi = 50
}

TEST_F(RfEquationsTest, LayerConstantColumns) {
  struct Case {
    int kind, lay1, lay2;
    std::array<double, 3> row1, row2;
  };
  const Case cases[] = {
      {1, 2, 2, {0, 1, 0}, {0, 0, 0}},   // head condition in layer 2
      {2, 2, 2, {0, 0, 0}, {0, 0, 0}},   // stream function
      {-1, 1, 3, {1, 0, 0}, {0, 0, 1}},  // difference of potentials
      {3, 1, 1, {0, 0, 0}, {0, 0, 0}},   // discharge
      {-2, 1, 3, {0, 0, 0}, {0, 0, 0}},  // difference of stream functions
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int i = 7;
    e.KINDCP[i] = c.kind;
    e.LAYCP1[i] = c.lay1;
    e.LAYCP2[i] = c.lay2;
    e.CPFLAG[i] = LTRUE;
    for (int j = 1; j <= 8; ++j) {
      e.ROW1[j] = e.ROW2[j] = -9.0;
      e.UNFLAG[j] = LTRUE;
    }
    int ncol = 4;
    double diag = 5.0;
    RfRow(3, i, ncol, e.ZCP, e.LAYCP1, e.ROW1, e.ZCP2, e.LAYCP2, e.ROW2, e.KINDCP, diag, e.CPFLAG,
          e.UNFLAG);
    EXPECT_EQ(ncol, 7);
    EXPECT_EQ(diag, 5.0);
    EXPECT_FALSE(isTrue(e.CPFLAG[i]));
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(e.ROW1[4 + k], c.row1[k - 1]) << k;
      EXPECT_EQ(e.ROW2[4 + k], c.row2[k - 1]) << k;
      EXPECT_FALSE(isTrue(e.UNFLAG[4 + k]));
    }
    EXPECT_EQ(e.ROW1[4], -9.0);  // other families' columns stay
    EXPECT_EQ(e.ROW1[8], -9.0);
  }
}

TEST_F(RfEquationsTest, SubstitutionStoresSinglePrecisionConstants) {
  const double rowsol[6] = {0.0, 11.0, 2500.125, -3.0, 1.0 / 3.0, 99.0};
  int ncol = 1;
  RfSubst(3, rowsol, ncol);
  EXPECT_EQ(ncol, 4);
  EXPECT_EQ(RFDATA.RFCONST[1], 2500.125f);
  EXPECT_EQ(RFDATA.RFCONST[2], -3.0f);
  EXPECT_EQ(RFDATA.RFCONST[3], static_cast<float>(1.0 / 3.0));
}

// Only reference points: one equation per layer, a diagonal system, each constant the potential
// of its head minus the given potential.
TEST_F(RfEquationsTest, ReferenceOnlyModelSolvesEachLayer) {
  GVSETUNIFORM(1, 1.0f, 0.0f);
  SOLVCOM.LREFPENDING = LFALSE;
  LOGICAL iterr = LFALSE;
  SOLUT(iterr);
  ASSERT_FALSE(isTrue(SOLVEFAIL));
  EXPECT_NEAR(RFDATA.RFCONST[1], 2500.0f, 1e-3f);
  EXPECT_NEAR(RFDATA.RFCONST[2], 25.0f, 1e-5f);
  EXPECT_NEAR(RFDATA.RFCONST[3], 260.0f, 1e-4f);  // 1*10*(1+30) - 1*10*10/2
  EXPECT_NE(host::consoleText().find("SOLVING      3 EQUATIONS"), std::string::npos);
}
