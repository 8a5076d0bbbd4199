#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/numerics/matsolve.h"
#include "core/numerics/testhooks.h"
#include "core/shell/units.h"
#include "support/core_fixture.h"
#include "support/matsolve_unblocked.h"

using namespace core;

namespace {

using Matrix = std::vector<std::vector<double>>;  // rows of n coefficients and the right side

// Reference: full-matrix Gaussian elimination with row pivoting in long double.
std::vector<double> referenceSolve(const Matrix& m) {
  const int n = static_cast<int>(m.size());
  std::vector<std::vector<long double>> a(n, std::vector<long double>(n + 1));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= n; ++j) a[i][j] = m[i][j];
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
    std::swap(a[k], a[p]);
    for (int i = k + 1; i < n; ++i) {
      long double f = a[i][k] / a[k][k];
      for (int j = k; j <= n; ++j) a[i][j] -= f * a[k][j];
    }
  }
  std::vector<double> x(n);
  for (int i = n - 1; i >= 0; --i) {
    long double s = a[i][n];
    for (int j = i + 1; j < n; ++j) s -= a[i][j] * x[j];
    x[i] = static_cast<double>(s / a[i][i]);
  }
  return x;
}

Matrix randomSystem(int n, std::mt19937& gen) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Matrix m(n, std::vector<double>(n + 1));
  for (auto& row : m)
    for (auto& v : row) v = u(gen);
  return m;
}

constexpr int kGuard = 8;  // sentinel doubles after the reduced store

// Runs a whole system through MATSOLVE with a store of exactly matsolveSize(n) doubles followed
// by sentinels. Returns the status of the last call made; x receives row(1..n).
struct Solver {
  std::vector<double> store;
  std::vector<int> colAtPos, posOfCol;
  std::vector<double> rowBuf;
  int failedRow = 0;

  int run(const Matrix& m, std::vector<double>& x) {
    const int n = static_cast<int>(m.size());
    const auto M = static_cast<std::size_t>(matsolveSize(n));
    store.assign(M + kGuard, std::numeric_limits<double>::quiet_NaN());
    colAtPos.assign(n + 1, 0);
    posOfCol.assign(n + 1, 0);
    rowBuf.assign(n + 1, 0.0);
    std::vector<double> row;
    int status = MATSOLVE_OK;
    for (int L = 1; L <= n; ++L) {
      row = m[L - 1];
      status = MATSOLVE(std::span<double>(store.data(), M), n, row, L, colAtPos, rowBuf, posOfCol);
      if (status != MATSOLVE_OK && failedRow == 0) failedRow = L;
      if (status == MATSOLVE_SINGULAR) break;
    }
    x.assign(row.begin(), row.begin() + n);
    return status;
  }
  bool guardsIntact(int n) const {
    const auto M = static_cast<std::size_t>(matsolveSize(n));
    for (int k = 0; k < kGuard; ++k)
      if (!std::isnan(store[M + k])) return false;
    return true;
  }
};

}  // namespace

// Console units open, as after start-up.
class MatsolveTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const int list[] = {-1};
    SETLU(list, 1);
  }
};

TEST_F(MatsolveTest, StorageSize) {
  struct Case { int n; std::int64_t m; };
  const Case cases[] = {{1, 4}, {2, 6}, {3, 8}, {10, 38}, {2500, 1565003}};
  for (const auto& c : cases) EXPECT_EQ(matsolveSize(c.n), c.m) << "n=" << c.n;
  EXPECT_EQ(matsolveSize(2500), 1251LL * 1251 + 2);
}

TEST_F(MatsolveTest, RandomDenseSystemsMatchReferenceElimination) {
  std::mt19937 gen(2024);
  for (int n = 1; n <= 50; ++n) {
    for (int rep = 0; rep < 3; ++rep) {
      Matrix m = randomSystem(n, gen);
      Solver s;
      std::vector<double> x;
      ASSERT_EQ(s.run(m, x), MATSOLVE_OK) << "n=" << n;
      const auto want = referenceSolve(m);
      double scale = 1.0;
      for (double v : want) scale = std::max(scale, std::fabs(v));
      for (int j = 0; j < n; ++j) EXPECT_NEAR(x[j], want[j], 1e-9 * scale) << "n=" << n << " j=" << j;
      EXPECT_TRUE(s.guardsIntact(n)) << "n=" << n;
    }
  }
  // A few larger systems, even and odd, still within the exact store.
  for (int n : {128, 257}) {
    Matrix m = randomSystem(n, gen);
    Solver s;
    std::vector<double> x;
    ASSERT_EQ(s.run(m, x), MATSOLVE_OK) << "n=" << n;
    const auto want = referenceSolve(m);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(x[j], want[j], 1e-8 * std::max(1.0, std::fabs(want[j])));
    EXPECT_TRUE(s.guardsIntact(n)) << "n=" << n;
  }
  EXPECT_TRUE(host().errors.empty());
}

TEST_F(MatsolveTest, LargestCoefficientsOffTheDiagonal) {
  // Row i has its large coefficient on unknown perm[i]: every row forces a column interchange.
  const int n = 7;
  const int perm[n] = {6, 2, 0, 5, 1, 3, 4};
  std::vector<double> xs = {1.0, -2.0, 3.0, -4.0, 5.0, -6.0, 7.0};
  Matrix m(n, std::vector<double>(n + 1, 0.0));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) m[i][j] = 0.01 * (i + 1) * (j % 3);
    m[i][perm[i]] = 10.0 + i;
    for (int j = 0; j < n; ++j) m[i][n] += m[i][j] * xs[j];
  }
  Solver s;
  std::vector<double> x;
  ASSERT_EQ(s.run(m, x), MATSOLVE_OK);
  for (int j = 0; j < n; ++j) EXPECT_NEAR(x[j], xs[j], 1e-12) << j;
}

TEST_F(MatsolveTest, EqualMagnitudesPivotAtTheLowerPosition) {
  const int n = 3;
  std::vector<double> store(matsolveSize(n)), rowBuf(n + 1);
  std::vector<int> colAtPos(n + 1), posOfCol(n + 1);
  std::vector<double> row = {2.0, -2.0, 2.0, 1.0};
  ASSERT_EQ(MATSOLVE(store, n, row, 1, colAtPos, rowBuf, posOfCol), MATSOLVE_OK);
  EXPECT_EQ(colAtPos, (std::vector<int>{1, 2, 3, 4}));
  // Row 2 after elimination: positions 2 and 3 both hold magnitude 3; position 2 wins.
  row = {1.0, 2.0, -2.0, 0.0};  // reduces to (0, 3, -3)
  ASSERT_EQ(MATSOLVE(store, n, row, 2, colAtPos, rowBuf, posOfCol), MATSOLVE_OK);
  EXPECT_EQ(colAtPos, (std::vector<int>{1, 2, 3, 4}));
  // A strictly larger later element does move: a fresh system whose first row peaks at 3.
  row = {1.0, -3.0, 3.0, 1.0};
  ASSERT_EQ(MATSOLVE(store, n, row, 1, colAtPos, rowBuf, posOfCol), MATSOLVE_OK);
  EXPECT_EQ(colAtPos, (std::vector<int>{2, 1, 3, 4}));
  EXPECT_EQ(posOfCol, (std::vector<int>{2, 1, 3, 4}));
}

TEST_F(MatsolveTest, OneEquation) {
  Solver s;
  std::vector<double> x;
  ASSERT_EQ(s.run({{4.0, 10.0}}, x), MATSOLVE_OK);
  EXPECT_EQ(x[0], 2.5);
  EXPECT_TRUE(host().errors.empty());
}

TEST_F(MatsolveTest, SingularSystemsFailWithoutStopping) {
  struct Case { Matrix m; int row; };
  const Case cases[] = {
      {{{0.0, 1.0}}, 1},                                                  // n = 1, zero coefficient
      {{{1.0, 2.0, 4.0, 1.0}, {2.0, 1.0, 0.0, 2.0}, {1.0, 2.0, 4.0, 5.0}}, 3},  // row 3 repeats row 1
      {{{1.0, 2.0, 1.0}, {0.5, 1.0, 7.0}}, 2},                             // a multiple of row 1
  };
  for (const auto& c : cases) {
    host().clearOutput();
    Solver s;
    std::vector<double> x;
    EXPECT_EQ(s.run(c.m, x), MATSOLVE_SINGULAR);
    EXPECT_EQ(s.failedRow, c.row);
    const int n = static_cast<int>(c.m.size());
    EXPECT_EQ(s.posOfCol[n], c.row);
    ASSERT_EQ(host().errors.size(), 1u);
    EXPECT_EQ(host().errors[0], "+++SINGULAR SYSTEM OF EQUATIONS!+++");
  }
  // The program goes on: a following system solves normally.
  Solver s;
  std::vector<double> x;
  EXPECT_EQ(s.run({{1.0, 1.0, 3.0}, {1.0, -1.0, 1.0}}, x), MATSOLVE_OK);
  EXPECT_NEAR(x[0], 2.0, 1e-15);
  EXPECT_NEAR(x[1], 1.0, 1e-15);
}

TEST_F(MatsolveTest, LaterRowsOfAFailedSystemAreRefusedQuietly) {
  const int n = 3;
  std::vector<double> store(matsolveSize(n)), rowBuf(n + 1);
  std::vector<int> colAtPos(n + 1), posOfCol(n + 1);
  std::vector<double> row = {1.0, 1.0, 1.0, 1.0};
  ASSERT_EQ(MATSOLVE(store, n, row, 1, colAtPos, rowBuf, posOfCol), MATSOLVE_OK);
  row = {2.0, 2.0, 2.0, 2.0};
  EXPECT_EQ(MATSOLVE(store, n, row, 2, colAtPos, rowBuf, posOfCol), MATSOLVE_SINGULAR);
  row = {1.0, 2.0, 3.0, 4.0};
  EXPECT_EQ(MATSOLVE(store, n, row, 3, colAtPos, rowBuf, posOfCol), MATSOLVE_SINGULAR);
  EXPECT_EQ(host().errors.size(), 1u);
}

TEST_F(MatsolveTest, TinyPivotReportsIllConditionedAfterTheLastRow) {
  // Row 2 is row 1 plus 1e-12 on one coefficient: its pivot is nonzero but below 1e-10.
  Matrix m = {{1.0, 2.0, 0.5, 1.0}, {1.0, 2.0 + 1e-12, 0.5, 1.0}, {0.0, 1.0, 3.0, 2.0}};
  Solver s;
  std::vector<double> x;
  EXPECT_EQ(s.run(m, x), MATSOLVE_ILLCONDITIONED);
  EXPECT_EQ(s.failedRow, 3);  // only the last row reports
  EXPECT_EQ(s.colAtPos[3], 2);
  ASSERT_EQ(host().errors.size(), 1u);
  EXPECT_EQ(host().errors[0], "+++ILL-CONDITIONED MATRIX!+++");
  // The solution is still written.
  for (int i = 0; i < 3; ++i) {
    double r = -m[i][3];
    for (int j = 0; j < 3; ++j) r += m[i][j] * x[j];
    EXPECT_NEAR(r, 0.0, 1e-3) << i;
  }
  host().clearOutput();
  EXPECT_EQ(s.run({{1e-11, 1e-11}}, x), MATSOLVE_ILLCONDITIONED);
  EXPECT_NEAR(x[0], 1.0, 1e-15);
}

TEST_F(MatsolveTest, MisuseIsRefused) {
  const int n = 4;
  std::vector<double> small(matsolveSize(n) - 1), store(matsolveSize(n)), rowBuf(n + 1);
  std::vector<int> colAtPos(n + 1), posOfCol(n + 1);
  std::vector<double> row = {1.0, 0.0, 0.0, 0.0, 1.0};
  EXPECT_EQ(MATSOLVE(small, n, row, 1, colAtPos, rowBuf, posOfCol), MATSOLVE_BADCALL);
  ASSERT_EQ(MATSOLVE(store, n, row, 1, colAtPos, rowBuf, posOfCol), MATSOLVE_OK);
  row = {0.0, 1.0, 0.0, 0.0, 1.0};
  EXPECT_EQ(MATSOLVE(store, n, row, 3, colAtPos, rowBuf, posOfCol), MATSOLVE_BADCALL);
  ASSERT_EQ(host().errors.size(), 2u);
  EXPECT_EQ(host().errors[1], "+++ILLEGAL CALL OF MATSOLVE+++");
}

TEST_F(MatsolveTest, ProgressDotsTenALineHeadedByTheCount) {
  LOGICAL flag = LTRUE;
  PROGRESSINIT(flag);
  host().clearOutput();
  host().yields = 0;
  for (int k = 0; k < 25; ++k) PROGRESSDOT(10);
  PROGRESSINIT(flag);
  EXPECT_EQ(flag, LFALSE);
  EXPECT_EQ(host().yields, 25);
  std::vector<std::string> lines;
  for (const auto& l : host().console)
    if (!l.empty()) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"   0 ..........", "  10 ..........", "  20 ....."}));
  // The count restarts after PROGRESSINIT.
  host().clearOutput();
  for (int k = 0; k < 3; ++k) PROGRESSDOT(2);
  PROGRESSINIT(flag);
  lines.clear();
  for (const auto& l : host().console)
    if (!l.empty()) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"   0 ..", "   2 ."}));
}

// Every vector width gives bit for bit the values, pivots and results of the scalar loops, at
// every number of waiting rows; and every number of waiting rows gives the results and pivots of
// the unblocked row-by-row elimination, with its solution within rounding: random systems of
// sizes around the block, systems with zero coefficients (the skipped rows), nearly dependent rows
// (ill-conditioned), a singular one.
TEST_F(MatsolveTest, EveryWidthGivesTheScalarValuesAndEveryBlockTheUnblockedSolution) {
  std::mt19937 gen(77);
  struct System {
    Matrix m;
    bool wellConditioned;
  };
  std::vector<System> systems;
  for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 101, 200})
    systems.push_back({randomSystem(n, gen), true});
  for (int n : {6, 33, 90}) {  // sparse rows: many zero multipliers, exact zeros in the store
    Matrix m = randomSystem(n, gen);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if ((i * 7 + j * 3) % 5 != 0 && i != j) m[i][j] = 0.0;
    systems.push_back({m, true});
  }
  for (int n : {12, 75}) {  // rows nearly the sum of the two before: tiny pivots
    Matrix m = randomSystem(n, gen);
    for (int i = 2; i < n; i += 3)
      for (int j = 0; j <= n; ++j) m[i][j] = m[i - 1][j] + m[i - 2][j] + 1e-13 * m[i][j];
    systems.push_back({m, false});
  }
  for (int zero : {25, 33}) {  // a row of zero coefficients: singular at that row
    Matrix m = randomSystem(40, gen);
    for (int j = 0; j < 40; ++j) m[zero][j] = 0.0;
    systems.push_back({m, false});
  }
  struct Run {
    std::vector<int> status, colAtPos, posOfCol;
    std::vector<double> row;
  };
  auto run = [](const Matrix& m, auto eliminate) {
    const int n = static_cast<int>(m.size());
    std::vector<double> store(static_cast<std::size_t>(matsolveSize(n))), rowBuf(n + 1);
    Run r{{}, std::vector<int>(n + 1), std::vector<int>(n + 1), {}};
    for (int L = 1; L <= n; ++L) {
      r.row = m[L - 1];
      r.status.push_back(eliminate(store, n, r.row, L, r.colAtPos, rowBuf, r.posOfCol));
      if (r.status.back() == MATSOLVE_SINGULAR) break;
    }
    return r;
  };
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  int ill = 0, singular = 0;
  for (const System& sys : systems) {
    const Matrix& m = sys.m;
    const int n = static_cast<int>(m.size());
    const Run want = run(m, unblocked::matsolve);
    ill += want.status.back() == MATSOLVE_ILLCONDITIONED;
    singular += want.status.back() == MATSOLVE_SINGULAR;
    double scale = 1.0;
    for (int j = 0; j < n; ++j) scale = std::max(scale, std::fabs(want.row[j]));
    for (int block : {1, 2, 5, 16}) {
      matsolveForceBlockForTest(block);
      matsolveForceWidthForTest(1);
      const Run scalar = run(m, MATSOLVE);
      ASSERT_EQ(scalar.status, want.status) << "n=" << n << " block " << block;
      if (sys.wellConditioned) {
        EXPECT_EQ(scalar.colAtPos, want.colAtPos) << "n=" << n << " block " << block;
        for (int j = 0; j < n; ++j)
          EXPECT_NEAR(scalar.row[j], want.row[j], 1e-11 * scale) << "n=" << n << " j=" << j;
      }
      for (int width : {2, 4, 8, 0}) {
        matsolveForceWidthForTest(width);
        const Run r = run(m, MATSOLVE);
        ASSERT_EQ(r.status, scalar.status) << "n=" << n << " block " << block << " width " << width;
        EXPECT_EQ(r.colAtPos, scalar.colAtPos) << "n=" << n << " block " << block << " width " << width;
        EXPECT_EQ(r.posOfCol, scalar.posOfCol) << "n=" << n << " block " << block << " width " << width;
        for (int j = 0; j <= n; ++j)
          ASSERT_EQ(bits(r.row[j]), bits(scalar.row[j]))
              << "n=" << n << " block " << block << " width " << width << " j=" << j;
      }
    }
  }
  matsolveForceWidthForTest(0);
  matsolveForceBlockForTest(0);
  EXPECT_GE(ill, 1);
  EXPECT_EQ(singular, 2);
}
