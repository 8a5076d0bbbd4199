/*
 * Tests MAQEIGEN, which turns a stack of one to four aquifers and a well into decay factors lambda
 * and discharge coefficients P and Qb per mode. A test builds a Stack, solve() runs it into a
 * Result filled beforehand with a marker, and the outcome is held against closed forms, against
 * the Jacobi eigenvalues of referenceEigen() or against the flow balances of expectBalances().
 * Aquifer and mode numbers are 1-based in P, Qb and the well's aquifer, while the plain arrays k,
 * H, c and lambda are 0-based.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/shell/text.h"
#include "core/warel/bessel.h"
#include "core/warel/maqeigen.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Filled in before a call, so an entry that still holds it afterwards was not written.
constexpr double SENTINEL = -777.0;

// Entry 0 is the top aquifer. k times H is the transmissivity, and c[p] is the resistance of the
// layer above aquifer p, so c[0] counts only under a leaky top.
struct Stack {
  int n;
  bool closed;
  double k[4], H[4], c[4];
};

struct Result {
  double lambda[4];
  Mat44 P, Qb;
  Result() {
    std::fill(lambda, lambda + 4, SENTINEL);
    std::fill(P.v, P.v + 16, SENTINEL);
    std::fill(Qb.v, Qb.v + 16, SENTINEL);
  }
  // A closed top leaves one mode with eigenvalue zero, which is not among the results, hence one
  // fewer.
  int modes(const Stack& s) const { return s.closed ? s.n - 1 : s.n; }
  // Exchange of mode j with aquifer i.
  double C(const Stack& s, int i, int j) const { return P(i, j) - (i < s.n ? P(i + 1, j) : 0.0); }
};

Result solve(const Stack& s, int a, double Q, double r) {
  Result out;
  MAQEIGEN(s.n, a, LF(s.closed), Q, r, 0.0, 0.0, s.k, s.H, s.c, out.lambda, out.P, out.Qb);
  return out;
}

// Eigenvalues of the symmetric tridiagonal form of the leakage matrix (diagonal alpha + beta,
// off-diagonal -sqrt(alpha_{p+1} beta_p)) by cyclic Jacobi rotations in extended precision.
std::vector<long double> referenceEigen(const Stack& s) {
  using ld = long double;
  const int n = s.n;
  ld T[4], al[4] = {}, be[4] = {};
  // al couples an aquifer to the one above, be to the one below. The lowest be stays 0, as does
  // the first al under a closed top. With T = 100 and 60 and c = 400 between them, be[0] = 2.5e-5
  // and al[1] = 4.17e-5; the nonzero eigenvalue is their sum, 6.67e-5.
  for (int p = 0; p < n; ++p) T[p] = static_cast<ld>(s.k[p]) * s.H[p];
  for (int p = 0; p < n; ++p) {
    if (p > 0 || !s.closed) al[p] = 1 / (T[p] * s.c[p]);
    if (p < n - 1) be[p] = 1 / (T[p] * s.c[p + 1]);
  }
  ld A[4][4] = {};
  for (int p = 0; p < n; ++p) {
    A[p][p] = al[p] + be[p];
    // Both off-diagonals take the geometric mean of the original pair, so their product, and with
    // it the eigenvalues, stay those of the unsymmetric matrix.
    if (p < n - 1) A[p][p + 1] = A[p + 1][p] = -std::sqrt(al[p + 1] * be[p]);
  }
  for (int sweep = 0; sweep < 100; ++sweep) {
    ld off = 0;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) off += A[p][q] * A[p][q];
    // Stops only at an exact zero; the sweep limit ends the loop if rounding keeps a remainder
    // alive.
    if (off == 0) break;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) {
        // Nothing to rotate away, and theta would divide by zero.
        if (A[p][q] == 0) continue;
        const ld theta = (A[q][q] - A[p][p]) / (2 * A[p][q]);
        // The smaller root of t^2 + 2 theta t - 1 = 0 keeps the rotation within 45 degrees; theta
        // = 0 must give t = 1, not 0.
        const ld t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const ld cs = 1 / std::sqrt(t * t + 1), sn = t * cs;
        for (int k = 0; k < n; ++k) {
          const ld akp = A[k][p], akq = A[k][q];
          A[k][p] = cs * akp - sn * akq;
          A[k][q] = sn * akp + cs * akq;
        }
        // The row pass works on the columns just rotated; both together make the similarity
        // transform that preserves the eigenvalues.
        for (int k = 0; k < n; ++k) {
          const ld apk = A[p][k], aqk = A[q][k];
          A[p][k] = cs * apk - sn * aqk;
          A[q][k] = sn * apk + cs * aqk;
        }
      }
  }
  std::vector<long double> ev;
  for (int p = 0; p < n; ++p) ev.push_back(A[p][p]);
  std::sort(ev.begin(), ev.end());
  // Relies on the ascending sort: the zero eigenvalue, perhaps slightly off by rounding, comes
  // first.
  if (s.closed) ev.erase(ev.begin());  // the mode without leakage
  return ev;
}

// Share of a mode's discharge left at distance r for x = r lambda; it tends to 1 as x goes to 0.
double xK1(double x) { return x * BESSELK1(x); }

double transmissivityFraction(const Stack& s, int i) {
  double sum = 0.0;
  for (int p = 0; p < s.n; ++p) sum += s.k[p] * s.H[p];
  return s.k[i - 1] * s.H[i - 1] / sum;
}

// The well's discharge leaves through its screen; every other aquifer gives up nothing (leaky
// top) or exactly its transmissivity share of Q (closed top). With a closed top the lowest
// aquifer has no row of its own: its share follows only as x K1(x) -> 1 and is not checked.
void expectBalances(const Stack& s, const Result& res, int a, double Q, double r, double tol,
                    const std::string& what) {
  const int m = res.modes(s);
  for (int j = 1; j <= m; ++j) {
    ASSERT_TRUE(std::isfinite(res.lambda[j - 1])) << what;
    for (int i = 1; i <= s.n; ++i) ASSERT_TRUE(std::isfinite(res.P(i, j))) << what;
    if (s.closed) {
      EXPECT_NEAR(res.P(1, j), 0.0, tol * std::fabs(Q)) << what;
    }
  }
  // sum is the exchange in the limit of zero radius, screen the same exchange weighted at the well
  // radius. The well's own aquifer is checked with screen, the others with sum.
  for (int i = 1; i <= (s.closed ? s.n - 1 : s.n); ++i) {
    double sum = 0.0, screen = 0.0;
    for (int j = 1; j <= m; ++j) {
      sum += res.C(s, i, j);
      screen += xK1(r * res.lambda[j - 1]) * res.C(s, i, j);
    }
    const double tau = s.closed ? transmissivityFraction(s, i) : 0.0;
    if (i == a) {
      EXPECT_NEAR(screen, (1.0 - tau) * Q, tol * std::fabs(Q)) << what << " i=" << i;
    } else {
      EXPECT_NEAR(sum, -tau * Q, tol * std::fabs(Q)) << what << " i=" << i;
    }
  }
}

}  // namespace

using MaqEigenTest = CoreTest;

TEST_F(MaqEigenTest, SmallStacksInClosedForm) {
  const double Q = 250.0, r = 0.2;
  {  // one aquifer, leaky top
    const Stack s{1, false, {5.0}, {20.0}, {300.0}};
    const Result res = solve(s, 1, Q, r);
    // T = 5 * 20 = 100 and c = 300, so lambda squared is 1/30000.
    EXPECT_NEAR(res.lambda[0] * res.lambda[0], 1.0 / (100.0 * 300.0), 1e-18);
    const double x = r * res.lambda[0];
    EXPECT_NEAR(res.P(1, 1), Q / xK1(x), 1e-6 * Q);
    // Qb belongs to the interfaces between aquifers, and a single aquifer has none.
    EXPECT_EQ(res.Qb(1, 1), SENTINEL);
    EXPECT_EQ(res.P(2, 1), SENTINEL);
    EXPECT_EQ(res.lambda[1], SENTINEL);
  }
  {  // one aquifer, closed top: nothing written
    const Stack s{1, true, {5.0}, {20.0}, {0.0}};
    const Result res = solve(s, 1, Q, r);
    EXPECT_EQ(res.lambda[0], SENTINEL);
    for (double v : res.P.v) EXPECT_EQ(v, SENTINEL);
    for (double v : res.Qb.v) EXPECT_EQ(v, SENTINEL);
  }
  {  // two aquifers, closed top, well in aquifer 1
    const Stack s{2, true, {5.0, 2.0}, {20.0, 30.0}, {0.0, 400.0}};
    const Result res = solve(s, 1, Q, r);
    const double beta1 = 1.0 / (100.0 * 400.0), alpha2 = 1.0 / (60.0 * 400.0);
    EXPECT_NEAR(res.lambda[0] * res.lambda[0], beta1 + alpha2, 1e-15);
    EXPECT_NEAR(res.P(1, 1), 0.0, 1e-9 * Q);
    const double tau2 = 60.0 / 160.0;
    // Aquifer 2 holds 60 of the total transmissivity 160, so 0.375 * 250 = 93.75 must cross the
    // interface at the well radius.
    EXPECT_NEAR(res.Qb(1, 1), tau2 * Q / xK1(r * res.lambda[0]), 1e-6 * Q);
    EXPECT_EQ(res.lambda[1], SENTINEL);
    EXPECT_EQ(res.P(1, 2), SENTINEL);
    EXPECT_EQ(res.Qb(2, 1), SENTINEL);
  }
}

TEST_F(MaqEigenTest, EigenvalueOrder) {
  // Three aquifers under a leaky top: largest, smallest, middle.
  const Stack s3{3, false, {100.0, 50.0, 200.0}, {1.0, 1.0, 1.0}, {100.0, 500.0, 1000.0}};
  const Result r3 = solve(s3, 2, 100.0, 0.1);
  // Squares of lambda. They add up to the trace of the leakage matrix: 1e-4 + 2e-5 + 4e-5 + 2e-5 +
  // 5e-6 = 1.85e-4.
  const double expect[3] = {1.3133976e-4, 3.0062133e-6, 5.0654029e-5};
  for (int j = 0; j < 3; ++j)
    EXPECT_NEAR(r3.lambda[j] * r3.lambda[j] / expect[j], 1.0, 1e-7) << j;
  EXPECT_EQ(r3.lambda[3], SENTINEL);
  // Four aquifers under a leaky top: descending.
  const Stack s4{4, false, {10.0, 30.0, 5.0, 20.0}, {10.0, 5.0, 40.0, 8.0}, {50.0, 200.0, 80.0, 1000.0}};
  const Result r4 = solve(s4, 2, 100.0, 0.1);
  EXPECT_GT(r4.lambda[0], r4.lambda[1]);
  EXPECT_GT(r4.lambda[1], r4.lambda[2]);
  EXPECT_GT(r4.lambda[2], r4.lambda[3]);
}

TEST_F(MaqEigenTest, WellOutsideTheStack) {
  const Stack s2{2, false, {10.0, 30.0}, {10.0, 5.0}, {50.0, 200.0}};
  // Numbers outside a stack of two: the eigenvalues are still computed, and the coefficients are
  // written as zeros rather than left alone.
  for (int a : {0, 3, 4}) {
    const Result res = solve(s2, a, 100.0, 0.1);
    EXPECT_NE(res.lambda[0], SENTINEL) << a;
    for (int j = 1; j <= 2; ++j) {
      EXPECT_EQ(res.P(1, j), 0.0) << a;
      EXPECT_EQ(res.P(2, j), 0.0) << a;
      EXPECT_EQ(res.Qb(1, j), 0.0) << a;
      EXPECT_EQ(res.Qb(2, j), SENTINEL) << a;
    }
  }
  // With four aquifers a = 0 counts as the fourth.
  const Stack s4{4, false, {10.0, 30.0, 5.0, 20.0}, {10.0, 5.0, 40.0, 8.0}, {50.0, 200.0, 80.0, 1000.0}};
  const Result r0 = solve(s4, 0, 100.0, 0.1), r4 = solve(s4, 4, 100.0, 0.1);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(r0.P.v[i], r4.P.v[i]) << i;
    EXPECT_EQ(r0.Qb.v[i], r4.Qb.v[i]) << i;
  }
}

// Closed top: the aquifers other than the well's give up their transmissivity share of Q, the
// same in any length unit.
TEST_F(MaqEigenTest, ClosedTopSharesDoNotDependOnTheLengthUnit) {
  const Stack m{3, true, {5.0, 12.0, 3.0}, {20.0, 10.0, 15.0}, {0.0, 300.0, 900.0}};
  Stack cm = m;  // centimetres: k, H and the well radius times 100, c unchanged
  for (int p = 0; p < 3; ++p) {
    cm.k[p] *= 100.0;
    cm.H[p] *= 100.0;
  }
  const double Q = 500.0;
  // T grows by 1e4, so lambda shrinks by 100 and r lambda stays the same. Q is a volume rate and
  // grows by 1e6, which the comparison divides out again.
  const Result rm = solve(m, 2, Q, 0.15), rcm = solve(cm, 2, Q * 1e6, 15.0);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(rcm.P(i, j) / 1e6, rm.P(i, j), 1e-6 * Q) << i << j;
  expectBalances(m, rm, 2, Q, 0.15, 1e-6, "metres");
}

TEST_F(MaqEigenTest, RandomStacksAgainstAnIndependentEigensolver) {
  std::mt19937 gen(4711);
  std::uniform_real_distribution<double> u(0.0, 2.0);
  // Spreads values evenly in the logarithm from lo to 100 lo, for instance k from 0.5 to 50.
  auto logUniform = [&](double lo) { return lo * std::pow(10.0, u(gen)); };
  for (int trial = 0; trial < 400; ++trial) {
    Stack s{};
    s.n = 1 + trial % 4;
    s.closed = (trial / 4) % 2 == 1;
    // A closed single aquifer has no mode to compare; trial 4 is the first case raised to two.
    if (s.closed && s.n == 1) s.n = 2;
    for (int p = 0; p < s.n; ++p) {
      s.k[p] = logUniform(0.5);
      s.H[p] = logUniform(2.0);
      s.c[p] = logUniform(50.0);
    }
    // A closed top must not depend on c[0]; a zero here would show up as a non-finite result if it
    // were divided by.
    if (s.closed) s.c[0] = 0.0;
    const int a = 1 + static_cast<int>(gen() % s.n);
    const double Q = 100.0, r = logUniform(0.05);
    const Result res = solve(s, a, Q, r);
    const std::vector<long double> ref = referenceEigen(s);
    std::vector<double> mine;
    for (int j = 0; j < res.modes(s); ++j) mine.push_back(res.lambda[j] * res.lambda[j]);
    // Modes do not come in sorted order for three aquifers, while the reference is ascending.
    std::sort(mine.begin(), mine.end());
    ASSERT_EQ(mine.size(), ref.size());
    const std::string what = "trial " + std::to_string(trial);
    for (std::size_t j = 0; j < ref.size(); ++j)
      EXPECT_NEAR(mine[j] / static_cast<double>(ref[j]), 1.0, 1e-9) << what << " j=" << j;
    expectBalances(s, res, a, Q, r, 1e-6, what);
  }
}

// A uniform stack has the eigenvalue M(4,4) with v_3 = 0.
TEST_F(MaqEigenTest, EigenvalueEqualToTheLastDiagonal) {
  // With T c = 1 the last diagonal is 1 + 0 = 1, and the last row for eigenvalue 1 reads -v_3 = 0,
  // so a recurrence dividing by v_3 would fail.
  const Stack s{4, false, {1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0}};
  for (int a = 1; a <= 4; ++a) {
    const Result res = solve(s, a, 10.0, 0.01);
    expectBalances(s, res, a, 10.0, 0.01, 1e-6, "a=" + std::to_string(a));
  }
}
