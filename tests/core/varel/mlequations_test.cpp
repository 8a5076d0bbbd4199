#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/shell/entry.h"
#include "core/shell/modelstate.h"
#include "core/solver/mlequations.h"
#include "core/solver/solver.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlvalues.h"
#include "mlkernel_fixture.h"

using namespace core;

class VarelEquationsTest : public VarelKernelTest {
 protected:
  void SetUp() override {
    VarelKernelTest::SetUp();
    host().throwOnFatal = true;
  }
  // Layer 1: k 10, thickness 10, base 0, uniform flow 1 along x; with two layers layer 2 has
  // base -20 and no uniform flow.
  void aquifer(int layers, double head1, double head2 = 0) {
    AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
    if (layers == 2) {
      AQPUTLAYER(2, -20.0, 10.0, 10.0, 0.2, LTRUE);
      AQCHKLAYER(2);
      runMain({"REFE", "1000 0 " + std::to_string(head1), "1000 0 " + std::to_string(head2),
               "RETU"});
    } else {
      runMain({"GIVE", "UNIF 1 0", "RETU", "REFE", "1000 0 " + std::to_string(head1), "RETU"});
    }
  }
  // A contour of this kind on a 12-gon of radius 60 about centre with control points at
  // centre + the offsets; pushed as the GUI does. Leaky contours lie on bed 1.
  int contour(int kind, int boundary, std::vector<cdouble> offsets, Push proto,
              cdouble centre = 0.0) {
    std::vector<cdouble> nodes = regular(12, 60.0);
    for (cdouble& z : nodes) z += centre;
    const int p = polygon(nodes, "K" + std::to_string(BNGETNPOLY() + 1));
    const int c = MLADDCONTOUR(kind == MLK_LEAKY ? 2 : 1, p, kind == MLK_LEAKY ? 1 : boundary,
                               kind);
    for (const cdouble& d : offsets) {
      Push e = proto;
      e.kind = kind;
      e.layer = 1;
      e.boundary = boundary;
      e.bed = 1;
      e.contour = c;
      e.point = centre + d;
      push(e);
    }
    return c;
  }
  static void generate() {
    GENVARELSTORAGE();
    ASSERT_TRUE(mlGenerationValid());
  }
  static std::vector<int> elements(int c) {
    std::vector<int> e;
    for (int j = 1; j <= MLGETNCONTPT(c); ++j)
      e.push_back(MLGETADDELCONT(MLGETSUMOFPOINTS(c - 1) + j));
    return e;
  }
  bool hasLine(const std::string& text) {
    const auto& c = host().console;
    return std::find(c.begin(), c.end(), text) != c.end();
  }
  int linesStarting(const std::string& prefix) {
    const auto& c = host().console;
    return static_cast<int>(std::count_if(
        c.begin(), c.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }

  // The family's points collected alone.
  int collect() {
    ncp_ = 0;
    nblk_ = 1;
    SOEQ.BLKCP[1] = SOEQ.BLKEQ[1] = 1;
    MLPZC(1, AQGETNLAYERS(), ncp_, SoPoints{SOEQ.ZCP}, SoInts{SOEQ.LAYCP1},
          SoReals{SOEQ.FACCP1}, SoReals{SOEQ.AUXCPR1}, SoPoints{SOEQ.ZCP2}, SoInts{SOEQ.LAYCP2},
          SoReals{SOEQ.FACCP2}, SoReals{SOEQ.AUXCPR2}, SoInts{SOEQ.KINDCP}, SoInts{SOEQ.BLKCP},
          SoInts{SOEQ.BLKEQ}, nblk_);
    return ncp_;
  }
  std::vector<double> known() {
    std::vector<double> b(static_cast<std::size_t>(ncp_) + 2);
    int n = 0;
    MLKNOWN(AQGETNLAYERS(), SoReals{b}, n, SoPointsIn{SOEQ.ZCP}, SoIntsIn{SOEQ.LAYCP1},
            SoRealsIn{SOEQ.FACCP1}, SoPointsIn{SOEQ.ZCP2}, SoIntsIn{SOEQ.LAYCP2},
            SoRealsIn{SOEQ.FACCP2});
    EXPECT_EQ(n, ncp_);
    return b;
  }
  // ROW1 of control point icp as the solver assembles it (FACCP1 times the column).
  std::vector<double> row(int icp) {
    int ncol = 0;
    double diag = 0.0;
    MLROW(AQGETNLAYERS(), icp, ncol, SoPointsIn{SOEQ.ZCP}, SoIntsIn{SOEQ.LAYCP1},
          SoReals{SOEQ.ROW1}, SoRealsIn{SOEQ.AUXCPR1}, SoPointsIn{SOEQ.ZCP2},
          SoIntsIn{SOEQ.LAYCP2}, SoReals{SOEQ.ROW2}, SoRealsIn{SOEQ.AUXCPR2},
          SoIntsIn{SOEQ.KINDCP}, diag, SoInts{SOEQ.CPFLAG}, SoInts{SOEQ.UNFLAG});
    std::vector<double> r;
    for (int j = 1; j <= ncol; ++j) r.push_back(SOEQ.ROW1[j]);
    return r;
  }

  int ncp_ = 0, nblk_ = 1;
  const std::vector<cdouble> five_ = {{0, 0}, {30, 0}, {-20, 25}, {-15, -30}, {20, -30}};
};

// A resistance contour of five control points on a confined layer in uniform flow: after SOLV
// the flux at every control point is the head difference over the resistance and the cone
// strengths sum to 0, in both modes; ITERATE reports the check.
TEST_F(VarelEquationsTest, ResistanceContourLeaksTheHeadDifferenceOverItsResistance) {
  aquifer(1, 20.0);
  for (bool approximate : {false, true}) {
    SCOPED_TRACE(approximate ? "approximate" : "exact");
    MLGENERATEPOLY();
    MLSET.APPROX = LF(approximate);
    MLSET.FAR = approximate ? 3.0 : 2.0;
    MLSET.ZMFA = approximate ? 1.2 : 2.5;
    const int c = contour(MLK_RES, 1, five_, {.resist = 100.0, .head = 25.0});
    generate();
    runMain({"SOLV"});
    ASSERT_FALSE(isTrue(SOLVEFAIL));
    double sum = 0.0, mean = 0.0;
    for (int e : elements(c)) {
      cdouble z;
      MLGETZCTRL(z, e);
      mean += std::fabs(MLLEAKDEP(1, 1, z, 0.0)) / 5.0;
    }
    ASSERT_GT(mean, 1e-3);
    for (int e : elements(c)) {
      cdouble z;
      MLGETZCTRL(z, e);
      EXPECT_NEAR((SPHEADD(1, z) - 25.0) / 100.0, MLLEAKDEP(1, 1, z, 0.0), 1e-6 * mean) << z;
      EXPECT_NEAR(SPLEAKD(1, 1, z, 0.0), MLLEAKDEP(1, 1, z, 0.0), 1e-15);
      sum += MLGETSTRENGTH(e);
    }
    EXPECT_NEAR(sum, 0.0, 1e-12);
    EXPECT_NE(MLGETCONTSTR(c), 0.0);
  }
  host().clearOutput();
  runMain({"ITER 0.001 3"});
  EXPECT_TRUE(hasLine("resistance ml-elements with given head:"));
  EXPECT_GE(linesStarting("(diff in head/resistance-leakage)/average leakage="), 1);
  EXPECT_FALSE(hasLine("+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"));
}

// A leaky contour between two confined layers: the flux up through the bed is the head
// difference over the resistance at every control point.
TEST_F(VarelEquationsTest, LeakyContourCarriesTheHeadDifferenceBetweenItsLayers) {
  aquifer(2, 20.0, 25.0);
  const int c = contour(MLK_LEAKY, 1, {{0, 0}, {25, 10}, {-20, -20}}, {.resist = 50.0});
  ASSERT_EQ(MLGETCONTBOUND(c), 1);
  generate();
  runMain({"SOLV"});
  ASSERT_FALSE(isTrue(SOLVEFAIL));
  for (int e : elements(c)) {
    cdouble z;
    MLGETZCTRL(z, e);
    const double q = MLLEAKDEP(2, 2, z, 0.0);
    EXPECT_GT(q, 0.01);
    EXPECT_NEAR((SPHEADD(2, z) - SPHEADD(1, z)) / 50.0, q, 1e-6 * q) << z;
    EXPECT_NEAR(MLLEAKDEP(1, 2, z, 0.0), q, 1e-15);
  }
}

// The leaky control-point heads: slot 1 holds the head of the layer above the bed, slot 2 that
// of the layer below, once the solution's heads are in use (layer 1 unconfined).
TEST_F(VarelEquationsTest, LeakyControlPointHeadsInTheirSlots) {
  aquifer(2, 5.0, 8.0);
  const int c = contour(MLK_LEAKY, 1, {{0, 0}, {25, 10}}, {.resist = 20.0});
  generate();
  runMain({"SOLV"});
  MLFLAGS.HEADITER = LTRUE;
  collect();
  for (int e : elements(c)) {
    cdouble z;
    MLGETZCTRL(z, e);
    ASSERT_LT(SPHEADD(1, z), 10.0);
    EXPECT_NEAR(MLGETCPHEAD(e, 1), SPHEADD(1, z), 1e-9);
    EXPECT_NEAR(MLGETCPHEAD(e, 2), SPHEADD(2, z), 1e-9);
  }
}

// Top and bottom resistance contours at one point: factors and influence signs change
// together, so both rows read potential/T minus resistance times strength. A contour of one
// point is solved for its constant alone.
TEST_F(VarelEquationsTest, TopAndBottomElementsAssembleTheSameRow) {
  aquifer(1, 20.0);
  const int top = contour(MLK_RES, 1, {{5, 5}}, {.resist = 100.0, .head = 25.0});
  const int bottom = contour(MLK_RES, 2, {{5, 5}}, {.resist = 100.0, .head = 25.0});
  generate();
  ASSERT_EQ(collect(), 2);
  EXPECT_EQ(nblk_, 3);
  EXPECT_DOUBLE_EQ(SOEQ.FACCP1[1], 0.01);
  EXPECT_DOUBLE_EQ(SOEQ.FACCP1[2], -0.01);
  const std::vector<double> r1 = row(1), r2 = row(2);
  ASSERT_EQ(r1.size(), 2u);
  ASSERT_EQ(r2.size(), 2u);
  // Own column: the unit potential over T less the resistance; the other: its potential over T.
  cdouble unit;
  MLOMEGACONT(unit, {5, 5}, top);
  EXPECT_NEAR(SOEQ.FACCP1[1] * r1[0], unit.real() / 100.0 - 100.0, 1e-9);
  EXPECT_NEAR(SOEQ.FACCP1[1] * r1[1], -unit.real() / 100.0, 1e-9);
  EXPECT_NEAR(SOEQ.FACCP1[2] * r2[1], SOEQ.FACCP1[1] * r1[0], 1e-9);
  EXPECT_NEAR(SOEQ.FACCP1[2] * r2[0], SOEQ.FACCP1[1] * r1[1], 1e-9);
  runMain({"SOLV"});
  for (int c : {top, bottom}) {
    EXPECT_EQ(MLGETSTRENGTH(elements(c)[0]), 0.0);
    EXPECT_NE(MLGETCONTSTR(c), 0.0);
  }
}

// Blocks: a contour of m points has m variables less one in its first block and a one-row
// block stating that its cone strengths sum to 0; a parameter-estimation contour with more
// measured points than variables forms an overspecified block.
TEST_F(VarelEquationsTest, ContourBlocksAndTheirEquation) {
  aquifer(1, 20.0);
  const int c1 = contour(MLK_RES, 1, {{0, 0}, {20, 0}, {0, 20}}, {.resist = 100.0, .head = 25.0});
  const int c2 = contour(MLK_RES, 1, {{0, 0}, {20, 0}}, {.resist = 100.0, .head = 25.0},
                         cdouble(300, 0));
  generate();
  ASSERT_EQ(collect(), 7);
  // Blocks: 3 points / 3 variables, the equation, 2 points / 2 variables, the equation.
  const int cp[] = {1, 4, 5, 7, 8}, eq[] = {1, 4, 5, 7, 8};
  ASSERT_EQ(nblk_, 5);
  for (int b = 1; b <= 5; ++b) {
    EXPECT_EQ(SOEQ.BLKCP[b], cp[b - 1]) << b;
    EXPECT_EQ(SOEQ.BLKEQ[b], eq[b - 1]) << b;
  }
  EXPECT_EQ(SOEQ.KINDCP[4], 5);
  EXPECT_EQ(MLGETCONTROW(4), c1);
  EXPECT_EQ(MLGETCONTROW(7), c2);
  const std::vector<double> b = known();
  EXPECT_EQ(b[4], 0.0);
  EXPECT_EQ(b[7], 0.0);
  // Columns: c1's three cones and constant, c2's two cones and constant.
  const std::vector<double> r = row(4);
  EXPECT_EQ(r, (std::vector<double>{1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(row(7), (std::vector<double>{0, 0, 0, 0, 1, 1, 0}));

  // c2 estimated from four measured heads.
  LFMLSETCONTPAREST(c2, LTRUE);
  for (int j = 1; j <= 4; ++j) {
    LFMLSETZPA(cdouble(290.0 + 5 * j, 5.0), j);
    LFMLSETPAHEAD(19.0, j);
    LFMLSETPALAYER(1, j);
    LFMLSETPAPTR(j, j, c2);
  }
  LFMLSETPAIND(4, c2);
  ASSERT_EQ(MLGETCONTNEQ(c2), 3);
  ASSERT_EQ(collect(), 4 + 4 + 1);
  EXPECT_EQ(SOEQ.BLKCP[4] - SOEQ.BLKCP[3], 4);
  EXPECT_EQ(SOEQ.BLKEQ[4] - SOEQ.BLKEQ[3], 2);
  for (int i = 5; i <= 8; ++i) {
    EXPECT_EQ(SOEQ.KINDCP[i], 1);
    EXPECT_EQ(SOEQ.FACCP1[i], 1.0);
    EXPECT_EQ(SOEQ.LAYCP2[i], 1);
  }
  runMain({"SOLV"});
  EXPECT_FALSE(isTrue(SOLVEFAIL));
}

// Storage at time step 0: no control points; the starting head and strength of every storage
// entry are recorded at its control point by the check after the solve, not from the heads
// before it.
TEST_F(VarelEquationsTest, StorageAtStepZeroRecordsTheStartingValuesAfterTheSolve) {
  aquifer(1, 20.0);
  contour(MLK_RES, 1, {{0, 0}}, {.resist = 100.0, .head = 25.0}, cdouble(300, 0));
  contour(MLK_STOR, 1, {{3, 4}}, {});
  const int e = MLGETNELEM();
  MLSTOR.NSTORL[1] = 1;
  MLSTOR.STORELEM[1][1] = e;
  MLSTOR.STORINDEX[1][1] = 7;
  generate();
  SETISTEP(0);
  MLSTOR.STORHEADHIST[7][0] = -99.0;
  ASSERT_EQ(collect(), 1);
  EXPECT_EQ(MLSTOR.STORHEADHIST[7][0], -99.0);
  LOGICAL ok = LFALSE;
  MLITERCHK(ok, 0.05);
  EXPECT_NEAR(MLSTOR.STORHEADHIST[7][0], SPHEADD(1, {3, 4}), 1e-12);
  EXPECT_EQ(MLSTOR.STORSTRHIST[7][0], 0.0);
}

// Storage at step 0 after a time-stepping run: the storage elements keep the strengths of its
// last step, and the next run's first step starts from them; the check after the steady solve
// records that strength at the control point, whatever the entry held before.
TEST_F(VarelEquationsTest, StorageAtStepZeroRecordsTheStrengthLeftByTheLastStep) {
  aquifer(1, 20.0);
  contour(MLK_RES, 1, {{0, 0}}, {.resist = 100.0, .head = 25.0}, cdouble(300, 0));
  contour(MLK_STOR, 1, {{3, 4}, {-20, 10}}, {});
  const int m = 7;
  const std::vector<int> members = {MLGETNELEM() - 1, MLGETNELEM()};
  MLSTOR.NSTORL[1] = 2;
  for (int i = 1; i <= 2; ++i) {
    MLSTOR.STORELEM[1][i] = members.at(static_cast<std::size_t>(i - 1));
    MLSTOR.STORINDEX[1][i] = m + i - 1;
  }
  generate();
  SETISTEP(1);
  const cdouble z(3, 4);
  MLSTRENGTHAT(1, z);  // a step has run: storage takes part from now on
  LFMLSETSTRENGTH(members.at(0), 0.02);
  LFMLSETSTRENGTH(members.at(1), -0.02);
  SETISTEP(0);
  const double left = MLSTRENGTHAT(1, z);
  ASSERT_GT(std::fabs(left), 1e-4);
  MLSTOR.STORSTRHIST[m][0] = -99.0;
  LOGICAL ok = LFALSE;
  MLITERCHK(ok, 0.05);
  EXPECT_DOUBLE_EQ(MLSTOR.STORSTRHIST[m][0], left);
  EXPECT_NEAR(MLSTOR.STORHEADHIST[m][0], SPHEADD(1, z), 1e-12);
}

// Storage at a later step: one control point whose row is potential/T less dt/(2Y) times the
// strength; after SOLV the head change over the step is dt/(2Y) times the strengths of both ends
// of the step, and the check records the step's head and strength.
TEST_F(VarelEquationsTest, StorageAtALaterStepBalancesTheHeadChange) {
  aquifer(1, 20.0);
  contour(MLK_RES, 1, {{0, 0}}, {.resist = 100.0, .head = 25.0}, cdouble(300, 0));
  contour(MLK_STOR, 1, {{3, 4}}, {});
  const int e = MLGETNELEM(), m = 7;
  MLSTOR.NSTORL[1] = 1;
  MLSTOR.STORELEM[1][1] = e;
  MLSTOR.STORINDEX[1][1] = m;
  MLSTOR.STORSY[m][0] = MLSTOR.STORSY[m][1] = 0.2;
  MLSTOR.STORHEADHIST[m][0] = 25.0;
  MLSTOR.STORSTRHIST[m][0] = 0.01;
  generate();
  SETTSTEP(10.0);
  SETISTEP(1);
  ASSERT_EQ(collect(), 2);
  const double T = 100.0, f = 10.0 / (2 * 0.2);
  EXPECT_EQ(SOEQ.LAYCP1[2], 1);
  EXPECT_DOUBLE_EQ(SOEQ.FACCP1[2], 1.0 / T);
  EXPECT_DOUBLE_EQ(SOEQ.AUXCPR1[2], T * f);
  LOGICAL iterr = LFALSE;  // the solve of the step itself (SOLV solves the steady state)
  SOSOLVE(LFALSE);
  SOLUT(iterr);
  ASSERT_FALSE(isTrue(SOLVEFAIL) || isTrue(iterr));
  const cdouble z(3, 4);
  const double s1 = MLSTRENGTHAT(1, z);
  EXPECT_NE(s1, 0.0);
  EXPECT_NEAR(SPHEADD(1, z) - 25.0, f * (s1 + 0.01), 1e-6);  // approximate tables
  host().clearOutput();
  LOGICAL ok = LFALSE;
  MLITERCHK(ok, 0.001);
  EXPECT_TRUE(isTrue(ok));
  EXPECT_NEAR(MLSTOR.STORHEADHIST[m][1], SPHEADD(1, z), 1e-12);
  EXPECT_EQ(MLSTOR.STORSTRHIST[m][1], s1);
  EXPECT_TRUE(hasLine("transient storage elements :"));
  SETISTEP(0);
}

// Without head-dependent elements the members add nothing and the check is satisfied.
TEST_F(VarelEquationsTest, NothingWithoutHeadDependentElements) {
  aquifer(1, 20.0);
  contour(MLK_GIVEN, 1, {{0, 0}, {10, 0}}, {.given = 0.001});
  generate();
  EXPECT_EQ(collect(), 0);
  EXPECT_EQ(nblk_, 1);
  int ncol = 0;
  row(1);
  MLSUBST(1, SoRealsIn{SOEQ.ROW1}, ncol);
  EXPECT_EQ(ncol, 0);
  LOGICAL ok = LFALSE;
  MLITERCHK(ok, 1e-9);
  EXPECT_TRUE(isTrue(ok));
}

// A control point whose layer is dry (its reference head below the base): the solve is
// refused with the error line, the strengths stay and the program goes on.
TEST_F(VarelEquationsTest, DryControlPointRefusesTheSolve) {
  aquifer(1, -5.0);
  const int c = contour(MLK_RES, 1, {{0, 0}, {20, 0}}, {.resist = 100.0, .head = -5.0});
  generate();
  const int e = elements(c).at(0);
  LFMLSETSTRENGTH(e, 0.125);
  runMain({"SOLV", "TITL after"});
  EXPECT_TRUE(hasLine("+++Error constructing equations for varel elements; rho=0+++"));
  EXPECT_TRUE(isTrue(SOLVEFAIL));
  EXPECT_EQ(MLGETSTRENGTH(e), 0.125);
  EXPECT_TRUE(hasLine("TITL after"));
}

// Generated data that are not valid (a failed or missing generation) refuse the solve.
TEST_F(VarelEquationsTest, InvalidGenerationRefusesTheSolve) {
  aquifer(1, 20.0);
  contour(MLK_RES, 1, {{0, 0}, {20, 0}}, {.resist = 100.0, .head = 25.0});
  runMain({"SOLV"});
  EXPECT_TRUE(hasLine("+++THE VAREL ELEMENTS MUST BE GENERATED AGAIN; NO SOLUTION+++"));
  EXPECT_TRUE(isTrue(SOLVEFAIL));
}

// The regeneration mark: the next solve regenerates before it collects, and gives the heads of
// a fresh generation.
TEST_F(VarelEquationsTest, MarkedRegenerationRunsBeforeTheSolve) {
  aquifer(1, 20.0);
  const int c = contour(MLK_RES, 1, five_, {.resist = 100.0, .head = 25.0});
  generate();
  runMain({"SOLV"});
  const cdouble z(10, 10);
  const double fresh = SPHEADD(1, z);
  // Stale generated data, as after reading a solution file.
  for (int e : elements(c)) LFMLSETSTRENGTH(e, 0.0);
  mlInvalidateGeneration();
  MLFLAGS.REGEN = LTRUE;
  runMain({"SOLV"});
  EXPECT_FALSE(isTrue(SOLVEFAIL));
  EXPECT_FALSE(isTrue(MLFLAGS.REGEN));
  EXPECT_TRUE(mlGenerationValid());
  EXPECT_NEAR(SPHEADD(1, z), fresh, 1e-9);
}

// Removing the only leaky contour after an unfinished ITERATE: its ratio goes with it, and the
// next ITERATE converges on the resistance contour.
TEST_F(VarelEquationsTest, RemovedKindNoLongerBlocksConvergence) {
  aquifer(2, 5.0, 8.0);  // layer 1 unconfined: the first linearisation is off
  contour(MLK_LEAKY, 1, {{0, 0}, {25, 10}}, {.resist = 20.0});
  generate();
  runMain({"ITER 1e-9 1"});
  ASSERT_TRUE(hasLine("leaky elements :"));
  ASSERT_TRUE(hasLine("+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"));
  MLGENERATEPOLY();
  contour(MLK_RES, 1, {{0, 0}, {25, 10}}, {.resist = 100.0, .head = 12.0});
  generate();
  host().clearOutput();
  runMain({"ITER 0.01 6"});
  EXPECT_FALSE(hasLine("leaky elements :"));
  EXPECT_TRUE(hasLine("resistance ml-elements with given head:"));
  EXPECT_FALSE(hasLine("+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"));
}

// Under variable density the potential is kH times the head whatever the head, so the
// linearisation of a resistance condition takes kH: with the transmissivity of the water table
// (the head 26 m above the base of 57 m) each iteration made only part of its step, and SOLV's
// three iterations ended at a ratio of 0.36. Each control point then leaks the density head
// difference (less the density term of its thickness) over its resistance.
TEST_F(VarelEquationsTest, DensityLayerBelowItsTopConvergesAsAConfinedOne) {
  runMain({"POLY", "INPUT W1", "225 292", "600 292", "600 559", "225 559", "RETU",
           "AQUI", "PERM 5", "THIC 57", "BASE -9", "PORO 0.25", "RETU",
           "REFE", "983.426322 -4902.33339 17", "RETU",
           "VDEN", "INPU", "-32 168 10.2 1024", "-89 -534 -2.5 1017", "495 3 1.6 1016",
           "-131 206 0.9 1023", "455 10 -4.9 1013", "RETU",
           "VARE", "POLY W1", "RESI", "461 391 74 14", "499 487 492 9", "355 385 368 14", "RETU"});
  ASSERT_TRUE(isTrue(LFVDACTIVE(1)));
  host().clearOutput();
  runMain({"SOLV"});
  ASSERT_FALSE(isTrue(SOLVEFAIL));
  EXPECT_FALSE(hasLine("+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"));
  EXPECT_LE(linesStarting("ITERATION"), 2);
  const cdouble points[] = {{461, 391}, {499, 487}, {355, 385}};
  const double resist[] = {74, 492, 368}, head[] = {14, 9, 14};
  double mean = 0.0;
  for (const cdouble& z : points) mean += std::fabs(MLLEAKDEP(1, 1, z, 0.0)) / 3.0;
  ASSERT_GT(mean, 1e-4);
  for (int i = 0; i < 3; ++i) {
    double k, H, base, por;
    AQPROPERTIES(1, points[i], k, H, base, por);
    EXPECT_LT(SPHEADD(1, points[i]), base + H);  // below the top
    // The density term: half the element's thickness times the relative density at the top.
    const double v = MLGETTHICK(i + 1) * 0.5 *
                     VDDENSREL(1, points[i].real(), points[i].imag(), base + H);
    const double leak = (SPHEADZD(1, points[i], base + H) - head[i] - v) / resist[i];
    EXPECT_NEAR(leak, MLLEAKDEP(1, 1, points[i], 0.0), 0.01 * mean) << points[i];
  }
}
