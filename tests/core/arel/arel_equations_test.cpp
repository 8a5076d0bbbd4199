#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "arel_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/arel/arcontrib.h"
#include "core/arel/arinfl.h"
#include "core/elements/superposition.h"
#include "core/solver/arequations.h"
#include "core/solver/solver.h"

using namespace core;

namespace {

using cd = std::complex<double>;
const std::initializer_list<cd> kSquare = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};

}  // namespace

class ArelSolveTest : public ArelTest {
 protected:
  bool hasLine(const std::string& text) {
    const auto& c = host().console;
    return std::find(c.begin(), c.end(), text) != c.end();
  }
  int linesStarting(const std::string& prefix) {
    const auto& c = host().console;
    return static_cast<int>(std::count_if(
        c.begin(), c.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  // Layer 1: k 10, thickness 10, base 0; with two layers layer 2 has base -20.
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
  static float sigma(int e) { return ARDATA.ARVAL[e][ARV_SIGMA]; }
};

// A resistance element on the top of a confined layer in uniform flow: after ITERATE the flux
// through it is the head difference over its resistance, and the check reports its ratio.
TEST_F(ArelSolveTest, ResistanceElementLeaksTheHeadDifferenceOverItsResistance) {
  aquifer(1, 20.0);
  const int e = add(ARK_RES, 1, 1, kSquare, {.thickness = 1, .res = 100, .head = 25});
  runMain({"ITER 0.001 5"});
  const cfloat zc = ARDATA.ARZ[e][1];
  const float h = SPHEAD(1, zc);
  EXPECT_NE(sigma(e), 0.0f);
  EXPECT_NEAR((h - 25.0f) / 100.0f, ARLEAKDEP(1, 1, zc, 0.0f), 0.001 * std::fabs(sigma(e)));
  EXPECT_TRUE(hasLine("RESISTANCE ELEMENTS WITH GIVEN HEAD:"));
  EXPECT_GE(linesStarting("(DIFF IN HEAD/RESISTANCE-LEAKAGE)/AVERAGE LEAKAGE="), 1);
  EXPECT_FALSE(hasLine("+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"));
}

// A top and a bottom resistance element at one point: the factor and the influence change sign
// together, so both own rows read potential/T - c sigma.
TEST_F(ArelSolveTest, TopAndBottomElementsAssembleTheSameOwnRow) {
  aquifer(1, 20.0);
  add(ARK_RES, 1, 1, kSquare, {.res = 100, .head = 25});
  add(ARK_RES, 1, 2, kSquare, {.res = 100, .head = 25});
  const int n = 4;
  std::vector<cdouble> zcp(n), zcp2(n);
  std::vector<std::int32_t> lay1(n), lay2(n), kind(n), blkcp(n, 0), blkeq(n, 0), cpflag(n), unflag(n);
  std::vector<double> fac1(n), fac2(n), row1(n), row2(n);
  int ncp = 0, nblk = 1;
  blkcp[1] = 1;
  blkeq[1] = 1;
  ARPZC(1, 1, ncp, zcp, lay1, fac1, zcp2, lay2, fac2, kind, blkcp, blkeq, nblk);
  ASSERT_EQ(ncp, 2);
  EXPECT_EQ(nblk, 2);
  const double T = 100.0;  // k H with the entered head above the top
  EXPECT_DOUBLE_EQ(fac1[1], 1.0 / T);
  EXPECT_DOUBLE_EQ(fac1[2], -1.0 / T);
  cfloat unit;
  ARINFL(unit, ARDATA.ARZ[1][1], 1);
  for (int i = 1; i <= 2; ++i) {
    int ncol = 0;
    double diag = 0.0;
    ARROW(1, i, ncol, zcp, lay1, row1, zcp2, lay2, row2, kind, diag, cpflag, unflag);
    ASSERT_EQ(ncol, 2);
    const int other = 3 - i;
    EXPECT_NEAR(fac1[i] * row1[i] + diag, unit.real() / T - 100.0, 1e-6) << i;
    EXPECT_NEAR(fac1[i] * row1[other], -unit.real() / T, 1e-6) << i;
  }
}

// A leaky element between two confined layers: the flux up through it is the head difference
// over its resistance.
TEST_F(ArelSolveTest, LeakyElementCarriesTheHeadDifferenceBetweenItsLayers) {
  aquifer(2, 20.0, 25.0);
  const int e = add(ARK_LEAKY, 2, 1, kSquare, {.porosity = 0.3, .res = 50});
  runMain({"SOLV"});
  const cfloat zc = ARDATA.ARZ[e][1];
  const double dh = SPHEADD(2, cdouble(zc)) - SPHEADD(1, cdouble(zc));
  EXPECT_GT(sigma(e), 0.0f);
  EXPECT_NEAR(dh / 50.0, sigma(e), 1e-4 * sigma(e));
  EXPECT_NEAR(ARLEAKYAT(-1, zc), 0.3f, 1e-7);
}

// An entered head at or below the base gives no transmissivity: the solve is refused with a
// line naming the element, the strengths stay, the program goes on.
TEST_F(ArelSolveTest, DryControlPointRefusesTheSolve) {
  aquifer(1, 20.0);
  const int e = add(ARK_RES, 1, 1, kSquare, {.res = 100, .head = -5});
  ARDATA.ARVAL[e][ARV_SIGMA] = 0.125f;
  runMain({"SOLV", "TITL after"});
  EXPECT_TRUE(hasLine("+++AREA ELEMENT 1 HAS A DRY CONTROL POINT; NO SOLUTION+++"));
  EXPECT_TRUE(isTrue(SOLVEFAIL));
  EXPECT_EQ(sigma(e), 0.125f);
  EXPECT_TRUE(hasLine("TITL after"));
}

// Removing the only leaky element after an unfinished ITERATE: its ratio goes with it, and the
// next ITERATE converges on the resistance elements.
TEST_F(ArelSolveTest, RemovedKindNoLongerBlocksConvergence) {
  aquifer(2, 5.0, 8.0);  // layer 1 unconfined: the first linearisation is off
  add(ARK_LEAKY, 2, 1, kSquare, {.res = 20});
  runMain({"ITER 1e-6 1"});
  ASSERT_TRUE(hasLine("LEAKY ELEMENTS :"));
  ASSERT_TRUE(hasLine("+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"));
  ARRESETGUI();
  add(ARK_RES, 2, 1, kSquare, {.res = 100, .head = 9});
  host().clearOutput();
  runMain({"ITER 0.01 4"});
  EXPECT_FALSE(hasLine("LEAKY ELEMENTS :"));
  EXPECT_FALSE(hasLine("+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"));
}

// The head at a control point: the entered head (leaky: the top of the layer seen) before
// ITERATE, the head of the solution once it runs; leaky elements keep one per side of the bed,
// and the transmissivity is that of the head used.
TEST_F(ArelSolveTest, ControlPointHeadsAreTheEnteredOnesBeforeIterating) {
  aquifer(1, 20.0);
  AQPUTLAYER(2, -20.0, 10.0, 10.0, 0.2, LTRUE);
  AQPUTLAYER(3, -40.0, 5.0, 10.0, 0.2, LTRUE);
  AQCHKLAYER(3);
  const int r = add(ARK_MRES, 1, 1, kSquare, {.res = 100, .res2 = 50, .shead = 30, .head = 25, .hd2 = 35});
  const int l = add(ARK_LEAKY, 3, 2, kSquare, {.res = 100});
  EXPECT_FLOAT_EQ(ARCTRLEQ(2, l, ARK_LEAKY, 1), 100.0f);
  EXPECT_FLOAT_EQ(ARCTRLEQ(3, l, ARK_LEAKY, 2), 50.0f);
  EXPECT_EQ(ARDATA.ARVAL[l][ARV_HUSED1], -10.0f);  // top of layer 2
  EXPECT_EQ(ARDATA.ARVAL[l][ARV_HUSED2], -30.0f);  // top of layer 3
  EXPECT_FLOAT_EQ(ARCTRLEQ(1, r, ARK_MRES, 2), 100.0f);
  EXPECT_EQ(ARDATA.ARVAL[r][ARV_HUSED1], 25.0f);  // its own first head

}

TEST_F(ArelSolveTest, ControlPointHeadComesFromTheSolutionOnceIterating) {
  aquifer(1, 20.0);
  const int m = add(ARK_MRES, 1, 1, kSquare, {.res = 100, .res2 = 50, .shead = 30, .head = 25, .hd2 = 35});
  runMain({"SOLV"});
  const cfloat zc = ARDATA.ARZ[m][1];
  ASSERT_GT(SPHEAD(1, zc), 20.0f);
  ARSET.ARITERFLAG = LFALSE;
  ARCTRLEQ(1, m, ARK_MRES, 2);  // a solution exists: the switch turns on again
  EXPECT_TRUE(isTrue(ARSET.ARITERFLAG));
  EXPECT_FLOAT_EQ(ARDATA.ARVAL[m][ARV_HUSED1], SPHEAD(1, zc));
}
