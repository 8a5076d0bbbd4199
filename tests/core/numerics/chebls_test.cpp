/*
 * Tests a least-squares fit of the real or imaginary part of a complex function, returned as
 * Chebyshev and power coefficients, together with the QR inversion routine. Approx::run hands
 * sentinel-filled arrays to CHEBAPPROX, and the tests compare what comes back with discrete
 * Chebyshev sums or evaluate it through powerSum and chebSum. The inverse kept from an earlier fit
 * is shared state, so several tests depend on the order of their calls and recognise reuse by ok
 * keeping the value they put there. Two of the sample functions also record their calls in globals
 * that the fixture clears before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/numerics/chebls.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

constexpr double PI = std::numbers::pi;

// File-level recorders, because the signature of the sample functions leaves no argument for
// passing one in.
int g_calls = 0;
std::vector<double> g_points;

void quadratic(cdouble& w, const cdouble& z) {
  ++g_calls;
  g_points.push_back(z.real());
  const double x = z.real();
  w = {1.0 + 2.0 * x + 3.0 * x * x, 0.0};
}
// The two parts are different functions, so a fit of the wrong part cannot match its reference.
void expSin(cdouble& w, const cdouble& z) {
  ++g_calls;
  w = {std::exp(z.real()), std::sin(3.0 * z.real())};
}
void cosine(cdouble& w, const cdouble& z) { w = {std::cos(2.0 * z.real()), 0.0}; }

// Discrete Chebyshev coefficients (2/n) sum_k g(x_k) T_j(x_k) at the n nodes, halved for j = 0,
// by the three-term recurrence.
std::vector<double> discreteCoefficients(double (*g)(double), int m, int n) {
  std::vector<double> c(m + 1, 0.0);
  for (int k = 1; k <= n; ++k) {
    // The nodes are the roots of T_n and run downwards: n = 10 starts at cos(pi/20) = 0.98769 and
    // ends at its negative.
    const double x = std::cos((k - 0.5) * PI / n), y = g(x);
    double t0 = 1.0, t1 = x;
    for (int j = 0; j <= m; ++j) {
      c[j] += 2.0 / n * y * t0;
      const double t2 = 2.0 * x * t1 - t0;
      t0 = t1;
      t1 = t2;
    }
  }
  // T_0 squared sums to n over the nodes and the squares of the other T_j to n/2, hence the half
  // weight.
  c[0] /= 2.0;
  return c;
}

double chebSum(const std::vector<double>& c, double x) {
  double s = 0.0;
  // T_j(x) = cos(j acos x) holds for |x| <= 1; beyond that acos gives NaN.
  for (std::size_t j = 0; j < c.size(); ++j) s += c[j] * std::cos(j * std::acos(x));
  return s;
}

double powerSum(const std::vector<double>& a, double x) {
  double s = 0.0;
  // Horner's rule from the highest power; the index is signed because the loop ends at -1.
  for (int j = static_cast<int>(a.size()) - 1; j >= 0; --j) s = s * x + a[j];
  return s;
}

// Buffers and results of one fit. The -9 in a and c shows which coefficients were written, and -7
// in ok differs from the results 0 and 1. The x and y arrays bound the node count; the largest
// used here is 60.
struct Approx {
  std::vector<double> a, c, x, y;
  int m = 0, ok = -7;
  Approx() : a(45, -9.0), c(45, -9.0), x(64, 0.0), y(64, 0.0) {}
  void run(int order, int n, int L, int R, int part, ChebFunction f) {
    m = order;
    // m comes back lowered when the order is capped, which is why A() and C() cut their slices by
    // the member and not by the argument. ok is not reset before the call: the reuse tests need it
    // to keep its old value.
    CHEBAPPROX(a.data(), c.data(), x.data(), y.data(), m, n, L, R, ok, part, f);
  }
  std::vector<double> A() const { return {a.begin(), a.begin() + m + 1}; }
  std::vector<double> C() const { return {c.begin(), c.begin() + m + 1}; }
};

// Columns of storage with QRLD rows.
double& el(std::vector<double>& M, int i, int j) { return M[j * QRLD + i]; }

}  // namespace

class ChebLsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    g_calls = 0;
    g_points.clear();
  }
};

TEST_F(ChebLsTest, QuadraticIsReproduced) {
  Approx ap;
  ap.run(4, 10, 1, 1, 1, quadratic);
  ASSERT_EQ(ap.ok, 1);
  // 3x^2 = 1.5 T_0 + 1.5 T_2, so the Chebyshev constant is 1 + 1.5 = 2.5 and the T_2 coefficient
  // 1.5.
  const double c[] = {2.5, 2.0, 1.5, 0.0, 0.0}, a[] = {1.0, 2.0, 3.0, 0.0, 0.0};
  for (int j = 0; j <= 4; ++j) {
    EXPECT_NEAR(ap.c[j], c[j], 2e-14) << j;
    EXPECT_NEAR(ap.a[j], a[j], 2e-14) << j;
  }
  // Order 4 fills entries 0 to 4; the next one must still hold the filler.
  EXPECT_EQ(ap.a[5], -9.0);
  EXPECT_DOUBLE_EQ(ap.x[0], 0.9876883405951378);
  EXPECT_DOUBLE_EQ(ap.x[9], -0.9876883405951377);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(ap.y[k], 1.0 + 2.0 * ap.x[k] + 3.0 * ap.x[k] * ap.x[k]);
  // The nodes in order, then -1, then +1.
  ASSERT_EQ(g_points.size(), 12u);
  EXPECT_EQ(g_points[10], -1.0);
  EXPECT_EQ(g_points[11], 1.0);
}

TEST_F(ChebLsTest, FreeEndsGiveTheDiscreteCoefficients) {
  auto ex = [](double x) { return std::exp(x); };
  const auto ref = discreteCoefficients(+ex, 6, 20);
  Approx ap;
  ap.run(6, 20, 0, 0, 1, expSin);
  ASSERT_EQ(ap.ok, 1);
  // With free ends the T_j are orthogonal over the nodes as long as the order stays below n, so
  // each fitted coefficient equals its own discrete sum.
  for (int j = 0; j <= 6; ++j) EXPECT_NEAR(ap.c[j], ref[j], 1e-15) << j;
  // The first omitted term is about 2 I_7(1) = 3e-6 at the end, well above the 1e-7 asked for.
  EXPECT_GT(std::fabs(powerSum(ap.A(), 1.0) - std::exp(1.0)), 1e-7);  // the ends are free
  for (double x : {-0.7, 0.1, 0.9}) EXPECT_NEAR(powerSum(ap.A(), x), chebSum(ap.C(), x), 1e-14);

  struct Ends { int L, R; };
  for (Ends e : {Ends{1, 1}, Ends{1, 0}, Ends{0, 1}}) {
    ap.run(6, 20, e.L, e.R, 1, expSin);
    ASSERT_EQ(ap.ok, 1);
    const double left = powerSum(ap.A(), -1.0) - std::exp(-1.0);
    const double right = powerSum(ap.A(), 1.0) - std::exp(1.0);
    // Checks both directions: a fixed end is met to rounding, and a free end must miss by more
    // than that.
    EXPECT_EQ(std::fabs(left) < 1e-13, e.L == 1) << left;
    EXPECT_EQ(std::fabs(right) < 1e-13, e.R == 1) << right;
  }
}

TEST_F(ChebLsTest, PartOtherThanOneFitsTheImaginaryPart) {
  auto s3 = [](double x) { return std::sin(3.0 * x); };
  const auto ref = discreteCoefficients(+s3, 8, 16);
  Approx ap;
  ap.run(8, 16, 0, 0, 0, expSin);
  for (int j = 0; j <= 8; ++j) EXPECT_NEAR(ap.c[j], ref[j], 1e-15) << j;
  // Same (L, R, m, n) as the run before, so this fit can use the stored inverse; the part is not
  // in the key.
  ap.run(8, 16, 0, 0, 2, expSin);
  for (int j = 0; j <= 8; ++j) EXPECT_NEAR(ap.c[j], ref[j], 1e-15) << j;
}

TEST_F(ChebLsTest, OrderAbove40IsCapped) {
  Approx ap;
  testing::internal::CaptureStdout();
  ap.run(45, 60, 1, 1, 1, cosine);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Order was set to"), std::string::npos);
  EXPECT_NE(out.find("40"), std::string::npos);
  EXPECT_EQ(ap.m, 40);
  ASSERT_EQ(ap.ok, 1);
  // Order 40 means 41 coefficients: index 40 is written and 41 is not.
  EXPECT_NE(ap.c[40], -9.0);
  EXPECT_EQ(ap.c[41], -9.0);
  EXPECT_NEAR(chebSum(ap.C(), 0.3), std::cos(0.6), 1e-13);
}

// The stored inverse serves a second function with the same (L, R, m, n); ok is left alone.
TEST_F(ChebLsTest, SameKeyReusesTheInverse) {
  Approx ap;
  ap.run(4, 10, 1, 1, 1, expSin);
  ASSERT_EQ(ap.ok, 1);
  // A rebuilt inverse would set ok to 1, so -5 surviving the next run proves the reuse.
  ap.ok = -5;
  ap.run(4, 10, 1, 1, 1, quadratic);
  EXPECT_EQ(ap.ok, -5);
  EXPECT_NEAR(ap.a[2], 3.0, 1e-13);
  EXPECT_NEAR(ap.c[0], 2.5, 1e-13);
}

// Too few nodes: the system is singular, even where rounding hides it; nothing is written and
// the earlier inverse survives.
TEST_F(ChebLsTest, SingularSystemKeepsTheState) {
  Approx ap;
  ap.run(4, 10, 1, 1, 1, quadratic);
  ASSERT_EQ(ap.ok, 1);
  struct Case { int m, n, L, R; };
  // In order: 2 end conditions for 5 coefficients, 4 conditions for 6, 3 nodes for 4, no nodes at
  // all, and two end conditions on a single constant.
  for (Case c : {Case{4, 0, 1, 1}, Case{5, 2, 1, 1}, Case{3, 3, 0, 0}, Case{0, 0, 1, 1},
                 Case{0, 5, 1, 1}}) {
    Approx none;
    none.run(c.m, c.n, c.L, c.R, 1, quadratic);
    EXPECT_EQ(none.ok, 0) << c.m << " " << c.n;
    for (int j = 0; j < 45; ++j) ASSERT_EQ(none.a[j], -9.0);
    for (int j = 0; j < 45; ++j) ASSERT_EQ(none.c[j], -9.0);
  }
  // Just enough: 3 nodes and one end for a cubic.
  Approx enough;
  // 3 nodes + 1 end = 4 conditions for 4 coefficients, so the fit interpolates and returns the
  // quadratic.
  enough.run(3, 3, 1, 0, 1, quadratic);
  EXPECT_EQ(enough.ok, 1);
  for (double x : {-1.0, -0.3, 0.8}) EXPECT_NEAR(powerSum(enough.A(), x), 1 + 2 * x + 3 * x * x, 1e-13);
  // This run makes the first key current whatever the cubic fit left stored; the run after it must
  // then leave ok alone.
  ap.run(4, 10, 1, 1, 1, quadratic);  // the first key again
  ap.ok = -5;
  ap.run(4, 10, 1, 1, 1, quadratic);
  EXPECT_EQ(ap.ok, -5);  // reused
  EXPECT_NEAR(ap.a[2], 3.0, 1e-13);
}

// The power table follows the order: a fit of another order after a reused one.
TEST_F(ChebLsTest, OrderChangeRebuildsThePowerTable) {
  auto cs = [](double x) { return std::cos(2.0 * x); };
  // The orders go up and then down, so a table left over from either a smaller or a larger order
  // would show.
  for (int m : {0, 3, 12, 5}) {
    Approx ap;
    ap.run(m, 30, 0, 0, 1, cosine);
    ASSERT_EQ(ap.ok, 1);
    const auto ref = discreteCoefficients(+cs, m, 30);
    // Compared with the reference sum and not with the cosine itself, which order 0 cannot
    // approximate.
    for (double x : {-0.6, 0.25}) EXPECT_NEAR(powerSum(ap.A(), x), chebSum(ref, x), 1e-13) << m;
  }
}

TEST_F(ChebLsTest, NegativeOrderIsRefused) {
  Approx ap;
  ap.run(-2, 10, 1, 1, 1, quadratic);
  EXPECT_EQ(ap.ok, 0);
  EXPECT_EQ(g_calls, 0);
}

TEST_F(ChebLsTest, QrInversion) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int N = 20;
  std::vector<double> A(QRLD * QRLD, 0.0), B(QRLD * QRLD, 0.0), A0;
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) el(A, i, j) = u(gen);
  // QRINVERT overwrites its input, so the product check below needs this copy.
  A0 = A;
  int ok = -1;
  QRINVERT(A.data(), B.data(), N, ok);
  ASSERT_EQ(ok, 1);
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      double ba = 0.0, qq = 0.0;
      for (int k = 0; k < N; ++k) {
        ba += el(B, i, k) * el(A0, k, j);
        // After the call A holds an orthogonal matrix: its columns have unit length and zero
        // products with each other.
        qq += el(A, k, i) * el(A, k, j);
      }
      EXPECT_NEAR(ba, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
      EXPECT_NEAR(qq, i == j ? 1.0 : 0.0, 1e-13) << i << "," << j;
    }
  // A small system solved by hand: [[4, 1], [2, 3]]^-1 = [[0.3, -0.1], [-0.2, 0.4]].
  std::vector<double> S(QRLD * QRLD, 0.0), Si(QRLD * QRLD, 0.0);
  // The determinant is 4 * 3 - 1 * 2 = 10, which divides the adjugate [[3, -1], [-2, 4]].
  el(S, 0, 0) = 4.0; el(S, 0, 1) = 1.0; el(S, 1, 0) = 2.0; el(S, 1, 1) = 3.0;
  QRINVERT(S.data(), Si.data(), 2, ok);
  ASSERT_EQ(ok, 1);
  EXPECT_NEAR(el(Si, 0, 0), 0.3, 1e-15);
  EXPECT_NEAR(el(Si, 0, 1), -0.1, 1e-15);
  EXPECT_NEAR(el(Si, 1, 0), -0.2, 1e-15);
  EXPECT_NEAR(el(Si, 1, 1), 0.4, 1e-15);
}

TEST_F(ChebLsTest, QrInversionRefusals) {
  std::vector<double> A(QRLD * QRLD, 0.0), B(QRLD * QRLD, 7.0);
  for (int i = 0; i < 3; ++i) el(A, i, 0) = el(A, i, 2) = i + 1.0;  // column 1 zero
  // Makes column 2 (5, 2, 3), independent of column 0 (1, 2, 3), so the zero column alone makes
  // the matrix singular.
  el(A, 0, 2) = 5.0;
  int ok = -1;
  QRINVERT(A.data(), B.data(), 3, ok);
  EXPECT_EQ(ok, 0);
  for (double v : B) ASSERT_EQ(v, 7.0);
  // More than the storage: refused, nothing read or written.
  QRINVERT(A.data(), B.data(), QRLD + 1, ok);
  EXPECT_EQ(ok, 0);
  for (double v : B) ASSERT_EQ(v, 7.0);
  ok = -1;
  // An empty system counts as inverted.
  QRINVERT(A.data(), B.data(), 0, ok);
  EXPECT_EQ(ok, 1);
}
