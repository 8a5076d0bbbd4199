#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/curel/cudischarge.h"
#include "core/curel/cupieces.h"
#include "core/curel/cuservices.h"
#include "core/elements/superposition.h"
#include "core/solver/cuequations.h"
#include "core/solver/so_arrays.h"
#include "core/solver/solver.h"
#include "core/solver/testhooks.h"
#include "support/core_fixture.h"

using namespace core;

// The family's blocks, rows and substitution on strings entered as commands.
class CuBlocksTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host().throwOnFatal = true;
    resetCuEquationsForTest();
  }
  void lines(const std::vector<std::string>& v) {
    for (const std::string& l : v) host().script.push_back(l);
  }
  // Polylines: OPEN of three curved segments, RING a closed square of four.
  void polylines() {
    lines({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU", "STRI",
           "OPEN", "INPU OPEN", "CU", "0 0", "10 2", "20 0", "CU", "30 -2", "40 0", "CU",
           "50 2", "60 0", "RETURN", "CLOS", "INPU RING", "CU", "0 50", "10 48", "20 50", "CU",
           "22 60", "20 70", "CU", "10 72", "0 70", "CU", "-2 60", "0 50", "RETURN", "RETU"});
  }
  void string(const std::string& key, const std::string& type, const std::string& data) {
    lines({"CURE", "DOF 2", "OVER 2", "STRI " + key, type, "boundary condition", data, "return",
           "RETU"});
  }
  // CUPZC after `before` points of another family in a block of their own.
  void collect(int before = 0) {
    ncp_ = before;
    nblk_ = 1;
    a_.BLKCP[1] = a_.BLKEQ[1] = 1;
    if (before > 0) {
      nblk_ = 2;
      a_.BLKCP[2] = a_.BLKEQ[2] = before + 1;
    }
    CUPZC(1, 1, ncp_, a_.ZCP, a_.LAYCP1, a_.FACCP1, a_.ZCP2, a_.LAYCP2, a_.FACCP2, a_.KINDCP,
          auxcpi_, a_.BLKCP, a_.BLKEQ, nblk_);
  }
  // Control points of string n on element e.
  int pointsOn(int n, int e) {
    int m = 0;
    for (int c = CUGETFIRSTCP(n); c < CUGETFIRSTCP(n) + CUGETNCP(n); ++c) m += CUGETCPELT(c) == e;
    return m;
  }
  // Blocks from the first after `from`: (rows, variables).
  std::vector<std::pair<int, int>> blocks(int from) {
    std::vector<std::pair<int, int>> b;
    for (int k = from; k < nblk_; ++k)
      b.emplace_back(a_.BLKCP[k + 1] - a_.BLKCP[k], a_.BLKEQ[k + 1] - a_.BLKEQ[k]);
    return b;
  }

  SoArrays a_;
  SoInts auxcpi_{SOEQ.AUXCPI};
  int ncp_ = 0, nblk_ = 1;
};

// Open string of three elements, both ends' values fixed (IMU 1): end nodes 1 variable, inner
// nodes 2, each element DOF 2. Every block holds the points of the elements next to it.
TEST_F(CuBlocksTest, OpenStringBlocks) {
  polylines();
  string("OPEN", "IMPE", "0 0 1");
  runMain({});
  ASSERT_EQ(CUGETNSTR(), 1);
  const int f = CUGETFIRSTELT(1);
  const int m1 = pointsOn(1, f), m2 = pointsOn(1, f + 1), m3 = pointsOn(1, f + 2);
  ASSERT_GT(m1 * m2 * m3, 0);
  collect(3);
  const std::vector<std::pair<int, int>> expected = {
      {m1, 1}, {m1 + m2, 2}, {m2 + m3, 2}, {m3, 1}, {m1, 2}, {m2, 2}, {m3, 2}};
  EXPECT_EQ(blocks(2), expected);
  EXPECT_EQ(cuFirstCP(), 4);
  EXPECT_EQ(cuLastCP(), ncp_);
  EXPECT_EQ(a_.BLKEQ[nblk_] - a_.BLKEQ[2], CUNEQ());
  // Rows of an impermeable wall: kind 3 with the unit tangent, the control point recorded.
  const int c0 = CUGETFIRSTCP(1);
  EXPECT_EQ(a_.KINDCP[4], 3);
  EXPECT_EQ(SOEQ.AUXCPI[4], c0);
  EXPECT_EQ(a_.ZCP[4], CUGETCPZ(c0));
  EXPECT_LT(std::abs(a_.ZCP2[4] - CUUNITTAN(CUGETCPZ(c0), f)), 1e-15);
  // Known values line up with the rows.
  std::vector<double> known(static_cast<std::size_t>(ncp_) + 1);
  int nk = 3;
  CUKNOWN(1, known, nk);
  EXPECT_EQ(nk, ncp_);
}

// The check measures each string between the control points CUPZC places: its record lists
// the points of the string's rows, each once (a drain's first point, which has none, left out),
// as the string's parameter, element k of the string running from k - 1 to k.
TEST_F(CuBlocksTest, CheckListsTheControlPointsTheSolverPlaces) {
  polylines();
  string("OPEN", "DRAI", "0 0 1");
  string("RING", "LEAK", "0 50 5 1 0.3");
  runMain({});
  ASSERT_EQ(CUGETNSTR(), 2);
  collect();
  SoMeasuredList list;
  CUCONDITIONS(1, [](int L, const cdouble& z) { return SPHEADD(L, z); }, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].element, "DRAIN STRING 1");
  EXPECT_EQ(list[1].element, "LEAKY STRING 2");
  EXPECT_EQ(list[0].points.size() + 1, static_cast<std::size_t>(CUGETNCP(1)));
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(list[n - 1].element);
    const int c0 = CUGETFIRSTCP(n), f = CUGETFIRSTELT(n);
    std::vector<std::pair<int, cdouble>> rows;  // by control point
    for (int k = 1; k <= ncp_; ++k) {
      const int c = SOEQ.AUXCPI[k];
      if (c >= c0 && c < c0 + CUGETNCP(n) &&
          std::none_of(rows.begin(), rows.end(), [c](const auto& r) { return r.first == c; }))
        rows.emplace_back(c, a_.ZCP[k]);
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::vector<double>& points = list[n - 1].points;
    ASSERT_EQ(points.size(), rows.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const int e = f + std::min(static_cast<int>(points[i]), CUGETNELT(n) - 1);
      const cdouble z = cuElementPoint(e, 2.0 * (points[i] - (e - f)) - 1.0);
      EXPECT_LT(std::abs(z - rows[i].second), 1e-9) << i;
    }
  }
}

// A drain has no row for its first control point, so each block touching element 1 has one row
// fewer; its rows are differences to that point.
TEST_F(CuBlocksTest, DrainRowsAreDifferencesToTheFirstPoint) {
  polylines();
  string("OPEN", "DRAI", "0 0 1");
  runMain({});
  const int f = CUGETFIRSTELT(1), c0 = CUGETFIRSTCP(1);
  ASSERT_EQ(CUGETCPELT(c0), f);
  ASSERT_FALSE(isTrue(LFCUSTRFREEQ(1)));
  const int m1 = pointsOn(1, f) - 1, m2 = pointsOn(1, f + 1), m3 = pointsOn(1, f + 2);
  collect();
  const std::vector<std::pair<int, int>> expected = {
      {m1, 1}, {m1 + m2, 2}, {m2 + m3, 2}, {m3, 1}, {m1, 2}, {m2, 2}, {m3, 2}};
  EXPECT_EQ(blocks(1), expected);
  for (int i = 1; i <= ncp_; ++i) {
    EXPECT_EQ(a_.KINDCP[i], -1);
    EXPECT_NE(SOEQ.AUXCPI[i], c0);
    EXPECT_EQ(a_.ZCP2[i], CUGETCPZ(c0));
  }
}

// A ring: no block for its closing node; the first node (a doublet string) has both
// parameters, IMU 1 first, and its block ends with the wall's level row (a family row with the
// mean jump). After substitution the closing node carries the first node's values.
// A given-discharge string adds nothing anywhere.
TEST_F(CuBlocksTest, RingClosesOnItsFirstNode) {
  polylines();
  string("RING", "IMPE", "0 50 1");
  string("OPEN", "GIVE", "0 0 0.5 1");
  runMain({});
  ASSERT_EQ(CUGETNSTR(), 2);
  const int f = CUGETFIRSTELT(1), last = f + 4;
  ASSERT_TRUE(isTrue(LFCUNODEFREE(1, f)) && isTrue(LFCUNODEFREE(2, f)));
  const int m[4] = {pointsOn(1, f), pointsOn(1, f + 1), pointsOn(1, f + 2), pointsOn(1, f + 3)};
  collect();
  const std::vector<std::pair<int, int>> expected = {
      {m[3] + m[0] + 1, 2}, {m[0] + m[1], 2}, {m[1] + m[2], 2}, {m[2] + m[3], 2},
      {m[0], 2},            {m[1], 2},        {m[2], 2},        {m[3], 2}};
  EXPECT_EQ(blocks(1), expected);
  const int level = m[3] + m[0] + 1;
  EXPECT_EQ(a_.KINDCP[level], SOKIND_FAMILY);
  EXPECT_EQ(auxcpi_[static_cast<std::size_t>(level)], -1);
  const int n = a_.BLKEQ[nblk_] - 1;
  EXPECT_EQ(n, 16);
  // Known values: one per row, none from the given string.
  std::vector<double> known(static_cast<std::size_t>(ncp_) + 1);
  int nk = 0;
  CUKNOWN(1, known, nk);
  EXPECT_EQ(nk, ncp_);
  // Columns of one row: 16, the doublet column of node f before its sink column.
  int ncol = 0;
  double diag = 0;
  CUROW(1, 1, ncol, a_.ZCP, a_.LAYCP1, a_.ROW1, a_.ZCP2, a_.LAYCP2, a_.ROW2, a_.KINDCP, diag,
        auxcpi_, a_.CPFLAG, a_.UNFLAG);
  EXPECT_EQ(ncol, n);
  cdouble W;
  CUDISCHNODE(W, a_.ZCP[1], f, 1, LFALSE);
  EXPECT_DOUBLE_EQ(a_.ROW1[1], (a_.ZCP2[1] * W).imag());
  CUDISCHNODE(W, a_.ZCP[1], f, 2, LFALSE);
  EXPECT_DOUBLE_EQ(a_.ROW1[2], (a_.ZCP2[1] * W).imag());
  // Substitution: values 1..16 in column order.
  const double given = CUGETQTOT(2);
  std::vector<double> sol(static_cast<std::size_t>(n) + 2);
  for (int j = 1; j <= n; ++j) sol[static_cast<std::size_t>(j)] = j;
  ncol = 0;
  CUSUBST(1, sol, ncol);
  EXPECT_EQ(ncol, n);
  EXPECT_EQ(CUGETSTRENGTH(1, f), 1.0);
  EXPECT_EQ(CUGETSTRENGTH(2, f), 2.0);
  EXPECT_EQ(CUGETSTRENGTH(1, f + 3), 7.0);
  EXPECT_EQ(CUGETSTRENGTH(1, last), 1.0);
  EXPECT_EQ(CUGETSTRENGTH(2, last), 2.0);
  EXPECT_EQ(CUGETCHEB(1, f), 9.0);
  EXPECT_EQ(CUGETCHEB(2, f + 3), 16.0);
  EXPECT_EQ(CUGETQTOT(2), given);
}

// Corrections of the own law enter only the family's own rows: the same point as a row of
// another family (after the family's range) gets the plain coefficients.
TEST_F(CuBlocksTest, RowsOfOtherFamiliesGetNoCorrection) {
  polylines();
  string("OPEN", "LEAK", "0 0 5 1 0.3");
  runMain({});
  collect();
  const int n = a_.BLKEQ[nblk_] - 1;
  const int own = 1, other = ncp_ + 1;
  a_.ZCP[other] = a_.ZCP[own];
  a_.ZCP2[other] = a_.ZCP2[own];
  a_.KINDCP[other] = 3;
  a_.LAYCP1[other] = a_.LAYCP2[other] = 1;
  SOEQ.AUXCPI[other] = SOEQ.AUXCPI[own];
  std::vector<double> rowOwn, rowOther;
  for (int i : {own, other}) {
    int ncol = 0;
    double diag = 0;
    CUROW(1, i, ncol, a_.ZCP, a_.LAYCP1, a_.ROW1, a_.ZCP2, a_.LAYCP2, a_.ROW2, a_.KINDCP, diag,
          auxcpi_, a_.CPFLAG, a_.UNFLAG);
    ASSERT_EQ(ncol, n);
    (i == own ? rowOwn : rowOther).assign(a_.ROW1.begin() + 1, a_.ROW1.begin() + n + 1);
  }
  int differ = 0;
  for (int j = 0; j < n; ++j) differ += rowOwn[static_cast<std::size_t>(j)] != rowOther[static_cast<std::size_t>(j)];
  EXPECT_GT(differ, 0);
  const int f = CUGETFIRSTELT(1);
  cdouble W;
  CUDISCHNODE(W, a_.ZCP[own], f, 2, LFALSE);  // first column: node 1, IMU 2
  EXPECT_DOUBLE_EQ(rowOther[0], (a_.ZCP2[own] * W).imag());
  EXPECT_NE(rowOwn[0], rowOther[0]);
}

// Entry refuses non-positive widths, resistances and transmissivities, but a file can carry
// them: the solve is refused with a line naming the string, the strengths stay, the program
// goes on.
TEST_F(CuBlocksTest, NonPositiveConditionValuesRefuseTheSolve) {
  struct Case {
    const char* type;
    const char* data;
    void (*spoil)(int c);
  };
  const Case cases[] = {
      {"RESI", "0 0 10 15 2", [](int c) { CUPUTCPWIDTH(c, 0.0); }},
      {"MRES", "0 0 10 20 14 15 2", [](int c) { CUPUTCPWIDTH(c, -1.0); }},
      {"LEAK", "0 0 5 1 0.3", [](int c) { CUPUTCPRES(c, 1, 0.0); }},
      {"CRAC", "0 0 40 1 0.3", [](int c) { CUPUTCPTRANS(c, -2.0); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    polylines();
    string("RING", "IMPE", "0 50 1");
    string("OPEN", k.type, k.data);
    runMain({});
    ASSERT_EQ(CUGETNSTR(), 2);
    k.spoil(CUGETFIRSTCP(2) + 1);
    CUPUTSTRENGTH(2, CUGETFIRSTELT(2) + 1, 3.5);
    runMain({"SOLV", "ECHO"});
    EXPECT_TRUE(isTrue(SOLVEFAIL));
    EXPECT_NE(std::find(host().errors.begin(), host().errors.end(),
                        "+++CURVILINEAR STRING   2 HAS A WIDTH, RESISTANCE OR TRANSMISSIVITY <= ZERO+++"),
              host().errors.end());
    EXPECT_EQ(CUGETSTRENGTH(2, CUGETFIRSTELT(2) + 1), 3.5);
    // Only the reference point's own solve ran.
    const std::string out = console();
    int solves = 0;
    for (std::size_t at = out.find("SOLVING"); at != std::string::npos;
         at = out.find("SOLVING", at + 1))
      ++solves;
    EXPECT_EQ(solves, 1);
    TearDown();
    SetUp();
  }
}

// The iteration check without strings, and with strings of other types only: converged, no line,
// the computed-head switch set all the same.
TEST_F(CuBlocksTest, IterationCheckWithoutResistanceStrings) {
  for (bool strings : {false, true}) {
    SCOPED_TRACE(strings);
    if (strings) {
      polylines();
      string("RING", "IMPE", "0 50 1");
      runMain({});
    }
    LOGICAL ok = LFALSE;
    CUITERCHK(ok, 0.05);
    EXPECT_TRUE(isTrue(ok));
    EXPECT_EQ(console().find("CU REQUIRED ACCURACY"), std::string::npos);
    EXPECT_TRUE(isTrue(CUSTATE.LCALCHEAD) || !strings);
    TearDown();
    SetUp();
  }
}

// Two head strings on one polyline: their control points coincide with conflicting heads. One
// string's point in several blocks is no conflict.
TEST_F(CuBlocksTest, CoincidingControlPoints) {
  const std::string line =
      "CONFLICTING BOUNDARY CONDITIONS AT COINCIDING CONTROL POINTS; SOLUTION INVALID";
  polylines();
  string("OPEN", "HEAD", "0 0 15 1");
  runMain({"SOLV"});
  EXPECT_EQ(std::count(host().errors.begin(), host().errors.end(), line), 0);
  string("OPEN", "HEAD", "0 0 12 1");
  runMain({"SOLV"});
  EXPECT_EQ(std::count(host().errors.begin(), host().errors.end(), line), 1);
}
