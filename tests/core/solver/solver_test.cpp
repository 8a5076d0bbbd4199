/*
 * Drives the solver both through typed commands and by direct calls, and checks the printed lines,
 * the shared solver state and the values handed back. Most tests describe a made-up element family
 * in the global g_fam, giving its blocks of control points and variables, coefficients and known
 * values, and then call plug before solving. The solver adds one equation for the reference
 * constant, and the family records what it receives in solved, where -7 stands until a solution is
 * substituted. State is global, so a test that loops over cases resets the solver and the family
 * for each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/solver/iterate.h"
#include "core/solver/solver.h"
#include "core/solver/testhooks.h"
#include "support/core_fixture.h"
#include "solver_fixture.h"

using namespace core;

namespace {

using Lines = std::vector<std::string>;

// Solution of the normal equations (A^T A) x = A^T b by Gaussian elimination with partial
// pivoting, for the least-squares reference values.
std::vector<double> leastSquares(const std::vector<std::vector<double>>& A,
                                 const std::vector<double>& b) {
  // The number of unknowns comes from the first row, so A needs at least one row, and the rows
  // must be equally long.
  const std::size_t n = A[0].size();
  std::vector<std::vector<double>> M(n, std::vector<double>(n + 1, 0.0));
  for (std::size_t r = 0; r < A.size(); ++r)
    for (std::size_t i = 0; i < n; ++i) {
      // M gathers A^T A in its first n columns and A^T b in the last. For the overspecified test
      // below, M[0][0] is 4 + 1 + 0 + 1 + 9 = 15 and the first right-hand side is 6 + 2 + 0 + 4 +
      // 15 = 27.
      for (std::size_t j = 0; j < n; ++j) M[i][j] += A[r][i] * A[r][j];
      M[i][n] += A[r][i] * b[r];
    }
  for (std::size_t c = 0; c < n; ++c) {
    // The pivot is sought on and below the diagonal only, since the rows above have already served
    // as pivot rows.
    std::size_t p = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(M[r][c]) > std::fabs(M[p][c])) p = r;
    std::swap(M[c], M[p]);
    // The column is cleared above the diagonal as well as below it, so M ends up diagonal and no
    // back substitution is needed.
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      // The factor must be taken before the inner loop, whose first step overwrites M[r][c]. That
      // loop can start at c because the pivot row is already zero to the left of it.
      const double f = M[r][c] / M[c][c];
      for (std::size_t j = c; j <= n; ++j) M[r][j] -= f * M[c][j];
    }
  }
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = M[i][n] / M[i][i];
  return x;
}

}  // namespace

// A model of uniform flow and a reference point: the layer constant makes the head 20 there.
// The first solve after a reset runs the reference equations alone first.
TEST_F(SolverTest, UniformFlowAndReferencePoint) {
  // Tests without this flow find a constant of 1500. A flow of 1 over the distance x = 1000 to the
  // reference point adds 1000, which gives the 2500 expected below.
  GVSETUNIFORM(1, 1.0f, 0.0f);
  runMain({"SOLV"});
  EXPECT_NEAR(RFDATA.RFCONST[1], 2500.0f, 1e-3f);
  EXPECT_NEAR(SPHEADD(1, cdouble(1000.0, 0.0)), 20.0, 1e-5);
  const Lines all = lines();
  // The spacing tells the two solves apart: the pre-solve prints four spaces before its 1, the
  // solve inside the iteration prints six, as in the expected lines below.
  const auto pre = std::find(all.begin(), all.end(), "SOLVING    1 EQUATIONS");
  const auto it = std::find(all.begin(), all.end(), "ITERATION    1");
  // If the pre-solve line is missing, pre is the end of the list and this fails. A missing
  // iteration line passes here but is caught by the length check, which also keeps the range
  // copied after it inside the list.
  ASSERT_LT(pre, it);
  const Lines expected = {"ITERATION    1",
                          "WELLS,LINE-SINKS,ARELS     0     0     0",
                          "DROOTS,DOUBLETS,CURELS         0     0     0",
                          "VARELS,REFERENCE               0     1",
                          "SOLVING      1 EQUATIONS"};
  ASSERT_GE(all.end() - it, static_cast<long>(expected.size()));
  EXPECT_EQ(Lines(it, it + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(linesStarting("ITERATION ").size(), 1u);
  EXPECT_EQ(ISOLSTATE, 1);
  EXPECT_EQ(host().busy, 0);
}

// The largest system that fits: one equation more is refused in the next test. With 2 on the
// diagonal and 2p as known value, variable p must come out as p, so a misplaced value shows at
// once.
TEST_F(SolverTest, ExactlyTheMaximumNumberOfVariablesIsSolved) {
  // 2499 of the family and the reference constant.
  g_fam.blocks = {{MAXEQ - 1, MAXEQ - 1}};
  g_fam.coef = [](int p, int v) { return p == v ? 2.0 : 0.0; };
  g_fam.known = [](int p) { return 2.0 * p; };
  plug();
  runMain({"SOLV"});
  EXPECT_TRUE(hasLine("SOLVING   2500 EQUATIONS"));
  EXPECT_FALSE(isTrue(SOLVEFAIL));
  for (int v : {1, 2, 1250, MAXEQ - 1}) EXPECT_NEAR(g_fam.solved[v], v, 1e-9) << v;
  EXPECT_NEAR(RFDATA.RFCONST[1], 1500.0f, 1e-3f);
}

// The limit is guarded twice. A family that reports its true count is refused before the solve is
// announced: 2500 variables and the reference constant make 2501. One that reports 0 passes that
// check and is refused after the collection has counted 2501 + 1 = 2502.
TEST_F(SolverTest, TooManyVariablesAreRefusedWithStrengthsUnchanged) {
  struct Case {
    int vars;       // in one square block
    int neqAnswer;  // the family's NEQ; -1 the true count
    int reported;
    bool solvingLine;  // refused after the collection
  };
  for (const Case c : {Case{MAXEQ, -1, MAXEQ + 1, false}, Case{MAXEQ + 1, 0, MAXEQ + 2, true}}) {
    SCOPED_TRACE(c.vars);
    resetSolverForTest();
    host().clearOutput();
    g_fam = TestFamily{};
    g_fam.blocks = {{c.vars, c.vars}};
    g_fam.neqOverride = c.neqAnswer;
    plug();
    // With the pre-solve pending, it would print a SOLVING line of its own and replace the 123 set
    // below, and both are checked.
    SOLVCOM.LREFPENDING = LFALSE;
    RFDATA.RFCONST[1] = 123.0f;
    runMain({"SOLV"});
    EXPECT_TRUE(hasLine("+++THE NUMBER OF EQUATIONS (IN 2ND ITERATION) WILL EXCEED THE MAXIMUM."));
    EXPECT_TRUE(hasLine("THIS NUMBER OF EQUATIONS IS   " + std::to_string(c.reported) +
                        " AND THE MAXIMUM IS   2500 +++"));
    EXPECT_EQ(linesStarting("SOLVING ").size(), c.solvingLine ? 1u : 0u);
    EXPECT_TRUE(isTrue(SOLVEFAIL));
    EXPECT_EQ(ISOLSTATE, 0);
    EXPECT_EQ(RFDATA.RFCONST[1], 123.0f);
    EXPECT_EQ(g_fam.solved[1], -7.0);
    EXPECT_EQ(g_fam.iterchkCalls, 0);
    EXPECT_TRUE(linesStarting("+++ERROR OCCURRED").empty());
  }
}

// The family's 10001 points and the reference point make 10002. Counting goes on past the capacity
// so that the message can give the full number, while the arrays next to the full one must keep
// their own values.
TEST_F(SolverTest, ControlPointsBeyondTheCapacityAreCountedNotStored) {
  g_fam.blocks = {{MAXCP + 1, 1}};
  plug();
  runMain({"SOLV"});
  EXPECT_TRUE(hasLine("+++THE NUMBER OF CONTROL POINTS (IN ITERATION) WILL EXCEED THE MAXIMUM."));
  EXPECT_TRUE(hasLine("THE NUMBER OF CONTROL POINTS IS  10002 AND THE MAXIMUM IS  10000 +++"));
  EXPECT_TRUE(isTrue(SOLVEFAIL));
  EXPECT_EQ(g_fam.solved[1], -7.0);
  EXPECT_EQ(SOEQ.LAYCP1[1], 1);  // the reference point's entry, right after ZCP in storage
  EXPECT_EQ(SOEQ.KINDCP[MAXCP], 2);
}

// Five conditions on three variables give three equations, and the reference constant makes the
// fourth. The reference point must still be met exactly, so its constant stays 1500 whatever the
// misfit of the block.
TEST_F(SolverTest, OverspecifiedBlockIsSolvedInTheLeastSquaresSense) {
  const std::vector<std::vector<double>> A = {
      {2, 1, 0}, {1, 3, 1}, {0, 1, 4}, {1, 0, 1}, {3, -1, 2}};
  const std::vector<double> b = {3, 2, -1, 4, 5};
  g_fam.blocks = {{5, 3}};
  // The solver numbers points and variables from 1, the vectors from 0. The data are captured by
  // value because g_fam is global and outlives this test's locals.
  g_fam.coef = [A](int p, int v) { return A[p - 1][v - 1]; };
  g_fam.known = [b](int p) { return b[p - 1]; };
  plug();
  runMain({"SOLV"});
  EXPECT_TRUE(hasLine("SOLVING      4 EQUATIONS"));
  const std::vector<double> x = leastSquares(A, b);
  for (int v = 1; v <= 3; ++v) EXPECT_NEAR(g_fam.solved[v], x[v - 1], 1e-12) << v;
  EXPECT_NEAR(RFDATA.RFCONST[1], 1500.0f, 1e-3f);
}

// Two conditions cannot fix three variables, so the solve is refused before any SOLVING line. The
// pre-solve is switched off because it would print one.
TEST_F(SolverTest, BlockWithFewerPointsThanVariablesIsUnderspecified) {
  g_fam.blocks = {{2, 3}};
  plug();
  SOLVCOM.LREFPENDING = LFALSE;
  runMain({"SOLV"});
  EXPECT_TRUE(hasLine("+++THE SYSTEM OF EQUATIONS IS UNDERSPECIFIED+++"));
  EXPECT_TRUE(isTrue(SOLVEFAIL));
  EXPECT_TRUE(linesStarting("SOLVING ").empty());
  EXPECT_TRUE(linesStarting("+++ERROR OCCURRED").empty());
  EXPECT_EQ(g_fam.solved[1], -7.0);
  EXPECT_EQ(ISOLSTATE, 0);
}

// A solve command refused after the reference pre-solve leaves the model as before it: the
// reference constant and the polygon constants back, the pre-solve pending again; a solve that
// succeeds keeps them.
TEST_F(SolverTest, RefusedSolveUndoesTheReferencePreSolve) {
  // Each case gives the family's blocks, the commands to type and the line that must announce the
  // refusal. The field presolve says whether the reference equations are expected to have run
  // before it.
  struct Case {
    const char* what;
    std::vector<TestFamily::Block> blocks;
    std::vector<std::string> lines;
    const char* refusal;
    bool presolve = true;
  };
  const Case cases[] = {
      {"underspecified", {{2, 3}}, {"SOLV"}, "+++THE SYSTEM OF EQUATIONS IS UNDERSPECIFIED+++"},
      {"oversized overspecified block", {{MAXOVER + 1, 1}}, {"SOLV"}, "PROCESS ABORTED.+++"},
      {"too many equations", {{MAXEQ + 1, MAXEQ + 1}}, {"SOLV"},
       "+++THE NUMBER OF EQUATIONS (IN 2ND ITERATION) WILL EXCEED THE MAXIMUM."},
      // Refused before it changes anything: not even the pre-solve runs.
      {"unreadable ITER parameters", {{1, 1}}, {"ITER x"},
       "+++MISSING OR ILLEGAL PARAMETERS IN ITERATE+++", false},
  };
  // The constants are set to values the pre-solve would not produce (it gives 1500), so finding
  // 123 and 4.5 afterwards shows that they were put back or never touched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetSolverForTest();
    host().clearOutput();
    g_fam = TestFamily{};
    g_fam.blocks = c.blocks;
    plug();
    AQDATA.AQCONSTON = LTRUE;  // the pre-solve computes the reference constant
    RFDATA.RFCONST[1] = 123.0f;
    AQDATA.AQPOLYCONST[1] = 4.5;
    host().script.assign(c.lines.begin(), c.lines.end());
    // MAIN reads commands until the script runs out, which surfaces as EndOfInput. That is the
    // normal end of the run here, not a failure.
    try {
      MAIN();
    } catch (const host::EndOfInput&) {
    }
    EXPECT_EQ(linesStarting("SOLVING    1 EQUATIONS").size(), c.presolve ? 1u : 0u);
    EXPECT_TRUE(hasLine(c.refusal));
    EXPECT_EQ(RFDATA.RFCONST[1], 123.0f);
    EXPECT_EQ(AQDATA.AQPOLYCONST[1], 4.5);
    EXPECT_TRUE(isTrue(SOLVCOM.LREFPENDING));
    EXPECT_EQ(g_fam.solved[1], -7.0);
  }
  // The counterpart: the same starting values with a solvable block of one point and one variable.
  // Now the computed constant must stay and the pre-solve must no longer be pending.
  resetSolverForTest();
  g_fam = TestFamily{};
  g_fam.blocks = {{1, 1}};
  plug();
  AQDATA.AQCONSTON = LTRUE;
  RFDATA.RFCONST[1] = 123.0f;
  runMain({"SOLV"});
  EXPECT_NEAR(RFDATA.RFCONST[1], 1500.0f, 1e-3f);
  EXPECT_FALSE(isTrue(SOLVCOM.LREFPENDING));
}

// The block has 5001 points for one variable, one more than an overspecified block may have.
// Unlike the refusals for too many or too few equations, this one also prints the general error
// line and the abort line.
TEST_F(SolverTest, OversizedOverspecifiedBlockAbortsTheProcess) {
  g_fam.blocks = {{MAXOVER + 1, 1}};
  plug();
  runMain({"SOLV"});
  EXPECT_TRUE(hasLine("+++THE NUMBER OF OVERSPECIFIED CONTROL POINTS IS LARGER THAN   5000"));
  EXPECT_TRUE(hasLine("+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION"));
  EXPECT_TRUE(hasLine("PROCESS ABORTED.+++"));
  EXPECT_EQ(ISOLSTATE, 0);
  EXPECT_EQ(g_fam.solved[1], -7.0);
}

// A member that miscounts fails the solve: ITERATE stops without checking convergence.
TEST_F(SolverTest, MiscountingMembersFailTheSolve) {
  // Each case sets one of the three counts to 1, so that the family hands over one item too many
  // at that stage: known values, columns of a row, or values taken back from the solution.
  struct Case {
    int extraKnown, extraCols, extraSubst;
    const char* message;
  };
  for (const Case c : {Case{1, 0, 0, "+++ SOLUT: ERROR IN KNOWN VECTOR +++"},
                       Case{0, 1, 0, "+++ SOLUT: ROW OF INCORRECT LENGTH +++"},
                       Case{0, 0, 1, "+++ SOLUT: ERROR IN SUBSTITUTION OF SOLUTION +++"}}) {
    SCOPED_TRACE(c.message);
    resetSolverForTest();
    host().clearOutput();
    g_fam = TestFamily{};
    g_fam.blocks = {{2, 2}};
    g_fam.extraKnown = c.extraKnown;
    g_fam.extraCols = c.extraCols;
    g_fam.extraSubst = c.extraSubst;
    plug();
    // Five iterations are allowed, so a single ITERATION line shows that the failure ended the run
    // and not the maximum.
    runMain({"ITER 0.05 5"});
    EXPECT_TRUE(hasLine(c.message));
    EXPECT_TRUE(isTrue(SOLVEFAIL));
    EXPECT_EQ(linesStarting("ITERATION ").size(), 1u);
    EXPECT_EQ(g_fam.iterchkCalls, 0);
    EXPECT_EQ(ISOLSTATE, 0);
  }
}

// With every coefficient 1, the two rows are equal and the matrix has no inverse. The failure is
// found during the solve, so nothing may have been substituted by then: both strengths and the
// reference constant must keep their old values.
TEST_F(SolverTest, SingularSystemLeavesTheStrengthsAndTheProgramGoesOn) {
  g_fam.blocks = {{2, 2}};
  g_fam.coef = [](int, int) { return 1.0; };  // two equal rows
  plug();
  SOLVCOM.LREFPENDING = LFALSE;
  RFDATA.RFCONST[1] = 123.0f;
  runMain({"SOLV", "TIME"});
  EXPECT_TRUE(hasLine("+++SINGULAR SYSTEM OF EQUATIONS!+++"));
  EXPECT_TRUE(isTrue(SOLVEFAIL));
  EXPECT_EQ(g_fam.solved[1], -7.0);
  EXPECT_EQ(g_fam.solved[2], -7.0);
  EXPECT_EQ(RFDATA.RFCONST[1], 123.0f);
  EXPECT_EQ(ISOLSTATE, 0);
  EXPECT_FALSE(linesStarting("CURRENT TIME IS").empty());  // the next command runs
}

// The row of a control point: factors, differences, unscaled own coefficients and DIAGCP.
TEST_F(SolverTest, RowAssembly) {
  // The fields fac1, fac2, coef and r2 build the row: the first coefficient times fac1, less r2
  // times fac2 for a difference. The field known is the right-hand side, and expected is the
  // solution of the resulting single equation.
  struct Case {
    const char* what;
    int kind;
    double fac1, fac2, coef, r2;
    int lay2;
    bool ownFlag;
    double diag, known, expected;
  };
  // The reference constant of layer 1 is 1500; a potential condition (|kind| 1) carries it with
  // FACCP1 as its coefficient.
  const Case cases[] = {
      {"scaled", 2, 4.0, 1.0, 3.0, 0.0, 1, false, 0.0, 6.0, 0.5},
      {"difference", -1, 2.0, 3.0, 5.0, 1.0, 2, false, 0.0, 3014.0, 2.0},
      {"difference in one layer", -1, 2.0, 3.0, 5.0, 1.0, 1, false, 0.0, -1486.0, 2.0},
      {"own coefficients unscaled", 2, 4.0, 1.0, 3.0, 0.0, 1, true, 0.0, 6.0, 2.0},
      {"diagonal", 2, 1.0, 1.0, 3.0, 0.0, 1, false, 1.0, 8.0, 2.0},
  };
  // Traced by case: 4 * 3x = 6 gives 0.5. The difference has the coefficient 2 * 5 - 3 * 1 = 7,
  // and 7x + 2 * 1500 = 3014 gives 2. With both points in one layer the constant's coefficient is
  // 2 - 3 = -1, and 7x - 1500 = -1486 gives 2 again. Unscaled, 3x = 6 gives 2, and with 1 added on
  // the diagonal, 4x = 8 gives 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetSolverForTest();
    g_fam = TestFamily{};
    g_fam.blocks = {{1, 1}};
    g_fam.kind = c.kind;
    g_fam.fac1 = c.fac1;
    g_fam.fac2 = c.fac2;
    g_fam.lay2 = c.lay2;
    g_fam.r2 = c.r2;
    g_fam.ownFlag = c.ownFlag;
    g_fam.diag = c.diag;
    const double coef = c.coef, known = c.known;
    g_fam.coef = [coef](int, int) { return coef; };
    g_fam.known = [known](int) { return known; };
    plug();
    LOGICAL iterr = LFALSE;
    SOLUT(iterr);
    ASSERT_FALSE(isTrue(SOLVEFAIL));
    EXPECT_NEAR(RFDATA.RFCONST[1], 1500.0f, 1e-3f);
    EXPECT_NEAR(g_fam.solved[1], c.expected, 1e-9);
  }
}

// Coinciding control points: the scan runs the check, which disarms itself, and the solve goes
// on; a model without close points keeps the check armed.
TEST_F(SolverTest, CoincidenceScan) {
  g_fam.blocks = {{1, 1}};
  plug();
  LOGICAL iterr = LFALSE;
  SOLUT(iterr);
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINCHK[0]));
  // No distance has been set here, so the scan derives it from the plot window: its diagonal times
  // 1e-8.
  EXPECT_NEAR(SOLVCOM.COINDIST, static_cast<double>(PLWINDIAG()) * 1e-8, 1e-20);

  PutRfPoint(1, 20.0, cdouble(11.0, 20.0), LTRUE);  // on the family's point
  SOLUT(iterr);
  EXPECT_FALSE(isTrue(iterr));
  EXPECT_FALSE(isTrue(SOLVEFAIL));
  EXPECT_FALSE(isTrue(SOLVCOM.LCOINCHK[0]));
  EXPECT_FALSE(isTrue(SOLVCOM.LCOINFOUND));
  // One line for each SOLUT call: the second solve was carried through in spite of the coinciding
  // points.
  EXPECT_EQ(linesStarting("SOLVING ").size(), 2u);
}

// A second ITER carries the count on to 3 and 4, while ZSOL starts again from 1. Convergence is
// out of reach at 100 iterations, so each of the three commands stops at its own maximum of 2 and
// says so.
TEST_F(SolverTest, IterationNumberingAcrossCommands) {
  g_fam.blocks = {{1, 1}};
  g_fam.convergeAfter = 100;
  plug();
  runMain({"ITER 0.05 2", "ITER 0.05 2", "ZSOL 0.05 2"});
  EXPECT_EQ(linesStarting("ITERATION "),
            (Lines{"ITERATION    1", "ITERATION    2", "ITERATION    3", "ITERATION    4",
                   "ITERATION    1", "ITERATION    2"}));
  EXPECT_EQ(
      linesStarting("+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++")
          .size(),
      3u);
}

TEST_F(SolverTest, IterationLimits) {
  struct Case {
    const char* command;
    int convergeAfter;
    int iterations;
    bool maxMessage;
  };
  // A maximum of 0 still runs one iteration. A negative or omitted maximum, or one of 7, leaves
  // room to converge at the fifth. SOLV stops after three by itself, and the message appears only
  // when convergence was not reached.
  for (const Case c : {Case{"ITER 0.05 0", 5, 1, true}, Case{"ITER 0.05 -3", 5, 5, false},
                       Case{"ITER 0.05", 5, 5, false}, Case{"ITER 0.05 7", 5, 5, false},
                       Case{"SOLV", 5, 3, true}, Case{"SOLV", 1, 1, false}}) {
    SCOPED_TRACE(c.command);
    resetSolverForTest();
    host().clearOutput();
    g_fam = TestFamily{};
    g_fam.blocks = {{1, 1}};
    g_fam.convergeAfter = c.convergeAfter;
    // A solution that moves on each iteration (one that repeats itself ends the iteration).
    g_fam.known = [](int) { return 1.0 + g_fam.iterchkCalls; };
    plug();
    runMain({c.command});
    EXPECT_EQ(static_cast<int>(linesStarting("ITERATION ").size()), c.iterations);
    EXPECT_EQ(hasLine("+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"),
              c.maxMessage);
  }
}

// An iteration that cannot meet its accuracy ends: at the default maximum while its solution
// still converges, at a stall once its steps stop shrinking (a negative maximum too), at once
// when a solve repeats the last one, and an accuracy below what single precision reaches is
// raised with a message.
TEST_F(SolverTest, IterationsEnd) {
  const std::string maxLine =
      "+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++";
  const std::string stallLine = "+++ITERATION STOPPED: NO PROGRESS IN " +
                                std::to_string(kStallIterations) +
                                " ITERATIONS; ACCURACY NOT REACHED+++";
  const std::string repeatLine =
      "+++ITERATION STOPPED: THE SOLUTION REPEATS ITSELF; ACCURACY NOT REACHED BY";
  // The second value: going to 0 beside the first, swinging between two values, or standing
  // still.
  enum Solution { kConverging, kSwinging, kRepeating };
  // The field accuracy is the value the convergence check must receive, which differs from the
  // typed one when that is too small.
  struct Case {
    const char* command;
    Solution solution;
    int iterations;
    bool maxMessage, stallMessage, repeatMessage;
    double accuracy;
  };
  const Case cases[] = {
      {"ITER 0.05", kConverging, kDefaultMaxIterations, true, false, false, 0.05},
      {"ITER 0.05 -1", kSwinging, kStallIterations + 2, false, true, false, 0.05},
      {"ITER 1e-300 -1", kSwinging, kStallIterations + 2, false, true, false,
       kSmallestIterAccuracy},
      {"ITER 1e-12 3", kConverging, 3, true, false, false, kSmallestIterAccuracy},
      {"ITER 0.05 -1", kRepeating, 2, false, false, true, 0.05},
      {"SOLV", kRepeating, 2, false, false, true, 0.05},
  };
  // The swinging cases take kStallIterations + 2 iterations: the first solution has no step, the
  // second gives the first and smallest step, and the stall follows after kStallIterations more
  // without a smaller one. A repeated solution is recognised at the second iteration, the first
  // that has something to compare with.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + std::string(" ") + std::to_string(c.solution));
    resetSolverForTest();
    host().clearOutput();
    g_fam = TestFamily{};
    g_fam.blocks = {{2, 2}};
    // Puts convergence out of reach, so that each case ends for one of the other reasons.
    g_fam.convergeAfter = 1 << 30;
    if (c.solution == kConverging)  // steps above the repeat threshold for 200 iterations
      g_fam.known = [](int p) { return p == 1 ? 1.0 : std::pow(0.95, g_fam.iterchkCalls); };
    else if (c.solution == kSwinging)
      g_fam.known = [](int p) { return p == 1 ? 1.0 : g_fam.iterchkCalls % 2 ? 0.5 : 0.25; };
    plug();
    runMain({c.command});
    EXPECT_EQ(static_cast<int>(linesStarting("ITERATION ").size()), c.iterations);
    EXPECT_EQ(hasLine(maxLine), c.maxMessage);
    EXPECT_EQ(hasLine(stallLine), c.stallMessage);
    EXPECT_EQ(hasLine(repeatLine), c.repeatMessage);
    EXPECT_EQ(g_fam.lastAccuracy, c.accuracy);
    EXPECT_EQ(hasLine("+++ACCURACY BELOW 1.00000E-06 IS NOT REACHED; THAT ACCURACY IS USED+++"),
              c.accuracy == kSmallestIterAccuracy);
    EXPECT_FALSE(isTrue(SOLVEFAIL));  // the last solution stands
  }
}

// Typing 0 asks for the default accuracy of 0.05, and leaving out the maximum keeps the one from
// the command before.
TEST_F(SolverTest, IterationParameters) {
  g_fam.blocks = {{1, 1}};
  plug();
  runMain({"ITER 0.01 1"});
  EXPECT_EQ(g_fam.lastAccuracy, 0.01);
  EXPECT_EQ(ITERCOM.ITMAX, 1);
  runMain({"ITER 0"});
  EXPECT_EQ(g_fam.lastAccuracy, 0.05);
  EXPECT_EQ(ITERCOM.ITMAX, 1);  // kept

  host().clearOutput();
  // ITER without parameters prompts for them. The empty answer brings the prompt again, hence two
  // copies of each prompt line before 0.02 4 is accepted.
  runMain({"ITER", "", "0.02 4"});
  EXPECT_EQ(linesStarting("ITERATION ACCURACY: TYPE 0 FOR DEFAULT OF .05").size(), 2u);
  EXPECT_EQ(linesStarting("[OPTIONAL: MAXIMUM NUMBER OF ITERATIONS]").size(), 2u);
  EXPECT_EQ(g_fam.lastAccuracy, 0.02);
  EXPECT_EQ(ITERCOM.ITMAX, 4);

  for (const char* bad : {"ITER abc", "ITER 0.05 x"}) {
    SCOPED_TRACE(bad);
    host().clearOutput();
    const int calls = g_fam.iterchkCalls;
    runMain({bad});
    EXPECT_TRUE(hasLine("+++MISSING OR ILLEGAL PARAMETERS IN ITERATE+++"));
    // The accuracy prompt starts with the same word, so this also shows that an unreadable
    // parameter is refused without asking again.
    EXPECT_TRUE(linesStarting("ITERATION ").empty());
    EXPECT_EQ(g_fam.iterchkCalls, calls);
    EXPECT_TRUE(linesStarting("+++ILLEGAL").empty());  // the flags were cleared
  }
}

// SOLV uses up its three iterations without converging, and REIT adds one, numbered 4 and not 1.
// The known value changes with each check, so the run is not ended early by a repeated solution.
TEST_F(SolverTest, ReiterationContinuesTheCount) {
  g_fam.blocks = {{1, 1}};
  g_fam.convergeAfter = 100;
  g_fam.known = [](int) { return 1.0 + g_fam.iterchkCalls; };
  plug();
  runMain({"SOLV", "REIT 0.05 1"});
  EXPECT_EQ(linesStarting("ITERATION "),
            (Lines{"ITERATION    1", "ITERATION    2", "ITERATION    3", "ITERATION    4"}));
  EXPECT_EQ(ISOLSTATE, 1);
  EXPECT_EQ(ITERCOM.ITERNO, 4);
}

// Separates the two resets: SOCHANGED restores the iteration settings and the coincidence checks
// but keeps the distance the user set, while SORESET drops that too, back to -1.
TEST_F(SolverTest, ResetsAndTheReferencePreSolve) {
  AQDATA.AQCONSTON = LTRUE;  // property polygons carry constants
  SOSOLVE(LFALSE);
  EXPECT_EQ(linesStarting("SOLVING "), Lines{"SOLVING    1 EQUATIONS"});
  EXPECT_NEAR(RFDATA.RFCONST[1], 1500.0f, 1e-3f);
  SOSOLVE(LFALSE);  // once per reset
  EXPECT_EQ(linesStarting("SOLVING ").size(), 1u);

  // Everything is moved away from its default first; otherwise the checks after SOCHANGED would
  // pass even if it did nothing.
  SOSETCOINDIST(0.5);
  ITERCOM.ITACC = 0.2;
  ITERCOM.ITERNO = 7;
  ITERCOM.ITMAX = 3;
  ISOLSTATE = 4;
  SOLVCOM.COINFACT = 1.0;
  SOLVCOM.LCOINCHK[0] = LFALSE;
  SOLVCOM.LCOINFOUND = LTRUE;
  SOCHANGED();
  EXPECT_EQ(SOGETCOINDIST(), 0.5);
  EXPECT_EQ(SOGETCOINFACT(), 1e-8);
  EXPECT_EQ(ITERCOM.ITACC, 0.05);
  EXPECT_EQ(ITERCOM.ITERNO, 0);
  EXPECT_EQ(ITERCOM.ITMAX, kDefaultMaxIterations);
  EXPECT_EQ(SOGETCOINC(), 0);
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINCHK[0]));
  EXPECT_FALSE(isTrue(SOLVCOM.LCOINFOUND));
  // The polygon constants were cleared, so the next solve sets them again.
  SOSOLVE(LFALSE);
  EXPECT_EQ(linesStarting("SOLVING ").size(), 2u);

  SORESET();
  EXPECT_EQ(SOGETCOINDIST(), -1.0);
  EXPECT_TRUE(isTrue(SOLVCOM.LREFPENDING));
}

// SOSETCONTINUE shows through SOGETCOINC as -1 or 0, SOMARKNEW arms the coincidence check again,
// and SOCOINOFF and SOCOINON switch what LFSOCOIN reports.
TEST_F(SolverTest, SolveStateRoutines) {
  SOSETCONTINUE(LTRUE);
  EXPECT_EQ(SOGETCOINC(), -1);
  SOSETCONTINUE(LFALSE);
  EXPECT_EQ(SOGETCOINC(), 0);
  SOLVCOM.LCOINCHK[0] = LFALSE;
  SOMARKNEW();
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINCHK[0]));
  SOCOINOFF();
  EXPECT_FALSE(isTrue(LFSOCOIN()));
  SOCOINON();
  EXPECT_TRUE(isTrue(LFSOCOIN()));
}

// Points are drawn only for a layer whose flag in LCOINCHK is set, so the first call draws nothing
// although two points are stored. The count may run past the 20 stored places, and the drawing has
// to stop at the last of them.
TEST_F(SolverTest, LayoutMarksTheStoredCoincidingPoints) {
  SOLVCOM.NCOINPT[2] = 2;
  SOLVCOM.ZCOINPT[2][1] = cdouble(1.0, 2.0);
  SOLVCOM.ZCOINPT[2][2] = cdouble(3.0, 4.0);
  SOLAYOUT(2);  // layer without marks
  EXPECT_TRUE(host().drawing.empty());
  SOLVCOM.LCOINCHK[2] = LTRUE;
  SOLVCOM.NCOINPT[2] = 25;  // more than the store holds: only the stored ones
  SOLVCOM.ZCOINPT[2][20] = cdouble(5.0, 6.0);
  SOLAYOUT(2);
  int markers = 0;
  for (const host::DrawOp& op : host().drawing)
    if (op.kind == host::DrawOp::Marker) ++markers;
  EXPECT_EQ(markers, 20);
}

// The checked helpers never write past the arrays they are given, but keep counting.
TEST(SolverContract, HelpersStayInsideTheArrays) {
  // The helpers number entries from 1 and leave element 0 unused, so an array of 4 takes three
  // entries. The fourth and fifth appends return 0 and store nothing, yet ncp reaches 5, which
  // lets a caller see how much room was needed.
  cdouble z[4] = {}, z2[4] = {};
  std::int32_t l1[4] = {}, l2[4] = {}, kind[4] = {};
  double f1[4] = {}, f2[4] = {};
  int ncp = 0;
  for (int k = 1; k <= 5; ++k) {
    const int at = soAppendCP(ncp, z, l1, f1, z2, l2, f2, kind, cdouble(k, 0), k, 1.0, cdouble(),
                              k, 1.0, 1);
    EXPECT_EQ(at, k <= 3 ? k : 0);
  }
  EXPECT_EQ(ncp, 5);
  EXPECT_EQ(l1[3], 3);

  double known[3] = {};
  int nk = 0;
  for (int k = 1; k <= 4; ++k) soPutKnown(nk, known, 10.0 * k);
  EXPECT_EQ(nk, 4);
  EXPECT_EQ(known[2], 20.0);

  double r1[3] = {}, r2[3] = {}, sol[3] = {0.0, 7.0, 8.0};
  std::int32_t un[3] = {};
  int ncol = 0;
  for (int k = 1; k <= 3; ++k) soPutColumn(ncol, r1, r2, un, k, -k, LTRUE);
  EXPECT_EQ(ncol, 3);
  EXPECT_EQ(r2[2], -2.0);
  ncol = 0;
  // Values are taken in order from sol[1]. The third request lies past the end and gives 0, but is
  // still counted, so a family that takes too many is noticed by the count.
  EXPECT_EQ(soTakeValue(ncol, sol), 7.0);
  EXPECT_EQ(soTakeValue(ncol, sol), 8.0);
  EXPECT_EQ(soTakeValue(ncol, sol), 0.0);
  EXPECT_EQ(ncol, 3);
}

// The entry at nblk holds the first point and first equation of the block being filled. Closing at
// 2 points with 2 equations and at 5 points with 1 opens the third entry at point 5 + 1 = 6 and
// equation 1 + 2 + 1 = 4.
TEST(SolverContract, BlocksCloseOnlyAfterNewPointsAndAFullTableIsRefused) {
  std::int32_t cp[4] = {}, eq[4] = {};
  int nblk = 0, ncp = 0;
  soStartCollection(ncp, cp, eq, nblk);
  soCloseBlock(0, 2, cp, eq, nblk);  // nothing appended
  EXPECT_EQ(nblk, 1);
  soCloseBlock(2, 2, cp, eq, nblk);
  soCloseBlock(5, 1, cp, eq, nblk);
  EXPECT_EQ(nblk, 3);
  EXPECT_EQ(cp[3], 6);
  EXPECT_EQ(eq[3], 4);
  EXPECT_EQ(soBlocksWanted(), 0);
  // With the table full, the last entry itself moves on, to point 7 + 1 = 8 and equation 4 + 2 =
  // 6, and nblk stays at 3. soBlocksWanted turns from 0 to the 3 blocks closed so far, which is
  // how the overflow is made known.
  soCloseBlock(7, 2, cp, eq, nblk);  // no room for a fourth entry
  EXPECT_EQ(nblk, 3);
  EXPECT_EQ(cp[3], 8);
  EXPECT_EQ(eq[3], 6);
  EXPECT_EQ(soBlocksWanted(), 3);
}
